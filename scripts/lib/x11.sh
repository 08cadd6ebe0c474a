# Sourced by scripts and tests that need a real X server: a private Xvfb and session bus, no
# window manager.

# Starts Xvfb on a free display (it picks the number itself, so parallel runs do not collide)
# and exports DISPLAY, then a session bus of its own, as a desktop has: with none, Qt's
# accessibility bridge autolaunches one on the first window shown and waits for it. Exports
# DBUS_SESSION_BUS_ADDRESS. Sets X11_PID and X11_BUS_PID.
x11_start() {
    local screen=${1:-1024x768}
    local fifo number
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$fifo" 2>/dev/null &
    X11_PID=$!
    # Xvfb writes the display number once it accepts connections; EOF means it died.
    if ! read -r -t 20 number <"$fifo" || [[ -z $number ]]; then
        rm -f "$fifo"
        echo "Xvfb did not start" >&2
        return 1
    fi
    rm -f "$fifo"
    export DISPLAY=":$number"

    local address
    mkfifo "$fifo"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$fifo" 2>/dev/null &
    X11_BUS_PID=$!
    if ! read -r -t 20 address <"$fifo" || [[ -z $address ]]; then
        rm -f "$fifo"
        echo "dbus-daemon did not start" >&2
        return 1
    fi
    rm -f "$fifo"
    export DBUS_SESSION_BUS_ADDRESS=$address
}

x11_stop() {
    if [[ -n ${X11_BUS_PID:-} ]]; then
        kill "$X11_BUS_PID" 2>/dev/null || true
        wait "$X11_BUS_PID" 2>/dev/null || true
        X11_BUS_PID=
    fi
    if [[ -n ${X11_PID:-} ]]; then
        kill "$X11_PID" 2>/dev/null || true
        wait "$X11_PID" 2>/dev/null || true
        X11_PID=
    fi
}

# Prints the id of the first visible window whose title is exactly $1, waiting up to $2 seconds.
x11_wait_window() {
    local title=$1 seconds=${2:-20}
    timeout "$seconds" xdotool search --sync --onlyvisible --name "^${title}\$" | head -n1
}
