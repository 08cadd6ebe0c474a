// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "commandbutton.h"

#include "wrappedtext.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace windowkit {

// Draws a push button whose caption wraps when it is wider than the button's contents area, and
// lets Enter click it. Painting starts from captionLines(), which measures against captionRect():
// a single line is left to Qt, several are drawn here over a bevel without text.
CommandButton::CommandButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{}

QRect CommandButton::captionRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
}

QStringList CommandButton::captionLines() const
{
    const int width = captionRect().width();
    if (fontMetrics().horizontalAdvance(text()) <= width)
        return {text()};
    return wrapText(text(), font(), width);
}

void CommandButton::paintEvent(QPaintEvent *event)
{
    const QStringList lines = captionLines();
    if (lines.size() <= 1) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Otherwise the style would draw the caption on one line beneath the wrapped ones.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option); // bevel and focus frame
    QRect area = captionRect();
    // A style shifts its own caption while the button is down or checked; these lines bypass it,
    // so they take the same shift.
    if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    drawWrappedLines(painter, *this, area, lines, Qt::AlignHCenter, QPalette::ButtonText);
}

void CommandButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that is masked out; Ctrl+Enter still goes to
    // Qt.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace windowkit
