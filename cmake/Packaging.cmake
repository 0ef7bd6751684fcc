# The Debian package, built with cpack from an ordinary build tree
# (scripts/package). It holds what `cmake --install` puts under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME duovak)
set(CPACK_PACKAGE_VENDOR "Duovak developers")
set(CPACK_PACKAGE_CONTACT "Duovak developers <developers@duovak.nl>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pairs game with your own pictures")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Duovak is a pairs (memory) game for one player. The board holds 34\n"
    "face-down cards. Open two at a time with the mouse and find all 17 pairs\n"
    "before the 120-second clock runs out. The texts of the game are in Dutch.\n"
    "\n"
    "The cards show your own pictures (Windows bitmaps, icons, metafiles or\n"
    "JPEG photos), picked one by one or named in a list file. A sample\n"
    "picture set comes with the game.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianLayout.cmake)
set(CPACK_DUOVAK_STRIP ${CMAKE_STRIP})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${DUOVAK_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://duovak.nl/")
# The libraries the program links come from dpkg-shlibdeps; the labels' font
# is found through fontconfig at run time, which no linker sees. Qt's X11
# platform plugin ships in libqt6gui6, which the shlibdeps already name.
# libjpeg's soname stays the same across versions whose internals, which the
# decoder uses, differ: the package takes the versions the build accepts
# (cmake/JpegInternals.cmake), tighter than the shlibdeps' floor.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-comic-neue, libjpeg62-turbo (>= 1:${DUOVAK_JPEG_TURBO_FROM}), libjpeg62-turbo (<< 1:${DUOVAK_JPEG_TURBO_BELOW})")
# Qt's Wayland platform plugin: with it the game runs as a Wayland client
# instead of through Xwayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
