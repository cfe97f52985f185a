#include "engine3d/dx9renderer/PrDX9SHController.h"

#include <cfloat>
#include <cmath>

#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrObjectNET.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrD3DController, PrTimeController);
PrImplementRTTI(PrD3DTimeSyncController, PrD3DController);
PrImplementRTTI(PrDX9SHController, PrTimeController);

namespace {

// Band weights of the clamped cosine divided by pi, bands 0-5.
constexpr double kPrSHCosineBand[PrDX9SH::ORDER] = {1.0, 2.0 / 3.0, 0.25, 0.0, -1.0 / 24.0, 0.0};

struct PrSHConstants {
    float s, c0, c1, c2, c3, c4, ambient;
    PrSHConstants() {
        s = std::sqrt(static_cast<float>(M_PI));
        c0 = 1.0f / (2.0f * s);
        c1 = std::sqrt(3.0f) / (3.0f * s);
        c2 = std::sqrt(15.0f) / (8.0f * s);
        c3 = std::sqrt(5.0f) / (16.0f * s);
        c4 = c2 / 2.0f;
        ambient = 2.0f * s;
    }
};

const PrSHConstants& PrSHK() {
    static const PrSHConstants k;
    return k;
}

double PrSHFactorial(int n) {
    double f = 1.0;
    for (int i = 2; i <= n; ++i) f *= i;
    return f;
}

// Legendre polynomials P_0..P_(ORDER) at x.
void PrSHLegendre(double x, double (&p)[PrDX9SH::ORDER + 1]) {
    p[0] = 1.0;
    p[1] = x;
    for (int l = 1; l < static_cast<int>(PrDX9SH::ORDER); ++l) p[l + 1] = ((2 * l + 1) * x * p[l] - l * p[l - 1]) / (l + 1);
}

void PrSHScaled(const PrDX9SH::Channel& basis, double scale, const PrColor& color, PrDX9SH::RGB& out) {
    for (uint32_t i = 0; i < PrDX9SH::COEFFICIENTS; ++i) {
        const double v = basis[i] * scale;
        out.r[i] = static_cast<float>(v * color.r);
        out.g[i] = static_cast<float>(v * color.g);
        out.b[i] = static_cast<float>(v * color.b);
    }
}

PrPoint3 PrSHNormalised(const PrPoint3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.000001f ? PrPoint3(v.x / length, v.y / length, v.z / length) : PrPoint3(0, 0, 0);
}

} // namespace

// ---------------------------------------------------------------------------
// Spherical harmonics

void PrDX9SH::EvalDirection(const PrPoint3& direction, Channel& out) {
    out.fill(0.0f);
    const PrPoint3 d = PrSHNormalised(direction);
    const double x = d.x, y = d.y, z = d.z;
    const double sinTheta = std::sqrt(std::max(0.0, 1.0 - z * z));
    const double phi = std::atan2(y, x);
    for (int m = 0; m < static_cast<int>(ORDER); ++m) {
        // Associated Legendre P_l^m(z) with the Condon-Shortley phase, l >= m.
        double pmm = 1.0;
        for (int i = 1; i <= m; ++i) pmm *= -(2.0 * i - 1.0) * sinTheta;
        double prev = 0.0, cur = pmm;
        for (int l = m; l < static_cast<int>(ORDER); ++l) {
            if (l > m) {
                const double next = l == m + 1 ? z * (2 * m + 1) * pmm
                                               : ((2 * l - 1) * z * cur - (l + m - 1) * prev) / (l - m);
                prev = cur;
                cur = next;
            }
            const double k = std::sqrt((2 * l + 1) / (4.0 * M_PI) * PrSHFactorial(l - m) / PrSHFactorial(l + m));
            if (m == 0) {
                out[l * l + l] = static_cast<float>(k * cur);
            } else {
                out[l * l + l + m] = static_cast<float>(std::sqrt(2.0) * k * std::cos(m * phi) * cur);
                out[l * l + l - m] = static_cast<float>(std::sqrt(2.0) * k * std::sin(m * phi) * cur);
            }
        }
    }
}

void PrDX9SH::EvalDirectionalLight(const PrPoint3& direction, const PrColor& color, RGB& out) {
    Channel basis;
    EvalDirection(direction, basis);
    double norm = 0.0;
    for (uint32_t l = 0; l < ORDER; ++l) norm += kPrSHCosineBand[l] * (2 * l + 1);
    PrSHScaled(basis, 4.0 * M_PI / norm, color, out);
}

