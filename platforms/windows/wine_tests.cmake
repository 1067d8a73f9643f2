# Cross-built tests run under wine: ctest and GoogleTest's discovery start every test program through wine_run.sh.
# /usr/lib/wine/wine64 itself: the wine command would first say on stderr that the 32-bit half is missing.
find_program(KORVELIN_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT KORVELIN_WINE)
  message(WARNING "No wine64 in /usr/lib/wine: the Windows tests cannot run here")
endif()
set(KORVELIN_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine)
set(KORVELIN_WINE_DLL_PATH ${KORVELIN_RUNTIME_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine_run.sh.in ${PROJECT_BINARY_DIR}/wine_run.sh @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine_run.sh)
# The tests are listed when ctest runs them, so building needs no wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
