// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QElapsedTimer>
#include <QList>

namespace tk::webengine {

// How many dialogs the pages of one browser window may show: a few a minute, whichever site asks
// and however often they load afresh (ARCHITECTURE.md, deliberate behaviour dialog-allowance).
class DialogAllowance
{
public:
    static constexpr int kDialogs = 3;
    static constexpr qint64 kPeriodMs = 60000;

    DialogAllowance() { m_clock.start(); }

    // True, and counted, when one more dialog may show now.
    bool take()
    {
        const qint64 now = m_clock.elapsed();
        m_shown.removeIf([now](qint64 at) { return now - at >= kPeriodMs; });
        if (m_shown.size() >= kDialogs)
            return false;
        m_shown << now;
        return true;
    }

private:
    QElapsedTimer m_clock;
    QList<qint64> m_shown;
};

} // namespace tk::webengine
