#include "engine3d/animation/PrFurSpringController.h"

#include <algorithm>
#include <cmath>

#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrFurSpringController, PrTimeController);

PrObject* PrFurSpringController::CreateObject() { return new PrFurSpringController; }

bool PrFurSpringController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrAVObject>(static_cast<const PrObject*>(target)) != nullptr;
}

PrFurSpringController::SpringState PrFurSpringController::RestState(const PrAVObject* bone) {
    SpringState state;
    if (!bone) return state;
    state.m_kPosition = bone->GetTranslate();
    state.m_kRotation.FromRotation(bone->GetRotate());
    state.m_kRotation.Normalize();
    return state;
}

void PrFurSpringController::AddBone(PrAVObject* target, PrAVObject* source) {
    m_kTargets.push_back(target);
    m_kSources.push_back(source);
    m_kCurrent.push_back(RestState(source));
    m_kPrevious.push_back(m_kCurrent.back());
}

// A damped spring towards the source bone's local transform (semi-implicit Euler).
void PrFurSpringController::Step(uint32_t index, float dt) {
    const PrAVObject* source = m_kSources[index];
    SpringState& s = m_kCurrent[index];
    m_kPrevious[index] = s;
    const PrPoint3 force = (source->GetTranslate() - s.m_kPosition) * m_fSkeletonStiffness - s.m_kLinear * m_fSkeletonDamping;
    s.m_kLinear += force * dt;
    s.m_kPosition += s.m_kLinear * dt;
    PrQuaternion goal;
    goal.FromRotation(source->GetRotate());
    goal.Normalize();
    const float follow = std::clamp(m_fSkeletonStiffness * dt * dt + m_fSkeletonDamping * dt, 0.0f, 1.0f);
    s.m_kRotation = PrQuaternion::Slerp(follow, s.m_kRotation, s.m_kRotation.Dot(goal) < 0 ? goal.Negate() : goal);
    s.m_kRotation.Normalize();
}

void PrFurSpringController::Update(float time) {
    if (!GetActive()) return;
    const float last = m_fLastTime == -FLT_MAX ? 0.0f : m_fLastTime;
    float dt = time - last;
    if (std::fabs(dt) > MAX_STEP) dt = std::copysign(MAX_STEP, dt);
    m_fLastTime = time;
    m_fLastStep = dt;
    for (uint32_t i = 0; i < m_kTargets.size(); ++i) {
        PrAVObject* source = m_kSources[i];
        PrAVObject* target = m_kTargets[i];
        if (!source || !target) continue;
        if (source->GetFlags() & PrAVObject::SELECTIVE_UPDATE_MASK) {
            Step(i, dt);
        } else {
            m_kPrevious[i] = m_kCurrent[i];
            m_kCurrent[i] = RestState(source);
        }
        target->SetTranslate(m_kCurrent[i].m_kPosition);
        PrMatrix3 m;
        m_kCurrent[i].m_kRotation.ToRotation(m);
        target->SetRotate(m);
    }
}

PrObject* PrFurSpringController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrFurSpringController;
    CopyMembers(clone, context);
    clone->m_fSkeletonStiffness = m_fSkeletonStiffness;
    clone->m_fSkeletonDamping = m_fSkeletonDamping;
    clone->m_kTargets = m_kTargets;
    clone->m_kSources = m_kSources;
    clone->m_kCurrent = m_kCurrent;
    clone->m_kPrevious = m_kPrevious;
    return clone;
}

void PrFurSpringController::FixUpClone(PrCloneContext& context) {
    PrTimeController::FixUpClone(context);
    auto* clone = static_cast<PrFurSpringController*>(context.FindClone(this));
    if (!clone || clone == this) return;
    auto remap = [&context](std::vector<PrAVObject*>& bones) {
        for (PrAVObject*& bone : bones) {
            PrObject* copy = bone ? context.FindClone(bone) : nullptr;
            bone = copy ? PrObject::CastTo<PrAVObject>(copy) : nullptr;
        }
    };
    remap(clone->m_kTargets);
    remap(clone->m_kSources);
}

