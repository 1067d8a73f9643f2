# The DLLs korvelin.exe loads beside the system's own: SDL2, SDL2_image and the mingw-w64 C++ run-time, copied
# without their symbol tables into KORVELIN_RUNTIME_DIR; the tests run with that folder on wine's search path, and
# the zip carries what it holds (KORVELIN_RUNTIME_DLLS).
set(found_dlls)
foreach(target SDL2::SDL2 SDL2_image::SDL2_image)
  get_target_property(dll ${target} LOCATION)
  list(APPEND found_dlls ${dll})
endforeach()
# The compiler knows where its own run-time libraries lie.
foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
    OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT IS_ABSOLUTE "${dll}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} knows no ${name}")
  endif()
  list(APPEND found_dlls ${dll})
endforeach()

set(KORVELIN_RUNTIME_DIR ${PROJECT_BINARY_DIR}/runtime)
set(KORVELIN_RUNTIME_DLLS)
foreach(dll IN LISTS found_dlls)
  if(NOT dll MATCHES "\\.dll$" OR NOT EXISTS "${dll}")
    message(FATAL_ERROR "Not a DLL there: ${dll}")
  endif()
  get_filename_component(name ${dll} NAME)
  set(copy ${KORVELIN_RUNTIME_DIR}/${name})
  # The run-time's own copies carry debug sections: libstdc++-6.dll is ten times its stripped size.
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVELIN_RUNTIME_DIR}
    COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${copy} ${dll}
    DEPENDS ${dll}
    COMMENT "Copying ${name} without its symbols"
    VERBATIM)
  list(APPEND KORVELIN_RUNTIME_DLLS ${copy})
endforeach()
add_custom_target(korvelin_runtime_dlls ALL DEPENDS ${KORVELIN_RUNTIME_DLLS})
# Where the tests and the zip find them; building the program copies them.
add_dependencies(korvelin korvelin_runtime_dlls)
