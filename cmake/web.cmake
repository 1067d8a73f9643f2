# The build for a browser page with emscripten: exceptions on, static SDL2 and SDL2_image from the wasm prefix,
# korvelin.js and korvelin.wasm with the page beside them, and the unit tests as programs for Node.

# The code throws and catches: emscripten leaves exceptions off unless told, when compiling and linking alike.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The prefix's static builds name only their -static targets.
foreach(target SDL2::SDL2 SDL2_image::SDL2_image)
  if(NOT TARGET ${target} AND TARGET ${target}-static)
    add_library(${target} ALIAS ${target}-static)
  endif()
endforeach()

# The unit tests run under Node with the machine's files (the pictures they check) and return their status.
set(KORVELIN_NODE_TEST_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)

# The page's picture has as many pixels as the screen gives the canvas: 13 MB at a device pixel ratio of 3, and up to
# eight times the window's size each way; emscripten's 16 MB of memory must grow to hold it.
function(korvelin_page target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/shell/web/page_pointer.js)
  # The page itself, its icon, its app manifest and the icons the manifest names (the icons/ of
  # cmake/page_files.cmake, drawn into assets/web/), beside korvelin.js; nothing of it comes from elsewhere.
  include(${PROJECT_SOURCE_DIR}/cmake/page_files.cmake)
  configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
  configure_file(${PROJECT_SOURCE_DIR}/assets/korvelin.ico ${CMAKE_BINARY_DIR}/favicon.ico COPYONLY)
  configure_file(${PROJECT_SOURCE_DIR}/web/korvelin.webmanifest.in ${CMAKE_BINARY_DIR}/korvelin.webmanifest @ONLY)
  set(copied ${KORVELIN_PAGE_FILES})
  list(FILTER copied EXCLUDE REGEX "^korvelin\\.(js|wasm)$")
  foreach(file IN LISTS copied)
    if(file MATCHES "^icons/(.+)$")
      configure_file(${PROJECT_SOURCE_DIR}/assets/web/${CMAKE_MATCH_1} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
    endif()
  endforeach()
  list(TRANSFORM copied PREPEND ${CMAKE_BINARY_DIR}/)

  # Its service worker, written after every link of the program and every change of the files above, as its cache's
  # name hashes them as built. korvelin.wasm comes with korvelin.js, the target's file.
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/service-worker.js
    COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${CMAKE_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/page_worker.cmake
    DEPENDS ${target} ${copied} ${PROJECT_SOURCE_DIR}/web/service-worker.js.in
            ${PROJECT_SOURCE_DIR}/cmake/page_worker.cmake ${PROJECT_SOURCE_DIR}/cmake/page_files.cmake
    COMMENT "Writing the page's service worker"
    VERBATIM)
  # The page whole, ready to serve: `make web` builds it.
  add_custom_target(web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/service-worker.js)
endfunction()
