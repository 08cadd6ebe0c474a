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
        if (watched == m_handle) {
            if (event->type() == QEvent::Expose && m_handle->isExposed()) {
                m_handle->removeEventFilter(this);
                m_handle = nullptr;
                later(askMaximized);
            }
            return false;
        }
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
                later([design = m_design](QWidget *w) {
                    if (w->size() != design)
                        w->resize(design);
                });
                done();
            } else if (!m_askedAgain) {
                m_askedAgain = true;
                QWindow *handle = m_window->windowHandle();
                if (handle && !handle->isExposed()) {
                    // Not yet mapped: once it is.
                    m_handle = handle;
                    handle->installEventFilter(this);
                } else {
                    later(askMaximized);
                }
            } else {
                done();
            }
        }
        return false;
    }

private:
    static void askMaximized(QWidget *w)
    {
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
    }

    // What the user does from here on is theirs.
    void done()
    {
        if (m_handle)
            m_handle->removeEventFilter(this);
        m_window->removeEventFilter(this);
        deleteLater();
    }

    template <typename Ask> void later(Ask ask)
    {
        // Once Qt has taken in the window manager's word.
        QMetaObject::invokeMethod(
            m_window,
            [window = QPointer<QWidget>(m_window), ask] {
                if (window)
                    ask(window);
            },
            Qt::QueuedConnection);
    }

    QWidget *const m_window;
    const QSize m_design;
    bool m_maximized = false; // by the window manager
    QSize m_maximizedSize;
    QElapsedTimer m_maximizedFor;
    bool m_askedAgain = false;
    QPointer<QWindow> m_handle; // watched for its first expose, to ask again then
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

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && !m_handle) {
            m_handle = m_window->windowHandle();
            if (m_handle)
                m_handle->installEventFilter(this);
        } else if (watched == m_handle && event->type() == QEvent::Expose &&
                   m_handle->isExposed()) {
            m_window->removeEventFilter(this);
            m_handle->removeEventFilter(this);
            QMetaObject::invokeMethod(
                m_window,
                [window = QPointer<QWidget>(m_window)] {
                    if (window)
                        window->setWindowState(window->windowState() | Qt::WindowMaximized);
                },
                Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *const m_window;
    QPointer<QWindow> m_handle;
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
