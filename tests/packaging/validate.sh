#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rosequill developers
# SPDX-License-Identifier: MIT

# Validates a desktop entry, an AppStream metainfo file or a manual page. The tools exit 0 on
# warnings too (and appstreamcli on infos), so the verdict comes from what they print.
#   validate.sh desktop FILE | validate.sh metainfo FILE | validate.sh manpage FILE
set -uo pipefail
kind=$1
file=$2
case $kind in
desktop)
    output=$(desktop-file-validate "$file" 2>&1)
    status=$?
    echo "$output"
    # Silence is success: any line is an error, a warning or a hint.
    [[ $status -eq 0 && -z $output ]]
    ;;
metainfo)
    output=$(appstreamcli validate --no-net --no-color "$file" 2>&1)
    status=$?
    echo "$output"
    # Infos (I:) and pedantic notes (P:) are advice; errors (E:) and warnings (W:) are not.
    [[ $status -eq 0 ]] &&
        ! grep -qE '^[EW]:' <<<"$output" &&
        grep -qE 'Validation was successful' <<<"$output" &&
        ! grep -qE '(errors|warnings): [1-9]' <<<"$output"
    ;;
manpage)
    # As lintian formats it, but on a terminal's 80 columns: any message from groff (a line that
    # cannot be broken, an unknown request) fails.
    output=$(LC_ALL=C.UTF-8 MANWIDTH=80 MANROFFSEQ='' man --warnings -E UTF-8 -l -Tutf8 "$file" 2>&1 >/dev/null)
    status=$?
    echo "$output"
    [[ $status -eq 0 && -z $output ]]
    ;;
*)
    echo "unknown kind $kind" >&2
    exit 2
    ;;
esac
