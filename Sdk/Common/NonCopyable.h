#pragma once

namespace Sdk {

// Base of objects that must never be copied (archives, state messages ...).
class CNonCopyable {
protected:
    CNonCopyable() = default;
    ~CNonCopyable() = default;

public:
    CNonCopyable(const CNonCopyable&) = delete;
    CNonCopyable& operator=(const CNonCopyable&) = delete;
};

} // namespace Sdk
