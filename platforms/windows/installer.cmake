# korvelin-<version>-windows-x64-setup.exe, the per-user installer, beside the zip: built with the program, from the
# same install rules (make_installer.cmake stages them as CPack does for the zip).
find_program(KORVELIN_MAKENSIS makensis REQUIRED)
set(KORVELIN_SETUP ${PROJECT_BINARY_DIR}/korvelin-${PROJECT_VERSION}-windows-x64-setup.exe)
add_custom_command(OUTPUT ${KORVELIN_SETUP}
  COMMAND ${CMAKE_COMMAND}
    -DBUILD_DIR=${PROJECT_BINARY_DIR} -DSTAGE_DIR=${PROJECT_BINARY_DIR}/setup-stage
    -DNSI=${CMAKE_CURRENT_LIST_DIR}/installer.nsi -DICON=${PROJECT_SOURCE_DIR}/assets/korvelin.ico
    -DVERSION=${PROJECT_VERSION} -DOUTFILE=${KORVELIN_SETUP} -DMAKENSIS=${KORVELIN_MAKENSIS}
    -P ${CMAKE_CURRENT_LIST_DIR}/make_installer.cmake
  DEPENDS korvelin ${KORVELIN_RUNTIME_DLLS} ${CMAKE_CURRENT_LIST_DIR}/installer.nsi
    ${CMAKE_CURRENT_LIST_DIR}/make_installer.cmake ${PROJECT_SOURCE_DIR}/assets/korvelin.ico ${PROJECT_SOURCE_DIR}/LICENSE
    ${PROJECT_BINARY_DIR}/cmake_install.cmake
  COMMENT "Building the installer korvelin-${PROJECT_VERSION}-windows-x64-setup.exe"
  VERBATIM)
add_custom_target(korvelin_setup ALL DEPENDS ${KORVELIN_SETUP})
