#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rosequill developers
# SPDX-License-Identifier: MIT

# No binary the build makes or the package installs looks for libraries in a folder that
# depends on where it is started: every RPATH and RUNPATH entry is absolute or starts with
# $ORIGIN, and none is empty (the dynamic loader takes an empty one for the current folder).
# And the program, the build's and the package's, starts from a folder that holds a library of
# the name of one it needs.
#   searchpaths.sh BUILD_DIR DEB_DIR (where the package test fixture built it)
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/debfile.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

# Each RPATH or RUNPATH entry of the ELF files under a folder that does not hold on its own;
# with "none", any search path at all.
check_tree() {
    local root=$1 none=${2:-} file entries entry checked=0
    while IFS= read -r -d '' file; do
        [[ $(head -c 4 "$file" | od -An -c | tr -d ' ') == 177ELF ]] || continue
        checked=$((checked + 1))
        while IFS= read -r entries; do
            if [[ -n $none ]]; then
                fail "${file#"$root"/}: search path [$entries], where none is needed"
                continue
            fi
            # An empty list, or one with an empty entry anywhere, searches the current folder.
            if [[ -z $entries || $entries == :* || $entries == *: || $entries == *::* ]]; then
                fail "${file#"$root"/}: search path [$entries] has an empty entry"
                continue
            fi
            IFS=: read -r -a parts <<<"$entries"
            for entry in "${parts[@]}"; do
                [[ $entry == /* || $entry == '$ORIGIN'* ]] ||
                    fail "${file#"$root"/}: search path entry '$entry' is relative"
            done
        done < <(readelf -d "$file" 2>/dev/null | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
    done < <(find "$root" -type f \( -perm -u+x -o -name '*.so*' \) -print0)
    echo "$root: $checked ELF files"
    ((checked > 0)) || fail "no ELF file under $root"
}

check_tree "$build/app"
check_tree "$build/tests"
built_deb "$2"
dpkg-deb -x "$deb" "$tmp/package"
# The package's needs none: the plugin is loaded by its path, every library is the system's.
check_tree "$tmp/package" none

# A folder that holds a library that is no library, of a name the program loads.
mkdir -p "$tmp/decoy/tls/x86_64"
echo "not a library" >"$tmp/decoy/libQt6Core.so.6"
cp "$tmp/decoy/libQt6Core.so.6" "$tmp/decoy/tls/x86_64/"
for program in "$build/app/rosequill" "$tmp/package/usr/games/rosequill"; do
    if ! version=$(cd "$tmp/decoy" && "$program" --version 2>&1); then
        fail "$program does not start from a folder with a libQt6Core.so.6: $version"
    elif [[ $version != "Rosequill 1.00" ]]; then
        fail "$program said '$version'"
    fi
done
exit $status
