# The executable's Windows resources: its icon, its version and its manifest, and the SDL2main start-up.
target_link_libraries(korvelin PRIVATE SDL2::SDL2main)

# The manifest carries the version in the four numbers Windows wants.
configure_file(${CMAKE_CURRENT_LIST_DIR}/korvelin.manifest.in ${CMAKE_CURRENT_BINARY_DIR}/resources/korvelin.manifest
  @ONLY)
target_sources(korvelin PRIVATE ${PROJECT_SOURCE_DIR}/packaging/korvelin.rc)
# The resource compiler finds the ICO and the manifest on its include path, and the version in definitions.
set_source_files_properties(${PROJECT_SOURCE_DIR}/packaging/korvelin.rc PROPERTIES
  INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/assets;${CMAKE_CURRENT_BINARY_DIR}/resources"
  COMPILE_DEFINITIONS "KORVELIN_VERSION_MAJOR=${PROJECT_VERSION_MAJOR};KORVELIN_VERSION_MINOR=${PROJECT_VERSION_MINOR};KORVELIN_VERSION_PATCH=${PROJECT_VERSION_PATCH}"
  OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/assets/korvelin.ico;${CMAKE_CURRENT_BINARY_DIR}/resources/korvelin.manifest")
