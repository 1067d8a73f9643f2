// What a call raised, by the kind of its RuntimeError: tests tell errors apart by kind, never by their words.
#pragma once

#include <optional>
#include <ostream>

#include "checked.hpp"

namespace korvelin {

/// The kind of the RuntimeError the call raised; nothing when it raised none.
template <typename Call>
[[nodiscard]] std::optional<ErrorKind> RaisedKind(Call&& call) {
    try {
        call();
    } catch (const RuntimeError& error) {
        return error.Kind();
    }
    return std::nullopt;
}

/// GoogleTest names a kind by this.
inline void PrintTo(ErrorKind kind, std::ostream* out) {
    switch (kind) {
    case ErrorKind::Overflow:
        *out << "Overflow";
        return;
    case ErrorKind::Range:
        *out << "Range";
        return;
    case ErrorKind::NonFinite:
        *out << "NonFinite";
        return;
    case ErrorKind::Toolkit:
        *out << "Toolkit";
        return;
    }
    *out << "ErrorKind " << static_cast<int>(kind);
}

}  // namespace korvelin
