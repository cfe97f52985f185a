#include "engine3d/animation/PrLookAtInterpolator.h"

#include <cmath>
#include <vector>

#include "engine3d/animation/PrInterpController.h"
#include "engine3d/animation/PrPathInterpolator.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrLookAtInterpolator, PrInterpolator);
PrImplementRTTI(PrLookAtController, PrTimeController);
PrImplementRTTI(PrRollController, PrTimeController);

namespace {

PrMatrix3 LookAtRoll(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    PrMatrix3 m;
    m.SetColumn(0, PrPoint3(c, s, 0));
    m.SetColumn(1, PrPoint3(-s, c, 0));
    m.SetColumn(2, PrPoint3(0, 0, 1));
    return m;
}

// The local position taken to world space through the object's parent.
PrPoint3 LookAtWorldPosition(const PrAVObject* object, const PrPoint3& local, PrMatrix3& parentRotate) {
    const PrNode* parent = object->GetParent();
    if (!parent) {
        parentRotate.MakeIdentity();
        return local;
    }
    parentRotate = parent->GetWorldRotate();
    return parent->GetWorldTranslate() + (parentRotate * local) * parent->GetWorldScale();
}

PrPoint3 LookAtUnit(const PrPoint3& v) {
    const float length = v.Length();
    return length >= 1e-6f ? v / length : PrPoint3(0, 0, 0);
}

} // namespace

bool PrLookAtAim(const PrPoint3& position, const PrPoint3& lookAt, const PrMatrix3& parentRotate, bool flip,
                 uint16_t axis, PrMatrix3& aim) {
    PrPoint3 d = lookAt - position;
    if (d.Dot(d) < 0.001f) {
        aim.MakeIdentity();
        return false;
    }
    d = LookAtUnit(d);
    PrPoint3 up(0, 0, 1);
    float k = d.z;
    if ((d.z > 0.999f && d.z < 1.001f) || (d.z > -1.001f && d.z < -0.999f)) {
        up = PrPoint3(0, 1, 0);
        k = d.y;
    }
    up = LookAtUnit(up - d * k);
    if (!flip) d = -d;
    const PrPoint3 s = up.Cross(d);
    PrMatrix3 m;
    switch (axis) {
    case 0: m.SetColumn(0, d), m.SetColumn(1, up), m.SetColumn(2, -s); break;
    case 1: m.SetColumn(0, s), m.SetColumn(1, d), m.SetColumn(2, -up); break;
    default: m.SetColumn(0, s), m.SetColumn(1, up), m.SetColumn(2, d); break;
    }
    aim = parentRotate.TransposeTimes(m);
    return true;
}

// ---------------------------------------------------------------------------
// Interpolator

PrObject* PrLookAtInterpolator::CreateObject() { return new PrLookAtInterpolator; }

PrLookAtInterpolator::PrLookAtInterpolator(PrAVObject* lookAt, Axis axis, bool flip)
    : m_usFlags(static_cast<uint16_t>((flip ? FLIP_MASK : 0) | (axis << AXIS_POS))), m_pkLookAt(lookAt) {}

bool PrLookAtInterpolator::UpdateTransform(float time, PrObjectNET* target, PrQuatTransform& value) {
    auto* object = PrObject::CastTo<PrAVObject>(static_cast<PrObject*>(target));
    if (!m_pkLookAt || !object) {
        m_kTransform.MakeInvalid();
        value.MakeInvalid();
        return false;
    }
    PrPoint3 position = object->GetTranslate();
    if (m_aspInterps[0]) {
        if (!m_aspInterps[0]->UpdatePoint3(time, target, position)) {
            m_kTransform.MakeInvalid();
            value.MakeInvalid();
            return false;
        }
        m_kTransform.SetTranslate(position);
    }
    PrMatrix3 parentRotate;
    const PrPoint3 world = LookAtWorldPosition(object, position, parentRotate);
    PrMatrix3 aim;
    if (PrLookAtAim(world, m_pkLookAt->GetWorldTranslate(), parentRotate, GetFlip(), GetAxis(), aim) && m_aspInterps[1]) {
        float roll = 0.0f;
        if (!m_aspInterps[1]->UpdateFloat(time, target, roll)) {
            m_kTransform.MakeInvalid();
            value.MakeInvalid();
            return false;
        }
        aim = aim * LookAtRoll(roll);
    }
    PrQuaternion rotation;
    rotation.FromRotation(aim);
    m_kTransform.SetRotate(rotation);
    if (m_aspInterps[2]) {
        float scale = 1.0f;
        if (!m_aspInterps[2]->UpdateFloat(time, target, scale)) {
            m_kTransform.MakeInvalid();
            value.MakeInvalid();
            return false;
        }
        m_kTransform.SetScale(scale);
    }
    if (m_kTransform.IsTransformInvalid()) {
        value.MakeInvalid();
        return false;
    }
    value = m_kTransform;
    m_fLastTime = time;
    return true;
}

