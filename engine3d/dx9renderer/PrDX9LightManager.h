#pragma once
// PrDX9LightManager: turns the engine lights affecting an object into enabled
// device lights and the ambient state, and sets the lighting and material-
// source states from the object's texturing and vertex-colour properties.
// Engine lights get device light slots from a table bounded by the device's
// active-light limit; lights beyond it stay off for that object.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/Device/Device.h"

class PrDX9RenderState;
class PrDynamicEffect;
class PrDynamicEffectState;
class PrLight;
class PrTexturingProperty;
class PrVertexColorProperty;

class PrDX9LightManager {
public:
    PrDX9LightManager(PrDX9RenderState* state, Dev::Device* device, uint32_t maxActiveLights);
    ~PrDX9LightManager();

    void SetState(const PrDynamicEffectState* effects, const PrTexturingProperty* texturing,
                  const PrVertexColorProperty* vertexColor);
    void AssignLights(const PrDynamicEffectState* effects);
    void StartFrame();
    void ResetLightingStates();
    void ReleaseDeviceLights();
    void RemoveLight(PrDynamicEffect* light);

    // The device slot of a light, or -1 when it has none enabled.
    int32_t GetSlot(const PrLight* light) const;
    uint32_t GetActiveCount() const;
    void SetDevice(Dev::Device* device) { m_pkDevice = device; }

private:
    struct Entry {
        Dev::Light m_kLight;
        uint32_t m_uiRevision = 0;
        int32_t m_iSlot = -1;
        bool m_bUsed = false;
    };
    bool Fill(Entry& entry, const PrLight* light);
    void Disable(Entry& entry);

    PrDX9RenderState* m_pkState;
    Dev::Device* m_pkDevice;
    std::map<const PrLight*, Entry> m_kEntries;
    std::vector<const PrLight*> m_kSlots;  // the light in each device slot, or null
    const PrDynamicEffectState* m_pkLastEffects = nullptr;
    bool m_bLastWanted = false;
    bool m_bWanted = false;
    int32_t m_iLastSource = 0;
};
