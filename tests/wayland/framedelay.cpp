// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "framedelay.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include <dlfcn.h>
#include <unistd.h>

namespace {
std::atomic<int> holdMs{0};
std::atomic<int> held{0};
std::atomic<int> heldSoFar{0};

using FfiCall = void (*)(void *, void (*)(), void *, void **);

FfiCall realFfiCall()
{
    // libwayland-client's own libffi, loaded privately with Qt's Wayland platform plugin.
    void *ffi = dlopen("libffi.so.8", RTLD_NOW | RTLD_NOLOAD);
    return ffi ? reinterpret_cast<FfiCall>(dlsym(ffi, "ffi_call")) : nullptr;
}

// A handler of Qt's Wayland client, as a window's frame answer has; libwayland's own handlers
// on that thread pass.
bool isQtHandler(void (*function)())
{
    Dl_info info{};
    return dladdr(reinterpret_cast<void *>(function), &info) && info.dli_fname &&
           std::strstr(info.dli_fname, "libQt6WaylandClient");
}
} // namespace

extern "C" {
void rosequill_hold_frame_answers(int ms)
{
    holdMs = ms;
}

int rosequill_frame_answer_held()
{
    return held;
}

int rosequill_frame_answers_held_so_far()
{
    return heldSoFar;
}

// libwayland-client calls each event's handler through libffi's ffi_call, after it has checked
// that the event's object still exists. The executable's definition comes first for it. Once
// armed, the next answer that Qt handles off the main thread is held back; everything else
// passes unchanged.
void ffi_call(void *cif, void (*function)(), void *result, void **arguments)
{
    static const FfiCall real = realFfiCall();
    if (holdMs > 0 && gettid() != getpid() && isQtHandler(function)) {
        const int ms = holdMs.exchange(0);
        held = 1;
        ++heldSoFar;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        held = 0;
    }
    real(cif, function, result, arguments);
}
}
