#pragma once
// KR::CGlowManager: the parameters of the full-screen glow every frame. A slow
// transition moves the manager's own setting between two glow sets; game code
// and effects add timed glow pulses (fade-in, hold, fade-out); the output is
// the average of the current setting and every live pulse, written to the
// glow post-process step through the graphics renderer.

#include <cstdint>
#include <cstddef>
#include <list>

#include "Sdk/Common/NonCopyable.h"

namespace Gfx {
class CRenderer;
}

namespace KR {

// Six floats in the glow step's order: threshold (four values), width,
// strength.
struct SGlowSet {
    float m_afThreshold[4] = {0.5f, 0.5f, 0.5f, 0.0f};
    float m_fWidth = 1.0f;
    float m_fStrength = 1.0f;

    static constexpr int kCount = 6;
    float& operator[](int i) { return i < 4 ? m_afThreshold[i] : (i == 4 ? m_fWidth : m_fStrength); }
    float operator[](int i) const { return i < 4 ? m_afThreshold[i] : (i == 4 ? m_fWidth : m_fStrength); }
    bool operator==(const SGlowSet& other) const;
    // a x (1 - t) + b x t, element by element.
    static SGlowSet Lerp(const SGlowSet& a, const SGlowSet& b, float t);
};

class CGlowManager : public Sdk::CNonCopyable {
public:
    // One glow pulse: its set, times in seconds, identifier, age and the
    // contribution it currently makes.
    struct SGlow {
        SGlowSet m_kSet;
        float m_fFadeIn = 0.0f;
        float m_fHold = 0.0f;
        float m_fFadeOut = 0.0f;
        int32_t m_iId = 0;
        float m_fAge = 0.0f;
        SGlowSet m_kCurrent;
    };

    CGlowManager();
    virtual ~CGlowManager();

    // Both reset the transition, the current and base sets to the default and
    // drop every pulse (the output set stays as it was).
    virtual bool Init();
    virtual void Release();

    // The renderer ApplyGlow writes to (null: the game's renderer).
    void SetRenderer(Gfx::CRenderer* renderer) { m_pRenderer = renderer; }

    void SetBaseGlow(const SGlowSet& set) { m_kBase = set; }
    const SGlowSet& GetBaseGlow() const { return m_kBase; }
    // Moves the current set to `set` over `duration` seconds (at once for 0
    // or less).
    void StartTransition(const SGlowSet& set, float duration);
    void RestoreBaseGlow(float duration) { StartTransition(m_kBase, duration); }
    bool UpdateTransition(uint32_t dtMs);
    bool UpdateGlows(uint32_t dtMs);
    void AverageGlows();
    // The whole frame in order: transition, pulses, average, apply.
    void Update(uint32_t dtMs);

    void ApplyGlow(const float threshold[4], float width, float strength);
    void ApplyGlowSet(const SGlowSet& set) { ApplyGlow(set.m_afThreshold, set.m_fWidth, set.m_fStrength); }
    // Any output may be null.
    bool GetCurrentGlow(float* threshold, float* width, float* strength) const;
    void GetCurrentGlowSet(SGlowSet& out) const { out = m_kCurrent; }
    const SGlowSet& GetOutputGlow() const { return m_kOutput; }

    // A pulse; its identifier.
    int32_t AddGlow(const SGlowSet& set, float fadeIn, float hold, float fadeOut);
    const SGlow* FindGlow(int32_t id) const;
    size_t GetGlowCount() const { return m_kGlows.size(); }

private:
    void Reset();

    float m_fTransitionTime = 0.0f;
    float m_fTransitionDuration = 0.0f;
    SGlowSet m_kTransitionStart;
    SGlowSet m_kTransitionEnd;
    SGlowSet m_kCurrent;
    SGlowSet m_kBase;
    SGlowSet m_kOutput;
    std::list<SGlow> m_kGlows;
    Gfx::CRenderer* m_pRenderer = nullptr;
};

} // namespace KR
