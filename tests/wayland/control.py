#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Rosequill developers
# SPDX-License-Identifier: MIT

"""Talks to the test seat in the private weston (tests/wayland/seat.cpp): keys, clicks, close
requests, window geometry and pixels, as the user and the window manager would.

As a program: control.py COMMAND... prints the answer; exit status 1 on an error answer.
"""

import os
import socket
import sys

# Evdev codes of the keys the tests press, by their X keysym names (linux/input-event-codes.h);
# the letters by their rows on the keyboard.
KEYS = {
    "Tab": 15, "Return": 28, "KP_Enter": 96, "space": 57, "Escape": 1, "Delete": 111,
    "BackSpace": 14, "Up": 103, "Down": 108, "Left": 105, "Right": 106,
    "alt": 56, "ctrl": 29, "shift": 42, "KP_Page_Up": 73,
    **dict(zip("qwertyuiop", range(16, 26))),
    **dict(zip("asdfghjkl", range(30, 39))),
    **dict(zip("zxcvbnm", range(44, 51))),
}


class ControlError(Exception):
    pass


def command(line, path=None, timeout=10.0):
    """Sends one command line; returns the answer without its last newline."""
    path = path or os.environ["ROSEQUILL_WESTON_CONTROL"]
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
        connection.settimeout(timeout)
        connection.connect(path)
        connection.sendall(line.encode() + b"\n")
        answer = b""
        while True:
            part = connection.recv(65536)
            if not part:
                break
            answer += part
    text = answer.decode(errors="replace").removesuffix("\n")
    if text.startswith("error:"):
        raise ControlError(f"{line}: {text}")
    return text


def press(combination, path=None):
    """Presses and releases keys written as xdotool writes them: "Tab", "alt+a"."""
    codes = []
    for name in combination.split("+"):
        if name not in KEYS:
            raise ControlError(f"no key code for {name!r}")
        codes.append(KEYS[name])
    for code in codes:
        command(f"key {code} 1", path)
    for code in reversed(codes):
        command(f"key {code} 0", path)


def windows(path=None):
    """(id, x, y, width, height, title) of every mapped window."""
    found = []
    for line in command("windows", path).splitlines():
        fields = line.split(" ", 5)
        if len(fields) >= 5:
            found.append((fields[0], *map(int, fields[1:5]),
                          fields[5] if len(fields) > 5 else ""))
    return found


def main(arguments):
    try:
        print(command(" ".join(arguments)))
    except (OSError, KeyError, ControlError) as error:
        print(error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
