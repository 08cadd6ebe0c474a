// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessible>
#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

namespace webengine {

// The page's document under `node` (a view's interface), once it has content; null before.
QAccessibleInterface *describedPage(QAccessibleInterface *node);

// Tells a screen reader that a page that has loaded has the keyboard, once the engine has
// described the page to it: the engine itself says so of an element of the page, never of the
// page as a whole, so a user would hear nothing of a page that has just opened.
//
// The description comes after the load, on a slow machine seconds after it, and a page that is
// never described is never heard: it is looked for a while. A page loaded again is still
// described for a moment by the page it replaces, whose description goes before a screen reader
// can read it: the description told of last is taken for the new page only after a moment, and
// the one told of is watched a few seconds longer, in case it is replaced all the same.
class PageAnnouncement final : public QObject
{
public:
    static constexpr int kLookEveryMs = 100;
    static constexpr qint64 kLookForMs = 30000;
    static constexpr qint64 kFormerPageMs = 1000;
    static constexpr qint64 kWatchAfterMs = 3000;

    // What it reads and does. A view's own, or a test's.
    struct Surroundings
    {
        // A screen reader listens, and the page has the keyboard.
        std::function<bool()> heard;
        // The view's interface, over the page's description.
        std::function<QAccessibleInterface *()> view;
        std::function<void(QAccessibleInterface *document)> announce;
        // Milliseconds, steadily on.
        std::function<qint64()> clock;
    };

    explicit PageAnnouncement(QWidget *view);
    explicit PageAnnouncement(Surroundings surroundings);

    // A page has loaded: its description is looked for from now on.
    void start();
    // One look, the timer's: tells of the page once it is described.
    void look();
    bool looking() const { return m_timer.isActive(); }

private:
    Surroundings m_surroundings;
    QTimer m_timer;
    qint64 m_started = 0;
    qint64 m_lookUntil = 0;       // since the start
    QAccessible::Id m_toldOf = 0; // the description told of last
    bool m_toldThisLoad = false;
};

} // namespace webengine
