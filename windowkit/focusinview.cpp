// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "focusinview.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QScrollBar>

#include <algorithm>

namespace windowkit {
namespace {

// QScrollArea's margin around a control it brings into view, less where the view is too small.
constexpr int kMargin = 50;

// How far to scroll along one axis so that the span [low, high] and its margins are in [0, size).
// A span longer than the view is in view when it starts in the view's first half, and otherwise
// comes to start there, where QScrollArea centres it: an answer row wider than the view keeps its
// button and the first words of its caption in sight, and the view stays put for each row of a
// page whose rows all start at the same place.
int shiftFor(int low, int high, int size)
{
    const int length = high - low + 1;
    if (length >= size)
        return low >= 0 && low <= size / 2 ? 0 : low - std::min(kMargin, size / 4);
    const int margin = std::min(kMargin, (size - length) / 2);
    if (high + margin >= size)
        return high + margin - size + 1;
    if (low - margin < 0)
        return low - margin;
    return 0;
}

// Watches every focus change of the application (focus events go to the control alone, never to
// its parents) and answers those inside its area's viewport.
class FocusFollower final : public QObject
{
public:
    explicit FocusFollower(QAbstractScrollArea *area) : QObject(area), m_area(area)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        // The widget that gets the focus is the application's focus widget by now. Items of the
        // engine's Qt Quick scene get focus events too, and a call into one of them fails the
        // sanitizer build's type check: `watched` is compared, never called.
        QWidget *focused = QApplication::focusWidget();
        if (!focused || static_cast<QObject *>(focused) != watched)
            return false;
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            bringIntoView(focused);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void bringIntoView(QWidget *control)
    {
        QWidget *viewport = m_area->viewport();
        if (!viewport->isAncestorOf(control))
            return;
        const QRect target(control->mapTo(viewport, QPoint(0, 0)), control->size());
        if (viewport->rect().contains(target))
            return;
        // The scroll bars move the area's contents: a value one higher shows one pixel further on.
        QScrollBar *across = m_area->horizontalScrollBar();
        QScrollBar *down = m_area->verticalScrollBar();
        across->setValue(across->value() +
                         shiftFor(target.left(), target.right(), viewport->width()));
        down->setValue(down->value() + shiftFor(target.top(), target.bottom(), viewport->height()));
    }

    QAbstractScrollArea *m_area;
};

} // namespace

void keepFocusInView(QAbstractScrollArea *area)
{
    new FocusFollower(area);
}

} // namespace windowkit
