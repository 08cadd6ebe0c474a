// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "wholerepaint.h"

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <private/qwidget_p.h>

namespace platform {

namespace {
class WholeRepaint final : public QObject
{
public:
    WholeRepaint(QWindow *window, QWidget *topLevel) : QObject(window), m_topLevel(topLevel) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest || !m_topLevel)
            return false;
        // Instead of QWidget::repaint(): the whole backing store is out of date, so every widget
        // is drawn, opaque children too, in the next pass of the event loop.
        QWidgetPrivate::get(m_topLevel)->invalidateBackingStore(m_topLevel->rect());
        return true;
    }

private:
    const QPointer<QWidget> m_topLevel;
};
} // namespace

void repaintWholeOnUpdateRequest(QWidget *topLevel)
{
    QWindow *window = topLevel->windowHandle();
    if (!window || QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    window->installEventFilter(new WholeRepaint(window, topLevel));
}

} // namespace platform

#endif
