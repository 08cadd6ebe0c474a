// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "pageannouncement.h"

#include <QElapsedTimer>
#include <QWidget>

#include <memory>

namespace webengine {

namespace {

// The engine puts the document a few levels under the view.
constexpr int kDocumentDepth = 3;

QAccessibleInterface *describedPage(QAccessibleInterface *node, int depth)
{
    // The node passed in is depth 0, so four levels are looked at in all.
    if (!node || depth > kDocumentDepth)
        return nullptr;
    if (node->role() == QAccessible::WebDocument)
        return node->childCount() > 0 ? node : nullptr;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface *document = describedPage(node->child(i), depth + 1))
            return document;
    }
    return nullptr;
}

// The functions keep the bare view pointer, so the view has to outlive every look. The clock is
// shared because std::function may be copied, and each copy must read the same start.
PageAnnouncement::Surroundings viewSurroundings(QWidget *view)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    return {[view] { return QAccessible::isActive() && view->hasFocus(); },
            [view] { return QAccessible::queryAccessibleInterface(view); },
            [](QAccessibleInterface *document) {
                QAccessibleEvent focus(document, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            },
            [clock] { return clock->elapsed(); }};
}

} // namespace

QAccessibleInterface *describedPage(QAccessibleInterface *node)
{
    return describedPage(node, 0);
}

PageAnnouncement::PageAnnouncement(QWidget *view) : PageAnnouncement(viewSurroundings(view)) {}

PageAnnouncement::PageAnnouncement(Surroundings surroundings)
    : m_surroundings(std::move(surroundings))
{
    m_timer.setInterval(kLookEveryMs);
    connect(&m_timer, &QTimer::timeout, this, &PageAnnouncement::look);
}

// m_toldOf stays as it was: look() needs it to recognise the description of the page being
// replaced.
void PageAnnouncement::start()
{
    m_started = m_surroundings.clock();
    m_lookUntil = kLookForMs;
    m_toldThisLoad = false;
    m_timer.start();
}

void PageAnnouncement::look()
{
    const qint64 since = m_surroundings.clock() - m_started;
    // Losing the keyboard ends the looking for this load; only the next start() takes it up again.
    if (!m_surroundings.heard() || since > m_lookUntil) {
        m_timer.stop();
        return;
    }
    QAccessibleInterface *document = describedPage(m_surroundings.view());
    if (!document)
        return;
    const QAccessible::Id page = QAccessible::uniqueId(document);
    // Told of 7 before a reload: 7 is passed over at 400 ms and told again at 1100; a 9 turning up
    // at 2000 differs and is told at once.
    if (page == m_toldOf && (m_toldThisLoad || since <= kFormerPageMs))
        return;
    m_toldOf = page;
    m_toldThisLoad = true;
    // Counted from the load's start: told at 1100 ms, it watches until 4100. Each further
    // description told moves the end again, even past kLookForMs.
    m_lookUntil = since + kWatchAfterMs;
    m_surroundings.announce(document);
}

} // namespace webengine
