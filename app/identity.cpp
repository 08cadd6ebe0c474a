// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "identity.h"

#include "resources/version.h"

#include <QGuiApplication>

namespace app {

void applyIdentity()
{
    QCoreApplication::setApplicationName(QString::fromLatin1(resources::version::kProductName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(resources::version::kVersionText));
    // No organisation: Qt would put it above the program's own folders, and the company name
    // of the version resource, "N/A", would make a folder "N" with "A" in it.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(resources::version::kDesktopId));
}

} // namespace app
