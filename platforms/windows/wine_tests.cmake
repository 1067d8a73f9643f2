# Cross-built tests run under wine: ctest and GoogleTest's discovery start every test program through wine_run.sh.
# /usr/lib/wine/wine64 itself: the wine command would first say on stderr that the 32-bit half is missing.
find_program(KORVELIN_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT KORVELIN_WINE)
  message(WARNING "No wine64 in /usr/lib/wine: the Windows tests cannot run here")
endif()
set(KORVELIN_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine)
# Windows' list separator; wine reads / as the Z: drive, the root of this machine.
set(dll_dirs)
foreach(dll IN LISTS KORVELIN_RUNTIME_DLLS)
  get_filename_component(dir ${dll} DIRECTORY)
  cmake_path(NORMAL_PATH dir)
  list(APPEND dll_dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES dll_dirs)
list(JOIN dll_dirs ";" KORVELIN_WINE_DLL_PATH)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine_run.sh.in ${PROJECT_BINARY_DIR}/wine_run.sh @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine_run.sh)
