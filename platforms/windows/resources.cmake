# The executable's Windows resources: its icon, its version and its manifest, and the SDL2main start-up.
target_link_libraries(korvelin PRIVATE SDL2::SDL2main)

# The version header, as cmake/release_files.cmake writes it for other builds, and the manifest, which carries the
# version in the four numbers Windows wants.
set(resources_dir ${PROJECT_BINARY_DIR}/release)
configure_file(${PROJECT_SOURCE_DIR}/packaging/korvelin_version.h.in ${resources_dir}/korvelin_version.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/korvelin.manifest.in ${resources_dir}/korvelin.manifest @ONLY)
target_sources(korvelin PRIVATE ${PROJECT_SOURCE_DIR}/packaging/korvelin.rc)
# The resource compiler finds the ICO, the header and the manifest on its include path.
set_source_files_properties(${PROJECT_SOURCE_DIR}/packaging/korvelin.rc PROPERTIES
  INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/assets;${resources_dir}"
  OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/assets/korvelin.ico;${resources_dir}/korvelin_version.h;${resources_dir}/korvelin.manifest")
