#pragma once
// Key data objects: the streamable holders of key arrays. Interpolators
// reference them, so one data object is shared by many interpolators and by
// the copies of a scene (cloning answers the object itself).

#include "engine3d/animation/PrAnimationKeys.h"
#include "engine3d/main/PrObject.h"

// In the public section of a record that copies share: the clone of the
// object is the object itself.
#define PR_SHARED_CLONE                                             \
    PrObject* CreateClone(PrCloneContext& context) override {       \
        context.SetClone(this, this);                               \
        return this;                                                \
    }

// One key group of one kind of key: PrFloatData, PrPosData, PrRotData,
// PrColorData and PrBoolData.
template <class K>
class PrTKeyData : public PrObject {
public:
    using Key = K;
    using Group = PrKeyGroup<K>;

    uint32_t GetKeyCount() const { return m_kGroup.GetCount(); }
    PrKeyType GetKeyType() const { return m_kGroup.m_eType; }
    uint8_t GetKeyStride() const { return m_kGroup.GetStride(); }
    const Group& GetGroup() const { return m_kGroup; }
    Group& GetGroup() { return m_kGroup; }
    const K* GetKeys() const { return m_kGroup.Empty() ? nullptr : m_kGroup.m_kKeys.data(); }
    // Takes the keys; no keys (or an unsupported type) empties the group.
    void ReplaceKeys(std::vector<K> keys, PrKeyType type) { m_kGroup.Replace(std::move(keys), type); }

    // Shared, not copied.
    PR_SHARED_CLONE
    void StoreBinary(PrStream& stream) override {
        PrObject::StoreBinary(stream);
        m_kGroup.Store(stream);
    }
    bool MatchesObject(const PrObject* other) const override {
        if (!PrObject::MatchesObject(other)) return false;
        const auto* o = static_cast<const PrTKeyData*>(other);
        return m_kGroup == o->m_kGroup;
    }

protected:
    Group m_kGroup;
};

#define PR_KEY_DATA_CLASS(cls, key)                                  \
    class cls : public PrTKeyData<key> {                             \
        PrDeclareRTTI(cls)                                           \
    public:                                                          \
        void LoadBinary(PrStream& stream) override;                  \
        void ListDebugStrings(PrDebugStrings& strings) const override; \
        /* A copy holding the keys with times in [begin, end], shifted to 0. */ \
        cls* CopyKeyRange(float begin, float end) const;             \
        static PrObject* CreateObject();                             \
    };

PR_KEY_DATA_CLASS(PrFloatData, PrFloatKey)
PR_KEY_DATA_CLASS(PrPosData, PrPosKey)
PR_KEY_DATA_CLASS(PrRotData, PrRotKey)
PR_KEY_DATA_CLASS(PrColorData, PrColorKey)
PR_KEY_DATA_CLASS(PrBoolData, PrBoolKey)

#undef PR_KEY_DATA_CLASS

// Rotation, translation and scale groups of one node's animation. Also
// created for the class name "PrKeyframeData" of older files.
class PrTransformData : public PrObject {
    PrDeclareRTTI(PrTransformData)
public:
    PrKeyGroup<PrRotKey>& GetRotGroup() { return m_kRot; }
    PrKeyGroup<PrPosKey>& GetPosGroup() { return m_kPos; }
    PrKeyGroup<PrFloatKey>& GetScaleGroup() { return m_kScale; }
    const PrKeyGroup<PrRotKey>& GetRotGroup() const { return m_kRot; }
    const PrKeyGroup<PrPosKey>& GetPosGroup() const { return m_kPos; }
    const PrKeyGroup<PrFloatKey>& GetScaleGroup() const { return m_kScale; }
    void ReplaceRotKeys(std::vector<PrRotKey> keys, PrKeyType type) { m_kRot.Replace(std::move(keys), type); }
    void ReplacePosKeys(std::vector<PrPosKey> keys, PrKeyType type) { m_kPos.Replace(std::move(keys), type); }
    void ReplaceScaleKeys(std::vector<PrFloatKey> keys, PrKeyType type) { m_kScale.Replace(std::move(keys), type); }
    PrTransformData* CopyKeyRange(float begin, float end) const;

    PR_SHARED_CLONE
    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    PrKeyGroup<PrRotKey> m_kRot;
    PrKeyGroup<PrPosKey> m_kPos;
    PrKeyGroup<PrFloatKey> m_kScale;
};

// Texture-coordinate animation: U offset, V offset, U tiling and V tiling
// float keys, and the values the UV controller applied last (not saved).
class PrUVData : public PrObject {
    PrDeclareRTTI(PrUVData)
public:
    enum Group : uint32_t { U_OFFSET = 0, V_OFFSET = 1, U_TILING = 2, V_TILING = 3 };
    PrKeyGroup<PrFloatKey>& GetGroup(Group g) { return m_akGroups[g]; }
    const PrKeyGroup<PrFloatKey>& GetGroup(Group g) const { return m_akGroups[g]; }
    void ReplaceKeys(Group g, std::vector<PrFloatKey> keys, PrKeyType type) { m_akGroups[g].Replace(std::move(keys), type); }
    float m_afApplied[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    void ResetApplied() {
        m_afApplied[0] = m_afApplied[1] = 0.0f;
        m_afApplied[2] = m_afApplied[3] = 1.0f;
    }

    PR_SHARED_CLONE
    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    PrKeyGroup<PrFloatKey> m_akGroups[4];
};
