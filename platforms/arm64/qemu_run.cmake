# The arm64 build's runner for the native harness: qemu_run.sh in the build folder, naming this build's sysroot. Its
# presence is what tells the release build that the arm64 rows can run.
configure_file(${CMAKE_CURRENT_LIST_DIR}/qemu_run.sh.in ${PROJECT_BINARY_DIR}/qemu_run.sh @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
