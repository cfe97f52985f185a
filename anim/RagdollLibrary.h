#pragma once
// Anim::CRagdollLibrary: reads an actor's ragdoll description file (XML) into
// a new actor with its skeleton: every "node" with its name, mass, collision
// shape, joint constraint and children. The document element may have any
// name; its "actor" holds "asset_id" (the actor's name) and one "node" tree.
//
// An unreadable file is reported on the diagnostic channel ("Error while
// loading <path>"); a file without "actor" or its "node" yields nothing, and
// the actor is then built from its model. Bodies and joints (the physics
// world) are not built.

#include <memory>
#include <string>

class TiXmlElement;

namespace Anim {

class CActor;
class CSkeleton;
class CSkeletonNode;

class CRagdollLibrary {
public:
    // The block size of the description read.
    static constexpr uint32_t kBlockSize = 65535;

    // A new actor holding the described skeleton, or null.
    std::unique_ptr<CActor> LoadDescription(const std::string& path);
    // The same from text already in memory (no file messages).
    std::unique_ptr<CActor> LoadDescriptionText(const std::string& text);

    // Keep the nodes' building parameters (off at construction).
    void SetKeepBuildParams(bool keep) { m_bKeepBuildParams = keep; }
    bool GetKeepBuildParams() const { return m_bKeepBuildParams; }

private:
    CSkeletonNode* ReadNode(const TiXmlElement* element, CSkeleton& skeleton);

    bool m_bKeepBuildParams = false;
};

} // namespace Anim
