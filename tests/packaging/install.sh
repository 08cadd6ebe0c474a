#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rosequill developers
# SPDX-License-Identifier: MIT

# Installs the build into a fresh prefix: exactly the expected files arrive, and the program
# starts from there.
#   install.sh BUILD_DIR EXPECTED_LIST
set -euo pipefail
build=$1
expected=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" ||
    { cat "$tmp/install.log" >&2; exit 1; }
(cd "$tmp/prefix" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$tmp/installed"
sort "$expected" >"$tmp/expected"
if ! diff -u "$tmp/expected" "$tmp/installed"; then
    echo "FAIL: the installed files differ from the expected ones (- expected, + installed)" >&2
    exit 1
fi
echo "installed exactly the $(wc -l <"$tmp/expected") expected files"
[[ -x $tmp/prefix/bin/rosequill ]] || { echo "FAIL: bin/rosequill is not executable" >&2; exit 1; }

"$here/starts.sh" "$tmp/prefix/bin/rosequill" "$(realpath "$build")"
