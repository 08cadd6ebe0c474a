// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QHash>
#include <QString>

namespace webengine {

// What the pages of one profile keep in the engine's storage (IndexedDB, the Cache API, web
// storage, service workers), origin by origin, as the engine counts it. Off the record the
// engine keeps it all in the program's own memory until the profile goes, and its own quotas
// grow with the machine's memory; the program holds each origin and the whole profile to quotas
// of its own, the engine's own fixed ones of old for a private profile (deliberate behaviour
// storage-quota).
class StorageQuota
{
public:
    static constexpr qint64 kOriginBytes = qint64(100) << 20;
    static constexpr qint64 kRunBytes = qint64(300) << 20;

    // Counts `usage` bytes kept for `origin` now. False where the origin is past a quota: its
    // own, or, while it grows, the run's, which every origin counted so far shares.
    bool count(const QString &origin, qint64 usage)
    {
        qint64 &counted = m_usage[origin];
        const qint64 before = counted;
        m_total += usage - before;
        counted = usage;
        return usage <= kOriginBytes && (usage <= before || m_total <= kRunBytes);
    }

    // The profile went, and what its pages stored with it.
    void forget()
    {
        m_usage.clear();
        m_total = 0;
    }

private:
    QHash<QString, qint64> m_usage;
    qint64 m_total = 0;
};

} // namespace webengine