void PrLookAtInterpolator::Collapse() {
    for (auto& i : m_aspInterps)
        if (i) i->Collapse();
}

void PrLookAtInterpolator::GetActiveTimeRange(float& begin, float& end) const {
    begin = FLT_MAX;
    end = -FLT_MAX;
    for (const auto& i : m_aspInterps) {
        if (!i) continue;
        float b = 0, e = 0;
        i->GetActiveTimeRange(b, e);
        if (b != e) {
            begin = std::min(begin, b);
            end = std::max(end, e);
        }
    }
    if (begin == FLT_MAX && end == -FLT_MAX) begin = end = 0.0f;
}

void PrLookAtInterpolator::GuaranteeTimeRange(float begin, float end) {
    for (auto& i : m_aspInterps)
        if (i) i->GuaranteeTimeRange(begin, end);
}

PrInterpolator* PrLookAtInterpolator::GetSequenceInterpolator(float begin, float end) {
    PrCloneContext context;
    auto* copy = static_cast<PrLookAtInterpolator*>(CreateClone(context));
    copy->m_kLookAtName = m_kLookAtName;
    copy->SetUpDependencies();
    for (auto& i : copy->m_aspInterps)
        if (i) i = i->GetSequenceInterpolator(begin, end);
    return copy;
}

bool PrLookAtInterpolator::ResolveDependencies(PrAVObject* scene) {
    if (m_pkLookAt) return true;
    if (!scene || m_kLookAtName.empty()) return false;
    m_pkLookAt = scene->GetObjectByName(m_kLookAtName);
    return m_pkLookAt != nullptr;
}

bool PrLookAtInterpolator::SetUpDependencies() {
    if (m_pkLookAt && !m_pkLookAt->GetName().empty()) {
        m_kLookAtName = m_pkLookAt->GetName();
        m_pkLookAt = nullptr;
        return true;
    }
    m_kLookAtName.clear();
    return false;
}

PrObject* PrLookAtInterpolator::CreateClone(PrCloneContext& context) {
    auto* clone = new PrLookAtInterpolator;
    PrInterpolator::CopyMembers(clone, context);
    clone->m_usFlags = m_usFlags;
    clone->m_pkLookAt = m_pkLookAt;
    clone->m_kTransform = m_kTransform;
    for (int i = 0; i < 3; ++i)
        if (m_aspInterps[i]) clone->m_aspInterps[i] = static_cast<PrInterpolator*>(m_aspInterps[i]->FindOrCreateClone(context));
    return clone;
}

void PrLookAtInterpolator::FixUpClone(PrCloneContext& context) {
    PrInterpolator::FixUpClone(context);
    auto* clone = static_cast<PrLookAtInterpolator*>(context.FindClone(this));
    if (clone && m_pkLookAt)
        if (PrObject* counterpart = context.FindClone(m_pkLookAt)) clone->m_pkLookAt = static_cast<PrAVObject*>(counterpart);
    for (auto& i : m_aspInterps)
        if (i) i->FixUpClone(context);
}

void PrLookAtInterpolator::LoadBinary(PrStream& stream) {
    PrInterpolator::LoadBinary(stream);
    stream.ReadValue(m_usFlags);
    stream.ReadLinkID();
    stream.ReadString(m_kLookAtName);
    m_kTransform.Load(stream);
    for (int i = 0; i < 3; ++i) stream.ReadLinkID();
}

void PrLookAtInterpolator::LinkObject(PrStream& stream) {
    PrInterpolator::LinkObject(stream);
    m_pkLookAt = stream.GetNextLinkAs<PrAVObject>();
    for (auto& i : m_aspInterps) i = stream.GetNextLinkAs<PrInterpolator>();
    if ((m_aspInterps[0] && !m_aspInterps[0]->IsPoint3ValueSupported()) ||
        (m_aspInterps[1] && !m_aspInterps[1]->IsFloatValueSupported()) ||
        (m_aspInterps[2] && !m_aspInterps[2]->IsFloatValueSupported())) {
        stream.SetLoadError(PrStream::ERR_BAD_LINK, "PrLookAtInterpolator: interpolator of the wrong kind");
        for (auto& i : m_aspInterps) i = nullptr;
    }
}

