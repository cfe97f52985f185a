#pragma once
// The renderer's time controllers: PrD3DController (base, widest key range),
// PrD3DTimeSyncController (publishes the animation time as the float extra
// data "PRISM_UpdateTime"), and PrDX9SHController, which turns the lights of a
// geometry into order-6 spherical-harmonic irradiance and publishes it as the
// seven four-float shader constants cAr, cAg, cAb, cBr, cBg, cBb, cC.

#include <array>
#include <cstdint>
#include <string>

#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrMath.h"
#include "engine3d/main/PrTimeController.h"

class PrLight;
class PrDynamicEffectState;

// Real spherical harmonics of order 6 (bands 0-5, 36 coefficients), indexed
// l*l + l + m, with the Condon-Shortley phase (so coefficient 1 is -y, 2 is z
// and 3 is -x up to the band constant).
struct PrDX9SH {
    enum : uint32_t { ORDER = 6, COEFFICIENTS = 36 };
    using Channel = std::array<float, COEFFICIENTS>;
    struct RGB {
        Channel r{}, g{}, b{};
    };

    // The basis functions at a unit direction.
    static void EvalDirection(const PrPoint3& direction, Channel& out);
    // A directional light shining from the direction, scaled so that a white
    // albedo-1 diffuse surface facing it exits radiance equal to the colour.
    static void EvalDirectionalLight(const PrPoint3& direction, const PrColor& color, RGB& out);
    // A cone of uniform light of the given half-angle around the direction,
    // normalised as the directional light.
    static void EvalConeLight(const PrPoint3& direction, float radius, const PrColor& color, RGB& out);
    static void Add(RGB& sum, const RGB& term);
};

class PrD3DController : public PrTimeController {
    PrDeclareRTTI(PrD3DController)
public:
    PrD3DController();
};

class PrD3DTimeSyncController : public PrD3DController {
    PrDeclareRTTI(PrD3DTimeSyncController)
public:
    PrD3DTimeSyncController() = default;
    void Update(float time) override;
    void SetTarget(PrObjectNET* target) override;
    bool AcceptsTarget(const PrObjectNET* target) const override { return target != nullptr; }
    // Never written to a file.
    bool IsStreamable() const override { return false; }
    PrObject* CreateClone(PrCloneContext& context) override;
    PrFloatExtraData* GetTimeValue() const { return m_spTime; }

private:
    PrPointer<PrFloatExtraData> m_spTime;
};

class PrDX9SHController : public PrTimeController {
    PrDeclareRTTI(PrDX9SHController)
public:
    enum : uint32_t { CONSTANT_COUNT = 7 };

    PrDX9SHController();
    // Every name is set to none: the extra data leave the target.
    ~PrDX9SHController() override;

    void Update(float time) override { (void)time; }
    void SetTarget(PrObjectNET* target) override;
    void BeforeDisplay() override { OnBeforeDraw(); }
    // Computes and publishes the constants from the target's lights.
    void OnBeforeDraw();
    bool AcceptsTarget(const PrObjectNET* target) const override;
    PrObject* CreateClone(PrCloneContext& context) override;
    void LinkObject(PrStream& stream) override;

    // A new name moves the value to extra data of that name (an empty name
    // leaves none).
    void SetConstantName(const std::string& name, uint32_t index);
    const std::string& GetConstantName(uint32_t index) const { return m_akNames[index % CONSTANT_COUNT]; }
    void SetReflectionFlagName(const std::string& name);
    const std::string& GetReflectionFlagName() const { return m_kFlagName; }
    PrFloatsExtraData* GetConstant(uint32_t index) const { return m_aspConstants[index % CONSTANT_COUNT]; }
    PrBooleanExtraData* GetReflectionFlag() const { return m_spFlag; }
    void SetExcludedLight(PrLight* light);
    PrLight* GetExcludedLight() const;

    // The engine-wide frame stamp: the base SH is rebuilt once per stamp.
    static void IncrementFrameStamp() { ++ms_uiFrameStamp; }
    static uint32_t GetFrameStamp() { return ms_uiFrameStamp; }
    static PrObject* CreateObject();
    static void RegisterClass();
    static void UnregisterClass();

private:
    void BindConstant(uint32_t index, const float values[4]);
    void BindFlag(bool value);
    void UnbindAll(float values[CONSTANT_COUNT][4], bool& flag);
    static void BuildBase(const PrDynamicEffectState* state, bool reflection, const PrLight* excluded);

    PrPointer<PrObject> m_spExcludedLight;
    uint32_t m_uiWord = 0;
    std::string m_akNames[CONSTANT_COUNT];
    PrPointer<PrFloatsExtraData> m_aspConstants[CONSTANT_COUNT];
    std::string m_kFlagName;
    PrPointer<PrBooleanExtraData> m_spFlag;

    static inline uint32_t ms_uiFrameStamp = 0;
    static inline uint32_t ms_uiBaseStamp = 0xFFFFFFFFu;
    static inline PrDX9SH::RGB ms_kBase;
};
