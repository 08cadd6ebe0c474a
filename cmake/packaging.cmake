# SPDX-FileCopyrightText: 2026 The Rosequill developers
# SPDX-License-Identifier: MIT

# The Debian package: ./scripts/package (cpack in the build directory) writes
# rosequill_<version>_<arch>.deb from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rosequill)
set(CPACK_PACKAGE_VENDOR "Hollowbrook")
set(CPACK_PACKAGE_VERSION "${ROSEQUILL_VERSION_TEXT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "light-hearted ten-question quiz about romance")
# Debian's lines of the long description hold 80 characters at most.
set(CPACK_PACKAGE_DESCRIPTION
    "Rosequill asks ten multiple-choice questions about romance on two pages,\n"
    "adds up the points of the answers into a score from 0 to 30 and gives a\n"
    "rating. A last button opens the Hollowbrook gift store in a browser window\n"
    "of its own.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "Hollowbrook <rosequill@hollowbrook.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# A quiz played for its score and rating is a game, and Debian installs games' programs in
# /usr/games (app/CMakeLists.txt reads this variable).
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_CUSTOM_INSTALL_VARIABLES "ROSEQUILL_PROGRAM_DIR=games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ROSEQUILL_MAKER_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot find them: the X11 platform plugin and the font
# that stands in for MS Sans Serif.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
# Qt's Wayland platform plugin, loaded at run time too: on a Wayland desktop the program is then
# its native client, as the Wayland behaviours are made for. Without it Qt goes on to X through
# the desktop's XWayland, where there is one, so the program still runs: recommended, as Debian 13's
# libqt6gui6 does (Debian 12's does not).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
