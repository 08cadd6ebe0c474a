// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "toolkit/window.h"

#include <cstddef>

namespace forms {

// The program's windows, in the order a run loads them.
enum class WindowId
{
    Intro,      // `Form1`
    Frame,      // `MDIForm1`
    FirstPage,  // `Form2`
    SecondPage, // `Form3`
    Result,     // `Form4`
    Browser     // `frmBrowser`
};
inline constexpr std::size_t kWindowCount = 6;

// The row of the program's table of windows (windowdefinitions.cpp) for one of them.
const tk::WindowDefinition &windowDefinition(WindowId window);

} // namespace forms