bool PrLookAtInterpolator::RegisterStreamables(PrStream& stream) {
    if (!PrInterpolator::RegisterStreamables(stream)) return false;
    for (auto& i : m_aspInterps)
        if (i && !i->RegisterStreamables(stream)) return false;
    return true;
}

void PrLookAtInterpolator::StoreBinary(PrStream& stream) {
    PrInterpolator::StoreBinary(stream);
    stream.WriteValue(m_usFlags);
    stream.WriteLinkReference(m_pkLookAt);
    stream.WriteString(m_kLookAtName);
    m_kTransform.Store(stream);
    for (const auto& i : m_aspInterps) stream.WriteLinkReference(i);
}

bool PrLookAtInterpolator::MatchesObject(const PrObject* other) const {
    if (!PrInterpolator::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrLookAtInterpolator*>(other);
    if (m_usFlags != o->m_usFlags || !m_pkLookAt != !o->m_pkLookAt || !(m_kTransform == o->m_kTransform)) return false;
    if (m_pkLookAt && m_pkLookAt->GetName() != o->m_pkLookAt->GetName()) return false;
    for (int i = 0; i < 3; ++i) {
        if (!m_aspInterps[i] != !o->m_aspInterps[i]) return false;
        if (m_aspInterps[i] && !m_aspInterps[i]->MatchesObject(o->m_aspInterps[i])) return false;
    }
    return true;
}

void PrLookAtInterpolator::ListDebugStrings(PrDebugStrings& strings) const {
    PrInterpolator::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrLookAtInterpolator"));
    strings.push_back(PrDebugFormat("%s = %p", "m_pkLookAt", static_cast<const void*>(m_pkLookAt)));
    for (const auto& i : m_aspInterps)
        if (i) i->ListDebugStrings(strings);
}

// ---------------------------------------------------------------------------
// Look-at controller

PrObject* PrLookAtController::CreateObject() { return new PrLookAtController; }

PrLookAtController::PrLookAtController(PrAVObject* lookAt, PrLookAtInterpolator::Axis axis, bool flip)
    : m_usLookAtFlags(static_cast<uint16_t>((flip ? PrLookAtInterpolator::FLIP_MASK : 0) |
                                            (axis << PrLookAtInterpolator::AXIS_POS))),
      m_pkLookAt(lookAt) {}

bool PrLookAtController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrAVObject>(static_cast<const PrObject*>(target)) != nullptr;
}

void PrLookAtController::Update(float) {
    auto* object = PrObject::CastTo<PrAVObject>(static_cast<PrObject*>(m_pkTarget));
    if (!m_pkLookAt || !object || !GetActive()) return;
    PrMatrix3 parentRotate;
    const PrPoint3 world = LookAtWorldPosition(object, object->GetTranslate(), parentRotate);
    PrMatrix3 aim;
    PrLookAtAim(world, m_pkLookAt->GetWorldTranslate(), parentRotate,
                (m_usLookAtFlags & PrLookAtInterpolator::FLIP_MASK) != 0,
                static_cast<uint16_t>((m_usLookAtFlags & PrLookAtInterpolator::AXIS_MASK) >> 1), aim);
    object->SetRotate(aim);
}

PrObject* PrLookAtController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrLookAtController;
    CopyMembers(clone, context);
    clone->m_usLookAtFlags = m_usLookAtFlags;
    clone->m_pkLookAt = m_pkLookAt;
    return clone;
}

void PrLookAtController::FixUpClone(PrCloneContext& context) {
    PrTimeController::FixUpClone(context);
    auto* clone = static_cast<PrLookAtController*>(context.FindClone(this));
    if (clone && m_pkLookAt)
        if (PrObject* counterpart = context.FindClone(m_pkLookAt)) clone->m_pkLookAt = static_cast<PrAVObject*>(counterpart);
}

void PrLookAtController::LoadBinary(PrStream& stream) {
    PrTimeController::LoadBinary(stream);
    if (stream.GetFileVersion() >= PR_VERSION(10, 0, 1, 2)) stream.ReadValue(m_usLookAtFlags);
    else m_usLookAtFlags = static_cast<uint16_t>((GetFlags() >> 5) & 0xFF);
    stream.ReadLinkID();
}

