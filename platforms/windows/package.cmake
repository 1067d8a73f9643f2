# The Windows zip `make package-windows` builds: korvelin.exe, the DLLs it loads, and the licence, in one folder.
# Stripping writes the time into an executable's header; the release date in its place makes the zip's program and
# the installer's (make_installer.cmake installs with these rules too) the same bytes, whenever each was made.
include(${PROJECT_SOURCE_DIR}/cmake/release_date.cmake)
install(CODE "set(ENV{SOURCE_DATE_EPOCH} ${KORVELIN_RELEASE_EPOCH})")
install(TARGETS korvelin RUNTIME DESTINATION .)
install(FILES ${KORVELIN_RUNTIME_DLLS} DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME korvelin)
set(CPACK_PACKAGE_VENDOR "Korvelin developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME korvelin-${PROJECT_VERSION}-windows-x64)
# Unpacked, the zip gives one folder of its own name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)

include(CPack)
