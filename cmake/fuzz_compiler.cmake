# The fuzz build's compiler where none is named: the newest clang++ on the PATH that links a fuzz target under the
# sanitizers, so that the fuzz preset builds with whichever clang a release has (clang-14 on Debian 12, clang-19 on
# Debian 13) and passes over a newer one installed without its runtime libraries. Read before project(), which
# takes the compiler from the cache as from -DCMAKE_CXX_COMPILER.
function(korvelin_find_fuzz_compiler)
  # clang++-N names, newest first, then the plain clang++.
  set(names)
  string(REPLACE ":" ";" path_dirs "$ENV{PATH}")
  foreach(dir IN LISTS path_dirs)
    file(GLOB found RELATIVE "${dir}" "${dir}/clang++-[0-9]*")
    list(APPEND names ${found})
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(SORT names COMPARE NATURAL ORDER DESCENDING)
  list(APPEND names clang++)

  set(probe_dir ${CMAKE_BINARY_DIR}/CMakeFiles/fuzz_compiler)
  file(WRITE ${probe_dir}/probe.cpp
    "#include <cstddef>\nextern \"C\" int LLVMFuzzerTestOneInput(const unsigned char*, std::size_t) { return 0; }\n")
  foreach(name IN LISTS names)
    unset(candidate)
    find_program(candidate ${name} NO_CACHE)
    if(NOT candidate)
      continue()
    endif()
    execute_process(COMMAND ${candidate} -fsanitize=fuzzer,address,undefined ${probe_dir}/probe.cpp -o ${probe_dir}/probe
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
      set(CMAKE_CXX_COMPILER ${candidate} CACHE FILEPATH "The fuzz build's clang++, the newest found whose libFuzzer links")
      message(STATUS "Fuzzing with ${candidate}, the newest clang++ on the PATH whose libFuzzer links")
      break()
    endif()
  endforeach()
  file(REMOVE_RECURSE ${probe_dir})
  if(NOT DEFINED CACHE{CMAKE_CXX_COMPILER})
    message(FATAL_ERROR "No clang++ on the PATH links a libFuzzer target (on Debian: apt install clang libclang-rt-dev); "
      "or name one with -DCMAKE_CXX_COMPILER=")
  endif()
endfunction()
korvelin_find_fuzz_compiler()
