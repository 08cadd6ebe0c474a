// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "optionbutton.h"

#include "wrappedtext.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace windowkit {

OptionButton::OptionButton(const QString &caption, QWidget *parent) : QRadioButton(caption, parent)
{
    // Screen readers get the whole caption, however it is wrapped on screen.
    setAccessibleName(caption);
    // Selected by a click, a key or a screen reader's action alike.
    connect(this, &QAbstractButton::toggled, this, &OptionButton::updateTabStops);
}

QRect OptionButton::captionRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
}

QStringList OptionButton::captionLines() const
{
    return wrapText(text(), font(), captionRect().width());
}

bool OptionButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void OptionButton::focusInEvent(QFocusEvent *event)
{
    QRadioButton::focusInEvent(event);
    updateTabStops();
}

void OptionButton::keyPressEvent(QKeyEvent *event)
{
    // Qt moves between exclusive buttons by where they lie, and the answers of a set lie in one
    // column: Left and Right would find nothing. They go up and down the column instead.
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    QKeyEvent vertical(event->type(), key == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down,
                       event->modifiers(), event->text(), event->isAutoRepeat(),
                       quint16(event->count()));
    QRadioButton::keyPressEvent(&vertical);
    event->setAccepted(vertical.isAccepted());
}

void OptionButton::updateTabStops()
{
    // Qt makes the focused button of an exclusive set its only tab stop. An unanswered question
    // keeps every answer a stop, in the window's tab order; an answered one is a single stop,
    // its answer, so that Tab moves on to the next question.
    QWidget *container = parentWidget();
    if (!container)
        return;
    const QList<OptionButton *> set =
        container->findChildren<OptionButton *>(Qt::FindDirectChildrenOnly);
    const bool answered =
        std::any_of(set.begin(), set.end(), [](const OptionButton *o) { return o->isChecked(); });
    for (OptionButton *option : set) {
        const bool stop = !answered || option->isChecked();
        option->setFocusPolicy(stop ? Qt::FocusPolicy(option->focusPolicy() | Qt::TabFocus)
                                    : Qt::FocusPolicy(option->focusPolicy() & ~Qt::TabFocus));
    }
}

void OptionButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    QStyleOptionButton indicator = option;
    indicator.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);

    const QRect text = drawWrappedLines(painter, *this, captionRect(), captionLines(),
                                        Qt::AlignLeft, QPalette::WindowText);
    if (hasFocus() && !text.isEmpty()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = text.adjusted(-1, 0, 1, 0) & rect();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace windowkit
