# SPDX-FileCopyrightText: 2026 The Rosequill developers
# SPDX-License-Identifier: MIT

# The one private X session of the scripts, the tests and the benchmarks: an X server (Xvfb), a
# D-Bus session bus of its own, and on request a window manager (openbox or mutter). Sourced by the scripts
# that drive a session themselves; everything else runs scripts/x11-session, its command.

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

# x11_start [--window-manager[=openbox|mutter]] [--noreset] [WIDTHxHEIGHT]: starts Xvfb on a
# free display (it picks the number itself, so parallel sessions never collide) with a screen of
# that size (1280x1024 by default) and exports DISPLAY; then a session bus of its own, as a
# desktop has: with none, Qt's accessibility bridge autolaunches one on the first window shown
# and waits for it. Exports DBUS_SESSION_BUS_ADDRESS. With --window-manager, openbox (or GNOME's
# mutter) manages the windows as on a desktop (it places, frames and maximizes them), with no
# menus or settings of the machine's; it returns once the window manager has taken over the
# screen. With --noreset the server keeps its state when its last client goes, where Xvfb would
# otherwise start afresh. Sets X11_PID, X11_BUS_PID, X11_MANAGER_PID.
x11_start() {
    local screen=1280x1024 manager="" noreset=()
    while (($#)); do
        case $1 in
        --window-manager) manager=openbox ;;
        --window-manager=openbox | --window-manager=mutter) manager=${1#*=} ;;
        --noreset) noreset=(-noreset) ;;
        *) screen=$1 ;;
        esac
        shift
    done
    [[ $screen =~ ^[0-9]+x[0-9]+$ ]] || { echo "x11_start: no screen size: $screen" >&2; return 2; }
    local number address
    # Xvfb writes the display number once it accepts connections.
    if ! _x11_spawn_reading number X11_PID \
        Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp "${noreset[@]}"; then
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
    [[ -n $manager ]] || return 0
    X11_MANAGER_HOME=$(mktemp -d)
    chmod 700 "$X11_MANAGER_HOME"
    if [[ $manager == openbox ]]; then
        # openbox runs its start-up command once it manages the screen.
        XDG_CONFIG_HOME=$X11_MANAGER_HOME openbox --sm-disable \
            --startup "touch $X11_MANAGER_HOME/managing" >/dev/null 2>&1 &
    else
        # mutter's settings and runtime files in a home of its own; it has taken over the screen
        # once it has named itself on the root window, as every EWMH window manager does.
        HOME=$X11_MANAGER_HOME XDG_RUNTIME_DIR=$X11_MANAGER_HOME \
            XDG_CONFIG_HOME=$X11_MANAGER_HOME/config XDG_CACHE_HOME=$X11_MANAGER_HOME/cache \
            mutter --x11 --replace --sm-disable >/dev/null 2>&1 &
    fi
    X11_MANAGER_PID=$!
    local _
    for _ in $(seq 400); do
        if [[ $manager == openbox ]]; then
            [[ -e $X11_MANAGER_HOME/managing ]] && return 0
        else
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        fi
        kill -0 "$X11_MANAGER_PID" 2>/dev/null || break
        sleep 0.05
    done
    echo "$manager did not take over the screen" >&2
    return 1
}

x11_stop() {
    local pid
    for pid in "${X11_MANAGER_PID:-}" "${X11_BUS_PID:-}" "${X11_PID:-}"; do
        if [[ -n $pid ]]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    [[ -z ${X11_MANAGER_HOME:-} ]] || rm -rf "$X11_MANAGER_HOME"
    X11_MANAGER_PID=
    X11_MANAGER_HOME=
    X11_BUS_PID=
    X11_PID=
}

# Prints the id of the first visible window whose title is exactly $1, waiting up to $2 seconds.
x11_wait_window() {
    local title=$1 seconds=${2:-20}
    timeout "$seconds" xdotool search --sync --onlyvisible --name "^${title}\$" | head -n1
}
