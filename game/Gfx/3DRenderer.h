#pragma once
// KR::C3DRenderer: the game's 3-D renderer, the kit's engine renderer set-up
// (Sdk/3d) with the game renderer told of device events: a lost device that
// came back runs the game renderer's clear-colour hook; a reset
// notification runs its OnDeviceReset. The game renderer makes one at
// initialisation and keeps it for the whole run.
//
// The desktop-composition switch of full-screen multi-monitor systems has
// no counterpart here: the window system is left as it is.

#include "Sdk/3d/3DRenderer.h"

namespace KR {

class CRenderer;

class C3DRenderer : public Sdk::Gb::C3DRenderer {
    SDK_DECLARE_CLASS(C3DRenderer)
public:
    C3DRenderer() = default;
    ~C3DRenderer() override = default;

    void SetGameRenderer(CRenderer* renderer) { m_pGameRenderer = renderer; }
    CRenderer* GetGameRenderer() const { return m_pGameRenderer; }

    bool OnDeviceLost() override;
    bool OnDeviceReset(bool beforeReset) override;

private:
    CRenderer* m_pGameRenderer = nullptr;
};

} // namespace KR
