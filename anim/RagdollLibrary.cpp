#include "anim/RagdollLibrary.h"

#include <tinyxml.h>

#include <cstring>

#include "anim/Actor.h"
#include "anim/DiagnosticChannel.h"
#include "anim/RecordStream.h"
#include "anim/Records.h"

namespace Anim {

namespace {

size_t CountRagdollNodes(const TiXmlElement* node) {
    size_t count = 1;
    for (const TiXmlElement* child = node->FirstChildElement("node"); child != nullptr;
         child = child->NextSiblingElement("node")) {
        count += CountRagdollNodes(child);
    }
    return count;
}

// The class whose name starts with the value (as long as the value is).
std::unique_ptr<IShape> MakeRagdollShape(const TiXmlElement* element) {
    const char* type = element->Attribute("type");
    if (type == nullptr) return nullptr;
    const size_t length = std::strlen(type);
    auto matches = [&](const char* name) { return length <= std::strlen(name) && std::strncmp(type, name, length) == 0; };
    std::unique_ptr<IShape> shape;
    if (matches("CBoxShape")) {
        auto box = std::make_unique<CBoxShape>();
        ParamXml::ReadVector(element, "half_extent", box->m_kHalfExtent);
        shape = std::move(box);
    } else if (matches("CSphereShape")) {
        auto sphere = std::make_unique<CSphereShape>();
        ParamXml::ReadFloat(element, "radius", sphere->m_fRadius);
        shape = std::move(sphere);
    } else if (matches("CCapsuleShape")) {
        auto capsule = std::make_unique<CCapsuleShape>();
        ParamXml::ReadVector(element, "half_extent", capsule->m_kHalfExtent);
        shape = std::move(capsule);
    } else {
        return nullptr;
    }
    ParamXml::ReadVector(element, "center", shape->m_kCentre);
    return shape;
}

bool HasRagdollChild(const TiXmlElement* element, const char* name) {
    return element->FirstChildElement(name) != nullptr;
}

std::unique_ptr<IConstraint> MakeRagdollConstraint(const TiXmlElement* element) {
    const char* type = element->Attribute("type");
    if (type == nullptr) return nullptr;
    std::unique_ptr<IConstraint> constraint;
    const std::string name = type;
    if (name == "CFixedConstraint") {
        constraint = std::make_unique<CFixedConstraint>();
    } else if (name == "CConeTwistConstraint") {
        auto cone = std::make_unique<CConeTwistConstraint>();
        if (HasRagdollChild(element, "swing1") && HasRagdollChild(element, "swing2") &&
            HasRagdollChild(element, "twist")) {
            ParamXml::ReadFloat(element, "swing1", cone->m_fSwingSpan1);
            ParamXml::ReadFloat(element, "swing2", cone->m_fSwingSpan2);
            ParamXml::ReadFloat(element, "twist", cone->m_fTwistSpan);
        }
        constraint = std::move(cone);
    } else if (name == "CHingeConstraint") {
        auto hinge = std::make_unique<CHingeConstraint>();
        if (HasRagdollChild(element, "axis") && HasRagdollChild(element, "min") && HasRagdollChild(element, "max")) {
            ParamXml::ReadVector(element, "axis", hinge->m_kAxis);
            ParamXml::ReadFloat(element, "min", hinge->m_fLowerLimit);
            ParamXml::ReadFloat(element, "max", hinge->m_fUpperLimit);
        }
        constraint = std::move(hinge);
    } else {
        return nullptr;
    }
    PrQuaternion frame{1.0f, 0.0f, 0.0f, 0.0f};
    if (ParamXml::ReadQuaternion(element, "frame_rotate", frame)) constraint->SetFrameRotation(frame);
    return constraint;
}

} // namespace

std::unique_ptr<CActor> CRagdollLibrary::LoadDescription(const std::string& path) {
    CDiagnosticChannel& channel = GetDiagnosticChannel();
    channel.Message("Loading " + path);
    std::string text;
    if (!ReadWholeFile(path, kBlockSize, text)) {
        channel.Message("Error while loading " + path + "\n");
        return nullptr;
    }
    return LoadDescriptionText(text);
}

std::unique_ptr<CActor> CRagdollLibrary::LoadDescriptionText(const std::string& text) {
    TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* actorElement = root != nullptr ? root->FirstChildElement("actor") : nullptr;
    const TiXmlElement* nodeElement = actorElement != nullptr ? actorElement->FirstChildElement("node") : nullptr;
    if (nodeElement == nullptr) return nullptr;
    auto actor = std::make_unique<CActor>();
    actor->m_kSkeleton.Reserve(CountRagdollNodes(nodeElement));
    CSkeletonNode* rootNode = ReadNode(nodeElement, actor->m_kSkeleton);
    actor->m_kSkeleton.SetRoot(rootNode, actor->m_kPose);
    std::string assetId;
    if (ParamXml::ReadString(actorElement, "asset_id", assetId)) actor->m_strName = assetId;
    return actor;
}

CSkeletonNode* CRagdollLibrary::ReadNode(const TiXmlElement* element, CSkeleton& skeleton) {
    CSkeletonNode* node = skeleton.AddNode();
    if (node == nullptr) return nullptr;
    ParamXml::ReadString(element, "name", node->m_strName);
    ParamXml::ReadFloat(element, "mass", node->m_fMass);
    if (const TiXmlElement* shape = element->FirstChildElement("shape")) node->SetShape(MakeRagdollShape(shape));
    ParamXml::ReadBool(element, "no_collision", node->m_bNoCollision);
    if (const TiXmlElement* constraint = element->FirstChildElement("constraint")) {
        node->SetConstraint(MakeRagdollConstraint(constraint));
    }
    if (m_bKeepBuildParams) {
        node->m_pBuildParams = std::make_unique<CNodeBuildParams>();
        CNodeBuildParams& params = *node->m_pBuildParams;
        ParamXml::ReadBool(element, "computed", params.m_bComputed);
        ParamXml::ReadBool(element, "forced_no_collision", params.m_bForcedNoCollision);
        ParamXml::ReadString(element, "forced_shape_type", params.m_strForcedShapeType);
        ParamXml::ReadFloat(element, "skin_weight_threshold", params.m_fSkinWeightThreshold);
        ParamXml::ReadFloat(element, "shape_scale", params.m_fShapeScale);
        ParamXml::ReadString(element, "forced_constraint_type", params.m_strForcedConstraintType);
    }
    for (const TiXmlElement* child = element->FirstChildElement("node"); child != nullptr;
         child = child->NextSiblingElement("node")) {
        if (CSkeletonNode* built = ReadNode(child, skeleton)) {
            built->m_pParent = node;
            node->m_kChildren.push_back(built);
        }
    }
    return node;
}

} // namespace Anim
