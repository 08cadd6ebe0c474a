# The Debian package: ./scripts/package (cpack in the build directory) writes
# rosequill_<version>_<arch>.deb from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rosequill)
set(CPACK_PACKAGE_VENDOR "Hollowbrook")
set(CPACK_PACKAGE_VERSION "${ROSEQUILL_VERSION_TEXT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "light-hearted ten-question quiz about romance")
set(CPACK_PACKAGE_DESCRIPTION
    "Rosequill asks ten multiple-choice questions about romance on two pages, adds up the\n"
    "points of the answers into a score from 0 to 30 and gives a rating. A last button opens\n"
    "the Hollowbrook gift store in a browser window of its own.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "Hollowbrook <rosequill@hollowbrook.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ROSEQUILL_MAKER_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot find them: the X11 platform plugin and the font
# that stands in for MS Sans Serif.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")

include(CPack)
