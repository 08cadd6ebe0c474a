// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>

namespace app {

class Program;

// What tests hook into a run: `prepare` runs before the intro window is shown, `started` once it
// is up (tests drive the program from there).
struct ProgramHooks
{
    std::function<void(Program &)> prepare;
    std::function<void(Program &)> started;
};

// The whole run, as the start routine does it: the command line and settings files
// (app/commandline.h), the application, the program (app/program.h), the intro window and the
// event loop until the last window closes (status 0) or a run-time error ends the program
// (status 1). Help, version and a bad command line end it before any window opens (status 0 or
// 2).
int runProgram(int &argc, char **argv, const ProgramHooks &hooks = {});

} // namespace app
