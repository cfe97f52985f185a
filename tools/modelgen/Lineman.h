#pragma once
// The generated animated character: a skinned humanoid rooted at "Bip01",
// its keyframe sequences (KF files) and the KFM file naming them. Every
// character type falls back to it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine3d/animation/PrControllerSequence.h"
#include "engine3d/main/PrNode.h"

namespace ModelGen {

// A humanoid mesh: tubes of rings (six vertices plus a seam vertex at the
// position of the first) along the torso, arms and legs. Rings blend the
// bones of their segment; shoulder and hip rings also take torso bones, so
// they carry up to six weights and their triangles up to seven bones. Two
// degenerate triangles close the index list.
struct HumanoidMesh {
    using Influences = std::vector<std::pair<uint16_t, float>>;
    std::vector<PrPoint3> positions;
    std::vector<uint16_t> indices;
    std::vector<Influences> lists;
    std::vector<std::pair<uint16_t, uint16_t>> seams;  // (first vertex, seam vertex at its position)
    static constexpr uint32_t BONES = 15;
};
HumanoidMesh MakeHumanoidMesh();

// Bone i of the humanoid mesh: its node name, parent bone (-1: "Bip01") and
// position in the mesh's frame.
struct HumanoidBone {
    const char* name;
    int parent;
    PrPoint3 position;
};
const std::vector<HumanoidBone>& HumanoidBones();

// The sequences of the character: event code, name, length (s), looping.
struct LinemanSequence {
    uint32_t code;
    const char* name;
    float duration;
    bool loop;
};
const std::vector<LinemanSequence>& LinemanSequences();

constexpr const char* LINEMAN_FOLDER = "3d/Skin/Team/Orc/Lineman";
constexpr const char* LINEMAN_KFM = "3d/Skin/Team/Orc/Lineman/Lineman.kfm";

// The model: "Lineman" holding the skeleton "Bip01" (with a multi-target
// transform controller over its bones, "Ball" under the right hand, "FX")
// and the skinned mesh (partitions of at most 4 bones and 4 weights) with a
// checker texture, and "Camera_Player".
PrNode* BuildLineman();
// One procedural sequence ("start" and "end" text keys).
PrControllerSequence* BuildLinemanSequence(const LinemanSequence& sequence);
// The KF file name of a sequence ("Lineman_<name>.kf").
std::string LinemanKFName(const LinemanSequence& sequence);
// The KFM text: the model, the sequences and their transitions.
std::string LinemanKFMText();
// Writes the model, the KF files and the KFM file under the data folder.
bool GenerateLineman(const std::string& dataDir);

} // namespace ModelGen
