// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "waylandframecallbacks.h"

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QThread>
#include <QWindow>
#include <qpa/qplatformwindow.h>

namespace platform {

namespace {
constexpr int kLastFrameWaitMs = 100;

// Catches the window's update request, which Qt's Wayland client delivers only once no answer to
// a frame is awaited any more, and keeps it from painting a window that goes.
class UpdateRequestCatcher final : public QObject
{
public:
    explicit UpdateRequestCatcher(QWindow *window) { window->installEventFilter(this); }
    bool caught = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return false;
        caught = true;
        return true;
    }
};

void waitForLastFrame(QWindow *window)
{
    QPlatformWindow *platformWindow = window ? window->handle() : nullptr;
    // Qt's Wayland window is a QObject too: its frame handling reaches this thread as queued
    // calls to it, and those alone are delivered here, so nothing else runs meanwhile.
    QObject *queue = dynamic_cast<QObject *>(platformWindow);
    if (!queue)
        return;
    const QPointer<QObject> alive(queue);
    UpdateRequestCatcher catcher(window);
    window->requestUpdate();
    const QDeadlineTimer deadline(kLastFrameWaitMs);
    while (alive && !catcher.caught && !deadline.hasExpired()) {
        QCoreApplication::sendPostedEvents(queue, QEvent::MetaCall);
        // One of those calls may have taken the native window down with it.
        if (!alive || catcher.caught)
            break;
        // Asked of the platform window itself, the request is answered, also for a window no
        // longer visible, as soon as the frame thread has finished with the last answer.
        platformWindow->requestUpdate();
        QThread::msleep(1);
    }
}

class WaylandWindowGuard final : public QObject
{
public:
    WaylandWindowGuard() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window is seen as its native window is made; it tells before it hides, and before
        // it is destroyed, that it is no longer visible.
        if (event->type() == QEvent::PlatformSurface && watched->isWindowType() &&
            static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated) {
            connect(static_cast<QWindow *>(watched), &QWindow::visibleChanged, this,
                    &WaylandWindowGuard::visibilityChanged, Qt::UniqueConnection);
        }
        return false;
    }

private:
    void visibilityChanged(bool visible)
    {
        if (!visible)
            waitForLastFrame(qobject_cast<QWindow *>(sender()));
    }
};
} // namespace

std::unique_ptr<QObject> guardWaylandWindows()
{
    if (!QCoreApplication::instance() ||
        QGuiApplication::platformName() != QLatin1String("wayland"))
        return nullptr;
    return std::make_unique<WaylandWindowGuard>();
}

} // namespace platform

#else

namespace platform {

std::unique_ptr<QObject> guardWaylandWindows()
{
    return nullptr;
}

} // namespace platform

#endif