void PrLookAtController::LinkObject(PrStream& stream) {
    PrTimeController::LinkObject(stream);
    m_pkLookAt = stream.GetNextLinkAs<PrAVObject>();
}

bool PrLookAtController::RegisterStreamables(PrStream& stream) { return PrTimeController::RegisterStreamables(stream); }

void PrLookAtController::StoreBinary(PrStream& stream) {
    PrTimeController::StoreBinary(stream);
    stream.WriteValue(m_usLookAtFlags);
    stream.WriteLinkReference(m_pkLookAt);
}

bool PrLookAtController::MatchesObject(const PrObject* other) const {
    if (!PrTimeController::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrLookAtController*>(other);
    if (m_usLookAtFlags != o->m_usLookAtFlags || !m_pkLookAt != !o->m_pkLookAt) return false;
    return !m_pkLookAt || m_pkLookAt->GetName() == o->m_pkLookAt->GetName();
}

void PrLookAtController::ListDebugStrings(PrDebugStrings& strings) const {
    PrTimeController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrLookAtController"));
    strings.push_back(PrDebugFormat("%s = %p", "m_pkLookAt", static_cast<const void*>(m_pkLookAt)));
}

// ---------------------------------------------------------------------------
// Roll controller

PrObject* PrRollController::CreateObject() { return new PrRollController; }

bool PrRollController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrAVObject>(static_cast<const PrObject*>(target)) != nullptr;
}

void PrRollController::Update(float time) {
    auto* object = PrObject::CastTo<PrAVObject>(static_cast<PrObject*>(m_pkTarget));
    if (!object || !m_spData || m_spData->GetKeyCount() == 0 || DontDoUpdate(time)) return;
    const float roll = PrEvaluateKeys(GetScaledTime(), m_spData->GetGroup(), m_uiLastIndex);
    object->SetRotate(object->GetRotate() * LookAtRoll(roll));
}

PrObject* PrRollController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrRollController;
    CopyMembers(clone, context);
    clone->m_spData = m_spData;
    return clone;
}

void PrRollController::LoadBinary(PrStream& stream) {
    PrTimeController::LoadBinary(stream);
    stream.ReadLinkID();
}

void PrRollController::LinkObject(PrStream& stream) {
    PrTimeController::LinkObject(stream);
    m_spData = stream.GetNextLinkAs<PrFloatData>();
}

bool PrRollController::RegisterStreamables(PrStream& stream) {
    if (!PrTimeController::RegisterStreamables(stream)) return false;
    if (m_spData) m_spData->RegisterStreamables(stream);
    return true;
}

void PrRollController::StoreBinary(PrStream& stream) {
    PrTimeController::StoreBinary(stream);
    stream.WriteLinkReference(m_spData);
}

