# SPDX-License-Identifier: MIT
# CPack: a Debian package of everything `cmake --install` puts in place.
#   cpack -G DEB   (in the build directory)  ->  gomoku20_<version>_<arch>.deb
# scripts/build_deb.sh (used by scripts/package_ci.sh and scripts/release.sh) configures the build
# for it: the game and its tools in games/ (-DGOMOKU20_INSTALL_GAMESDIR=games), and
# SOURCE_DATE_EPOCH set to the time of the last commit, which CPack gives every file and archive
# member.
set(CPACK_PACKAGE_NAME gomoku20)
set(CPACK_PACKAGE_VENDOR "the gomoku20 developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION} against the computer")
set(CPACK_PACKAGE_INSTALL_DIRECTORY gomoku20)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GOMOKU20_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://gomoku20.org/")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A game of five in a row against a computer opponent, in 640 x 480 pixels
and 16 colours, with Slovak texts. Played with the mouse, or with the
keyboard alone. Also contains gomoku20-probe, which prints the computer's
reasoning for one move as JSON, and pbrain-gomoku20, the opponent as an
engine for gomoku tournament managers.")
# Depends: all from the shared libraries the executables link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's help box is drawn by the video library in the X server's core fonts; without
# them the game plays on and points to --help instead.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xfonts-base")

include(CPack)
