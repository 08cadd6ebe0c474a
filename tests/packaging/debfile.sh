# SPDX-FileCopyrightText: 2026 The Rosequill developers
# SPDX-License-Identifier: MIT

# Sourced by the package tests. build_deb BUILD_DIR OUT_DIR builds the Debian package as
# scripts/package does (cpack with the build's configuration) into OUT_DIR and sets deb to it;
# built_deb OUT_DIR sets deb to the one package built there.
build_deb() {
    local build=$1 out=$2
    rm -rf "$out"
    mkdir -p "$out"
    cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
        { cat "$out/cpack.log" >&2; return 1; }
    built_deb "$out" || return 1
    echo "built $(basename "$deb")"
}

built_deb() {
    local out=$1 debs
    mapfile -t debs < <(find "$out" -maxdepth 1 -name '*.deb')
    if ((${#debs[@]} != 1)); then
        [[ -f $out/cpack.log ]] && cat "$out/cpack.log" >&2
        echo "FAIL: expected one .deb in $out, got ${#debs[@]}" >&2
        return 1
    fi
    deb=${debs[0]}
}
