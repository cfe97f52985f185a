#pragma once
// Interpolator controllers of single values: the alpha of a material
// property and the visibility of a scene object.

#include "engine3d/animation/PrInterpController.h"

// Writes a float interpolator's value into its material property's alpha.
class PrAlphaController : public PrSingleInterpController {
    PrDeclareRTTI(PrAlphaController)
public:
    PrAlphaController() = default;
    explicit PrAlphaController(PrInterpolator* interpolator) { m_spInterpolator = interpolator; }
    void Update(float time) override;
    bool AcceptsTarget(const PrObjectNET* target) const override;
    PrBlendInterpolator* CreateBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                                 float weightThreshold, uint8_t arraySize) const override;
    bool InterpolatorIsCorrectType(const PrInterpolator* interpolator, uint16_t index) const override;
    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void LinkObject(PrStream& stream) override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();
};

// Shows (true) or hides (false) its scene object by a bool interpolator.
class PrVisController : public PrSingleInterpController {
    PrDeclareRTTI(PrVisController)
public:
    PrVisController() = default;
    explicit PrVisController(PrInterpolator* interpolator) { m_spInterpolator = interpolator; }
    void Update(float time) override;
    bool AcceptsTarget(const PrObjectNET* target) const override;
    PrBlendInterpolator* CreateBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                                 float weightThreshold, uint8_t arraySize) const override;
    bool InterpolatorIsCorrectType(const PrInterpolator* interpolator, uint16_t index) const override;
    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void LinkObject(PrStream& stream) override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();
};
