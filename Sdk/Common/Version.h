#pragma once
// Sdk::CVersion: a four-part version number major.minor.build.revision, each
// part one unsigned byte. Versions compare as the unsigned 32-bit number
// (major << 24) | (minor << 16) | (build << 8) | revision, so 200.0.0.0 is
// above 2.0.1.8.

#include <cstdint>
#include <string>

namespace Sdk {

class CVersion {
public:
    constexpr CVersion() = default;
    // Each part is truncated to 8 bits (300 gives 44, -1 gives 255).
    constexpr CVersion(int major, int minor, int build, int revision)
        : m_uMajor(static_cast<uint8_t>(major)), m_uMinor(static_cast<uint8_t>(minor)),
          m_uBuild(static_cast<uint8_t>(build)), m_uRevision(static_cast<uint8_t>(revision)) {}
    constexpr CVersion(const CVersion&) = default;
    constexpr CVersion& operator=(const CVersion&) = default;

    // Reads "a.b.c.d" (also with commas, or wrapped in "[...]" or "(...)").
    // The version becomes 0.0.0.0 first; it takes the first four items when
    // there are at least four (each read as atoi, truncated to 8 bits). True
    // when four items were found.
    bool Parse(const std::string& text);
    constexpr void Set(int major, int minor, int build, int revision) {
        *this = CVersion(major, minor, build, revision);
    }

    // "%d.%d.%d.%d"
    std::string ToString() const;

    constexpr uint8_t GetMajor() const { return m_uMajor; }
    constexpr uint8_t GetMinor() const { return m_uMinor; }
    constexpr uint8_t GetBuild() const { return m_uBuild; }
    constexpr uint8_t GetRevision() const { return m_uRevision; }

    // The comparison key.
    constexpr uint32_t GetKey() const {
        return (static_cast<uint32_t>(m_uMajor) << 24) | (static_cast<uint32_t>(m_uMinor) << 16) |
               (static_cast<uint32_t>(m_uBuild) << 8) | static_cast<uint32_t>(m_uRevision);
    }

    constexpr bool operator>(const CVersion& other) const { return GetKey() > other.GetKey(); }
    constexpr bool operator>=(const CVersion& other) const { return GetKey() >= other.GetKey(); }
    constexpr bool operator<(const CVersion& other) const { return GetKey() < other.GetKey(); }
    constexpr bool operator<=(const CVersion& other) const { return GetKey() <= other.GetKey(); }
    constexpr bool operator==(const CVersion& other) const { return GetKey() == other.GetKey(); }
    constexpr bool operator!=(const CVersion& other) const { return GetKey() != other.GetKey(); }

private:
    uint8_t m_uMajor = 0;
    uint8_t m_uMinor = 0;
    uint8_t m_uBuild = 0;
    uint8_t m_uRevision = 0;
};

} // namespace Sdk
