// The platforms this build holds, each named once: only the selection point and the platform folders test these.
#pragma once

// The build compiles a system's folder of shell/ only where that system can be met, and says so with
// KORVELIN_HAVE_<SYSTEM> (shell/CMakeLists.txt).

/// X11: Xlib found, on a Unix desktop.
#if defined(KORVELIN_HAVE_X11)
#define KORVELIN_X11 1
#else
#define KORVELIN_X11 0
#endif

/// Wayland: the Wayland client library found, on a Unix desktop.
#if defined(KORVELIN_HAVE_WAYLAND)
#define KORVELIN_WAYLAND 1
#else
#define KORVELIN_WAYLAND 0
#endif

/// A browser page, built with emscripten.
#if defined(__EMSCRIPTEN__)
#define KORVELIN_WEB 1
#else
#define KORVELIN_WEB 0
#endif

/// Windows.
#if defined(_WIN32)
#define KORVELIN_WINDOWS 1
#else
#define KORVELIN_WINDOWS 0
#endif

/// Linux, whose processes can ask to die with their parent.
#if defined(__linux__)
#define KORVELIN_LINUX 1
#else
#define KORVELIN_LINUX 0
#endif
