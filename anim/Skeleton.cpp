#include "anim/Skeleton.h"

#include "anim/Pose.h"
#include "anim/RecordStream.h"
#include "anim/RigidMath.h"
#include "engine3d/animation/PrActorManager.h"
#include "engine3d/animation/PrInterpController.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTimeController.h"

namespace Anim {

// ------------------------------------------------------------------ nodes

CSkeletonNode* CSkeletonNode::FindNode(const std::string& name) {
    if (m_strName == name) return this;
    for (CSkeletonNode* child : m_kChildren) {
        if (CSkeletonNode* found = child->FindNode(name)) return found;
    }
    return nullptr;
}

void CSkeletonNode::Visit(const std::function<void(CSkeletonNode&)>& callback) {
    callback(*this);
    for (CSkeletonNode* child : m_kChildren) child->Visit(callback);
}

void CSkeletonNode::SetShape(std::unique_ptr<IShape> shape) {
    m_pShape = std::move(shape);
    m_kShapeCentre = m_pShape ? m_pShape->m_kCentre : PrPoint3{0.0f, 0.0f, 0.0f};
    m_kNegatedCentre = m_kShapeCentre * -1.0f;
}

void CSkeletonNode::SetConstraint(std::unique_ptr<IConstraint> constraint) { m_pConstraint = std::move(constraint); }

// ------------------------------------------------------------------ scene helpers

size_t CountSceneGraphNodes(PrAVObject* start) {
    PrNode* node = PrObject::CastTo<PrNode>(start);
    if (node == nullptr) return 0;
    size_t count = 1;
    for (uint32_t i = 0; i < node->GetArrayCount(); ++i) count += CountSceneGraphNodes(node->GetAt(i));
    return count;
}

PrAVObject* FindMultiTargetNode(PrAVObject* root) {
    if (root == nullptr) return nullptr;
    for (PrTimeController* c = root->GetControllers(); c != nullptr; c = c->GetNext()) {
        if (PrObject::CastTo<PrMultiTargetTransformController>(c) != nullptr) return root;
    }
    if (PrNode* node = PrObject::CastTo<PrNode>(root)) {
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i) {
            if (PrAVObject* found = FindMultiTargetNode(node->GetAt(i))) return found;
        }
    }
    return nullptr;
}

// ------------------------------------------------------------------ skeleton

CSkeletonNode* CSkeleton::AddNode() {
    if (m_kNodes.size() >= m_kNodes.capacity()) return nullptr;
    m_kNodes.push_back(std::make_unique<CSkeletonNode>(static_cast<int32_t>(m_kNodes.size())));
    return m_kNodes.back().get();
}

CSkeletonNode* CSkeleton::NodeByIndex(int32_t i) const {
    return i >= 0 && static_cast<size_t>(i) < m_kNodes.size() ? m_kNodes[static_cast<size_t>(i)].get() : nullptr;
}

int32_t CSkeleton::ChannelOfNode(int32_t i) const {
    if (i < 0 || static_cast<size_t>(i) >= m_kNodes.size()) return 0;
    return static_cast<size_t>(i) < m_kChannels.size() ? m_kChannels[static_cast<size_t>(i)] : -1;
}

CSkeletonNode* CSkeleton::BuildNode(PrAVObject* sceneNode) {
    CSkeletonNode* node = AddNode();
    if (node == nullptr) return nullptr;
    node->m_strName = sceneNode->GetName();
    node->m_spSceneNode = sceneNode;
    if (PrNode* scene = PrObject::CastTo<PrNode>(sceneNode)) {
        for (uint32_t i = 0; i < scene->GetArrayCount(); ++i) {
            PrAVObject* child = scene->GetAt(i);
            if (PrObject::CastTo<PrNode>(child) == nullptr) continue;
            if (CSkeletonNode* built = BuildNode(child)) {
                built->m_pParent = node;
                node->m_kChildren.push_back(built);
            }
        }
    }
    return node;
}

void CSkeleton::BuildFromModel(PrAVObject* modelRoot) {
    Release();
    PrAVObject* start = FindMultiTargetNode(modelRoot);
    if (start == nullptr) start = modelRoot;
    if (start == nullptr) {
        BuildSingle();
        return;
    }
    Reserve(std::max<size_t>(1, CountSceneGraphNodes(start)));
    BuildNode(start);
}

void CSkeleton::BuildSingle() {
    Release();
    Reserve(1);
    AddNode();
}

void CSkeleton::BuildMirrors() {
    for (auto& owned : m_kNodes) {
        CSkeletonNode* node = owned.get();
        if (node->m_pMirror != nullptr) continue;
        const std::string& name = node->m_strName;
        if (name.size() > 6 && name[6] == 'R') {
            std::string twinName = name;
            twinName[6] = 'L';
            CSkeletonNode* twin = FindNode(twinName);
            if (twin == nullptr) twin = node;
            node->m_pMirror = twin;
            twin->m_pMirror = node;
        } else if (name.size() > 6 && name[6] != 'L') {
            node->m_pMirror = node;
        } else if (name.size() <= 6 && node != m_pRoot) {
            node->m_pMirror = node;
        }
    }
}

