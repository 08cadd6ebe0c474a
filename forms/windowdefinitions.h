// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "toolkit/window.h"

namespace forms {

enum class WindowId
{
    Intro,
    Frame,
    FirstPage,
    SecondPage,
    Result,
    Browser
};

// The row of the program's table of windows (windowdefinitions.cpp) for one of them.
const tk::WindowDefinition &windowDefinition(WindowId window);

} // namespace forms
