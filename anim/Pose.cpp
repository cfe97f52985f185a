#include "anim/Pose.h"

#include "anim/RecordStream.h"

namespace Anim {

void CPose::Resize(uint32_t n) {
    if (n > kMaxBones) n = kMaxBones;
    m_kBones.resize(n);
}

void CPose::CopyFrom(const CPose& other) {
    const size_t n = m_kBones.size() < other.m_kBones.size() ? m_kBones.size() : other.m_kBones.size();
    if (n > 0) std::memcpy(m_kBones.data(), other.m_kBones.data(), n * sizeof(CBoneTransform));
    std::memcpy(m_aMask, other.m_aMask, kMaskBytes);
    m_uFlag = other.m_uFlag;
}

void CPose::ClearMask() {
    for (uint32_t i = 0; i < BoneCount(); ++i) SetBit(i, false);
}

void CPose::SetBit(uint32_t i, bool on) {
    if (i >= kMaxBones) return;
    const uint8_t bit = static_cast<uint8_t>(1u << (i & 7));
    if (on)
        m_aMask[i >> 3] |= bit;
    else
        m_aMask[i >> 3] &= static_cast<uint8_t>(~bit);
}

void CPose::SetLocalRotation(uint32_t i, const PrQuaternion& q) {
    m_kBones[i].m_kLocalRotate = q;
    SetBit(i, true);
}

void CPose::SetLocalTranslation(uint32_t i, const PrPoint3& v) {
    m_kBones[i].m_kLocalTranslate = v;
    SetBit(i, true);
}

void CPose::SetModelRotation(uint32_t i, const PrQuaternion& q) {
    m_kBones[i].m_kModelRotate = q;
    SetBit(i, true);
}

void CPose::SetModelTranslation(uint32_t i, const PrPoint3& v) {
    m_kBones[i].m_kModelTranslate = v;
    SetBit(i, true);
}

void CPose::BlendBone(uint32_t i, const CPose& other, float w) {
    CBoneTransform& entry = m_kBones[i];
    const CBoneTransform& target = other.m_kBones[i];
    if (w == 1.0f) {
        entry = target;
    } else if (w != 0.0f) {
        if (Quat::Dot(entry.m_kLocalRotate, target.m_kLocalRotate) < 0.0f)
            entry.m_kLocalRotate = Quat::Negate(entry.m_kLocalRotate);
        entry.m_kLocalRotate = Quat::FastSlerp(entry.m_kLocalRotate, target.m_kLocalRotate, w);
        entry.m_kLocalTranslate = entry.m_kLocalTranslate * (1.0f - w) + target.m_kLocalTranslate * w;
    }
    SetBit(i, true);
}

void CPose::BlendToward(const CPose& other, float w, bool masked) {
    const uint32_t n = BoneCount() < other.BoneCount() ? BoneCount() : other.BoneCount();
    for (uint32_t i = 0; i < n; ++i) {
        float weight = w;
        if (masked) {
            if (!other.IsSet(i))
                weight = 0.0f;
            else if (!IsSet(i))
                weight = 1.0f;
        }
        BlendBone(i, other, weight);
    }
}

void CPose::ModelFromParent(uint32_t i, uint32_t p) {
    m_kBones[i].SetModel(m_kBones[p].GetModel().Compose(m_kBones[i].GetLocal()));
}

void CPose::ModelFromFrame(uint32_t i, const PrPoint3& t, const PrQuaternion& r) {
    m_kBones[i].SetModel(CRigidTransform{r, t}.Compose(m_kBones[i].GetLocal()));
}

void CPose::LocalFromParent(uint32_t i, uint32_t p) {
    m_kBones[i].SetLocal(m_kBones[p].GetModel().Inverse().Compose(m_kBones[i].GetModel()));
}

void CPose::LocalFromFrame(uint32_t i, const PrPoint3& t, const PrQuaternion& r) {
    m_kBones[i].SetLocal(CRigidTransform{r, t}.Inverse().Compose(m_kBones[i].GetModel()));
}

uint32_t CPose::Write(IRecordStream& stream) const {
    uint32_t bytes = stream.Write(m_aMask, kMaskBytes);
    bytes += Binary::WriteByte(stream, m_uFlag);
    const uint16_t count = static_cast<uint16_t>(m_kBones.size());
    const uint8_t countBytes[2] = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
    bytes += stream.Write(countBytes, 2);
    for (const CBoneTransform& bone : m_kBones) {
        bytes += Binary::WriteQuaternion(stream, bone.m_kLocalRotate);
        bytes += Binary::WriteVector(stream, bone.m_kLocalTranslate);
        bytes += Binary::WriteQuaternion(stream, bone.m_kModelRotate);
        bytes += Binary::WriteVector(stream, bone.m_kModelTranslate);
    }
    return bytes;
}

uint32_t CPose::Read(IRecordStream& stream) {
    uint32_t bytes = stream.Read(m_aMask, kMaskBytes);
    bytes += Binary::ReadByte(stream, m_uFlag);
    uint8_t countBytes[2] = {0, 0};
    const uint32_t got = stream.Read(countBytes, 2);
    bytes += got;
    if (bytes < 23) return bytes;
    const uint32_t count = static_cast<uint32_t>(countBytes[0]) | static_cast<uint32_t>(countBytes[1]) << 8;
    // Counts past the mask's width are refused like those of 1000 or more.
    if (count > kMaxBones) return bytes;
    Resize(count);
    for (CBoneTransform& bone : m_kBones) {
        bytes += Binary::ReadQuaternion(stream, bone.m_kLocalRotate);
        bytes += Binary::ReadVector(stream, bone.m_kLocalTranslate);
        bytes += Binary::ReadQuaternion(stream, bone.m_kModelRotate);
        bytes += Binary::ReadVector(stream, bone.m_kModelTranslate);
    }
    return bytes;
}

} // namespace Anim
