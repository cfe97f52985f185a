#include "engine3d/main/PrProperty.h"

#include <tuple>

#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTimeController.h"

PrImplementRTTI(PrProperty, PrObjectNET);
PrImplementRTTI(PrAlphaProperty, PrProperty);
PrImplementRTTI(PrFlagProperty, PrProperty);
PrImplementRTTI(PrDitherProperty, PrFlagProperty);
PrImplementRTTI(PrShadeProperty, PrFlagProperty);
PrImplementRTTI(PrSpecularProperty, PrFlagProperty);
PrImplementRTTI(PrWireframeProperty, PrFlagProperty);
PrImplementRTTI(PrFogProperty, PrProperty);
PrImplementRTTI(PrMaterialProperty, PrProperty);
PrImplementRTTI(PrRendererSpecificProperty, PrProperty);
PrImplementRTTI(PrStencilProperty, PrProperty);
PrImplementRTTI(PrVertexColorProperty, PrProperty);
PrImplementRTTI(PrZBufferProperty, PrProperty);

namespace {

PrPointer<PrProperty> g_aspDefaults[PrProperty::MAX_TYPES];

const char* const kBlendNames[] = {"ALPHA_ONE", "ALPHA_ZERO", "ALPHA_SRCCOLOR", "ALPHA_INVSRCCOLOR",
                                   "ALPHA_DESTCOLOR", "ALPHA_INVDESTCOLOR", "ALPHA_SRCALPHA", "ALPHA_INVSRCALPHA",
                                   "ALPHA_DESTALPHA", "ALPHA_INVDESTALPHA", "ALPHA_SRCALPHASAT"};
const char* const kTestNames[] = {"TEST_ALWAYS", "TEST_LESS", "TEST_EQUAL", "TEST_LESSEQUAL",
                                  "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_NEVER"};
const char* const kStencilTestNames[] = {"TEST_NEVER", "TEST_LESS", "TEST_EQUAL", "TEST_LESSEQUAL",
                                         "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_ALWAYS"};
const char* const kActionNames[] = {"ACTION_KEEP", "ACTION_ZERO", "ACTION_REPLACE",
                                    "ACTION_INCREMENT", "ACTION_DECREMENT", "ACTION_INVERT"};
const char* const kDrawModeNames[] = {"DRAW_CCW_OR_BOTH", "DRAW_CCW", "DRAW_CW", "DRAW_BOTH"};
const char* const kSourceNames[] = {"SOURCE_IGNORE", "SOURCE_EMISSIVE", "SOURCE_AMB_DIFF"};
const char* const kLightingNames[] = {"LIGHTING_E", "LIGHTING_E_A_D"};
const char* const kFogNames[] = {"FOG_Z_LINEAR", "FOG_RANGE_SQ", "FOG_VERTEX_ALPHA"};

// Files before 10.0.1.2 carry the old flag word of properties.
bool ReadOldFlags(PrStream& stream, uint16_t& flags) {
    if (stream.GetFileVersion() >= PR_VERSION(10, 0, 1, 2)) return false;
    stream.ReadValue(flags);
    stream.SetOldFlags(flags);
    return true;
}

// The classes without a flag word of their own read the old word and drop it.
void SkipOldFlags(PrStream& stream) {
    uint16_t old = 0;
    ReadOldFlags(stream, old);
}

// Reads the flag word: in place in current files, else from the old word
// with only the bits of `mask` kept.
void ReadFlags(PrStream& stream, uint16_t& flags, uint16_t mask) {
    if (ReadOldFlags(stream, flags))
        flags &= mask;
    else
        stream.ReadValue(flags);
}

template <class Tuple>
void ReadFields(PrStream& stream, Tuple fields) {
    std::apply([&](auto&... value) { (stream.ReadValue(value), ...); }, fields);
}

template <class Tuple>
void WriteFields(PrStream& stream, Tuple fields) {
    std::apply([&](const auto&... value) { (stream.WriteValue(value), ...); }, fields);
}

} // namespace

void PrProperty::RunControllers(float time) {
    for (PrTimeController* c = GetControllers(); c; c = c->GetNext()) c->Update(time);
}

void PrProperty::ListDebugStrings(PrDebugStrings& strings) const {
    PrObjectNET::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrProperty"));
}

PrProperty* PrProperty::GetDefault(int type) {
    return type >= 0 && type < MAX_TYPES ? g_aspDefaults[type].Get() : nullptr;
}

