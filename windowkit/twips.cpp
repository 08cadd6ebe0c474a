// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace windowkit {

qreal logicalDpi()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchY();
    return kDefaultDpi;
}

} // namespace windowkit
