# SPDX-FileCopyrightText: 2026 The Rosequill developers
# SPDX-License-Identifier: MIT

# Sourced by scripts and tests that need a real X server: a private Xvfb and session bus, no
# window manager.

# Starts "$@" in the background with its descriptor 3 on a fresh pipe and reads the first line
# it writes there into the variable named $1; the variable named $2 gets its process id. Fails
# when the pipe closes without a line, or after 20 s.
_x11_spawn_reading() {
    local -n _line=$1 _pid=$2
    shift 2
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    "$@" 3>"$fifo" 2>/dev/null &
    _pid=$!
    local status=0
    read -r -t 20 _line <"$fifo" && [[ -n $_line ]] || status=1
    rm -f "$fifo"
    return "$status"
}

# Starts Xvfb on a free display (it picks the number itself, so parallel runs do not collide)
# and exports DISPLAY, then a session bus of its own, as a desktop has: with none, Qt's
# accessibility bridge autolaunches one on the first window shown and waits for it. Exports
# DBUS_SESSION_BUS_ADDRESS. Sets X11_PID and X11_BUS_PID.
x11_start() {
    local screen=${1:-1024x768}
    local number address
    # Xvfb writes the display number once it accepts connections.
    if ! _x11_spawn_reading number X11_PID Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$number"
    if ! _x11_spawn_reading address X11_BUS_PID \
        dbus-daemon --session --nofork --nopidfile --print-address=3; then
        echo "dbus-daemon did not start" >&2
        return 1
    fi
    export DBUS_SESSION_BUS_ADDRESS=$address
}

x11_stop() {
    local pid
    for pid in "${X11_BUS_PID:-}" "${X11_PID:-}"; do
        if [[ -n $pid ]]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    X11_BUS_PID=
    X11_PID=
}

# Prints the id of the first visible window whose title is exactly $1, waiting up to $2 seconds.
x11_wait_window() {
    local title=$1 seconds=${2:-20}
    timeout "$seconds" xdotool search --sync --onlyvisible --name "^${title}\$" | head -n1
}
