#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rosequill developers
# SPDX-License-Identifier: MIT

# Runs lintian with every tag shown on the Debian package that the package test fixture built. Errors (E:) and
# warnings (W:) fail the test; infos (I:) and pedantic notes (P:) are listed in the README.
#   lintian.sh DEB_DIR
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/debfile.sh"

built_deb "$1" || exit 1
output=$(lintian --display-info --pedantic --tag-display-limit 0 --fail-on error,warning "$deb" 2>&1)
status=$?
echo "$output"
if ((status != 0)) || grep -qE '^[EW]: ' <<<"$output"; then
    echo "FAIL: lintian reports errors or warnings (exit status $status)" >&2
    exit 1
fi
