#pragma once

class Slots;

namespace rq {
// The toolkit's start routine: shows the intro window and runs the event loop until the last
// window closes (status 0) or a run-time error ends the program (non-zero status).
int runProgram(Slots &windows);
} // namespace rq
