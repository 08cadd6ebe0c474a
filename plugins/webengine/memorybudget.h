// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

#include <algorithm>

namespace webengine {

// What the pages of a run may hold in the program's own process, whatever they hold it in: web
// storage of any number of sites, history, fetches under way, the textures of an in-process
// GPU. This process's resident memory may grow by kBudgetBytes over what it took once the run's
// first page had loaded; past that, what the pages hold is given back at once, and the budget
// looks again once the memory has had the time to go. What is still held then is none of the
// fresh pages': it counts as the start until the process falls below it again, so that a
// give-back that frees nothing is not asked for again and again (deliberate behaviour
// memory-budget).
class MemoryBudget
{
public:
    static constexpr qint64 kBudgetBytes = qint64(300) << 20;
    // After a give-back: the engine frees a profile's storage at once, what its frames and its
    // GPU held within a second or so.
    static constexpr qint64 kSettleMs = 2000;
    // What the page the user asked for may take while it loads and still count as not holding
    // what is past the budget: the store's page took about 10 MiB.
    static constexpr qint64 kAskedPageBytes = qint64(64) << 20;

    // The run's first page has loaded, with this process at `resident` bytes: what it takes from
    // then on counts. Only the first call counts.
    void start(qint64 resident)
    {
        if (m_baseline < 0)
            m_baseline = m_kept = resident;
    }
    bool started() const { return m_baseline >= 0; }

    // Whether the pages hold more than the budget with this process at `resident`, at `nowMs`;
    // never while a give-back settles.
    bool over(qint64 resident, qint64 nowMs)
    {
        if (!started() || nowMs < m_settledAtMs)
            return false;
        if (m_settling) {
            m_settling = false;
            m_kept = resident;
        }
        m_kept = std::min(m_kept, resident);
        return resident - std::max(m_baseline, m_kept) > kBudgetBytes;
    }

    // Whether what is past the budget, with this process at `resident`, was held before the
    // user asked for the page now loading, at `residentAtAsk`: the page has taken less than
    // kAskedPageBytes since. That page is not stopped for it: the address goes on to a fresh page
    // on the fresh profile, as it does when the budget is past as the user asks.
    static bool heldBeforeTheAsk(qint64 resident, qint64 residentAtAsk)
    {
        return resident - residentAtAsk < kAskedPageBytes;
    }

    // What the pages held has been given back at `nowMs`.
    void givenBack(qint64 nowMs)
    {
        m_settledAtMs = nowMs + kSettleMs;
        m_settling = true;
    }

private:
    qint64 m_baseline = -1;
    // What the process held once the last give-back had settled, as low as it has been since.
    qint64 m_kept = -1;
    qint64 m_settledAtMs = 0;
    bool m_settling = false;
};

} // namespace webengine