void PrDX9SH::EvalConeLight(const PrPoint3& direction, float radius, const PrColor& color, RGB& out) {
    if (radius <= 0.000001f) {
        EvalDirectionalLight(direction, color, out);
        return;
    }
    Channel basis;
    EvalDirection(direction, basis);
    // Integral of each band's Legendre polynomial over the cap.
    double p[ORDER + 1];
    const double c = std::cos(std::min<double>(radius, M_PI));
    PrSHLegendre(c, p);
    double integral[ORDER];
    integral[0] = 1.0 - c;
    for (uint32_t l = 1; l < ORDER; ++l) integral[l] = (p[l - 1] - p[l + 1]) / (2 * l + 1);
    double exitance = 0.0;
    for (uint32_t l = 0; l < ORDER; ++l) exitance += kPrSHCosineBand[l] * integral[l] * (2 * l + 1) / 2.0;
    out = RGB();
    if (std::fabs(exitance) < 1e-12) return;
    for (uint32_t l = 0; l < ORDER; ++l)
        for (uint32_t i = l * l; i < (l + 1) * (l + 1); ++i) {
            const double v = 2.0 * M_PI * integral[l] * basis[i] / exitance;
            out.r[i] = static_cast<float>(v * color.r);
            out.g[i] = static_cast<float>(v * color.g);
            out.b[i] = static_cast<float>(v * color.b);
        }
}

void PrDX9SH::Add(RGB& sum, const RGB& term) {
    for (uint32_t i = 0; i < COEFFICIENTS; ++i) {
        sum.r[i] += term.r[i];
        sum.g[i] += term.g[i];
        sum.b[i] += term.b[i];
    }
}

// ---------------------------------------------------------------------------
// Controllers

PrD3DController::PrD3DController() {
    m_fLoKeyTime = -FLT_MAX;
    m_fHiKeyTime = FLT_MAX;
}

void PrD3DTimeSyncController::Update(float time) {
    if (!m_pkTarget || !m_spTime || DontDoUpdate(time)) return;
    m_spTime->SetValue(time);
}

void PrD3DTimeSyncController::SetTarget(PrObjectNET* target) {
    PrTimeController::SetTarget(target);
    if (!target) return;
    PrExtraData* existing = target->GetExtraData("PRISM_UpdateTime");
    if (existing && existing->IsExactKindOf(&PrFloatExtraData::ms_RTTI)) {
        m_spTime = static_cast<PrFloatExtraData*>(existing);
        return;
    }
    m_spTime = new PrFloatExtraData(0.0f);
    target->AddExtraData("PRISM_UpdateTime", m_spTime);
}

PrObject* PrD3DTimeSyncController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrD3DTimeSyncController;
    CopyMembers(clone, context);
    return clone;
}

PrDX9SHController::PrDX9SHController() {
    static const char* const kNames[CONSTANT_COUNT] = {"cAr", "cAg", "cAb", "cBr", "cBg", "cBb", "cC"};
    for (uint32_t i = 0; i < CONSTANT_COUNT; ++i) m_akNames[i] = kNames[i];
    m_kFlagName = "ReflexionEffect";
}

PrDX9SHController::~PrDX9SHController() {
    for (uint32_t i = 0; i < CONSTANT_COUNT; ++i) SetConstantName(std::string(), i);
    SetReflectionFlagName(std::string());
}

bool PrDX9SHController::AcceptsTarget(const PrObjectNET* target) const {
    return target && target->IsKindOf(&PrGeometry::ms_RTTI);
}

void PrDX9SHController::SetExcludedLight(PrLight* light) { m_spExcludedLight = light; }

PrLight* PrDX9SHController::GetExcludedLight() const { return static_cast<PrLight*>(m_spExcludedLight.Get()); }

void PrDX9SHController::BindConstant(uint32_t index, const float values[4]) {
    m_aspConstants[index] = nullptr;
    if (!m_pkTarget || m_akNames[index].empty()) return;
    PrExtraData* existing = m_pkTarget->GetExtraData(m_akNames[index]);
    if (existing && existing->IsExactKindOf(&PrFloatsExtraData::ms_RTTI)) {
        m_aspConstants[index] = static_cast<PrFloatsExtraData*>(existing);
        return;
    }
    // Extra data of another class under the name stays; the controller then
    // keeps its values to itself.
    m_aspConstants[index] = new PrFloatsExtraData(std::vector<float>(values, values + 4));
    if (!existing) m_pkTarget->AddExtraData(m_akNames[index], m_aspConstants[index]);
}

void PrDX9SHController::BindFlag(bool value) {
    m_spFlag = nullptr;
    if (!m_pkTarget || m_kFlagName.empty()) return;
    PrExtraData* existing = m_pkTarget->GetExtraData(m_kFlagName);
    if (existing && existing->IsExactKindOf(&PrBooleanExtraData::ms_RTTI)) {
        m_spFlag = static_cast<PrBooleanExtraData*>(existing);
        return;
    }
    m_spFlag = new PrBooleanExtraData(value);
    if (!existing) m_pkTarget->AddExtraData(m_kFlagName, m_spFlag);
}

