# SPDX-License-Identifier: MIT
# The Debian package, made by CPack from the install rules: `make deb`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME puzzle-solver)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PUZZLE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "watch a sliding-block puzzle being solved")
# CPack indents it and marks the blank line as Debian's paragraph break.
set(CPACK_PACKAGE_DESCRIPTION "Puzzle Solver solves one classic sliding-block puzzle, a tray of five rows by
four columns with a large square block, four tall blocks, one wide block and
four small ones, by breadth-first search, and shows how it does it: each
position it takes up, the one it came from and the new positions it finds.

It then replays the shortest solution, 116 moves, automatically or one
position per mouse click, and saves it to a file to load back later.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The texts are drawn in Liberation Sans Narrow; native Wayland needs Qt's plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
