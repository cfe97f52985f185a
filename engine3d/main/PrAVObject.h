#pragma once
// PrAVObject: base of everything placed in a 3D scene. It holds the local
// transform relative to its parent node, the world transform and bound derived
// from it by the update passes, a flag word, an ordered list of render
// properties and an optional collision object.

#include <cstdint>
#include <list>

#include "engine3d/main/PrObjectNET.h"
#include "engine3d/main/PrProperty.h"

class PrNode;
class PrAVObject;
class PrDynamicEffectState;
class PrRenderer;
class PrCamera;

// Collision data attached to a scene object; the collision library provides the
// concrete classes.
class PrCollisionObject : public PrObject {
    PrDeclareRTTI(PrCollisionObject)
public:
    // With a scene object, the object is made to hold this collision object.
    explicit PrCollisionObject(PrAVObject* object = nullptr);
    // A copy starts without a scene object.
    PrCollisionObject(const PrCollisionObject& other) : PrObject(other) {}

    PrAVObject* GetSceneObject() const { return m_pkSceneObject; }
    // Stores the object and, when it does not hold this collision object yet,
    // makes it hold it (the two links always agree).
    virtual void SetSceneObject(PrAVObject* object);
    // Adapts old data to the version of the file it came from.
    virtual void ConvertOldVersion(uint32_t version, uint32_t unused) { (void)version; (void)unused; }
    // Old records carried collision fields inside the scene object.
    virtual void LoadOldCollisionData(PrAVObject* object, uint32_t mode, bool hasBound, PrStream& stream) {
        (void)object; (void)mode; (void)hasBound; (void)stream;
    }
    virtual void RefreshWorldVolume() {}
    // Called before and after the scene object's model data is replaced.
    virtual void ModelDataWillChange() {}
    virtual void ModelDataChanged() {}

    void LoadBinary(PrStream& stream) override;
    void LinkObject(PrStream& stream) override;
    bool RegisterStreamables(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    // Both with or both without a scene object.
    bool MatchesObject(const PrObject* other) const override;
    // Finishes the scene object's clone too (unless that is already done).
    void FixUpClone(PrCloneContext& context) override;
    void ListDebugStrings(PrDebugStrings& strings) const override;

protected:
    PrAVObject* m_pkSceneObject = nullptr;
};

class PrAVObject : public PrObjectNET {
    PrDeclareRTTI(PrAVObject)
public:
    enum : uint16_t {
        APP_CULLED_MASK = 0x0001,
        SELECTIVE_UPDATE_MASK = 0x0002,
        SELECTIVE_XFORMS_MASK = 0x0004,
        SELECTIVE_PROP_CONTROLLER_MASK = 0x0008,
        SELECTIVE_RIGID_MASK = 0x0010,
    };

    PrAVObject();
    ~PrAVObject() override;

    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t flags) { m_usFlags = flags; }
    bool GetAppCulled() const { return m_usFlags & APP_CULLED_MASK; }
    void SetAppCulled(bool on) { SetFlag(APP_CULLED_MASK, on); }

    PrNode* GetParent() const { return m_pkParent; }

    // Local transform.
    const PrMatrix3& GetRotate() const { return m_kLocal.m_Rotate; }
    void SetRotate(const PrMatrix3& m) { m_kLocal.m_Rotate = m; }
    const PrPoint3& GetTranslate() const { return m_kLocal.m_Translate; }
    void SetTranslate(const PrPoint3& t) { m_kLocal.m_Translate = t; }
    float GetScale() const { return m_kLocal.m_fScale; }
    // Negative scales are ignored.
    void SetScale(float s) { if (s >= 0.0f) m_kLocal.m_fScale = s; }
    const PrTransform& GetLocalTransform() const { return m_kLocal; }
    void SetLocalTransform(const PrTransform& t) { m_kLocal = t; }