void PrDX9SHController::UnbindAll(float values[CONSTANT_COUNT][4], bool& flag) {
    for (uint32_t i = 0; i < CONSTANT_COUNT; ++i) {
        for (uint32_t c = 0; c < 4; ++c) values[i][c] = m_aspConstants[i] ? m_aspConstants[i]->GetValue(c) : 0.0f;
        if (m_pkTarget && m_aspConstants[i] && m_pkTarget->GetExtraData(m_akNames[i]) == m_aspConstants[i])
            m_pkTarget->RemoveExtraData(m_akNames[i]);
        m_aspConstants[i] = nullptr;
    }
    flag = m_spFlag && m_spFlag->GetValue();
    if (m_pkTarget && m_spFlag && m_pkTarget->GetExtraData(m_kFlagName) == m_spFlag) m_pkTarget->RemoveExtraData(m_kFlagName);
    m_spFlag = nullptr;
}

void PrDX9SHController::SetTarget(PrObjectNET* target) {
    float values[CONSTANT_COUNT][4];
    bool flag = false;
    PrPointer<PrTimeController> hold(this);
    if (target != m_pkTarget) UnbindAll(values, flag);
    else {
        for (uint32_t i = 0; i < CONSTANT_COUNT; ++i)
            for (uint32_t c = 0; c < 4; ++c) values[i][c] = m_aspConstants[i] ? m_aspConstants[i]->GetValue(c) : 0.0f;
        flag = m_spFlag && m_spFlag->GetValue();
    }
    PrTimeController::SetTarget(target);
    for (uint32_t i = 0; i < CONSTANT_COUNT; ++i) BindConstant(i, values[i]);
    BindFlag(flag);
}

void PrDX9SHController::SetConstantName(const std::string& name, uint32_t index) {
    if (index >= CONSTANT_COUNT) return;
    if (name == m_akNames[index] && (m_aspConstants[index] || !m_pkTarget || name.empty())) return;
    float values[4] = {0, 0, 0, 0};
    if (PrFloatsExtraData* old = m_aspConstants[index]) {
        for (uint32_t c = 0; c < 4; ++c) values[c] = old->GetValue(c);
        if (m_pkTarget && m_pkTarget->GetExtraData(m_akNames[index]) == old) m_pkTarget->RemoveExtraData(m_akNames[index]);
    }
    m_aspConstants[index] = nullptr;
    m_akNames[index] = name;
    BindConstant(index, values);
}

void PrDX9SHController::SetReflectionFlagName(const std::string& name) {
    if (name == m_kFlagName && (m_spFlag || !m_pkTarget || name.empty())) return;
    bool value = false;
    if (m_spFlag) {
        value = m_spFlag->GetValue();
        if (m_pkTarget && m_pkTarget->GetExtraData(m_kFlagName) == m_spFlag) m_pkTarget->RemoveExtraData(m_kFlagName);
    }
    m_spFlag = nullptr;
    m_kFlagName = name;
    BindFlag(value);
}

void PrDX9SHController::BuildBase(const PrDynamicEffectState* state, bool reflection, const PrLight* excluded) {
    ms_kBase = PrDX9SH::RGB();
    for (PrDynamicEffect* effect : state->GetLights()) {
        if (!effect || !effect->GetSwitch()) continue;
        if (!reflection && effect == excluded) continue;
        PrDX9SH::RGB term;
        if (effect->IsExactKindOf(&PrDirectionalLight::ms_RTTI)) {
            auto* light = static_cast<PrDirectionalLight*>(effect);
            const PrPoint3& w = light->GetWorldDirection();
            const PrColor& d = light->GetDiffuseColor();
            const float dim = light->GetDimmer();
            PrDX9SH::EvalDirectionalLight(PrPoint3(-w.x, -w.y, -w.z), PrColor{dim * d.r, dim * d.g, dim * d.b}, term);
            PrDX9SH::Add(ms_kBase, term);
        } else if (effect->IsExactKindOf(&PrAmbientLight::ms_RTTI)) {
            const PrColor& a = static_cast<PrLight*>(effect)->GetAmbientColor();
            ms_kBase.r[0] += a.r * PrSHK().ambient;
            ms_kBase.g[0] += a.g * PrSHK().ambient;
            ms_kBase.b[0] += a.b * PrSHK().ambient;
        }
    }
}

