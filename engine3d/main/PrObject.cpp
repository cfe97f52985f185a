#include "engine3d/main/PrObject.h"

#include <cstdio>
#include <cstring>

#include "engine3d/main/PrStream.h"

PrImplementRootRTTI(PrObject);

bool PrObjectGroup::Carve(uint64_t bytes) {
    if (bytes > static_cast<uint64_t>(m_uiSize) - m_uiUsed) return false;
    m_uiUsed += static_cast<uint32_t>(bytes);
    ++m_uiUseCount;
    return true;
}

PrObject* PrCloneContext::FindClone(const PrObject* source) const {
    auto it = m_kCloneMap.find(source);
    return it == m_kCloneMap.end() ? nullptr : it->second;
}

std::string PrCloneContext::CopyName(const std::string& name) const {
    switch (m_eCopyType) {
    case COPY_EXACT: return name;
    case COPY_UNIQUE: return name.empty() ? name : name + m_cAppendChar;
    default: return std::string();
    }
}

PrObject* PrObject::CreateClone(PrCloneContext& context) {
    (void)context;
    return nullptr;
}

void PrObject::LoadBinary(PrStream& stream) {
    const uint32_t v = stream.GetFileVersion();
    if (v >= PR_VERSION(5, 0, 0, 6) && v <= PR_VERSION(10, 1, 0, 113)) {
        uint32_t group = 0;
        stream.ReadValue(group);
        SetObjectGroup(stream.GetGroupFromIndex(group));
    }
}

void PrObject::LinkObject(PrStream& stream) { (void)stream; }

bool PrObject::RegisterStreamables(PrStream& stream) { return stream.EnlistForSave(this); }

void PrObject::StoreBinary(PrStream& stream) { (void)stream; }

bool PrObject::MatchesObject(const PrObject* other) const {
    return other && std::strcmp(GetClassName(), other->GetClassName()) == 0;
}

void PrObject::ListDebugStrings(PrDebugStrings& strings) const {
    strings.push_back(PrDebugHeader("PrObject"));
    strings.push_back(PrDebugFormat("%s = %p", "this", static_cast<const void*>(this)));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiRefCount", GetRefCount()));
}

void PrObject::FixUpClone(PrCloneContext& context) { context.SetProcessed(this); }

void PrObject::AfterLink(PrStream& stream) { (void)stream; }

void PrObject::CopyMembers(PrObject* clone, PrCloneContext& context) const { context.SetClone(this, clone); }

PrObject* PrObject::FindOrCreateClone(PrCloneContext& context) {
    if (PrObject* existing = context.FindClone(this)) return existing;
    return CreateClone(context);
}

PrObject* PrObject::CreateDeepCopy() {
    PrCloneContext context;
    return CreateDeepCopy(context);
}

PrObject* PrObject::CreateDeepCopy(PrCloneContext& context) {
    PrObject* copy = CreateClone(context);
    FixUpClone(context);
    return copy;
}

PrPointer<PrObject> PrObject::CreateStreamCopy(PrObject* object) {
    if (!object) return nullptr;
    std::vector<char> buffer;
    {
        PrStream save;
        save.AddTopObject(object);
        if (!save.SaveBuffer(buffer)) return nullptr;
    }
    PrStream load;
    if (!load.LoadBuffer(buffer.data(), static_cast<uint32_t>(buffer.size())) || load.GetTopObjectCount() == 0)
        return nullptr;
    return load.GetTopObjectAt(0);
}

// ---------------------------------------------------------------------------

std::string PrDebugFormat(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

std::string PrDebugHeader(const char* className) { return PrDebugFormat("--- %s ---", className); }

std::string PrDebugBool(const char* name, bool value) {
    return PrDebugFormat(value ? "%s = true" : "%s = false", name);
}

std::string PrDebugText(const char* name, const std::string& text, bool present) {
    if (!present || text.empty()) return PrDebugFormat("%s = NULL", name);
    return PrDebugFormat("%s = %s", name, text.c_str());
}

std::string PrDebugPoint(const char* name, const PrPoint3& p) {
    return PrDebugFormat("%s = (%5.3f,%5.3f,%5.3f)", name, p.x, p.y, p.z);
}

std::string PrDebugColor(const char* name, const PrColor& c) {
    return PrDebugFormat("%s = (%5.3f,%5.3f,%5.3f)", name, c.r, c.g, c.b);
}

std::string PrDebugColorA(const char* name, const PrColorA& c) {
    return PrDebugFormat("%s = (%5.3f,%5.3f,%5.3f,%5.3f)", name, c.r, c.g, c.b, c.a);
}

std::string PrDebugMatrix(const char* name, const PrMatrix3& m) {
    return PrDebugFormat("%s = ((%g,%g,%g),(%g,%g,%g),(%g,%g,%g))", name, m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0],
                         m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1], m.m[2][2]);
}

std::string PrDebugQuaternion(const char* name, const PrQuaternion& q) {
    return PrDebugFormat("%s: (w=%g,x=%g,y=%g,z=%g)", name, q.w, q.x, q.y, q.z);
}

std::string PrDebugBound(const char* name, const PrBound& b) {
    return PrDebugFormat("%s = (%5.3f,%5.3f,%5.3f,%5.3f)", name, b.m_kCenter.x, b.m_kCenter.y, b.m_kCenter.z,
                         b.m_fRadius);
}

std::string PrDebugPlane(const char* name, const PrPlane& p) {
    return PrDebugFormat("%s = (%g, %g, %g) , %g", name, p.m_kNormal.x, p.m_kNormal.y, p.m_kNormal.z, p.m_fConstant);
}

std::string PrDebugEnum(const char* name, uint32_t value, const char* const* names, uint32_t count) {
    if (value >= count || !names[value]) return std::string();
    return PrDebugFormat("%s = %s", name, names[value]);
}

int PrCompareNames(const char* a, const char* b) {
    if (!a) return 1;
    if (!b) return -1;
    const int r = std::strcmp(a, b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}
