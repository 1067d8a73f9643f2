// Turns a failed SDL call into the program's run-time error, with SDL's own message.
#pragma once

#include <string>

#include <SDL.h>

#include "checked.hpp"

namespace korvelin {

[[noreturn]] inline void ThrowSdlError(const char* call) {
    throw RuntimeError(ErrorKind::Toolkit, std::string(call) + " failed: " + SDL_GetError());
}

/// A pointer an SDL call returned; null means it failed.
template <typename T>
T* SdlChecked(T* result, const char* call) {
    if (result == nullptr) {
        ThrowSdlError(call);
    }
    return result;
}

/// The status an SDL call returned; negative means it failed.
inline void SdlChecked(int status, const char* call) {
    if (status < 0) {
        ThrowSdlError(call);
    }
}

}  // namespace korvelin