void PrProperty::SetDefault(int type, PrProperty* property) {
    if (type >= 0 && type < MAX_TYPES) g_aspDefaults[type] = property;
}

PrPropertyState::PrPropertyState() {
    for (int i = 0; i < PrProperty::MAX_TYPES; ++i) m_aspProps[i] = PrProperty::GetDefault(i);
}

PrPropertyState::PrPropertyState(const PrPropertyState& other) : PrRefObject() {
    for (int i = 0; i < PrProperty::MAX_TYPES; ++i) m_aspProps[i] = other.m_aspProps[i];
}

PrPropertyState& PrPropertyState::operator=(const PrPropertyState& other) {
    for (int i = 0; i < PrProperty::MAX_TYPES; ++i) m_aspProps[i] = other.m_aspProps[i];
    return *this;
}

void PrPropertyState::SetProperty(PrProperty* property) {
    if (property && property->GetType() >= 0 && property->GetType() < PrProperty::MAX_TYPES)
        m_aspProps[property->GetType()] = property;
}

#define PR_CREATE(cls) \
    PrObject* cls::CreateObject() { return new cls; }

// Create function, clone and record writer of a class whose clone copies its
// Fields() and whose record is those fields.
#define PR_PROPERTY_FIELD_IMPL(cls)                                                               \
    PR_CREATE(cls)                                                                                \
    PrObject* cls::CreateClone(PrCloneContext& context) { return CloneFields(this, context); }   \
    void cls::StoreBinary(PrStream& stream) {                                                     \
        PrProperty::StoreBinary(stream);                                                          \
        WriteFields(stream, Fields());                                                            \
    }

// Load and equality of a class without a flag word of its own whose record and
// comparison are its whole Fields().
#define PR_PROPERTY_PLAIN_RECORD_IMPL(cls)                                                        \
    PR_PROPERTY_FIELD_IMPL(cls)                                                                   \
    void cls::LoadBinary(PrStream& stream) {                                                      \
        PrProperty::LoadBinary(stream);                                                           \
        SkipOldFlags(stream);                                                                     \
        ReadFields(stream, Fields());                                                             \
    }                                                                                             \
    bool cls::MatchesObject(const PrObject* other) const {                                        \
        if (!PrProperty::MatchesObject(other)) return false;                                      \
        const auto* o = CastTo<cls>(other);                                                       \
        return o && Fields() == o->Fields();                                                      \
    }

// ---------------------------------------------------------------------------
// Alpha

PR_PROPERTY_FIELD_IMPL(PrAlphaProperty)

void PrAlphaProperty::LoadBinary(PrStream& stream) {
    PrProperty::LoadBinary(stream);
    ReadFlags(stream, m_usFlags, 0x3FFF);
    stream.ReadValue(m_ucTestRef);
}

bool PrAlphaProperty::MatchesObject(const PrObject* other) const {
    if (!PrProperty::MatchesObject(other)) return false;
    const auto* o = CastTo<PrAlphaProperty>(other);
    return o && (m_usFlags & 0x3FFF) == (o->m_usFlags & 0x3FFF) && m_ucTestRef == o->m_ucTestRef;
}

void PrAlphaProperty::ListDebugStrings(PrDebugStrings& strings) const {
    PrProperty::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrAlphaProperty"));
    strings.push_back(PrDebugBool("m_bAlpha", GetAlphaBlending()));
    strings.push_back(PrDebugEnum("m_eSrcBlend", GetSrcBlendMode(), kBlendNames, 11));
    strings.push_back(PrDebugEnum("m_eDestBlend", GetDestBlendMode(), kBlendNames, 11));
    strings.push_back(PrDebugBool("m_bAlphaTest", GetAlphaTesting()));
    strings.push_back(PrDebugEnum("m_eTestMode", GetTestMode(), kTestNames, 8));
    strings.push_back(PrDebugFormat("%s = %u", "m_ucTestRef", m_ucTestRef));
    strings.push_back(PrDebugBool("m_bNoSorter", GetNoSorter()));
}

// ---------------------------------------------------------------------------
// One-flag properties

void PrFlagProperty::LoadBinary(PrStream& stream) {
    PrProperty::LoadBinary(stream);
    ReadFlags(stream, m_usFlags, 1);
}

void PrFlagProperty::StoreBinary(PrStream& stream) {
    PrProperty::StoreBinary(stream);
    WriteFields(stream, Fields());
}

