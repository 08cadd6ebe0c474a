// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "openmaximized.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {
constexpr Qt::WindowStates kNotNormal =
    Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
// A window manager that takes back the maximized state it has just given, before the window has
// changed size, is not the user restoring it: no one restores a window this soon.
constexpr qint64 kTakenBackWithinMs = 500;

// `ask` in a later pass of the event loop, once Qt has taken in the window manager's word;
// nothing if the window has gone by then.
template <typename Ask> void later(QWidget *window, Ask ask)
{
    QMetaObject::invokeMethod(
        window,
        [window = QPointer<QWidget>(window), ask] {
            if (window)
                ask(window);
        },
        Qt::QueuedConnection);
}

void askMaximized(QWidget *window)
{
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

// Asks for `window` maximized once its native window is first on screen (exposed). Goes with
// `context`, asking nothing, where that goes first.
class MaximizedOnceExposed final : public QObject
{
public:
    MaximizedOnceExposed(QWindow *handle, QWidget *window, QObject *context)
        : QObject(context), m_window(window)
    {
        handle->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            later(m_window, askMaximized);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *const m_window;
};

// Watches the window from its first show to its first restore (deliberate behaviour
// opens-maximized). GNOME's mutter 48 on X11 maps a window that asks to open maximized at its
// normal size, most times, and says so; asked once more, now that it is mapped, it maximizes it.
// It then restores it 39 px shorter than it was (its title bar): the first restore asks for the
// design size. Later restores keep the size the user gave. mutter 43, with the program its X
// client through XWayland, on a busy machine now and then maximized it and at once took the state
// back, keeping the size: asked once more too. mutter 48 as GNOME's Wayland compositor, with the
// program its X client through XWayland, says "not maximized" while it is still taking the window
// in, before it has framed and mapped it, and ignores a request that comes then: the request waits
// until the window is on screen (its first expose).
class MaximizedOpening final : public QObject
{
public:
    MaximizedOpening(QWidget *window, QSize design)
        : QObject(window), m_window(window), m_design(design)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        const bool normal = !(m_window->windowState() & kNotNormal);
        if (event->type() == QEvent::Resize && (m_window->windowState() & Qt::WindowMaximized) &&
            m_window->size() != m_design) {
            m_maximized = true;
            m_maximizedSize = m_window->size();
            m_maximizedFor.start();
        }
        if (event->type() == QEvent::WindowStateChange && m_window->isVisible() && normal) {
            const bool takenBack = m_maximized && m_window->size() == m_maximizedSize &&
                                   m_maximizedFor.elapsed() < kTakenBackWithinMs;
            if (m_maximized && !(takenBack && !m_askedAgain)) {
                // The first restore: the design size, whether the window manager's size for it
                // has come yet or not.
                later(m_window, [design = m_design](QWidget *w) {
                    if (w->size() != design)
                        w->resize(design);
                });
                done();
            } else if (!m_askedAgain) {
                m_askedAgain = true;
                QWindow *handle = m_window->windowHandle();
                if (handle && !handle->isExposed())
                    m_waiting = new MaximizedOnceExposed(handle, m_window, this); // once mapped
                else
                    later(m_window, askMaximized);
            } else {
                done();
            }
        }
        return false;
    }

private:
    // What the user does from here on is theirs.
    void done()
    {
        delete m_waiting;
        m_window->removeEventFilter(this);
        deleteLater();
    }

    QWidget *const m_window;
    const QSize m_design;
    bool m_maximized = false; // by the window manager
    QSize m_maximizedSize;
    QElapsedTimer m_maximizedFor;
    bool m_askedAgain = false;
    QPointer<MaximizedOnceExposed> m_waiting; // the request asked again, until it is mapped
};

// GNOME's mutter 48 on Wayland gives a window that asks to open maximized no place of its own:
// restored, it had its top-left corner at the screen's centre, half of it off the screen (GTK's
// windows too). Shown at its normal size first, it is placed (centred), and asked to maximize
// once it is on screen (its first expose) it comes back there when restored.
class MaximizedOnceShown final : public QObject
{
public:
    explicit MaximizedOnceShown(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (QWindow *handle = m_window->windowHandle()) {
                m_window->removeEventFilter(this);
                new MaximizedOnceExposed(handle, m_window, m_window);
                deleteLater();
            }
        }
        return false;
    }

private:
    QWidget *const m_window;
};

bool onGnomeWayland()
{
    return QGuiApplication::platformName() == QLatin1String("wayland") &&
           qgetenv("XDG_CURRENT_DESKTOP").toLower().contains("gnome");
}
} // namespace

void openMaximized(QWidget *window, QSize designClientSize)
{
    if (onGnomeWayland()) {
        new MaximizedOnceShown(window);
        return;
    }
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
    // X11 window managers only. A Wayland compositor's first configure may say "not maximized"
    // while the request is on its way, and asking again then makes Qt commit a size the next
    // configure does not allow, which ends the connection.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        new MaximizedOpening(window, designClientSize);
}

} // namespace platform
