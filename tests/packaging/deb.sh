#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rosequill developers
# SPDX-License-Identifier: MIT

# Builds the Debian package as scripts/package does and checks it: it holds the same files as
# an install, but the program in /usr/games; it has no maintainer scripts; its control fields
# carry maintainer, section, description and the dependencies found from the shared libraries;
# its changelog is of its version; the files its manual page names are in it; and the program
# starts from the unpacked package.
#   deb.sh BUILD_DIR DEB_DIR (where the package test fixture built it)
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

built_deb "$2"

# Files and links in the package, relative to /usr, against a plain install.
dpkg-deb -c "$deb" >"$tmp/contents"
awk '$1 ~ /^[-l]/ { print $6 }' "$tmp/contents" >"$tmp/paths"
if grep -v '^\./usr/' "$tmp/paths"; then
    fail "the package installs outside /usr"
fi
sed 's|^\./usr/||' "$tmp/paths" | sort >"$tmp/packaged"
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
(cd "$tmp/prefix" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$tmp/installed"
# Debian's place for games' programs is /usr/games; an install keeps it in bin/.
grep -qx 'games/rosequill' "$tmp/packaged" || fail "the program is not in usr/games"
if grep '^bin/' "$tmp/packaged"; then
    fail "the package installs into usr/bin"
fi
sed 's|^games/rosequill$|bin/rosequill|' "$tmp/packaged" | sort >"$tmp/packaged-as-installed"
if ! diff -u "$tmp/installed" "$tmp/packaged-as-installed"; then
    fail "the package's files differ from the install's (- installed, + packaged)"
fi
grep -q '^-rwxr-xr-x .* \./usr/games/rosequill$' "$tmp/contents" ||
    fail "usr/games/rosequill is not mode 0755"

# A private plugin directory needs no ldconfig, so nothing needs to run on install or removal.
dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort >"$tmp/control-files"
if ! diff -u <(printf '%s\n' control md5sums) "$tmp/control-files"; then
    fail "the package's control archive holds more than control and md5sums"
fi

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == rosequill ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == 1.00 ]] || fail "Version is '$(field Version)'"
[[ $(field Section) == games ]] || fail "Section is '$(field Section)'"
[[ $(field Maintainer) == *@* ]] || fail "Maintainer is '$(field Maintainer)'"
[[ -n $(field Description) ]] || fail "no Description"
depends=$(field Depends)
echo "Depends: $depends"
# The package names alone, one a line.
depends=$(sed 's/ ([^)]*)//g; s/, */\n/g' <<<"$depends")
# From dpkg-shlibdeps: the packages of the C library and Qt's libraries that the program links, by
# the names this release gives them (Debian 13 renamed Qt's for its 64-bit time_t: libqt6core6t64).
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for soname in libc.so.6 libstdc++.so.6 libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6; do
    package=$(dpkg-query -S "*/$multiarch/$soname" 2>/dev/null | head -1 | cut -d: -f1)
    [[ -n $package ]] || fail "no installed package holds $soname"
    grep -qxF "$package" <<<"$depends" || fail "Depends lacks $package (for $soname)"
done
# Loaded at run time, so the shared-library scan cannot see them.
for package in qt6-qpa-plugins fonts-liberation; do
    grep -qxF "$package" <<<"$depends" || fail "Depends lacks $package"
done
# The Wayland platform plugin: the program runs without it, as an X client of XWayland.
recommends=$(field Recommends | sed 's/ ([^)]*)//g; s/, */\n/g')
grep -qxF qt6-wayland <<<"$recommends" || fail "Recommends lacks qt6-wayland"
grep -qxF qt6-wayland <<<"$depends" && fail "Depends names qt6-wayland, which the program can do without"

dpkg-deb -x "$deb" "$tmp/root"
changelog_version=$(zcat "$tmp/root/usr/share/doc/rosequill/changelog.gz" |
    dpkg-parsechangelog -l - -S Version) || fail "the changelog does not parse"
[[ $changelog_version == "$(field Version)" ]] ||
    fail "the changelog's latest version is '$changelog_version', the package's '$(field Version)'"

# Every installed file that the manual page names (its plugin, the licence, the changelog) is one
# the package installs.
mapfile -t named < <(MANWIDTH=200 man -l "$tmp/root/usr/share/man/man6/rosequill.6.gz" 2>/dev/null |
    col -b | grep -oE '/usr/[^ ,;()]*[^ ,;().]' | sort -u)
((${#named[@]})) || fail "the manual page names no file under /usr"
for path in "${named[@]}"; do
    [[ -f $tmp/root$path ]] || fail "the manual page names $path, which the package does not install"
done

# The program finds its plugins at one path relative to its own directory, which has to hold
# from games/ as it does from bin/.
relative_dirs() {
    local from=$1 root=$2
    find "$root" -name '*.so' -printf '%h\n' | sort -u | xargs -r -n1 realpath --relative-to="$from"
}
from_bin=$(relative_dirs "$tmp/prefix/bin" "$tmp/prefix")
from_games=$(relative_dirs "$tmp/root/usr/games" "$tmp/root/usr")
[[ -n $from_bin ]] || fail "the install holds no plugin"
[[ $from_games == "$from_bin" ]] ||
    fail "plugins are at '$from_games' from usr/games, but at '$from_bin' from bin in an install"

"$here/starts.sh" "$tmp/root/usr/games/rosequill" "$build" || status=1
exit "$status"
