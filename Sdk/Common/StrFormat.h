#pragma once
// printf-style formatting into std::string.

#include <cstdarg>
#include <string>

namespace Sdk {

std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string StrFormatV(const char* format, va_list args);

} // namespace Sdk