void CSkeleton::SetRoot(CSkeletonNode* root, CPose& pose) {
    m_pRoot = root;
    pose.Resize(static_cast<uint32_t>(std::min<size_t>(m_kNodes.size(), CPose::kMaxBones)));
    m_pBip01 = FindNode("Bip01");
    BuildMirrors();
}

void CSkeleton::BindSceneNodes(PrActorManager* actorManager) {
    PrAVObject* modelRoot = actorManager != nullptr ? actorManager->GetModelRoot() : nullptr;
    if (modelRoot == nullptr) return;
    for (auto& node : m_kNodes) {
        PrAVObject* scene = node->m_strName.empty() ? nullptr : modelRoot->GetObjectByName(node->m_strName);
        if (PrObject::CastTo<PrNode>(scene) == nullptr) scene = nullptr;
        node->m_spSceneNode = scene;
        if (scene == nullptr) continue;
        for (PrTimeController* c = scene->GetControllers(); c != nullptr; c = c->GetNext()) c->SetActive(false);
    }
}

bool CSkeleton::GetRootFrame(PrQuaternion& rotation, PrPoint3& translation) const {
    PrAVObject* scene = m_pRoot != nullptr ? m_pRoot->GetSceneNode() : nullptr;
    PrNode* parent = scene != nullptr ? scene->GetParent() : nullptr;
    if (parent == nullptr) return false;
    rotation = Quat::FromRotation(parent->GetWorldRotate());
    translation = parent->GetWorldTranslate();
    return true;
}

void CSkeleton::ModelTransforms(CSkeletonNode* node, CPose& pose) const {
    if (node == nullptr) return;
    const uint32_t index = static_cast<uint32_t>(node->GetIndex());
    if (index < pose.BoneCount()) {
        if (node->m_pParent != nullptr) {
            const uint32_t parent = static_cast<uint32_t>(node->m_pParent->GetIndex());
            if (parent < pose.BoneCount()) pose.ModelFromParent(index, parent);
        } else {
            PrQuaternion rotation;
            PrPoint3 translation;
            PrNode* parent = node->GetSceneNode() != nullptr ? node->GetSceneNode()->GetParent() : nullptr;
            if (parent != nullptr) {
                rotation = Quat::FromRotation(parent->GetWorldRotate());
                translation = parent->GetWorldTranslate();
                pose.ModelFromFrame(index, translation, rotation);
            }
        }
    }
    for (CSkeletonNode* child : node->m_kChildren) ModelTransforms(child, pose);
}

void CSkeleton::Publish(CSkeletonNode* node, CPose& pose, bool withWorld) const {
    if (node == nullptr) return;
    const uint32_t index = static_cast<uint32_t>(node->GetIndex());
    PrAVObject* scene = node->GetSceneNode();
    if (scene != nullptr && index < pose.BoneCount() && pose.IsSet(index)) {
        const CBoneTransform& bone = pose.GetEntry(index);
        scene->SetTranslate(bone.m_kLocalTranslate);
        scene->SetRotate(Quat::ToRotation(bone.m_kLocalRotate));
        if (withWorld) {
            PrTransform world = scene->GetWorldTransform();
            world.m_Translate = bone.m_kModelTranslate;
            world.m_Rotate = Quat::ToRotation(bone.m_kModelRotate);
            scene->SetWorldTransform(world);
        }
        pose.SetBit(index, false);
    }
    for (CSkeletonNode* child : node->m_kChildren) Publish(child, pose, withWorld);
}

void CSkeleton::Refresh(CPose& pose, bool selective) const {
    for (const auto& node : m_kNodes) {
        PrAVObject* scene = node->GetSceneNode();
        const uint32_t index = static_cast<uint32_t>(node->GetIndex());
        if (scene == nullptr || index >= pose.BoneCount()) continue;
        if (selective && (scene->GetFlags() & 0x2u) == 0) continue;
        pose.SetLocalTranslation(index, scene->GetTranslate());
        pose.SetLocalRotation(index, Quat::FromRotation(scene->GetRotate()));
    }
}

uint32_t CSkeleton::WriteRootWorld(IRecordStream& stream) const {
    PrQuaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    PrPoint3 translation{0.0f, 0.0f, 0.0f};
    GetRootFrame(rotation, translation);
    return Binary::WriteQuaternion(stream, rotation) + Binary::WriteVector(stream, translation);
}

void CSkeleton::Release() {
    m_pRoot = nullptr;
    m_pBip01 = nullptr;
    m_kNodes.clear();
    m_kNodes.shrink_to_fit();
    m_kChannels.clear();
}

} // namespace Anim
