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
    PR_SINGLE_INTERP_CONTROLLER_MEMBERS
};

// Shows (true) or hides (false) its scene object by a bool interpolator.
class PrVisController : public PrSingleInterpController {
    PrDeclareRTTI(PrVisController)
public:
    PrVisController() = default;
    explicit PrVisController(PrInterpolator* interpolator) { m_spInterpolator = interpolator; }
    PR_SINGLE_INTERP_CONTROLLER_MEMBERS
};
