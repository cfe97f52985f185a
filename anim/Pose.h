#pragma once
// Anim::CPose: the value that flows through a pipeline. For every bone (at
// most 160) it holds the bone's local transform (relative to its parent) and
// model transform (relative to the skeleton), a set mask of the bones a
// controller has written, and one flag byte. Binary form: 20 mask bytes, the
// flag byte, a 16-bit bone count n, then 56 bytes per bone (23 + 56 n).

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "anim/RigidMath.h"

namespace Anim {

class IRecordStream;

// One bone: local rotation (w, x, y, z), local translation, model rotation,
// model translation; 14 floats.
struct CBoneTransform {
    PrQuaternion m_kLocalRotate{1.0f, 0.0f, 0.0f, 0.0f};
    PrPoint3 m_kLocalTranslate{0.0f, 0.0f, 0.0f};
    PrQuaternion m_kModelRotate{1.0f, 0.0f, 0.0f, 0.0f};
    PrPoint3 m_kModelTranslate{0.0f, 0.0f, 0.0f};

    CRigidTransform GetLocal() const { return {m_kLocalRotate, m_kLocalTranslate}; }
    CRigidTransform GetModel() const { return {m_kModelRotate, m_kModelTranslate}; }
    void SetLocal(const CRigidTransform& t) { m_kLocalRotate = t.m_kRotate; m_kLocalTranslate = t.m_kTranslate; }
    void SetModel(const CRigidTransform& t) { m_kModelRotate = t.m_kRotate; m_kModelTranslate = t.m_kTranslate; }
};
static_assert(sizeof(CBoneTransform) == 56, "a bone entry is 14 floats");

class CPose {
public:
    static constexpr uint32_t kMaxBones = 160;
    static constexpr uint32_t kMaskBytes = 20;
    // Counts from this on in a stream stop the read before the bones.
    static constexpr uint32_t kCountLimit = 1000;

    CPose() = default;
    CPose(const CPose&) = default;
    CPose& operator=(const CPose&) = default;
    virtual ~CPose() = default;

    std::unique_ptr<CPose> Clone() const { return std::make_unique<CPose>(*this); }

    uint32_t BoneCount() const { return static_cast<uint32_t>(m_kBones.size()); }
    // n entries (at most 160); entries added are identity.
    void Resize(uint32_t n);
    // Copies this pose's count of entries from other, then the mask and the
    // flag.
    void CopyFrom(const CPose& other);
    void ClearMask();

    CRigidTransform GetLocal(uint32_t i) const { return m_kBones[i].GetLocal(); }
    CRigidTransform GetModel(uint32_t i) const { return m_kBones[i].GetModel(); }
    const CBoneTransform& GetEntry(uint32_t i) const { return m_kBones[i]; }
    const CBoneTransform* GetEntries() const { return m_kBones.data(); }

    void SetLocalRotation(uint32_t i, const PrQuaternion& q);
    void SetLocalTranslation(uint32_t i, const PrPoint3& v);
    void SetModelRotation(uint32_t i, const PrQuaternion& q);
    void SetModelTranslation(uint32_t i, const PrPoint3& v);
    void SetBit(uint32_t i, bool on);
    bool IsSet(uint32_t i) const { return (m_aMask[i >> 3] >> (i & 7)) & 1u; }
    // The whole entry i from another array (the mask is not touched).
    void CopyEntry(uint32_t i, const CBoneTransform* entries) { m_kBones[i] = entries[i]; }

    // Blends entry i toward other's entry i by w and sets bit i.
    void BlendBone(uint32_t i, const CPose& other, float w);
    // Every bone: weight w, or with masked, 0 when other has not set the
    // bone, w when both have, 1 when only other has.
    void BlendToward(const CPose& other, float w, bool masked);

    // model(i) = model(p) o local(i).
    void ModelFromParent(uint32_t i, uint32_t p);
    // model(i) = (r, t) o local(i).
    void ModelFromFrame(uint32_t i, const PrPoint3& t, const PrQuaternion& r);
    // local(i) = inverse(model(p)) o model(i).
    void LocalFromParent(uint32_t i, uint32_t p);
    void LocalFromFrame(uint32_t i, const PrPoint3& t, const PrQuaternion& r);

    virtual uint32_t Write(IRecordStream& stream) const;
    // A count of 161 or more stops the read after the 23 header bytes and
    // leaves the bones as they were.
    virtual uint32_t Read(IRecordStream& stream);
    virtual uint32_t SerializedSize() const { return 23 + 56 * BoneCount(); }

    uint8_t GetFlag() const { return m_uFlag; }
    void SetFlag(uint8_t flag) { m_uFlag = flag; }
    const uint8_t* GetMask() const { return m_aMask; }

private:
    std::vector<CBoneTransform> m_kBones;
    uint8_t m_aMask[kMaskBytes] = {};
    uint8_t m_uFlag = 0;
};

} // namespace Anim
