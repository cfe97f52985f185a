#pragma once
// Interpolator controllers of single values: material alpha and colours,
// light colours, visibility, texture transforms, flip books and extra-data
// values.

#include <string>
#include <vector>

#include "engine3d/animation/PrInterpController.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrTexture.h"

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


// The colour controllers: a point interpolator (r, g, b), a point blend for
// sequences, and a colour selector (older files keep it in the controller
// flags, of which `oldSelectorMask` bits count).
class PrPoint3InterpController : public PrSingleInterpController {
    PrDeclareRTTI(PrPoint3InterpController)
public:
    uint16_t GetSelector() const { return m_usSelector; }
    void SetSelector(uint16_t selector) { m_usSelector = selector; }
    PrBlendInterpolator* CreateBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                                 float weightThreshold, uint8_t arraySize) const override;
    bool InterpolatorIsCorrectType(const PrInterpolator* interpolator, uint16_t index) const override;
    void LinkObject(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;

protected:
    void LoadSelector(PrStream& stream, uint16_t oldSelectorMask);
    uint16_t m_usSelector = 0;
};

// In the public section of a colour controller class.
#define PR_COLOR_CONTROLLER_MEMBERS                                                                 \
    void Update(float time) override;                                                               \
    bool AcceptsTarget(const PrObjectNET* target) const override;                                   \
    PrObject* CreateClone(PrCloneContext& context) override;                                        \
    void LoadBinary(PrStream& stream) override;                                                     \
    bool MatchesObject(const PrObject* other) const override;                                       \
    void ListDebugStrings(PrDebugStrings& strings) const override;                                  \
    const char* GetCtlrID() const override;                                                         \
    static PrObject* CreateObject();

// Writes the value (each component clamped to [0, 1]) into one colour of its
// material property: selector 0 ambient, 1 diffuse, 2 specular, 3 emissive;
// 4 to 7 write nothing.
class PrMaterialColorController : public PrPoint3InterpController {
    PrDeclareRTTI(PrMaterialColorController)
public:
    enum : uint16_t { AMB = 0, DIFF = 1, SPEC = 2, SELF_ILLUM = 3 };
    PrMaterialColorController() = default;
    explicit PrMaterialColorController(PrInterpolator* interpolator, uint16_t selector = AMB) {
        m_spInterpolator = interpolator;
        m_usSelector = selector;
    }
    PR_COLOR_CONTROLLER_MEMBERS
};

// Writes the value into a light: selector bit 0 set makes it the ambient
// colour (diffuse and specular black), clear makes it the diffuse and
// specular colour (ambient black).
class PrLightColorController : public PrPoint3InterpController {
    PrDeclareRTTI(PrLightColorController)
public:
    PrLightColorController() = default;
    explicit PrLightColorController(PrInterpolator* interpolator, bool ambient = false) {
        m_spInterpolator = interpolator;
        m_usSelector = ambient ? 1 : 0;
    }
    PR_COLOR_CONTROLLER_MEMBERS
    bool GetAmbient() const { return (m_usSelector & 1) != 0; }
};

#undef PR_COLOR_CONTROLLER_MEMBERS

// Writes a float into one component of a texturing-property map's texture
// transform (the map given by slot, or by shader-map index with the flag).
class PrTextureTransformController : public PrSingleInterpController {
    PrDeclareRTTI(PrTextureTransformController)
public:
    enum Operation : uint32_t { TT_TRANSLATE_U, TT_TRANSLATE_V, TT_ROTATE, TT_SCALE_U, TT_SCALE_V };
    PrTextureTransformController() = default;
    PrTextureTransformController(PrInterpolator* interpolator, bool shaderMap, uint32_t slot, Operation operation)
        : m_bShaderMap(shaderMap), m_uiMapIndex(slot), m_eOperation(operation) { m_spInterpolator = interpolator; }
    PR_SINGLE_INTERP_CONTROLLER_MEMBERS
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    const char* GetCtlrID() const override;
    void SetTarget(PrObjectNET* target) override;

private:
    bool m_bShaderMap = false;
    uint32_t m_uiMapIndex = 0;
    uint32_t m_eOperation = TT_TRANSLATE_U;
    mutable std::string m_kID;
};

