#pragma once
// KR::CNetCommand: one match decision as it travels between machines and into
// replays: a 32-bit type (0 to 104) and twelve argument bytes, 16 bytes in
// all, little-endian. A character inside a command is a byte pair (team
// index, character number), a cell a byte pair (column, row); 255 means none.
//
// The record is built and read byte by byte (never by casting a structure),
// so its wire form is the same on every machine.

#include <array>
#include <cstdint>
#include <cstring>

namespace KR {

class CNetCommand {
public:
    static constexpr size_t kSize = 16;
    static constexpr size_t kArgumentCount = 12;
    static constexpr uint8_t kNone = 255;

    CNetCommand() = default;
    explicit CNetCommand(int32_t type) : m_iType(type) {}

    int32_t GetType() const { return m_iType; }
    void SetType(int32_t type) { m_iType = type; }

    // Argument bytes are addressed by their record offset (4 to 15).
    uint8_t GetByte(size_t offset) const { return offset >= 4 && offset < kSize ? m_auArgs[offset - 4] : 0; }
    void SetByte(size_t offset, uint8_t value) {
        if (offset >= 4 && offset < kSize) m_auArgs[offset - 4] = value;
    }
    uint16_t GetUInt16(size_t offset) const {
        return static_cast<uint16_t>(GetByte(offset) | (GetByte(offset + 1) << 8));
    }
    void SetUInt16(size_t offset, uint16_t value) {
        SetByte(offset, static_cast<uint8_t>(value));
        SetByte(offset + 1, static_cast<uint8_t>(value >> 8));
    }
    uint32_t GetUInt32(size_t offset) const {
        return static_cast<uint32_t>(GetByte(offset)) | (static_cast<uint32_t>(GetByte(offset + 1)) << 8) |
               (static_cast<uint32_t>(GetByte(offset + 2)) << 16) | (static_cast<uint32_t>(GetByte(offset + 3)) << 24);
    }
    void SetUInt32(size_t offset, uint32_t value) {
        for (size_t i = 0; i < 4; ++i) SetByte(offset + i, static_cast<uint8_t>(value >> (8 * i)));
    }
    int32_t GetInt32(size_t offset) const { return static_cast<int32_t>(GetUInt32(offset)); }
    void SetInt32(size_t offset, int32_t value) { SetUInt32(offset, static_cast<uint32_t>(value)); }
    float GetFloat(size_t offset) const {
        const uint32_t bits = GetUInt32(offset);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    void SetFloat(size_t offset, float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        SetUInt32(offset, bits);
    }

    const std::array<uint8_t, kArgumentCount>& GetArguments() const { return m_auArgs; }

    // The 16-byte wire form.
    void Write(uint8_t* out) const {
        const uint32_t type = static_cast<uint32_t>(m_iType);
        for (size_t i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(type >> (8 * i));
        for (size_t i = 0; i < kArgumentCount; ++i) out[4 + i] = m_auArgs[i];
    }
    static CNetCommand Read(const uint8_t* in) {
        CNetCommand command;
        uint32_t type = 0;
        for (size_t i = 0; i < 4; ++i) type |= static_cast<uint32_t>(in[i]) << (8 * i);
        command.m_iType = static_cast<int32_t>(type);
        for (size_t i = 0; i < kArgumentCount; ++i) command.m_auArgs[i] = in[4 + i];
        return command;
    }

    bool operator==(const CNetCommand& other) const { return m_iType == other.m_iType && m_auArgs == other.m_auArgs; }

private:
    int32_t m_iType = 0;
    std::array<uint8_t, kArgumentCount> m_auArgs{};
};

} // namespace KR