void PrFurSpringController::LoadBinary(PrStream& stream) {
    PrTimeController::LoadBinary(stream);
    stream.ReadValue(m_fSkeletonStiffness);
    stream.ReadValue(m_fSkeletonDamping);
    stream.ReadLinkIDs();
    stream.ReadLinkIDs();
}

void PrFurSpringController::LinkObject(PrStream& stream) {
    PrTimeController::LinkObject(stream);
    for (auto* bones : {&m_kTargets, &m_kSources}) {
        const uint32_t count = stream.GetNextCount();
        bones->clear();
        for (uint32_t i = 0; i < count; ++i) bones->push_back(stream.GetNextLinkAs<PrAVObject>());
    }
    // Each pair needs both bones; a record with lists of different lengths keeps the shorter.
    const size_t pairs = std::min(m_kTargets.size(), m_kSources.size());
    m_kTargets.resize(pairs);
    m_kSources.resize(pairs);
    m_kCurrent.clear();
    for (PrAVObject* source : m_kSources) m_kCurrent.push_back(RestState(source));
    m_kPrevious = m_kCurrent;
}

bool PrFurSpringController::RegisterStreamables(PrStream& stream) { return PrTimeController::RegisterStreamables(stream); }

void PrFurSpringController::StoreBinary(PrStream& stream) {
    PrTimeController::StoreBinary(stream);
    stream.WriteValue(m_fSkeletonStiffness);
    stream.WriteValue(m_fSkeletonDamping);
    for (const auto* bones : {&m_kTargets, &m_kSources}) {
        stream.WriteValue(static_cast<uint32_t>(bones->size()));
        for (PrAVObject* bone : *bones) stream.WriteLinkReference(bone);
    }
}

bool PrFurSpringController::MatchesObject(const PrObject* other) const {
    if (!PrTimeController::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrFurSpringController*>(other);
    if (m_fSkeletonStiffness != o->m_fSkeletonStiffness || m_fSkeletonDamping != o->m_fSkeletonDamping ||
        m_kTargets.size() != o->m_kTargets.size() || m_kSources.size() != o->m_kSources.size())
        return false;
    auto sameNames = [](const std::vector<PrAVObject*>& a, const std::vector<PrAVObject*>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!a[i] != !b[i] || (a[i] && a[i]->GetName() != b[i]->GetName())) return false;
        return true;
    };
    return sameNames(m_kTargets, o->m_kTargets) && sameNames(m_kSources, o->m_kSources);
}

void PrFurSpringController::ListDebugStrings(PrDebugStrings& strings) const {
    PrTimeController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrFurSpringController"));
    strings.push_back(PrDebugFormat("%s = %g", "m_fSkeletonStiffness", m_fSkeletonStiffness));
    strings.push_back(PrDebugFormat("%s = %g", "m_fSkeletonDamping", m_fSkeletonDamping));
    strings.push_back(PrDebugFormat("%s = %u", "Number of Target Bones", GetBoneCount()));
    for (size_t i = 0; i < m_kTargets.size(); ++i)
        strings.push_back(PrDebugFormat("Bone %u (%s):", static_cast<unsigned>(i),
                                        m_kTargets[i] ? m_kTargets[i]->GetName().c_str() : ""));
}

// ---------------------------------------------------------------------------
// Gravity

PrImplementRTTI(PrFurGravityController, PrTimeController);

PrObject* PrFurGravityController::CreateObject() { return new PrFurGravityController; }

PrFurGravityController::~PrFurGravityController() = default;

PrFloatsExtraData* PrFurGravityController::GetForceData() const {
    return static_cast<PrFloatsExtraData*>(m_spForceData.Get());
}

bool PrFurGravityController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrGeometry>(static_cast<const PrObject*>(target)) != nullptr;
}

void PrFurGravityController::SetTarget(PrObjectNET* target) {
    PrTimeController::SetTarget(target);
    Bind();
}

