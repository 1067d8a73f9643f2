# Building for a page with emscripten: its own toolchain file, from wherever the emscripten on the PATH keeps it
# (`em-config EMSCRIPTEN_ROOT`: /usr/share/emscripten for Debian's package, a folder of emsdk's for emsdk).
if(NOT KORVELIN_EMSCRIPTEN_ROOT)
  execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE root OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR NOT EXISTS "${root}/cmake/Modules/Platform/Emscripten.cmake")
    message(FATAL_ERROR "No emscripten on the PATH: em-config EMSCRIPTEN_ROOT gave '${root}' (${status}). "
      "Install Debian's emscripten package, or put emsdk's on the PATH.")
  endif()
  set(KORVELIN_EMSCRIPTEN_ROOT ${root} CACHE PATH "The emscripten whose toolchain the build takes")
endif()
# try_compile projects read this file again; they are handed the folder rather than asking em-config anew.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KORVELIN_EMSCRIPTEN_ROOT)
include(${KORVELIN_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
