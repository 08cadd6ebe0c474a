#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rosequill developers
# SPDX-License-Identifier: MIT

"""The program's layers, read from its sources: every quoted include of a folder's files is of
that folder or of one below it (docs/ARCHITECTURE.md, "Layers"), and the engine plugin includes
of the program's headers exactly those it shares. The build already refuses an upward include
written from the project root ("forms/introwindow.h" in windowkit/); this also catches one
written relative to the file ("../forms/introwindow.h").

usage: layers.py SOURCE_DIR"""

import os
import re
import sys

# What each folder may include, itself first. A folder not named is part of the one above it.
ALLOWED = {
    "quiz": {"quiz"},
    "resources": {"resources"},
    "platform": {"platform"},
    "windowkit": {"windowkit", "platform"},
    "browser": {"browser", "windowkit", "platform"},
    "forms": {"forms", "browser", "windowkit", "platform", "quiz", "resources"},
    "app": {"app", "forms", "browser", "windowkit", "platform", "quiz", "resources"},
    "plugins/webengine": {"plugins/webengine"},
}
# The engine plugin is no layer of the program: of the program's headers it includes exactly
# these (cmake/layers.cmake, rosequill_shared_headers), which include none of the program's.
PLUGIN = "plugins/webengine"
SHARED = {"browser/browserengine.h", "browser/pagetext.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(root, path):
    """The most specific folder of ALLOWED that holds path, or None."""
    relative = os.path.relpath(path, root)
    best = None
    for folder in ALLOWED:
        if relative == folder or relative.startswith(folder + os.sep):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def relative(root, path):
    return os.path.relpath(path, root)


def main(root):
    root = os.path.realpath(root)
    faults = []
    checked = 0
    for folder in ALLOWED:
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if not name.endswith((".cpp", ".h", ".in")):
                    continue
                path = os.path.join(directory, name)
                if layer_of(root, path) != folder:
                    continue
                with open(path, encoding="utf-8") as source:
                    text = source.read()
                for included in INCLUDE.findall(text):
                    # As the compiler looks: beside the file, then from the project's folders.
                    target = os.path.normpath(os.path.join(directory, included))
                    if not os.path.exists(target):
                        target = os.path.normpath(os.path.join(root, included))
                    if not os.path.exists(target):
                        continue  # generated, or not the project's
                    to = layer_of(root, target)
                    checked += 1
                    shared = relative(root, target) in SHARED
                    if folder == PLUGIN and shared:
                        continue
                    if relative(root, path) in SHARED and to is not None:
                        faults.append(f"{relative(root, path)}: includes \"{included}\", "
                                      f"though the engine plugin shares it")
                    elif to is not None and to not in ALLOWED[folder]:
                        faults.append(f"{relative(root, path)}: includes \"{included}\" "
                                      f"({to}/), which {folder}/ may not use")
    for fault in faults:
        print(fault)
    print(f"layers: {checked} includes of the project's files, {len(faults)} not allowed")
    return 1 if faults or not checked else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1
                  else os.path.join(os.path.dirname(__file__), "..")))
