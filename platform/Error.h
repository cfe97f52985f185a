#pragma once
// The platform layer's functions report failures through an optional text.

#include <string>

namespace Platform {

// Writes the text to *errorOut when the caller asked for it.
inline void SetError(std::string* errorOut, const std::string& text) {
    if (errorOut != nullptr) *errorOut = text;
}

} // namespace Platform
