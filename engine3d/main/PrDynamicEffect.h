#pragma once
// Dynamic effects (four lights and the texture effect) and the dynamic-effect
// state that an effect push hands to geometry.

#include <atomic>
#include <list>
#include <vector>

#include "engine3d/main/PrAVObject.h"

class PrNode;
class PrTexture;

class PrDynamicEffect : public PrAVObject {
    PrDeclareRTTI(PrDynamicEffect)
public:
    enum EffectType : int { AMBIENT_LIGHT = 0, DIR_LIGHT, POINT_LIGHT, SPOT_LIGHT, TEXTURE_EFFECT };

    PrDynamicEffect();
    ~PrDynamicEffect() override;

    virtual int GetEffectType() const = 0;

    bool GetSwitch() const { return m_bOn; }
    void SetSwitch(bool on) { m_bOn = on; }
    uint32_t GetIndex() const { return m_uiIndex; }
    uint32_t GetRevision() const { return m_uiRevision; }
    void IncRevision() { ++m_uiRevision; }

    // Nodes this effect lights (kept in step with each node's effect list).
    void AddLitNode(PrNode* node);
    void RemoveLitNode(PrNode* node);
    void RemoveAllLitNodes();
    const std::list<PrNode*>& GetLitNodes() const { return m_kLitNodes; }
    // Nodes excluded from the effect even when an ancestor carries it.
    void AddUnaffectedNode(PrNode* node);
    void RemoveUnaffectedNode(PrNode* node);
    bool IsUnaffected(const PrNode* node) const;
    const std::list<PrNode*>& GetUnaffectedNodes() const { return m_kUnaffectedNodes; }

    void LoadBinary(PrStream& stream) override;
    void LinkObject(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    void FixUpClone(PrCloneContext& context) override;

protected:
    friend class PrNode;
    void CopyMembers(PrDynamicEffect* clone, PrCloneContext& context);
    // Tells the current renderer, once, to drop what it built for the effect.
    // Called first by the destructor of each concrete class, while the effect
    // is still whole (its type answers and a texture effect holds its texture).
    void PurgeFromRenderer();

    bool m_bOn = true;
    bool m_bPurged = false;
    uint32_t m_uiIndex;
    uint32_t m_uiUserWord = 0;
    uint32_t m_uiRevision = 1;
    std::list<PrNode*> m_kLitNodes;
    std::list<PrNode*> m_kUnaffectedNodes;
    static inline std::atomic<uint32_t> ms_uiNextIndex{0};
};

class PrLight : public PrDynamicEffect {
    PrDeclareRTTI(PrLight)
public:
    float GetDimmer() const { return m_fDimmer; }
    void SetDimmer(float d) { m_fDimmer = d; }
    const PrColor& GetAmbientColor() const { return m_kAmb; }
    void SetAmbientColor(const PrColor& c) { m_kAmb = c; }
    const PrColor& GetDiffuseColor() const { return m_kDiff; }
    void SetDiffuseColor(const PrColor& c) { m_kDiff = c; }
    const PrColor& GetSpecularColor() const { return m_kSpec; }
    void SetSpecularColor(const PrColor& c) { m_kSpec = c; }

    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;

protected:
    void CopyMembers(PrLight* clone, PrCloneContext& context);
    float m_fDimmer = 1.0f;
    PrColor m_kAmb{1.0f, 1.0f, 1.0f};
    PrColor m_kDiff{1.0f, 1.0f, 1.0f};
    PrColor m_kSpec{1.0f, 1.0f, 1.0f};
    uint32_t m_uiRendererWord = 0;
};

class PrAmbientLight : public PrLight {
    PrDeclareRTTI(PrAmbientLight)
public:
    ~PrAmbientLight() override { PurgeFromRenderer(); }
    int GetEffectType() const override { return AMBIENT_LIGHT; }
    PrObject* CreateClone(PrCloneContext& context) override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();
};

class PrDirectionalLight : public PrLight {
    PrDeclareRTTI(PrDirectionalLight)
public:
    ~PrDirectionalLight() override { PurgeFromRenderer(); }
    int GetEffectType() const override { return DIR_LIGHT; }
    const PrPoint3& GetWorldDirection() const { return m_kWorldDir; }
    void UpdateWorldData() override;
    PrObject* CreateClone(PrCloneContext& context) override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    PrPoint3 m_kWorldDir{1.0f, 0.0f, 0.0f};
};

class PrPointLight : public PrLight {
    PrDeclareRTTI(PrPointLight)
public:
    ~PrPointLight() override { PurgeFromRenderer(); }
    int GetEffectType() const override { return POINT_LIGHT; }
    float GetConstantAttenuation() const { return m_fAtten0; }
    void SetConstantAttenuation(float a) { m_fAtten0 = a; }
    float GetLinearAttenuation() const { return m_fAtten1; }
    void SetLinearAttenuation(float a) { m_fAtten1 = a; }
    float GetQuadraticAttenuation() const { return m_fAtten2; }
    void SetQuadraticAttenuation(float a) { m_fAtten2 = a; }
    void UpdateWorldData() override;
    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

protected:
    void CopyPoint(PrPointLight* clone, PrCloneContext& context);
    float m_fAtten0 = 0.0f;
    float m_fAtten1 = 1.0f;
    float m_fAtten2 = 0.0f;
};

class PrSpotLight : public PrPointLight {
    PrDeclareRTTI(PrSpotLight)
public:
    ~PrSpotLight() override { PurgeFromRenderer(); }
    int GetEffectType() const override { return SPOT_LIGHT; }
    const PrPoint3& GetWorldDirection() const { return m_kWorldDir; }
    float GetSpotAngle() const { return m_fSpotAngle; }
    void SetSpotAngle(float a) { m_fSpotAngle = a; }
    float GetSpotExponent() const { return m_fSpotExponent; }
    void SetSpotExponent(float e) { m_fSpotExponent = e; }
    void UpdateWorldData() override;
    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    PrPoint3 m_kWorldDir{1.0f, 0.0f, 0.0f};
    float m_fSpotAngle = 0.0f;
    float m_fSpotExponent = 1.0f;
};

class PrTextureEffect : public PrDynamicEffect {
    PrDeclareRTTI(PrTextureEffect)
public:
    enum TextureMode : int32_t { PROJECTED_LIGHT, PROJECTED_SHADOW, ENVIRONMENT_MAP, FOG_MAP };
    enum CoordMode : int32_t { WORLD_PARALLEL, WORLD_PERSPECTIVE, SPHERE_MAP, SPECULAR_CUBE_MAP, DIFFUSE_CUBE_MAP };

