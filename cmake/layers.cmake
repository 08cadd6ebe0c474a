# SPDX-FileCopyrightText: 2026 The Rosequill developers
# SPDX-License-Identifier: MIT

# The layers of the program (docs/ARCHITECTURE.md, "Layers"), kept by the build: each library
# exposes its own folder's headers, as "folder/name.h", to itself and to what links it, and no
# other folder of the project. An include of a folder above is then a compile error.

# rosequill_own_headers(TARGET FOLDER)
function(rosequill_own_headers target folder)
    set(root "${PROJECT_BINARY_DIR}/include/${target}")
    get_filename_component(parent "${root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
    target_include_directories(${target} PUBLIC "${root}")
endfunction()

# rosequill_shared_headers(TARGET HEADER...): a target that is no layer of the program (the engine
# plugin) reads exactly these headers of the program, each as "folder/name.h", without linking
# their code; an include of any other header of the program does not compile.
function(rosequill_shared_headers target)
    set(root "${PROJECT_BINARY_DIR}/include/${target}.shared")
    foreach(header IN LISTS ARGN)
        get_filename_component(parent "${root}/${header}" DIRECTORY)
        file(MAKE_DIRECTORY "${parent}")
        file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${header}" "${root}/${header}" SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC "${root}")
endfunction()