bool PrRollController::MatchesObject(const PrObject* other) const {
    if (!PrTimeController::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrRollController*>(other);
    if (!m_spData != !o->m_spData) return false;
    return !m_spData || m_spData->MatchesObject(o->m_spData);
}

void PrRollController::ListDebugStrings(PrDebugStrings& strings) const {
    PrTimeController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrRollController"));
}

// ---------------------------------------------------------------------------
// Conversion of old controllers

void PrCopyControllerTiming(const PrTimeController* from, PrTimeController* to) {
    constexpr uint16_t kCopied = PrTimeController::ANIMTYPE_MASK | PrTimeController::CYCLETYPE_MASK |
                                 PrTimeController::DIRECTION_MASK | PrTimeController::ACTIVE_MASK;
    to->SetFlags(static_cast<uint16_t>((to->GetFlags() & ~kCopied) | (from->GetFlags() & kCopied)));
    to->SetFrequency(from->GetFrequency());
    to->SetPhase(from->GetPhase());
    to->SetBeginKeyTime(from->GetBeginKeyTime());
    to->SetEndKeyTime(from->GetEndKeyTime());
}

namespace {

PrTransformController* FindLookAtTransformController(PrAVObject* object) {
    for (PrTimeController* c = object->GetControllers(); c; c = c->GetNext())
        if (auto* tc = PrObject::CastTo<PrTransformController>(c))
            if (PrObject::CastTo<PrLookAtInterpolator>(tc->GetInterpolator())) return tc;
    return nullptr;
}

PrTransformController* FindTransformController(PrAVObject* object) {
    for (PrTimeController* c = object->GetControllers(); c; c = c->GetNext())
        if (auto* tc = PrObject::CastTo<PrTransformController>(c)) return tc;
    return nullptr;
}

// A transform controller of the object to put the new interpolator in: one
// whose interpolator slot is free (or of the kind accepted), else a new one
// with the old controller's timing.
PrTransformController* ConversionTarget(PrAVObject* object, const PrTimeController* old, bool acceptKeyed) {
    PrTransformController* tc = FindTransformController(object);
    if (tc && (!tc->GetInterpolator() || (acceptKeyed && PrObject::CastTo<PrTransformInterpolator>(tc->GetInterpolator()))))
        return tc;
    tc = new PrTransformController;
    PrCopyControllerTiming(old, tc);
    tc->SetTarget(object);
    return tc;
}

void ConvertLookAt(PrAVObject* object, PrLookAtController* old) {
    PrPointer<PrLookAtController> keep = old;
    PrTransformController* tc = ConversionTarget(object, old, true);
    auto* lookAt = new PrLookAtInterpolator(old->GetLookAt(),
                                            static_cast<PrLookAtInterpolator::Axis>((old->GetLookAtFlags() >> 1) & 3),
                                            (old->GetLookAtFlags() & 1) != 0);
    if (auto* keyed = PrObject::CastTo<PrTransformInterpolator>(tc->GetInterpolator())) {
        if (PrTransformData* data = keyed->GetTransformData()) {
            if (data->GetPosGroup().GetCount() > 0) {
                auto* pos = new PrPosData;
                pos->ReplaceKeys(data->GetPosGroup().m_kKeys, data->GetPosGroup().m_eType);
                lookAt->SetTranslateInterpolator(new PrPoint3Interpolator(pos));
                data->ReplacePosKeys({}, KEY_NONE);
            }
            if (data->GetScaleGroup().GetCount() > 0) {
                auto* scale = new PrFloatData;
                scale->ReplaceKeys(data->GetScaleGroup().m_kKeys, data->GetScaleGroup().m_eType);
                lookAt->SetScaleInterpolator(new PrFloatInterpolator(scale));
                data->ReplaceScaleKeys({}, KEY_NONE);
            }
        }
    }
    tc->SetInterpolator(lookAt);
    lookAt->Collapse();
    object->RemoveController(old);
}

void ConvertRoll(PrAVObject* object, PrRollController* old) {
    PrPointer<PrRollController> keep = old;
    if (PrTransformController* tc = FindLookAtTransformController(object)) {
        auto* lookAt = static_cast<PrLookAtInterpolator*>(tc->GetInterpolator());
        lookAt->SetRollInterpolator(new PrFloatInterpolator(old->GetData()));
        PrCopyControllerTiming(old, tc);
        float begin = 0, end = 0;
        lookAt->GetActiveTimeRange(begin, end);
        lookAt->GuaranteeTimeRange(begin, end);
        tc->ComputeKeyTimeRange();
        lookAt->Collapse();
    }
    object->RemoveController(old);
}

void ConvertPath(PrAVObject* object, PrPathController* old) {
    PrPointer<PrPathController> keep = old;
    auto* path = new PrPathInterpolator;
    path->GetCurve().CopySettings(old->GetCurve());
    path->GetCurve().Prepare();
    PrTransformController* tc = ConversionTarget(object, old, false);
    if (tc->GetInterpolator()) {
        tc = new PrTransformController;
        tc->SetTarget(object);
    }
    PrCopyControllerTiming(old, tc);
    tc->SetInterpolator(path);
    path->Collapse();
    object->RemoveController(old);
}

void ConvertObject(PrAVObject* object) {
    // Look-at controllers first, so a roll finds its look-at interpolator.
    std::vector<PrPointer<PrTimeController>> controllers;
    for (PrTimeController* c = object->GetControllers(); c; c = c->GetNext()) controllers.emplace_back(c);
    for (auto& c : controllers)
        if (auto* lookAt = PrObject::CastTo<PrLookAtController>(c.Get())) ConvertLookAt(object, lookAt);
    for (auto& c : controllers) {
        if (auto* roll = PrObject::CastTo<PrRollController>(c.Get())) ConvertRoll(object, roll);
        else if (auto* path = PrObject::CastTo<PrPathController>(c.Get())) ConvertPath(object, path);
    }
    if (auto* node = PrObject::CastTo<PrNode>(object))
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i)
            if (PrAVObject* child = node->GetAt(i)) ConvertObject(child);
}

} // namespace

void PrConvertOldTransformControllers(PrObject* object) {
    if (auto* av = PrObject::CastTo<PrAVObject>(object)) ConvertObject(av);
}
