// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>

namespace tk::webengine {

// How many dialogs the pages of one site may show: a few a minute, however often they load
// afresh (ARCHITECTURE.md, deliberate behaviour 25).
class DialogAllowance
{
public:
    static constexpr int kDialogs = 3;
    static constexpr qint64 kPeriodMs = 60000;

    DialogAllowance() { m_clock.start(); }

    // True, and counted, when `site` may show one more dialog now.
    bool take(const QString &site)
    {
        QList<qint64> &shown = m_shown[site];
        const qint64 now = m_clock.elapsed();
        shown.removeIf([now](qint64 at) { return now - at >= kPeriodMs; });
        if (shown.size() >= kDialogs)
            return false;
        shown << now;
        return true;
    }

private:
    QElapsedTimer m_clock;
    QHash<QString, QList<qint64>> m_shown;
};

} // namespace tk::webengine
