# The Debian package `make package` builds from the install layout, through CPack.
# Its version is the project's; its changelog and copyright file come with the install layout.
set(KORVELIN_PACKAGE_MAINTAINER "Korvelin developers <korvelin@example.org>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvelin)
set(CPACK_PACKAGE_VENDOR "Korvelin developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Lines kept short, as package managers show them unwrapped.
set(CPACK_PACKAGE_DESCRIPTION [[
Fourteen glass beads, linked into a ring, in one window. A relaxation sweep
pulls the ring into a tight closed chain; press a bead with the mouse and
carry it about, and its neighbours follow.]])
set(CPACK_PACKAGE_CONTACT "${KORVELIN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORVELIN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KORVELIN_HOMEPAGE}")
# A game: its program lies in /usr/games and its manual page in section 6.
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps reads the libraries the executable links and names the packages and versions they need.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${KORVELIN_DEB_ARCHITECTURE})
# Where a Wayland compositor leaves the title bar to the client, libdecor's cairo plugin draws it without the
# toolkit and threads its GTK plugin starts (the program then takes the cairo one).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libdecor-0-plugin-1-cairo)
# A cross build's libraries are the sysroot's, which is no installed package: dpkg-shlibdeps finds them in its
# folders and their symbols and shlibs files in its DEBIAN folder (platforms/arm64/sysroot.sh puts them there).
if(KORVELIN_ARM64_SYSROOT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${KORVELIN_ARM64_SYSROOT}/lib/${CMAKE_LIBRARY_ARCHITECTURE} ${KORVELIN_ARM64_SYSROOT}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()
# korvelin_<version>_<arch>.deb, the name Debian tools expect.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The install step runs with the prefix /usr and the staging folder as DESTDIR, so that what it writes in, the
# desktop entry's path of the game, is the path on the user's machine.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
# The installed executable needs no symbol table; Debian ships programs stripped.
set(CPACK_STRIP_FILES ON)

include(CPack)
