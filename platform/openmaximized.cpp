// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "openmaximized.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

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
// back, keeping the size: asked once more too.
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
                later([design = m_design](QWidget *w) {
                    if (w->size() != design)
                        w->resize(design);
                });
                done();
            } else if (!m_askedAgain) {
                m_askedAgain = true;
                later(
                    [](QWidget *w) { w->setWindowState(w->windowState() | Qt::WindowMaximized); });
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
};
} // namespace

void openMaximized(QWidget *window, QSize designClientSize)
{
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
    // X11 window managers only. A Wayland compositor's first configure may say "not maximized"
    // while the request is on its way, and asking again then makes Qt commit a size the next
    // configure does not allow, which ends the connection.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        new MaximizedOpening(window, designClientSize);
}

} // namespace platform