void PrFurGravityController::Bind() {
    auto* geometry = PrObject::CastTo<PrAVObject>(static_cast<PrObject*>(m_pkTarget));
    if (!geometry) return;
    m_kPosition = geometry->GetWorldTranslate();
    m_kVelocity = PrPoint3(0, 0, 0);
    auto* force = PrObject::CastTo<PrFloatsExtraData>(geometry->GetExtraData("TForce"));
    if (!force) {
        force = new PrFloatsExtraData(std::vector<float>{0.0f, 0.0f, 0.0f});
        if (!geometry->AddExtraData("TForce", force)) {
            PrPointer<PrObject> drop = force;
            force = nullptr;
        }
    }
    m_spForceData = force;
    if (auto* stiffness = PrObject::CastTo<PrFloatExtraData>(geometry->GetExtraData("GravityStiffness")))
        m_fGravityStiffness = stiffness->GetValue();
    if (auto* damping = PrObject::CastTo<PrFloatExtraData>(geometry->GetExtraData("GravityDamping")))
        m_fGravityDamping = damping->GetValue();
}

void PrFurGravityController::Update(float time) {
    auto* geometry = PrObject::CastTo<PrAVObject>(static_cast<PrObject*>(m_pkTarget));
    if (!geometry || !GetActive()) return;
    // Repeated times are let through (D = 0 still writes the force).
    const float d = m_fLastUpdateTime == -FLT_MAX ? 0.0f : time - m_fLastUpdateTime;
    m_fLastUpdateTime = time;
    const PrPoint3 p = geometry->GetWorldTranslate();
    if (d > 0.1f || d < 0.0f) {
        m_kPosition = p;
        return;
    }
    PrPoint3 f = (p - m_kPosition) * m_fGravityStiffness;
    const float length = m_kVelocity.Length();
    if (length > 1e-6f) f = f - (m_kVelocity / length) * (m_fGravityDamping * std::sqrt(length));
    f = f + m_kExternalForce;
    m_kVelocity = m_kVelocity + f * d;
    m_kPosition = m_kPosition + m_kVelocity * d;
    PrPoint3 out = (p - m_kPosition) * -0.15f;
    if (out.Dot(out) > 100000.0f) {
        out = PrPoint3(0, 0, 0);
        m_kPosition = p;
        m_kVelocity = PrPoint3(0, 0, 0);
    }
    if (PrFloatsExtraData* force = GetForceData()) {
        force->SetValue(0, out.x);
        force->SetValue(1, out.y);
        force->SetValue(2, out.z);
    }
}

PrObject* PrFurGravityController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrFurGravityController;
    CopyMembers(clone, context);
    clone->m_fGravityStiffness = m_fGravityStiffness;
    clone->m_fGravityDamping = m_fGravityDamping;
    clone->m_kPosition = m_kPosition;
    clone->m_kVelocity = m_kVelocity;
    clone->m_kExternalForce = m_kExternalForce;
    clone->Bind();
    return clone;
}

void PrFurGravityController::LoadBinary(PrStream& stream) {
    PrTimeController::LoadBinary(stream);
    stream.ReadPoint3(m_kExternalForce);
}

void PrFurGravityController::LinkObject(PrStream& stream) {
    PrTimeController::LinkObject(stream);
    if (m_pkTarget) Bind();
}

bool PrFurGravityController::RegisterStreamables(PrStream& stream) { return PrTimeController::RegisterStreamables(stream); }

void PrFurGravityController::StoreBinary(PrStream& stream) {
    PrTimeController::StoreBinary(stream);
    stream.WritePoint3(m_kExternalForce);
}

bool PrFurGravityController::MatchesObject(const PrObject* other) const {
    return PrTimeController::MatchesObject(other) &&
           m_kExternalForce == static_cast<const PrFurGravityController*>(other)->m_kExternalForce;
}

void PrFurGravityController::ListDebugStrings(PrDebugStrings& strings) const {
    PrTimeController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrFurGravityController"));
    strings.push_back(PrDebugPoint("m_kExternalForce", m_kExternalForce));
}
