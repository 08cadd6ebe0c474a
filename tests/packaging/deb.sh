#!/usr/bin/env bash
# Builds the Debian package as scripts/package does and checks it: it holds the same files as
# an install, its control fields carry maintainer, section, description and the dependencies
# found from the shared libraries, and the program starts from the unpacked package.
#   deb.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; exit 1; }
shopt -s nullglob
debs=("$tmp/out"/*.deb)
((${#debs[@]} == 1)) || { cat "$tmp/cpack.log" >&2; echo "FAIL: expected one .deb, got ${#debs[@]}" >&2; exit 1; }
deb=${debs[0]}
echo "built $(basename "$deb")"

# Files and links in the package, relative to /usr, against a plain install.
dpkg-deb -c "$deb" >"$tmp/contents"
awk '$1 ~ /^[-l]/ { print $6 }' "$tmp/contents" >"$tmp/paths"
if grep -v '^\./usr/' "$tmp/paths"; then
    fail "the package installs outside /usr"
fi
sed 's|^\./usr/||' "$tmp/paths" | sort >"$tmp/packaged"
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
(cd "$tmp/prefix" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$tmp/installed"
if ! diff -u "$tmp/installed" "$tmp/packaged"; then
    fail "the package's files differ from the install's (- installed, + packaged)"
fi
grep -q '^-rwxr-xr-x .* \./usr/bin/rosequill$' "$tmp/contents" || fail "usr/bin/rosequill is not mode 0755"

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
# From dpkg-shlibdeps: the C library and Qt's libraries that the program links.
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -qxF "$package" <<<"$depends" || fail "Depends lacks $package"
done
# Loaded at run time, so the shared-library scan cannot see them.
for package in qt6-qpa-plugins fonts-liberation; do
    grep -qxF "$package" <<<"$depends" || fail "Depends lacks $package"
done

dpkg-deb -x "$deb" "$tmp/root"
"$here/starts.sh" "$tmp/root/usr/bin/rosequill" "$build" || status=1
exit "$status"
