#pragma once
// The skeleton of an animated actor: a tree of Anim::CSkeletonNode, one per
// bone, in one store sized once (node addresses stay valid), addressed by
// position (the bone index of a pose). Nodes are bound to the scene nodes of
// the character's model of the same name; the skeleton reads the model's
// bones into a pose, places the root by the scene node that carries the
// skeleton, and publishes a pose back to the scene.
//
// Physics (bodies, links, constraints at run time) is not built: nodes keep
// what a ragdoll description gives them (shape, constraint, mass), and the
// physics walks find no links.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/Shapes.h"
#include "engine3d/main/PrAVObject.h"

class PrActorManager;

namespace Anim {

class CPose;
class IRecordStream;

// Kept for tools when the ragdoll library's keep switch is on.
struct CNodeBuildParams {
    bool m_bComputed = false;
    std::string m_strForcedShapeType = "_";
    bool m_bForcedNoCollision = false;
    float m_fSkinWeightThreshold = 0.7f;
    float m_fShapeScale = 0.7f;
    std::string m_strForcedConstraintType = "_";
};

class CSkeletonNode {
public:
    explicit CSkeletonNode(int32_t index) : m_iIndex(index) {}
    CSkeletonNode(const CSkeletonNode&) = delete;
    CSkeletonNode& operator=(const CSkeletonNode&) = delete;

    int32_t GetIndex() const { return m_iIndex; }
    const std::string& GetName() const { return m_strName; }
    CSkeletonNode* GetParent() const { return m_pParent; }
    size_t GetChildCount() const { return m_kChildren.size(); }
    CSkeletonNode* GetChild(size_t i) const { return i < m_kChildren.size() ? m_kChildren[i] : nullptr; }
    CSkeletonNode* GetMirror() const { return m_pMirror; }
    PrAVObject* GetSceneNode() const { return m_spSceneNode; }

    // The first node of the subtree, in pre-order, of that name (exact).
    CSkeletonNode* FindNode(const std::string& name);
    void Visit(const std::function<void(CSkeletonNode&)>& callback);

    // Setting a shape or a constraint deletes the one held before; a shape
    // also records its centre and the negated centre.
    void SetShape(std::unique_ptr<IShape> shape);
    void SetConstraint(std::unique_ptr<IConstraint> constraint);
    IShape* GetShape() const { return m_pShape.get(); }
    IConstraint* GetConstraint() const { return m_pConstraint.get(); }

    std::string m_strName;
    CSkeletonNode* m_pParent = nullptr;
    std::vector<CSkeletonNode*> m_kChildren;
    float m_fMass = 1.0f;
    bool m_bNoCollision = false;
    PrPoint3 m_kShapeCentre{0.0f, 0.0f, 0.0f};
    PrPoint3 m_kNegatedCentre{0.0f, 0.0f, 0.0f};
    std::unique_ptr<CNodeBuildParams> m_pBuildParams;
    PrPointer<PrAVObject> m_spSceneNode;
    CSkeletonNode* m_pMirror = nullptr;

private:
    int32_t m_iIndex;
    std::unique_ptr<IShape> m_pShape;
    std::unique_ptr<IConstraint> m_pConstraint;
};

class CSkeleton {
public:
    CSkeleton() = default;
    CSkeleton(const CSkeleton&) = delete;
    CSkeleton& operator=(const CSkeleton&) = delete;

    // Sizes the store once (before the first node).
    void Reserve(size_t count) { m_kNodes.reserve(count); }
    // A new node at the end of the store; null when the reserved size is
    // reached (so that node addresses never move).
    CSkeletonNode* AddNode();
    size_t NodeCount() const { return m_kNodes.size(); }
    CSkeletonNode* NodeByIndex(int32_t i) const;
    // The channel of a node's bone (0 for an index outside the store).
    int32_t ChannelOfNode(int32_t i) const;
    CSkeletonNode* GetRoot() const { return m_pRoot; }
    CSkeletonNode* GetBip01() const { return m_pBip01; }
    CSkeletonNode* FindNode(const std::string& name) const { return m_pRoot ? m_pRoot->FindNode(name) : nullptr; }

    // Builds the nodes from a model: from the first scene node, in pre-order
    // from the root, that carries a multi-target transform controller (the
    // root when none does), one node per scene-graph node below it.
    void BuildFromModel(PrAVObject* modelRoot);
    // A single unnamed node.
    void BuildSingle();
    // Sets the root, sizes the pose to the node count, finds "Bip01" and
    // pairs the left and right nodes.
    void SetRoot(CSkeletonNode* root, CPose& pose);
    // Binds every node to the model's scene node of its name (scene-graph
    // nodes only) and switches that node's own time controllers off.
    void BindSceneNodes(PrActorManager* actorManager);
    // Model transforms of the subtree from the local ones; a root is placed
    // by the world transform of its scene node's parent.
    void ModelTransforms(CSkeletonNode* node, CPose& pose) const;
    // Writes the pose to the bound scene nodes of the subtree (and their
    // world transforms when asked) and clears the published bones' bits.
    void Publish(CSkeletonNode* node, CPose& pose, bool withWorld) const;
    // Reads the bound scene nodes' local transforms into the pose (with
    // selective, only nodes whose scene node has flag bit 2).
    void Refresh(CPose& pose, bool selective) const;
    // The world rotation and translation of the parent of the root's scene
    // node (identity without one): 28 bytes.
    uint32_t WriteRootWorld(IRecordStream& stream) const;
    // The world placement of the skeleton (the parent of the root's scene
    // node), false without one.
    bool GetRootFrame(PrQuaternion& rotation, PrPoint3& translation) const;
    void Release();

private:
    CSkeletonNode* BuildNode(PrAVObject* sceneNode);
    void BuildMirrors();

    std::vector<std::unique_ptr<CSkeletonNode>> m_kNodes;
    CSkeletonNode* m_pRoot = nullptr;
    CSkeletonNode* m_pBip01 = nullptr;
    std::vector<int32_t> m_kChannels;
};

// Counts the scene-graph nodes (nodes that can have children) of a subtree,
// the start included when it is one.
size_t CountSceneGraphNodes(PrAVObject* start);
// The first scene node, in pre-order, that carries a multi-target transform
// controller (null when none does).
PrAVObject* FindMultiTargetNode(PrAVObject* root);

} // namespace Anim