    // World data, valid after an update pass reached the object.
    const PrMatrix3& GetWorldRotate() const { return m_kWorld.m_Rotate; }
    const PrPoint3& GetWorldTranslate() const { return m_kWorld.m_Translate; }
    float GetWorldScale() const { return m_kWorld.m_fScale; }
    const PrTransform& GetWorldTransform() const { return m_kWorld; }
    void SetWorldTransform(const PrTransform& t) { m_kWorld = t; }
    const PrBound& GetWorldBound() const { return m_kWorldBound; }
    void SetWorldBound(const PrBound& b) { m_kWorldBound = b; }

    // Properties: the list order counts (a later property of a type wins).
    void AttachProperty(PrProperty* property);
    void DetachProperty(PrProperty* property);
    PrPointer<PrProperty> DetachPropertyOfType(int type);
    void DetachAllProperties();
    PrProperty* GetPropertyOfType(int type) const;
    const std::list<PrPointer<PrProperty>>& GetProperties() const { return m_kProperties; }

    PrCollisionObject* GetCollisionObject() const { return m_spCollisionObject; }
    // Holds the object and, when it names another scene object, gives it this one.
    void SetCollisionObject(PrCollisionObject* object);

    // Update passes.
    virtual void UpdateControllers(float time);
    virtual void UpdateModelBound() {}
    virtual void ApplyTransform(const PrMatrix3& rotation, const PrPoint3& translation, bool onLeft) {
        (void)rotation; (void)translation; (void)onLeft;
    }
    virtual PrAVObject* GetObjectByName(const std::string& name);
    virtual void SetSelectiveUpdateFlags(bool& selectiveUpdate, bool selectiveUpdateTransforms, bool& rigid);
    virtual void Update(float time, bool updateControllers = true);
    virtual void UpdateSelected(float time);
    virtual void UpdateRigid(float time);
    virtual void PushPropertyState(PrPropertyState* state) { (void)state; }
    virtual void PushEffectState(PrDynamicEffectState* state) { (void)state; }
    virtual void UpdateWorldData();
    virtual void UpdateWorldBound() {}
    virtual void PurgeRendererData(PrRenderer* renderer);
    // Called for an object that is not culled: nodes go on to their children,
    // geometry is drawn with the camera's renderer.
    virtual void OnVisible(PrCamera* camera) { (void)camera; }

    // Culling against a camera: skips app-culled objects; tests the world
    // bound against the camera's active planes (a plane the bound lies wholly
    // inside is not tested again below) and calls OnVisible unless it is outside.
    void Cull(PrCamera* camera);

    // Runs the controllers of the properties (when asked) and the object's own.
    void UpdateObjectControllers(float time, bool properties);
    bool HasTransformControllers() const;
    bool HasPropertyControllers() const;
    void UpdateAndNotifyParent(float time, bool updateControllers = true);
    void UpdateSelectedAndNotifyParent(float time);
    // Property and effect state from the root down to this object.
    void UpdatePropertiesDownward();
    void UpdateEffects();
    PrPointer<PrPropertyState> BuildPropertyState();
    // The state for this subtree: the parent's own when the list is empty, else
    // a copy (or, without copying, the parent's state) with the properties applied.
    PrPropertyState* CombineProperties(PrPropertyState* parentState, bool copy);

    PrDeclareStreamable(PrAVObject)
    void FixUpClone(PrCloneContext& context) override;

protected:
    friend class PrNode;
    void SetParent(PrNode* parent) { m_pkParent = parent; }
    void SetFlag(uint16_t mask, bool on) { m_usFlags = static_cast<uint16_t>(on ? m_usFlags | mask : m_usFlags & ~mask); }
    void CopyMembers(PrAVObject* clone, PrCloneContext& context);

    uint16_t m_usFlags = SELECTIVE_RIGID_MASK;
    PrNode* m_pkParent = nullptr;
    PrBound m_kWorldBound;
    PrTransform m_kLocal;
    PrTransform m_kWorld;
    std::list<PrPointer<PrProperty>> m_kProperties;
    PrPointer<PrCollisionObject> m_spCollisionObject;
};
