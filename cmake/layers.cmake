# SPDX-FileCopyrightText: 2026 The Rosequill developers
# SPDX-License-Identifier: MIT

# The layers of the program (docs/ARCHITECTURE.md, "Layers"), kept by the build: each library
# exposes its own folder's headers, as "folder/name.h", to itself and to what links it, and no
# other folder of the project. An include of a folder above is then a compile error.

# rosequill_own_headers(TARGET FOLDER)
function(rosequill_own_headers target folder)
    set(root "${PROJECT_BINARY_DIR}/include/${target}")
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
    target_include_directories(${target} PUBLIC "${root}")
endfunction()

# The headers a library exposes, for a target that may read them without linking its code.
function(rosequill_headers_of out target)
    set(${out} "${PROJECT_BINARY_DIR}/include/${target}" PARENT_SCOPE)
endfunction()
