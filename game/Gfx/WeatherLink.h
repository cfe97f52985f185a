#pragma once
// KR::CRendererWeatherLink: the match rules' weather handling reaches the
// game renderer through it: the weather preset goes to the weather manager,
// its fog to the renderer's fog and its glow to the glow manager, and the
// box where precipitation is hidden becomes the weather's volume.

#include "game/Game/Match/Weather.h"

namespace KR {

class CRenderer;

class CRendererWeatherLink : public IWeatherRenderer {
public:
    // The renderer (null: the current game renderer at each call).
    explicit CRendererWeatherLink(CRenderer* renderer = nullptr) : m_pRenderer(renderer) {}

    void GetFogSettings(SFogSettings& out) const override;
    void GetGlowSettings(SGlowSettings& out) const override;
    bool HasWeatherManager() const override;
    // The weather of the preset's name (a name the weather manager does not
    // know changes nothing).
    void ChangeWeather(const CWeatherPreset& preset, float transition, float weight) override;
    void ChangeFog(const SFogSettings& fog, float transition) override;
    void ChangeGlow(const SGlowSettings& glow, float transition) override;
    void ClearOcclusionBoxes() override;
    // An axis-aligned volume (centimetres).
    void SetOcclusionBox(const SOcclusionBox& box) override;
    // Every precipitation type applied again (each restarts a 1 s blend).
    void ReregisterEmitters() override;

    // The link the game's rules host hands out (over the current renderer).
    static CRendererWeatherLink& GetGameLink();

private:
    CRenderer* GetRenderer() const;

    CRenderer* m_pRenderer = nullptr;
};

} // namespace KR
