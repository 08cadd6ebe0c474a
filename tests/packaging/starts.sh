#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rosequill developers
# SPDX-License-Identifier: MIT

# The program at $1 starts on a real X server: its intro window "Rosequill" appears and stays up,
# and it ends on SIGTERM. Started as a desktop launcher starts a program whose desktop entry says
# StartupNotify=true, its window ends the launcher's start-up notification. Nothing of it comes
# from the build tree ($2): checked through the ELF run paths and the libraries the loader
# resolves.
set -euo pipefail
program=$(realpath "$1")
build_dir=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/lib/x11.sh"

status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

[[ -x $program ]] || { echo "FAIL: $program is not an executable" >&2; exit 1; }

# The program and what it keeps in its private library directory (the web-engine plugin).
prefix=$(cd "$(dirname "$program")/.." && pwd)
while IFS= read -r -d '' file; do
    readelf -h "$file" 2>/dev/null | grep -qE 'Type:[[:space:]]+(EXEC|DYN)' || continue
    if readelf -d "$file" | grep -E 'R(UN)?PATH' | grep -qF "$build_dir"; then
        fail "$file has a run path into the build tree"
    fi
    if ldd "$file" 2>/dev/null | grep -qF "$build_dir"; then
        fail "$file loads a library from the build tree"
    fi
done < <(
    printf '%s\0' "$program"
    find "$prefix" -maxdepth 4 -path "$prefix/lib*/rosequill/*" -type f -print0
)

trap x11_stop EXIT
x11_start 1024x768
# What the launcher hears on the root window (tests/packaging/startupnotify.cpp).
exec {notices}< <(exec "$build_dir/tests/packaging/rosequill_startupnotify" 60 2>&1)
if ! read -r -t 10 -u "$notices" line || [[ $line != listening ]]; then
    fail "the start-up notification listener did not start: ${line:-}"
fi
startup_id="rosequill-starts-$$_TIME0"
log=$(mktemp)
(cd / && exec env QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 DESKTOP_STARTUP_ID="$startup_id" "$program") \
    >"$log" 2>&1 &
pid=$!

if window=$(x11_wait_window Rosequill 30) && [[ -n $window ]]; then
    echo "intro window $window is up"
else
    fail "no window titled Rosequill appeared"
fi
kill -0 "$pid" 2>/dev/null || fail "the program ended by itself"
removed=0
while read -r -t 30 -u "$notices" line; do
    echo "start-up notification: $line"
    if [[ $line == "remove: ID=$startup_id" ]]; then
        removed=1
        break
    fi
done
exec {notices}<&-
((removed)) || fail "no start-up notification 'remove: ID=$startup_id' came"

kill -TERM "$pid" 2>/dev/null || true
if timeout 10 tail --pid="$pid" -f /dev/null; then
    wait "$pid" 2>/dev/null || true
else
    kill -KILL "$pid" 2>/dev/null || true
    fail "the program did not end within 10 s of SIGTERM"
fi
if ((status)); then
    echo "--- program output:" >&2
    cat "$log" >&2
fi
rm -f "$log"
exit "$status"
