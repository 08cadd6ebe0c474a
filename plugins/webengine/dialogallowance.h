// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QElapsedTimer>
#include <QList>

#include <functional>
#include <memory>

namespace webengine {

// How many dialogs the pages of one browser window may show: a few a minute, whichever site asks
// and however often they load afresh (ARCHITECTURE.md, deliberate behaviour dialog-allowance).
class DialogAllowance
{
public:
    static constexpr int kDialogs = 3;
    static constexpr qint64 kPeriodMs = 60000;
    // Milliseconds, steadily on.
    using Clock = std::function<qint64()>;

    DialogAllowance() : m_clock(steadyClock()) {}
    explicit DialogAllowance(Clock clock) : m_clock(std::move(clock)) {}

    // True, and counted, when one more dialog may show now.
    bool take()
    {
        const qint64 now = m_clock();
        m_shown.removeIf([now](qint64 at) { return now - at >= kPeriodMs; });
        if (m_shown.size() >= kDialogs)
            return false;
        m_shown << now;
        return true;
    }

private:
    static Clock steadyClock()
    {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        return [timer] { return timer->elapsed(); };
    }

    Clock m_clock;
    QList<qint64> m_shown;
};

} // namespace webengine