void PrDX9SHController::OnBeforeDraw() {
    auto* geometry = PrObject::CastTo<PrGeometry>(static_cast<PrObject*>(m_pkTarget));
    const PrDynamicEffectState* state = geometry ? geometry->GetEffectState() : nullptr;
    if (!state) return;
    if (ms_uiBaseStamp != ms_uiFrameStamp) {
        BuildBase(state, m_spFlag && m_spFlag->GetValue(), GetExcludedLight());
        ms_uiBaseStamp = ms_uiFrameStamp;
    }
    PrDX9SH::RGB sum = ms_kBase;
    const PrPoint3& target = geometry->GetWorldTranslate();
    for (PrDynamicEffect* effect : state->GetLights()) {
        if (!effect || !effect->GetSwitch()) continue;
        const bool spot = effect->IsExactKindOf(&PrSpotLight::ms_RTTI);
        if (!spot && !effect->IsExactKindOf(&PrPointLight::ms_RTTI)) continue;
        auto* light = static_cast<PrPointLight*>(effect);
        const PrPoint3& at = light->GetWorldTranslate();
        const PrPoint3 raw(at.x - target.x, at.y - target.y, at.z - target.z);
        float d = std::sqrt(raw.x * raw.x + raw.y * raw.y + raw.z * raw.z);
        const PrPoint3 v = PrSHNormalised(raw);
        if (d <= 0.000001f) d = 0.0f;
        const float denominator =
            d * (light->GetQuadraticAttenuation() * d + light->GetLinearAttenuation()) + light->GetConstantAttenuation();
        // A light without any attenuation term gives nothing rather than infinity.
        const float a = denominator > 0.0f ? 1.0f / denominator : 0.0f;
        const PrColor& diffuse = light->GetDiffuseColor();
        float scale = light->GetDimmer() * a;
        PrDX9SH::RGB term;
        if (spot) {
            auto* spotLight = static_cast<PrSpotLight*>(effect);
            const PrPoint3& w = spotLight->GetWorldDirection();
            const float outer = spotLight->GetSpotAngle() * 0.017453292f;
            const float c = std::cos(outer);
            const float m = -(w.x * v.x + w.y * v.y + w.z * v.z);
            float factor = 1.0f;
            if (m <= c) factor = 0.0f;
            else if (m <= 1.0f) factor = std::pow((m - c) / (1.0f - c), spotLight->GetSpotExponent());
            scale *= factor;
            PrDX9SH::EvalConeLight(v, 2.0f * outer, PrColor{scale * diffuse.r, scale * diffuse.g, scale * diffuse.b},
                                   term);
        } else {
            PrDX9SH::EvalDirectionalLight(v, PrColor{scale * diffuse.r, scale * diffuse.g, scale * diffuse.b}, term);
        }
        PrDX9SH::Add(sum, term);
    }
    const PrSHConstants& k = PrSHK();
    const PrDX9SH::Channel* channels[3] = {&sum.r, &sum.g, &sum.b};
    float constants[CONSTANT_COUNT][4];
    for (uint32_t ch = 0; ch < 3; ++ch) {
        const PrDX9SH::Channel& x = *channels[ch];
        const float a[4] = {-k.c1 * x[3], -k.c1 * x[1], k.c1 * x[2], k.c0 * x[0] - k.c3 * x[6]};
        const float b[4] = {k.c2 * x[4], -k.c2 * x[5], 3.0f * k.c3 * x[6], -k.c2 * x[7]};
        std::copy(a, a + 4, constants[ch]);
        std::copy(b, b + 4, constants[3 + ch]);
    }
    const float cc[4] = {k.c4 * sum.r[8], k.c4 * sum.g[8], k.c4 * sum.b[8], 1.0f};
    std::copy(cc, cc + 4, constants[6]);
    for (uint32_t i = 0; i < CONSTANT_COUNT; ++i) {
        if (!m_aspConstants[i]) continue;
        if (m_aspConstants[i]->GetSize() < 4) m_aspConstants[i]->SetArray(std::vector<float>(4, 0.0f));
        for (uint32_t c = 0; c < 4; ++c) m_aspConstants[i]->SetValue(c, constants[i][c]);
    }
}

PrObject* PrDX9SHController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrDX9SHController;
    CopyMembers(clone, context);
    clone->m_spExcludedLight = m_spExcludedLight;
    clone->m_uiWord = m_uiWord;
    for (uint32_t i = 0; i < CONSTANT_COUNT; ++i) clone->SetConstantName(m_akNames[i], i);
    clone->SetReflectionFlagName(m_kFlagName);
    return clone;
}

void PrDX9SHController::LinkObject(PrStream& stream) {
    PrTimeController::LinkObject(stream);
    float values[4] = {0, 0, 0, 0};
    for (uint32_t i = 0; i < CONSTANT_COUNT; ++i) BindConstant(i, values);
    BindFlag(false);
}

PrObject* PrDX9SHController::CreateObject() { return new PrDX9SHController; }

void PrDX9SHController::RegisterClass() {
    PrStream::RegisterCreateFunction("PrDX9SHController", &PrDX9SHController::CreateObject);
}

void PrDX9SHController::UnregisterClass() { PrStream::UnregisterCreateFunction("PrDX9SHController"); }