// A flip book: the float value (+ 0.01, truncated) picks the texture of the
// affected map (a standard slot, or 1024 + a shader-map index).
class PrFlipController : public PrSingleInterpController {
    PrDeclareRTTI(PrFlipController)
public:
    static constexpr uint32_t SHADER_MAP_BASE = 1024;
    PrFlipController() = default;
    explicit PrFlipController(PrInterpolator* interpolator, uint32_t affectedMap = 0)
        : m_uiAffectedMap(affectedMap) { m_spInterpolator = interpolator; }
    PR_SINGLE_INTERP_CONTROLLER_MEMBERS
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    bool RegisterStreamables(PrStream& stream) override;
    const char* GetCtlrID() const override;
    void AddTexture(PrTexture* texture);
    uint32_t GetTextureCount() const { return static_cast<uint32_t>(m_kTextures.size()); }
    PrTexture* GetTextureAt(uint32_t index) const;
    uint32_t GetCurrentIndex() const { return m_uiIndex; }

private:
    std::vector<PrPointer<PrTexture>> m_kTextures;
    uint32_t m_uiIndex = 0;
    uint32_t m_uiAffectedMap = 0;
    // Files up to 10.1.0.103: the flip book's start and step times.
    float m_fOldStart = 0.0f;
    float m_fOldStep = 0.0f;
    mutable std::string m_kID;
};

// Animates a value of the target's extra-data record of the controller's
// name; the record is found by name when the target is set and after
// loading.
class PrExtraDataController : public PrSingleInterpController {
    PrDeclareRTTI(PrExtraDataController)
public:
    const std::string& GetExtraDataName() const { return m_kName; }
    void SetExtraDataName(const std::string& name);
    const char* GetCtlrID() const override { return m_kName.empty() ? nullptr : m_kName.c_str(); }
    void SetTarget(PrObjectNET* target) override;
    bool AcceptsTarget(const PrObjectNET* target) const override;
    PrExtraData* GetBoundExtraData() const { return m_spExtraData; }

    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    void AfterLink(PrStream& stream) override;
    void FixUpClone(PrCloneContext& context) override;

protected:
    void CopyMembers(PrExtraDataController* clone, PrCloneContext& context);
    void Bind();
    std::string m_kName;
    PrPointer<PrExtraData> m_spExtraData;
};

#define PR_EXTRA_DATA_CONTROLLER_MEMBERS                                                           \
    void Update(float time) override;                                                               \
    PrBlendInterpolator* CreateBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate, \
                                                 float weightThreshold, uint8_t arraySize) const override; \
    bool InterpolatorIsCorrectType(const PrInterpolator* interpolator, uint16_t index) const override; \
    PrObject* CreateClone(PrCloneContext& context) override;                                        \
    void LinkObject(PrStream& stream) override;                                                     \
    void ListDebugStrings(PrDebugStrings& strings) const override;                                  \
    static PrObject* CreateObject();

// The value of a float extra-data record.
class PrFloatExtraDataController : public PrExtraDataController {
    PrDeclareRTTI(PrFloatExtraDataController)
public:
    PrFloatExtraDataController() = default;
    PrFloatExtraDataController(PrInterpolator* interpolator, const std::string& name) {
        m_spInterpolator = interpolator;
        m_kName = name;
    }
    PR_EXTRA_DATA_CONTROLLER_MEMBERS
    void LoadBinary(PrStream& stream) override;
};

// The colour of a colour extra-data record.
class PrColorExtraDataController : public PrExtraDataController {
    PrDeclareRTTI(PrColorExtraDataController)
public:
    PrColorExtraDataController() = default;
    PrColorExtraDataController(PrInterpolator* interpolator, const std::string& name) {
        m_spInterpolator = interpolator;
        m_kName = name;
    }
    PR_EXTRA_DATA_CONTROLLER_MEMBERS
    void LoadBinary(PrStream& stream) override;
};

// One element of a float-array extra-data record.
class PrFloatsExtraDataController : public PrExtraDataController {
    PrDeclareRTTI(PrFloatsExtraDataController)
public:
    PrFloatsExtraDataController() = default;
    PrFloatsExtraDataController(PrInterpolator* interpolator, const std::string& name, int32_t element)
        : m_iFloatsExtraDataIndex(element) {
        m_spInterpolator = interpolator;
        m_kName = name;
    }
    PR_EXTRA_DATA_CONTROLLER_MEMBERS
    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    const char* GetCtlrID() const override;

private:
    int32_t m_iFloatsExtraDataIndex = -1;
    mutable std::string m_kID;
};

#undef PR_EXTRA_DATA_CONTROLLER_MEMBERS
