# The DLLs korvelin.exe loads beside the system's own: SDL2, SDL2_image and the mingw-w64 C++ run-time.
# KORVELIN_RUNTIME_DLLS holds their paths; the tests run with them on wine's search path, the zip carries them.
set(KORVELIN_RUNTIME_DLLS)
foreach(target SDL2::SDL2 SDL2_image::SDL2_image)
  get_target_property(dll ${target} LOCATION)
  list(APPEND KORVELIN_RUNTIME_DLLS ${dll})
endforeach()
# The compiler knows where its own run-time libraries lie.
foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
    OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT IS_ABSOLUTE "${dll}" OR NOT EXISTS "${dll}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} knows no ${name}")
  endif()
  list(APPEND KORVELIN_RUNTIME_DLLS ${dll})
endforeach()
foreach(dll IN LISTS KORVELIN_RUNTIME_DLLS)
  if(NOT dll MATCHES "\\.dll$" OR NOT EXISTS "${dll}")
    message(FATAL_ERROR "Not a DLL there: ${dll}")
  endif()
endforeach()
