// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "app/identity.h"
#include "windowkit/fonts.h"
#include "windowkit/run.h"

#include <cstdio>
#include <cstdlib>

// For a helper process that loads the windows to report on them: the program's identity and
// fonts, and a run-time error ends it at once with the report on stderr instead of a message box.
inline void prepareChildProgram(windowkit::Run &run)
{
    app::applyIdentity();
    windowkit::registerFontSubstitutes();
    run.setErrorReporter([](const windowkit::RuntimeError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        std::exit(1);
    });
}
