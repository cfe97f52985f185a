#pragma once
// PrNode: interior node of the scene tree. It owns an array of children (a
// null slot is an empty child position) and a list of the dynamic effects it
// applies to its subtree; each effect keeps the list of nodes it lights, and
// the two lists are kept in step.

#include <list>

#include "engine3d/main/PrAVObject.h"
#include "engine3d/main/PrContainers.h"
#include "engine3d/main/PrDynamicEffect.h"

class PrNode : public PrAVObject {
    PrDeclareRTTI(PrNode)
public:
    // Deepest node tree a model file may hold: an object more levels than this
    // below its root makes the load fail (the scene passes recurse once per level).
    static constexpr uint32_t MAX_TREE_DEPTH = 1024;

    explicit PrNode(uint32_t initialCapacity = 0);
    ~PrNode() override;

    // Children.
    uint32_t GetArrayCount() const { return m_kChildren.GetSize(); }
    uint32_t GetChildCount() const { return m_kChildren.GetEffectiveSize(); }
    PrAVObject* GetAt(uint32_t index) const { return m_kChildren.GetAt(index); }
    // Removes the child from its former parent, then stores it in the first
    // empty slot (firstEmpty) or after the last used one.
    virtual void AttachChild(PrAVObject* child, bool firstEmpty = false);
    virtual PrPointer<PrAVObject> DetachChild(PrAVObject* child);
    virtual PrPointer<PrAVObject> DetachChildAt(uint32_t index);
    // Stores the child at the index (growing the array) and returns the old one.
    virtual PrPointer<PrAVObject> ReplaceChildAt(uint32_t index, PrAVObject* child);
    // Recomputes the world bound here and in every ancestor.
    void PropagateBoundUp();

    // Effects.
    void AddEffect(PrDynamicEffect* effect);
    void RemoveEffect(PrDynamicEffect* effect);
    void RemoveAllEffects();
    bool HasEffect(const PrDynamicEffect* effect) const;
    const std::list<PrDynamicEffect*>& GetEffectList() const { return m_kEffects; }
    // The effect state for this subtree (Algorithms of the effect push).
    PrDynamicEffectState* CombineEffects(PrDynamicEffectState* parentState, bool copy);
    // The effect state that applies below this node, built from the root down.
    PrPointer<PrDynamicEffectState> BuildEffectState();

    const PrBound& GetModelBound() const { return m_kModelBound; }
    // The merge of the children's current world bounds: radius 0 first, the
    // first bound with a radius copied, the others merged in child order. False
    // (the radius left 0) when no child has a bound.
    bool MergeChildBounds(PrBound& bound) const;

    // Scene-object passes.
    void UpdateControllers(float time) override;
    void UpdateModelBound() override;
    void ApplyTransform(const PrMatrix3& rotation, const PrPoint3& translation, bool onLeft) override;
    PrAVObject* GetObjectByName(const std::string& name) override;
    void SetSelectiveUpdateFlags(bool& selectiveUpdate, bool selectiveUpdateTransforms, bool& rigid) override;
    void Update(float time, bool updateControllers = true) override;
    void UpdateSelected(float time) override;
    void UpdateRigid(float time) override;
    void PushPropertyState(PrPropertyState* state) override;
    void PushEffectState(PrDynamicEffectState* state) override;
    void UpdateWorldBound() override;
    void PurgeRendererData(PrRenderer* renderer) override;
    void OnVisible(PrCamera* camera) override;

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrNode)
    void FixUpClone(PrCloneContext& context) override;
    void AfterLink(PrStream& stream) override;

    static PrObject* CreateObject();

protected:
    friend class PrDynamicEffect;
    // The rotation and translation the children receive when the node passes an
    // extra transform on (the change expressed in the node's own frame when onLeft).
    void ChildExtraTransform(const PrMatrix3& rotation, const PrPoint3& translation, bool onLeft,
                             PrMatrix3& childRotation, PrPoint3& childTranslation) const;
    // The selective update of one child: nothing unless it takes part (bit 1),
    // its rigid update when its subtree is rigid (bit 4), else its selected update.
    static void UpdateChildSelectively(PrAVObject* child, float time);
    void CopyInto(PrNode* clone, PrCloneContext& context);
    // Merges the children's current world bounds into the node's.
    void MergeChildBounds();
    // True when the object is this node or one of its ancestors.
    bool IsSelfOrAncestor(const PrAVObject* object) const;

    PrTArray<PrPointer<PrAVObject>> m_kChildren;
    std::list<PrDynamicEffect*> m_kEffects;
    PrBound m_kModelBound;
};