// Only the setting (bit 0) takes part in the comparison.
bool PrFlagProperty::MatchesObject(const PrObject* other) const {
    if (!PrProperty::MatchesObject(other)) return false;
    const auto* o = CastTo<PrFlagProperty>(other);
    return o && GetBit() == o->GetBit();
}

#define PR_FLAG_PROPERTY_IMPL(cls, label)                              \
    PR_CREATE(cls)                                                     \
    PrObject* cls::CreateClone(PrCloneContext& context) { return CloneFields(this, context); } \
    void cls::ListDebugStrings(PrDebugStrings& strings) const {        \
        PrProperty::ListDebugStrings(strings);                         \
        strings.push_back(PrDebugHeader(#cls));                        \
        strings.push_back(PrDebugBool(label, GetBit()));               \
    }

PR_FLAG_PROPERTY_IMPL(PrDitherProperty, "m_bDither")
PR_FLAG_PROPERTY_IMPL(PrShadeProperty, "m_bSmooth")
PR_FLAG_PROPERTY_IMPL(PrSpecularProperty, "m_bSpec")
PR_FLAG_PROPERTY_IMPL(PrWireframeProperty, "m_bWireframe")

// ---------------------------------------------------------------------------
// Fog

PR_PROPERTY_FIELD_IMPL(PrFogProperty)

void PrFogProperty::LoadBinary(PrStream& stream) {
    PrProperty::LoadBinary(stream);
    uint16_t old = 0;
    if (ReadOldFlags(stream, old)) {
        // Files before 5.0.0.22 keep the on bit in bit 1 and the function in bits 3-4.
        if (stream.GetFileVersion() >= PR_VERSION(5, 0, 0, 22))
            m_usFlags = old & 7;
        else
            m_usFlags = static_cast<uint16_t>(((old >> 1) & 1) | (((old >> 3) & 3) << 1));
    } else {
        stream.ReadValue(m_usFlags);
    }
    stream.ReadValue(m_fDepth);
    stream.ReadValue(m_kColor);
}

bool PrFogProperty::MatchesObject(const PrObject* other) const {
    if (!PrProperty::MatchesObject(other)) return false;
    const auto* o = CastTo<PrFogProperty>(other);
    return o && GetFog() == o->GetFog() && m_fDepth == o->m_fDepth && GetFogFunction() == o->GetFogFunction() &&
           m_kColor == o->m_kColor;
}

void PrFogProperty::ListDebugStrings(PrDebugStrings& strings) const {
    PrProperty::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrFogProperty"));
    strings.push_back(PrDebugBool("Enable", GetFog()));
    strings.push_back(PrDebugFormat("%s = %g", "Depth", m_fDepth));
    strings.push_back(PrDebugEnum("Function", GetFogFunction(), kFogNames, 3));
    strings.push_back(PrDebugColor("Color", m_kColor));
}

// ---------------------------------------------------------------------------
// Material

// Compared by colours, shine and alpha; not by the material index.
PR_PROPERTY_PLAIN_RECORD_IMPL(PrMaterialProperty)

PrMaterialProperty::PrMaterialProperty() : m_uiIndex(ms_uiNextIndex.fetch_add(1)) {}

PrMaterialProperty::~PrMaterialProperty() {
    if (PrRenderer* renderer = PrRenderer::GetRenderer()) renderer->PurgeMaterial(this);
}

void PrMaterialProperty::ListDebugStrings(PrDebugStrings& strings) const {
    PrProperty::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrMaterialProperty"));
    strings.push_back(PrDebugColor("m_amb", m_kAmb));
    strings.push_back(PrDebugColor("m_diff", m_kDiff));
    strings.push_back(PrDebugColor("m_spec", m_kSpec));
    strings.push_back(PrDebugColor("m_emit", m_kEmit));
    strings.push_back(PrDebugFormat("%s = %g", "m_fShine", m_fShine));
    strings.push_back(PrDebugFormat("%s = %g", "m_fAlpha", m_fAlpha));
}

// ---------------------------------------------------------------------------
// Renderer-specific

PR_CREATE(PrRendererSpecificProperty)

PrRendererSpecificProperty::~PrRendererSpecificProperty() { delete m_pkData; }

void PrRendererSpecificProperty::SetData(PrRendererSpecificData* data) {
    if (data == m_pkData) return;
    delete m_pkData;
    m_pkData = data;
}

PrObject* PrRendererSpecificProperty::CreateClone(PrCloneContext& context) {
    auto* clone = new PrRendererSpecificProperty;
    CopyMembers(clone, context);
    clone->m_pkData = m_pkData ? m_pkData->Clone(context) : nullptr;
    return clone;
}

void PrRendererSpecificProperty::LoadBinary(PrStream& stream) {
    PrProperty::LoadBinary(stream);
    SkipOldFlags(stream);
}

void PrRendererSpecificProperty::StoreBinary(PrStream& stream) { PrProperty::StoreBinary(stream); }

bool PrRendererSpecificProperty::MatchesObject(const PrObject* other) const { return PrProperty::MatchesObject(other); }

void PrRendererSpecificProperty::ListDebugStrings(PrDebugStrings& strings) const {
    PrProperty::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrRendererSpecificProperty"));
}

// ---------------------------------------------------------------------------
// Stencil

PR_PROPERTY_PLAIN_RECORD_IMPL(PrStencilProperty)

void PrStencilProperty::ListDebugStrings(PrDebugStrings& strings) const {
    PrProperty::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrStencilProperty"));
    strings.push_back(PrDebugFormat("%s = %u", "m_bEnable", m_bEnable));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiRef", m_uiRef));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiMask", m_uiMask));
    strings.push_back(PrDebugEnum("m_eTest", static_cast<uint32_t>(m_eTest), kStencilTestNames, 8));
    strings.push_back(PrDebugEnum("m_eFailAct", static_cast<uint32_t>(m_eFailAct), kActionNames, 6));
    strings.push_back(PrDebugEnum("m_eZFailAct", static_cast<uint32_t>(m_eZFailAct), kActionNames, 6));
    strings.push_back(PrDebugEnum("m_ePassAct", static_cast<uint32_t>(m_ePassAct), kActionNames, 6));
    strings.push_back(PrDebugEnum("m_eDrawMode", static_cast<uint32_t>(m_eDrawMode), kDrawModeNames, 4));
}

