# Files written from the one version number, the changelog and the licence: the manual page, the changelog and the
# AppStream metadata as installed, the Debian copyright file, and the version header of the Windows resources.
set(KORVELIN_HOMEPAGE "https://korvelin.example.org/" CACHE STRING
  "Home page of the project, with a trailing slash; the AppStream screenshot lies there")

set(release_dir ${PROJECT_BINARY_DIR}/release)
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)

include(${CMAKE_CURRENT_LIST_DIR}/release_date.cmake)

configure_file(${packaging_dir}/changelog.in ${release_dir}/changelog @ONLY)
configure_file(${packaging_dir}/korvelin.6.in ${release_dir}/korvelin.6 @ONLY)
configure_file(${packaging_dir}/org.korvelin.Korvelin.metainfo.xml.in
  ${release_dir}/org.korvelin.Korvelin.metainfo.xml @ONLY)
configure_file(${packaging_dir}/korvelin_version.h.in ${release_dir}/korvelin_version.h @ONLY)

# debian/copyright in its machine-readable form, its licence paragraphs taken from LICENSE: continuation lines start
# with a space, and an empty line there is a lone dot.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n")
  message(FATAL_ERROR "LICENSE: no line 'Copyright (c) YEAR HOLDER'")
endif()
set(KORVELIN_COPYRIGHT ${CMAKE_MATCH_1})
string(FIND "${license}" "Permission is hereby granted" grant_start)
if(grant_start LESS 0)
  message(FATAL_ERROR "LICENSE: the MIT grant 'Permission is hereby granted' is missing")
endif()
string(SUBSTRING "${license}" ${grant_start} -1 grant)
string(STRIP "${grant}" grant)
string(REPLACE "\n\n" "\n.\n" grant "${grant}")
string(REPLACE "\n" "\n " grant "${grant}")
set(KORVELIN_LICENSE_PARAGRAPHS " ${grant}")
configure_file(${packaging_dir}/copyright.in ${release_dir}/copyright @ONLY)

# Debian wants documentation compressed with gzip -9n: the most compression, and no name or time stamp, so that the
# bytes depend on the text alone.
find_program(KORVELIN_GZIP gzip REQUIRED)
file(MAKE_DIRECTORY ${release_dir}/gzip)
set(KORVELIN_COMPRESSED_DOCS ${release_dir}/changelog.gz ${release_dir}/korvelin.6.gz)
foreach(compressed IN LISTS KORVELIN_COMPRESSED_DOCS)
  string(REGEX REPLACE "\\.gz$" "" plain ${compressed})
  get_filename_component(name ${plain} NAME)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E copy ${plain} ${release_dir}/gzip/${name}
    COMMAND ${KORVELIN_GZIP} -9nf ${release_dir}/gzip/${name}
    COMMAND ${CMAKE_COMMAND} -E rename ${release_dir}/gzip/${name}.gz ${compressed}
    DEPENDS ${plain}
    COMMENT "Compressing ${name}"
    VERBATIM)
endforeach()
add_custom_target(korvelin_release_files ALL DEPENDS ${KORVELIN_COMPRESSED_DOCS})
