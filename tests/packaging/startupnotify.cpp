// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// Listens on the X server's root window for start-up notification messages, as a desktop's
// launcher does for a program whose desktop entry says StartupNotify=true, and prints each one
// on a line of its own: "listening" first, once it hears everything, then every message, until
// a "remove:" message or SECONDS without one.
//   startupnotify SECONDS
#include <X11/Xlib.h>

#include <sys/select.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SECONDS\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    // A message comes in pieces of 20 bytes: the first under _NET_STARTUP_INFO_BEGIN, the rest
    // under _NET_STARTUP_INFO, the last ending in a zero byte. They are sent to the root window
    // for PropertyChangeMask.
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    XSync(display, False);
    std::printf("listening\n");
    std::fflush(stdout);

    timeval wait{std::atoi(argv[1]), 0};
    std::string message;
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || event.xclient.format != 8)
                continue;
            if (event.xclient.message_type == begin)
                message.clear();
            else if (event.xclient.message_type != more)
                continue;
            for (char byte : event.xclient.data.b) {
                if (byte != '\0') {
                    message += byte;
                    continue;
                }
                std::printf("%s\n", message.c_str());
                std::fflush(stdout);
                if (message.rfind("remove:", 0) == 0) {
                    XCloseDisplay(display);
                    return 0;
                }
                message.clear();
                break;
            }
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        if (select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &wait) <= 0)
            break;
    }
    XCloseDisplay(display);
    std::fprintf(stderr, "%s: no remove message\n", argv[0]);
    return 1;
}
