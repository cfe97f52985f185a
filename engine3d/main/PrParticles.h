#pragma once
// Particle geometry: PrParticles with PrParticlesData (per-particle radius,
// size and rotation on top of the vertex arrays), and PrParticleMeshes with
// PrParticleMeshesData (each particle drawn as a mesh kept under a container
// node). The particle system that moves them lives in another library.

#include <algorithm>
#include <memory>

#include "engine3d/main/PrGeometry.h"

class PrNode;

class PrParticlesData : public PrGeometryData {
    PrDeclareRTTI(PrParticlesData)
public:
    PrParticlesData();
    // Takes ownership of the arrays; missing radii and sizes are 1, missing
    // rotations the identity.
    PrParticlesData(uint16_t vertices, PrPoint3* positions, PrPoint3* normals, PrColorA* colors, float* radii,
                    float* sizes, PrQuaternion* rotations);

    float* GetRadii() const { return m_pfRadii.get(); }
    float* GetSizes() const { return m_pfSizes.get(); }
    PrQuaternion* GetRotations() const { return m_pkRotations.get(); }
    void SetRadii(float* radii) { m_pfRadii.reset(radii); }
    void SetSizes(float* sizes) { m_pfSizes.reset(sizes); }
    void SetRotations(PrQuaternion* rotations) { m_pkRotations.reset(rotations); }
    // Set for data made under the old rotating-particles class name.
    void SetRotationsStreamed(bool on) { m_bRotationsStreamed = on; }

    void SetActiveVertexCount(uint16_t count) override { m_usActive = std::min(count, m_usVertices); }
    // Never above the vertex count, even after the arrays were replaced by
    // shorter ones.
    uint16_t GetActiveVertexCount() const override { return std::min(m_usActive, m_usVertices); }
    // Moves the last live particle into slot i and shortens the live range.
    virtual void RemoveParticle(uint16_t i);

    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();
    static PrObject* CreateRotatingObject();

protected:
    bool m_bRotationsStreamed = false;
    std::unique_ptr<float[]> m_pfRadii;
    uint16_t m_usActive = 0;
    std::unique_ptr<float[]> m_pfSizes;
    std::unique_ptr<PrQuaternion[]> m_pkRotations;
};

class PrParticleMeshesData : public PrParticlesData {
    PrDeclareRTTI(PrParticleMeshesData)
public:
    PrParticleMeshesData();
    ~PrParticleMeshesData() override;

    PrNode* GetContainerNode() const;
    void SetContainerNode(PrNode* node);
    void MarkTransformsChanged() { m_bTransformsChanged = true; }
    bool TakeTransformsChanged() {
        const bool changed = m_bTransformsChanged;
        m_bTransformsChanged = false;
        return changed;
    }
    // Places the container's children on the live particles.
    void PlaceMeshes();

    void SetActiveVertexCount(uint16_t count) override;
    void RemoveParticle(uint16_t i) override;

    PrDeclareStreamable(PrParticleMeshesData)
    static PrObject* CreateObject();

private:
    PrPointer<PrObject> m_spContainer;
    bool m_bTransformsChanged = false;
};

class PrParticles : public PrGeometry {
    PrDeclareRTTI(PrParticles)
public:
    PrParticles() = default;
    explicit PrParticles(PrParticlesData* data) : PrGeometry(data) {}
    PrParticlesData* GetParticlesData() const { return static_cast<PrParticlesData*>(GetModelData()); }
    const PrRTTI* GetModelDataRTTI() const override { return &PrParticlesData::ms_RTTI; }
    // Particle data is rewritten every frame: always volatile.
    PrGeometryData* SetConsistency(bool hardwareSkinning) override;
    // Particles take the lights of a state, not its texture effects.
    void PushEffectState(PrDynamicEffectState* state) override;
    PrObject* CreateClone(PrCloneContext& context) override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

protected:
    void DrawPrimitive(PrRenderer* renderer) override;
};

class PrParticleMeshes : public PrParticles {
    PrDeclareRTTI(PrParticleMeshes)
public:
    PrParticleMeshes() = default;
    explicit PrParticleMeshes(PrParticleMeshesData* data) : PrParticles(data) {}
    PrParticleMeshesData* GetMeshesData() const { return static_cast<PrParticleMeshesData*>(GetModelData()); }
    const PrRTTI* GetModelDataRTTI() const override { return &PrParticleMeshesData::ms_RTTI; }

    void Update(float time, bool updateControllers = true) override;
    void UpdateSelected(float time) override;
    void UpdateRigid(float time) override;
    void UpdateWorldData() override;
    // Transforms always update; the container's subtree is flagged below this
    // object and is never rigid.
    void SetSelectiveUpdateFlags(bool& selectiveUpdate, bool selectiveUpdateTransforms, bool& rigid) override;
    void PushPropertyState(PrPropertyState* state) override;
    void PushEffectState(PrDynamicEffectState* state) override;
    void OnVisible(PrCamera* camera) override;
    void PurgeRendererData(PrRenderer* renderer) override;
    PrObject* CreateClone(PrCloneContext& context) override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    float m_fLastTime = 0.0f;
    bool m_bLastUpdateControllers = true;
};
