#pragma once
// Named times of an animation clip ("start", "end", "morph:..." and the
// game's own keys), and the string palette that holds the texts of a
// sequence's interpolator labels.

#include <string>
#include <vector>

#include "engine3d/main/PrExtraData.h"

struct PrTextKey {
    float m_fTime = 0.0f;
    std::string m_kText;
    bool operator==(const PrTextKey&) const = default;
};

class PrTextKeyExtraData : public PrExtraData {
    PR_EXTRA_DATA_COMMON(PrTextKeyExtraData)
    PrTextKeyExtraData() = default;
    explicit PrTextKeyExtraData(std::vector<PrTextKey> keys) : m_kKeys(std::move(keys)) {}
    const std::vector<PrTextKey>& GetKeys() const { return m_kKeys; }
    void SetKeys(std::vector<PrTextKey> keys) { m_kKeys = std::move(keys); }
    // The time of the first key with the text; -FLT_MAX when there is none.
    float GetKeyTime(const char* text) const;

private:
    std::vector<PrTextKey> m_kKeys;
};

// Texts stored once each, addressed by their byte offset; -1 is no text.
// Record: u32 length, the texts each followed by a zero byte, u32 length again.
class PrStringPalette : public PrObject {
    PrDeclareRTTI(PrStringPalette)
public:
    explicit PrStringPalette(uint32_t reserve = 0) { m_kBuffer.reserve(reserve); }
    // The offset of the text (an equal text already held is reused); -1 for null.
    int32_t AddString(const char* text);
    // The text at the offset; null for -1 or an offset that starts no text.
    const char* GetString(int32_t offset) const;
    uint32_t GetLength() const { return static_cast<uint32_t>(m_kBuffer.size()); }

    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    std::vector<char> m_kBuffer;
};
