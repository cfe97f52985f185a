#include "game/Gfx/GlowManager.h"

#include <algorithm>

#include "Gfx/Renderer.h"
#include "game/App/Game.h"
#include "game/Gfx/Renderer.h"

namespace KR {

namespace {
// Identifiers of the pulses, process-wide.
int32_t s_iNextGlowId = 0;

float GlowClampUnit(float w) { return std::clamp(w, 0.0f, 1.0f); }
} // namespace

bool SGlowSet::operator==(const SGlowSet& other) const {
    for (int i = 0; i < kCount; ++i)
        if ((*this)[i] != other[i]) return false;
    return true;
}

SGlowSet SGlowSet::Lerp(const SGlowSet& a, const SGlowSet& b, float t) {
    SGlowSet out;
    for (int i = 0; i < kCount; ++i) out[i] = a[i] * (1.0f - t) + b[i] * t;
    return out;
}

CGlowManager::CGlowManager() = default;

CGlowManager::~CGlowManager() = default;

void CGlowManager::Reset() {
    m_kTransitionStart = SGlowSet();
    m_kTransitionEnd = SGlowSet();
    m_kCurrent = SGlowSet();
    m_kBase = SGlowSet();
    m_fTransitionTime = 0.0f;
    m_fTransitionDuration = 0.0f;
    m_kGlows.clear();
}

bool CGlowManager::Init() {
    Reset();
    return true;
}

void CGlowManager::Release() { Reset(); }

void CGlowManager::StartTransition(const SGlowSet& set, float duration) {
    m_kTransitionStart = m_kCurrent;
    m_kTransitionEnd = set;
    m_fTransitionTime = 0.0f;
    m_fTransitionDuration = std::max(0.0f, duration);
    if (m_fTransitionDuration <= 0.0f) m_kCurrent = m_kTransitionEnd;
}

bool CGlowManager::UpdateTransition(uint32_t dtMs) {
    if (!(m_fTransitionDuration > m_fTransitionTime)) return true;
    m_fTransitionTime += static_cast<float>(dtMs) * 0.001f;
    float t = 1.0f;
    if (m_fTransitionDuration > 0.0f)
        t = std::clamp(m_fTransitionTime, 0.0f, m_fTransitionDuration) / m_fTransitionDuration;
    m_kCurrent = SGlowSet::Lerp(m_kTransitionStart, m_kTransitionEnd, t);
    return true;
}

bool CGlowManager::UpdateGlows(uint32_t dtMs) {
    const float dt = static_cast<float>(dtMs) * 0.001f;
    for (auto it = m_kGlows.begin(); it != m_kGlows.end();) {
        SGlow& glow = *it;
        glow.m_fAge += dt;
        const float hold = glow.m_fFadeIn + glow.m_fHold;
        const float fadeOut = glow.m_fFadeOut;
        if (glow.m_fAge >= hold + fadeOut) {
            it = m_kGlows.erase(it);
            continue;
        }
        if (glow.m_fAge >= hold) {
            const float w = GlowClampUnit(fadeOut == 0.0f ? 1.0f : 1.0f - (glow.m_fAge - hold) / fadeOut);
            glow.m_kCurrent = SGlowSet::Lerp(m_kCurrent, glow.m_kCurrent, w);
        } else {
            float w = 1.0f;
            if (glow.m_fAge < glow.m_fFadeIn) w = glow.m_fFadeIn == 0.0f ? 0.0f : glow.m_fAge / glow.m_fFadeIn;
            glow.m_kCurrent = SGlowSet::Lerp(glow.m_kCurrent, glow.m_kSet, GlowClampUnit(w));
        }
        ++it;
    }
    return true;
}

void CGlowManager::AverageGlows() {
    m_kOutput = m_kCurrent;
    if (m_kGlows.empty()) return;
    for (const SGlow& glow : m_kGlows)
        for (int i = 0; i < SGlowSet::kCount; ++i) m_kOutput[i] += glow.m_kCurrent[i];
    const float n = static_cast<float>(m_kGlows.size() + 1);
    for (int i = 0; i < SGlowSet::kCount; ++i) m_kOutput[i] /= n;
}

void CGlowManager::Update(uint32_t dtMs) {
    UpdateTransition(dtMs);
    UpdateGlows(dtMs);
    AverageGlows();
    ApplyGlowSet(m_kOutput);
}

void CGlowManager::ApplyGlow(const float threshold[4], float width, float strength) {
    Gfx::CRenderer* renderer = m_pRenderer;
    if (renderer == nullptr) {
        CGame* game = CGame::GetInstance();
        renderer = game ? game->GetRenderer() : nullptr;
    }
    if (renderer) renderer->SetGlowParameters(threshold, width, strength);
}

bool CGlowManager::GetCurrentGlow(float* threshold, float* width, float* strength) const {
    if (threshold) std::copy(m_kCurrent.m_afThreshold, m_kCurrent.m_afThreshold + 4, threshold);
    if (width) *width = m_kCurrent.m_fWidth;
    if (strength) *strength = m_kCurrent.m_fStrength;
    return true;
}

int32_t CGlowManager::AddGlow(const SGlowSet& set, float fadeIn, float hold, float fadeOut) {
    SGlow glow;
    glow.m_kSet = set;
    glow.m_fFadeIn = fadeIn;
    glow.m_fHold = hold;
    glow.m_fFadeOut = fadeOut;
    glow.m_iId = s_iNextGlowId++;
    glow.m_kCurrent = m_kOutput;
    m_kGlows.push_back(glow);
    UpdateGlows(0);
    return glow.m_iId;
}

const CGlowManager::SGlow* CGlowManager::FindGlow(int32_t id) const {
    for (const SGlow& glow : m_kGlows)
        if (glow.m_iId == id) return &glow;
    return nullptr;
}

} // namespace KR
