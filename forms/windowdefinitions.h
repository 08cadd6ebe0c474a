// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "windowkit/window.h"

#include <array>
#include <cstddef>

namespace forms {

// The program's windows, in the order a run loads them: the one list of them. Everything kept a
// window (the table of their rows, the program's slots, the tests' list) is sized by it, and
// checked against it while compiling.
enum class WindowId
{
    Intro,      // `Form1`
    Frame,      // `MDIForm1`
    FirstPage,  // `Form2`
    SecondPage, // `Form3`
    Result,     // `Form4`
    Browser     // `frmBrowser`
};
// The last of them; a window added after it moves this too.
inline constexpr WindowId kLastWindow = WindowId::Browser;
inline constexpr std::size_t kWindowCount = std::size_t(kLastWindow) + 1;

// Every id, in order.
constexpr std::array<WindowId, kWindowCount> windowIds()
{
    std::array<WindowId, kWindowCount> ids{};
    for (std::size_t i = 0; i < kWindowCount; ++i)
        ids[i] = WindowId(i);
    return ids;
}

// Whether a list of rows, each with its window's id (`id`), holds every window once, in order.
template <typename Row, std::size_t N> constexpr bool oneRowAWindow(const Row (&rows)[N])
{
    if (N != kWindowCount)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (rows[i].id != WindowId(i))
            return false;
    }
    return true;
}

// The row of the program's table of windows (windowdefinitions.cpp) for one of them.
const windowkit::WindowDefinition &windowDefinition(WindowId window);

} // namespace forms
