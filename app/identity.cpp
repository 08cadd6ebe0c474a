// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "identity.h"

#include "resources/version.h"

#include <QGuiApplication>

namespace rq {

// Decodes the version resource's constants as Latin-1 into Qt's process-wide application
// properties; runProgram() calls it once the QApplication exists, before loading translations or
// creating any window.
void applyIdentity()
{
    QCoreApplication::setApplicationName(QString::fromLatin1(version::kProductName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(version::kVersionText));
    QCoreApplication::setOrganizationName(QString::fromLatin1(version::kCompanyName));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(version::kDesktopId));
}

} // namespace rq
