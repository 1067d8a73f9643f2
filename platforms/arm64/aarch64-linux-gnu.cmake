# Cross-compiling for Linux on arm64 with Debian's aarch64-linux-gnu GCC. KORVELIN_ARM64_SYSROOT names a sysroot of
# Debian's arm64 packages (`platforms/arm64/sysroot.sh` makes it and prints its path; the arm64 preset takes it
# from the environment variable of the same name). The programs run here under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(triplet aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
# Debian's multiarch folders, lib/aarch64-linux-gnu, under the sysroot.
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})

# Without it nothing of the libraries is found, and find_package would say so less plainly.
if(NOT KORVELIN_ARM64_SYSROOT AND NOT CMAKE_IN_TRY_COMPILE)
  message(FATAL_ERROR "KORVELIN_ARM64_SYSROOT is empty: set it to the folder `platforms/arm64/sysroot.sh` prints")
endif()
# try_compile projects read this file again; they see the sysroot only when it is handed on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KORVELIN_ARM64_SYSROOT)
set(CMAKE_SYSROOT ${KORVELIN_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${KORVELIN_ARM64_SYSROOT})
# Programs run at build time are this machine's; libraries, headers and packages only arm64 ones.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config (the Wayland client library) reads the sysroot's .pc files alone, and prefixes the paths they name.
set(ENV{PKG_CONFIG_LIBDIR}
  "${KORVELIN_ARM64_SYSROOT}/usr/lib/${triplet}/pkgconfig:${KORVELIN_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${KORVELIN_ARM64_SYSROOT})
# ctest and GoogleTest's discovery run the test programs under qemu, which loads their libraries from the sysroot.
# No binfmt_misc here: an emulated program cannot start another arm64 one, so harnesses that start the program run
# natively (the release build's tests labelled arm64).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L ${KORVELIN_ARM64_SYSROOT})
