// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "support/windows.h"

#include "app/program.h"

#include <iterator>
#include <stdexcept>

namespace {
using forms::WindowId;

// The page buttons lie in the last group (Frame1(4)), whose corner is added to theirs.
// clang-format off
constexpr ProgramWindow kWindows[] = {
    {WindowId::Intro, "Form1", "intro window", State::Intro, false, {7695, 3750}, {2520, 960, 2175, 615}},
    {WindowId::Frame, "MDIForm1", "frame", State::FirstPage, false, {9135, 6210}, {}},
    {WindowId::FirstPage, "Form2", "first page", State::FirstPage, true, {8055, 11010},
     {120 + 6240, 9240 + 240, 1215, 495}},
    {WindowId::SecondPage, "Form3", "second page", State::SecondPage, true, {7845, 10770},
     {0 + 6000, 9000 + 240, 1455, 495}},
    {WindowId::Result, "Form4", "result window", State::Result, true, {7980, 6750}, {2520, 5640, 3015, 735}},
    {WindowId::Browser, "frmBrowser", "browser window", State::Store, true, {10860, 7575}, {}},
};
// clang-format on
static_assert(forms::oneRowAWindow(kWindows), "one row a window, in the order of WindowId");
} // namespace

const QList<ProgramWindow> &programWindows()
{
    // Filled on the first call and kept until the program exits, so the row references that
    // programWindow and windowAt hand out stay valid.
    static const QList<ProgramWindow> windows(std::begin(kWindows), std::end(kWindows));
    return windows;
}

QStringList windowNames()
{
    QStringList names;
    for (const ProgramWindow &window : programWindows())
        names << QString::fromLatin1(window.name);
    return names;
}

const ProgramWindow &programWindow(const QString &name)
{
    for (const ProgramWindow &window : programWindows()) {
        // The match is exact, case included. An unknown name throws rather than giving a null row,
        // so callers use the result unchecked.
        if (name == QLatin1String(window.name))
            return window;
    }
    throw std::out_of_range("no window " + name.toStdString());
}

const ProgramWindow &windowAt(State state)
{
    for (const ProgramWindow &window : programWindows()) {
        // Two rows can share a state: for FirstPage the frame's row matches first, but it is no
        // child and is passed over, so Form2 is returned. The intro window is no child either,
        // hence its exception.
        if (window.shown == state && (window.child || state == State::Intro))
            return window;
    }
    throw std::out_of_range("no state");
}

QString stateName(State state)
{
    // Indexed by the state's number, so the order must follow State: Result is 3 and gives
    // "result".
    static const char *const names[] = {"intro", "first page", "second page", "result", "store"};
    return QString::fromLatin1(names[int(state)]);
}

windowkit::Window &windowNamed(app::Program &program, const QString &name)
{
    // An unknown name throws in programWindow, before the program is asked for a window.
    return program.window(programWindow(name).id);
}
