# Cross-compiling for 64-bit Windows with Debian's mingw-w64. The -posix compilers, since GoogleTest needs
# std::mutex, which the win32 thread model lacks. KORVELIN_MINGW_PREFIX names the folder holding SDL2, SDL2_image
# and GoogleTest built for Windows (`platforms/build_prefix.sh mingw` makes it and prints its path; the windows
# preset takes it from the environment variable of the same name).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)

# Without it nothing of the libraries is found, and find_package would say so less plainly.
if(NOT KORVELIN_MINGW_PREFIX AND NOT CMAKE_IN_TRY_COMPILE)
  message(FATAL_ERROR "KORVELIN_MINGW_PREFIX is empty: set it to the folder `platforms/build_prefix.sh mingw` prints")
endif()
# try_compile projects read this file again; they see the prefix only when it is handed on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KORVELIN_MINGW_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet} ${KORVELIN_MINGW_PREFIX})
# Programs run at build time are this machine's; libraries, headers and packages only Windows ones.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