// ---------------------------------------------------------------------------
// Vertex colour

PR_PROPERTY_FIELD_IMPL(PrVertexColorProperty)

void PrVertexColorProperty::LoadBinary(PrStream& stream) {
    PrProperty::LoadBinary(stream);
    ReadFlags(stream, m_usFlags, 7);
    stream.ReadValue(m_eSource);
    stream.ReadValue(m_eLighting);
}

// The flag word takes no part in the comparison.
bool PrVertexColorProperty::MatchesObject(const PrObject* other) const {
    if (!PrProperty::MatchesObject(other)) return false;
    const auto* o = CastTo<PrVertexColorProperty>(other);
    return o && m_eSource == o->m_eSource && m_eLighting == o->m_eLighting;
}

void PrVertexColorProperty::ListDebugStrings(PrDebugStrings& strings) const {
    PrProperty::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrVertexColorProperty"));
    strings.push_back(PrDebugEnum("m_eSource", static_cast<uint32_t>(m_eSource), kSourceNames, 3));
    strings.push_back(PrDebugEnum("m_eLighting", static_cast<uint32_t>(m_eLighting), kLightingNames, 2));
}

// ---------------------------------------------------------------------------
// Z-buffer

PR_PROPERTY_FIELD_IMPL(PrZBufferProperty)

void PrZBufferProperty::LoadBinary(PrStream& stream) {
    PrProperty::LoadBinary(stream);
    ReadFlags(stream, m_usFlags, 3);
    // Files before 4.1.0.5 have no test function: the default stays.
    if (stream.GetFileVersion() >= PR_VERSION(4, 1, 0, 5)) stream.ReadValue(m_eTest);
}

bool PrZBufferProperty::MatchesObject(const PrObject* other) const {
    if (!PrProperty::MatchesObject(other)) return false;
    const auto* o = CastTo<PrZBufferProperty>(other);
    return o && (m_usFlags & 3) == (o->m_usFlags & 3) && m_eTest == o->m_eTest;
}

void PrZBufferProperty::ListDebugStrings(PrDebugStrings& strings) const {
    PrProperty::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrZBufferProperty"));
    strings.push_back(PrDebugBool("m_bZTest", GetZBufferTest()));
    strings.push_back(PrDebugBool("m_bZWrite", GetZBufferWrite()));
    strings.push_back(PrDebugEnum("m_eTest", static_cast<uint32_t>(m_eTest), kTestNames, 8));
}
