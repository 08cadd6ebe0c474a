#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rosequill developers
# SPDX-License-Identifier: MIT

# Runs a command as a client of a private headless Wayland compositor, as on a Wayland desktop:
# weston with the test seat (seat.cpp: a keyboard, a pointer, the control socket), its own
# runtime directory and a D-Bus session bus of its own. Nothing of the caller's desktop reaches
# the command. weston and everything it started end with the command; the command's exit status
# is the script's.
#
# Usage: session.sh --seat PATH [--size WIDTHxHEIGHT] [--xwayland] -- COMMAND [ARGUMENT...]
# The command gets WAYLAND_DISPLAY, XDG_RUNTIME_DIR, QT_QPA_PLATFORM=wayland,
# DBUS_SESSION_BUS_ADDRESS and ROSEQUILL_WESTON_CONTROL (the seat's control socket); with
# --xwayland also DISPLAY, weston's X server for X clients, as Wayland desktops have one.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

seat="" size=1024x768 xwayland=()
while (($#)); do
    case $1 in
    --seat) seat=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --xwayland) xwayland=(--xwayland); shift ;;
    --) shift; break ;;
    *) echo "session.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
if [[ -z $seat || ! -f $seat || $# -eq 0 || ! $size =~ ^[0-9]+x[0-9]+$ ]]; then
    echo "usage: session.sh --seat PATH [--size WIDTHxHEIGHT] [--xwayland] -- COMMAND..." >&2
    exit 2
fi
seat=$(realpath "$seat") # weston looks for a module named without a leading / in its own directory

runtime=$(mktemp -d "${TMPDIR:-/tmp}/rosequill-wayland.XXXXXX")
chmod 700 "$runtime" # Wayland clients refuse a runtime directory others can enter
weston_pid="" command_pid=""
cleanup() {
    local status=$?
    if [[ -n $command_pid ]] && kill -0 "$command_pid" 2>/dev/null; then
        # Stopped from outside: the command and all it started go first.
        kill -TERM -- "-$command_pid" 2>/dev/null || true
        wait "$command_pid" 2>/dev/null || true
    fi
    if [[ -n $weston_pid ]]; then
        # weston runs in a session of its own: the group holds the shell client it started too.
        kill -TERM -- "-$weston_pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$weston_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL -- "-$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
    if ((status != 0)) && [[ -s $runtime/weston.log ]]; then
        echo "--- weston's log" >&2
        cat "$runtime/weston.log" >&2
    fi
    rm -rf "$runtime"
    exit "$status"
}
trap cleanup EXIT
# Ended by a signal, the script still cleans up: the signals that end a test's run.
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP
trap 'exit 141' PIPE

export XDG_RUNTIME_DIR=$runtime
export ROSEQUILL_WESTON_CONTROL=$runtime/control
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# The pixman renderer composes in software and lets the seat read the windows' pixels; weston is
# no program of ours, so no sanitizer library goes into it.
env -u LD_PRELOAD setsid weston --backend=headless-backend.so --use-pixman \
    --width="${size%x*}" --height="${size#*x}" --socket=wayland-0 \
    --config="$here/weston.ini" --modules="$seat" "${xwayland[@]}" --log="$runtime/weston.log" \
    </dev/null >/dev/null 2>&1 &
weston_pid=$!

# Ready once the seat answers: weston has loaded it after opening its own socket, and answers
# only from its event loop.
for _ in $(seq 200); do
    if ! kill -0 "$weston_pid" 2>/dev/null; then
        echo "session.sh: weston ended at start" >&2
        exit 1
    fi
    if [[ -S $runtime/control ]] && python3 "$here/control.py" windows >/dev/null 2>&1; then
        break
    fi
    sleep 0.1
done
if ! python3 "$here/control.py" windows >/dev/null 2>&1; then
    echo "session.sh: weston did not start within 20 s" >&2
    exit 1
fi

if ((${#xwayland[@]})); then
    # weston starts the X server on the first X client; the display it listens on is in its log.
    display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$runtime/weston.log")
    if [[ -z $display ]]; then
        echo "session.sh: weston has no X server" >&2
        exit 1
    fi
    export DISPLAY=$display
fi

export WAYLAND_DISPLAY=wayland-0 QT_QPA_PLATFORM=wayland
status=0
setsid dbus-run-session -- "$@" &
command_pid=$!
wait "$command_pid" || status=$?
exit "$status"
