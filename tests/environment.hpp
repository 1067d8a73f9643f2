// Setting and removing environment variables in tests, on POSIX systems and on Windows alike.
#pragma once

#include <cstdlib>

namespace korvelin::testing {

// Both change what std::getenv and SDL see. Windows has no setenv: _putenv_s sets, and with an empty value removes.
inline void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

inline void UnsetEnvironment(const char* name) {
#ifdef _WIN32
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

}  // namespace korvelin::testing
