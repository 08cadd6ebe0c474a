#pragma once

#include <functional>

class Slots;

namespace rq {

// The whole run: the application, the instance slots, the intro window and the event loop.
// `started` runs once the intro window is up (tests drive the program from there). Returns the
// process exit status.
int runProgram(int &argc, char **argv, const std::function<void(Slots &)> &started = {});

} // namespace rq