    PrTextureEffect();
    ~PrTextureEffect() override;
    int GetEffectType() const override { return TEXTURE_EFFECT; }

    PrTexture* GetEffectTexture() const;
    void SetEffectTexture(PrTexture* texture);
    const PrMatrix3& GetWorldProjectionMatrix() const { return m_kWorldProjMat; }
    const PrPoint3& GetWorldProjectionTranslation() const { return m_kWorldProjTrans; }
    const PrPlane& GetWorldClippingPlane() const { return m_kWorldPlane; }

    PrMatrix3 m_kModelProjMat;
    PrPoint3 m_kModelProjTrans;
    int32_t m_eFilter = 0;
    int32_t m_eClamp = 3;
    int32_t m_eTextureMode = PROJECTED_LIGHT;
    int32_t m_eCoordMode = WORLD_PARALLEL;
    bool m_bPlaneEnable = false;
    PrPlane m_kModelPlane{PrPoint3(1.0f, 0.0f, 0.0f), 0.0f};
    int16_t m_sL = 0;
    int16_t m_sK = -75;

    void UpdateWorldData() override;
    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrTextureEffect)
    static PrObject* CreateObject();

private:
    PrMatrix3 m_kWorldProjMat;
    PrPoint3 m_kWorldProjTrans;
    PrPlane m_kWorldPlane{PrPoint3(1.0f, 0.0f, 0.0f), 0.0f};
    PrPointer<PrObject> m_spTexture;
};

// The effects that apply to a geometry: lights sorted by effect index, the
// projected lights and shadows sorted likewise, one environment map, one fog map.
class PrDynamicEffectState : public PrRefObject {
public:
    PrDynamicEffectState() = default;
    PrDynamicEffectState(const PrDynamicEffectState& other);

    void AddEffect(PrDynamicEffect* effect);
    void RemoveEffect(PrDynamicEffect* effect);
    PrDynamicEffectState* Copy() const { return new PrDynamicEffectState(*this); }

    bool HasTextureEffects() const { return m_bTextureEffects; }
    const std::vector<PrDynamicEffect*>& GetLights() const { return m_kLights; }
    const std::vector<PrDynamicEffect*>& GetProjectedLights() const { return m_kProjLights; }
    const std::vector<PrDynamicEffect*>& GetProjectedShadows() const { return m_kProjShadows; }
    PrDynamicEffect* GetEnvironmentMap() const { return m_pkEnvMap; }
    PrDynamicEffect* GetFogMap() const { return m_pkFogMap; }
    // Every effect of the state, lists first.
    std::vector<PrDynamicEffect*> GetAllEffects() const;

private:
    // Where an effect goes: a sorted list or a single slot (neither for an
    // unknown texture mode).
    struct Place {
        std::vector<PrDynamicEffect*>* m_pkList;
        PrDynamicEffect** m_ppkSlot;
    };
    Place PlaceOf(const PrDynamicEffect* effect);

    bool m_bTextureEffects = false;
    std::vector<PrDynamicEffect*> m_kLights;
    std::vector<PrDynamicEffect*> m_kProjLights;
    std::vector<PrDynamicEffect*> m_kProjShadows;
    PrDynamicEffect* m_pkEnvMap = nullptr;
    PrDynamicEffect* m_pkFogMap = nullptr;
};
