// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <sys/types.h>

namespace tk::webengine {

// The engine refuses to start as root with its sandbox on; for everyone else it stays on.
// Must run before the engine starts, that is before the first profile or view exists.
inline void disableSandboxForRoot(uid_t effectiveUser)
{
    if (effectiveUser == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
}

} // namespace tk::webengine
