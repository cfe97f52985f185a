#include "tools/modelgen/Lineman.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "engine3d/animation/PrInterpController.h"
#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTriShape.h"
#include "tools/modelgen/BuilderContent.h"
#include "tools/modelgen/ModelGen.h"

namespace ModelGen {

namespace {

// The mesh is built 7 units tall with the pelvis at the origin; the model
// scales it to 1.75 units standing on z = 0.
constexpr float LINEMAN_SCALE = 0.25f;
constexpr float LINEMAN_HIP = 2.4f;

PrPoint3 ToModel(const PrPoint3& p) {
    return PrPoint3(p.x, p.y, p.z + LINEMAN_HIP) * LINEMAN_SCALE;
}

PrNode* NamedNode(const char* name) {
    auto* node = new PrNode;
    node->SetName(name);
    return node;
}

PrQuaternion AxisAngle(float angle, const PrPoint3& axis) {
    PrQuaternion q;
    q.FromAngleAxis(angle, axis);
    return q;
}

// Rotation keys of one bone about one axis: angle(t) sampled at the times.
std::vector<PrRotKey> RotationKeys(const std::vector<float>& times, const PrPoint3& axis, float (*angle)(float, float),
                                   float duration) {
    std::vector<PrRotKey> keys;
    for (float t : times) {
        PrRotKey k;
        k.m_fTime = t;
        k.m_kValue = AxisAngle(angle(t, duration), axis);
        keys.push_back(k);
    }
    return keys;
}

std::vector<float> Samples(float duration, int count) {
    std::vector<float> times;
    for (int i = 0; i <= count; ++i) times.push_back(duration * static_cast<float>(i) / static_cast<float>(count));
    return times;
}

constexpr float PI = std::numbers::pi_v<float>;

float Breath(float t, float d) { return 0.04f * std::sin(2 * PI * t / d); }
float Stride(float t, float d) { return 0.6f * std::sin(2 * PI * t / d); }
float StrideOpposite(float t, float d) { return -Stride(t, d); }
float ArmSwing(float t, float d) { return 0.4f * std::sin(2 * PI * t / d); }
float ArmSwingOpposite(float t, float d) { return -ArmSwing(t, d); }
float CarryBend(float, float) { return -1.2f; }
float FallForward(float t, float) { return t < 0.6f ? (PI / 2) * (t / 0.6f) : PI / 2; }

void AddBoneRotation(PrControllerSequence* sequence, const char* bone, std::vector<PrRotKey> keys) {
    auto* data = new PrTransformData;
    data->ReplaceRotKeys(std::move(keys), KEY_LINEAR);
    sequence->AddInterpolatorEntry(new PrTransformInterpolator(data), bone, nullptr, "PrTransformController", nullptr,
                                   nullptr);
}

} // namespace

HumanoidMesh MakeHumanoidMesh() {
    HumanoidMesh h;
    // Pelvis 0, spine 1, chest 2, neck 3, head 4; left arm 5-7, right arm 8-10
    // (from the chest); left leg 11-12, right leg 13-14 (from the pelvis).
    struct Chain {
        std::vector<uint16_t> bones;
        PrPoint3 start, direction;
        HumanoidMesh::Influences extra;  // on the first two rings
    };
    const std::vector<Chain> chains = {
        {{0, 1, 2, 3, 4}, {0, 0, 0}, {0, 0, 1}, {}},
        {{2, 5, 6, 7}, {0.5f, 0, 3}, {1, 0, 0}, {{1, 0.05f}, {3, 0.1f}, {8, 0.02f}}},
        {{2, 8, 9, 10}, {-0.5f, 0, 3}, {-1, 0, 0}, {{1, 0.04f}, {3, 0.1f}, {5, 0.03f}}},
        {{0, 11, 12}, {0.3f, 0, 0}, {0, 0, -1}, {{1, 0.1f}, {13, 0.05f}, {2, 0.01f}}},
        {{0, 13, 14}, {-0.3f, 0, 0}, {0, 0, -1}, {{1, 0.1f}, {11, 0.05f}, {2, 0.01f}}},
    };
    constexpr int SIDES = 6;
    uint32_t seed = 12345;
    auto jitter = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return 0.8f + 0.4f * static_cast<float>((seed >> 16) & 0x7FFF) / 32767.0f;
    };
    for (const Chain& chain : chains) {
        const int rings = 2 * static_cast<int>(chain.bones.size());
        PrPoint3 side1 = std::fabs(chain.direction.z) > 0.5f ? PrPoint3(1, 0, 0) : PrPoint3(0, 0, 1);
        const PrPoint3 side2 = chain.direction.Cross(side1);
        uint16_t previous = 0;
        for (int r = 0; r < rings; ++r) {
            const float t = 0.5f * static_cast<float>(r);
            const auto segment = static_cast<size_t>(t);
            HumanoidMesh::Influences ring;
            if (r % 2 == 0 && segment > 0)  // a joint: both bones
                ring = {{chain.bones[segment - 1], 0.5f * jitter()}, {chain.bones[segment], 0.5f * jitter()}};
            else
                ring = {{chain.bones[segment], jitter()}};
            if (r < 2)
                for (auto [bone, weight] : chain.extra) ring.emplace_back(bone, weight * jitter());
            const auto first = static_cast<uint16_t>(h.positions.size());
            for (int s = 0; s <= SIDES; ++s) {
                const float angle = 2.0f * 3.14159265f * static_cast<float>(s % SIDES) / SIDES;
                h.positions.push_back(chain.start + chain.direction * t + side1 * (0.2f * std::cos(angle)) +
                                      side2 * (0.2f * std::sin(angle)));
                h.lists.push_back(ring);
            }
            h.seams.emplace_back(first, static_cast<uint16_t>(first + SIDES));
            if (r > 0) {
                for (int s = 0; s < SIDES; ++s) {
                    const auto a = static_cast<uint16_t>(previous + s), b = static_cast<uint16_t>(a + 1);
                    const auto c = static_cast<uint16_t>(first + s), d = static_cast<uint16_t>(c + 1);
                    h.indices.insert(h.indices.end(), {a, b, d, a, d, c});
                }
            }
            previous = first;
        }
    }
    // Two degenerate triangles.
    h.indices.insert(h.indices.end(), {0, 0, 1, 5, 6, 5});
    return h;
}

const std::vector<HumanoidBone>& HumanoidBones() {
    static const std::vector<HumanoidBone> bones = {
        {"Bip01 Pelvis", -1, {0, 0, 0}},        {"Bip01 Spine", 0, {0, 0, 1}},
        {"Bip01 Spine1", 1, {0, 0, 2}},         {"Bip01 Neck", 2, {0, 0, 3}},
        {"Bip01 Head", 3, {0, 0, 4}},           {"Bip01 L Clavicle", 2, {1.5f, 0, 3}},
        {"Bip01 L Forearm", 5, {2.5f, 0, 3}},   {"Bip01 L Hand", 6, {3.5f, 0, 3}},
        {"Bip01 R Clavicle", 2, {-1.5f, 0, 3}}, {"Bip01 R Forearm", 8, {-2.5f, 0, 3}},
        {"Bip01 R Hand", 9, {-3.5f, 0, 3}},     {"Bip01 L Thigh", 0, {0.3f, 0, -1}},
        {"Bip01 L Foot", 11, {0.3f, 0, -2}},    {"Bip01 R Thigh", 0, {-0.3f, 0, -1}},
        {"Bip01 R Foot", 13, {-0.3f, 0, -2}},
    };
    return bones;
}

const std::vector<LinemanSequence>& LinemanSequences() {
    // Every sequence id the animation sets name (0-75); the ids no set
    // names get a plain name of their own.
    static const std::vector<LinemanSequence> sequences = [] {
        const std::pair<const char*, float> named[76] = {
            {"Breathing", 2.0f}, {"Wait_01", 1.5f}, {"Wait_02", 1.333f}, {"Wait_03", 1.666f}, {"Wait_04", 1.666f},
            {"Wait_05", 3.0f}, {"RunWithoutBall", 1.0f}, {"RunWithBall", 1.0f}, {"Sequence_08", 1.0f},
            {"Sequence_09", 1.0f}, {"Sequence_10", 1.0f}, {"Sequence_11", 1.0f}, {"Sequence_12", 1.0f},
            {"Sequence_13", 1.0f}, {"Walk", 2.0f}, {"TurnR90", 0.666f}, {"TurnL90", 0.666f}, {"HandOff", 0.5f},
            {"Catch", 0.5f}, {"RunCatchB", 1.0f}, {"RunCatchL", 1.0f}, {"RunCatchR", 1.0f}, {"RunCatchF", 1.0f},
            {"Intercept", 0.766f}, {"RunIntercept", 1.0f}, {"RunPick", 1.0f}, {"Pick", 0.666f}, {"Pass", 1.333f},
            {"Call", 1.0f}, {"Hit_01", 1.0f}, {"Hit_02", 1.0f}, {"Hit_03", 1.0f}, {"HitPush", 1.333f},
            {"HitCrush", 1.333f}, {"RunTacle", 1.0f}, {"FallPushF", 1.333f}, {"FallPushB", 1.333f},
            {"FallCrushF", 1.333f}, {"FallCrushB", 1.333f}, {"Push", 1.0f}, {"RunFallF_F", 1.0f},
            {"RunFallF_B", 1.0f}, {"RunFallB_F", 1.0f}, {"RunFallB_B", 1.0f}, {"RunFallR_F", 1.0f},
            {"RunFallR_B", 1.0f}, {"RunFallL_F", 1.0f}, {"RunFallL_B", 1.0f}, {"WaitFallB", 2.0f},
            {"WaitFallF", 2.0f}, {"FallBtoF", 2.0f}, {"FallFtoB", 2.0f}, {"KickGround", 2.0f},
            {"CrushGround", 2.0f}, {"Dodge", 1.0f}, {"RunDodge", 1.0f}, {"Jump", 2.0f}, {"JumpBad_B", 2.0f},
            {"JumpBad_F", 2.0f}, {"Injury", 2.0f}, {"BoxGroundF", 2.0f}, {"StandUp", 2.0f}, {"StandBy", 2.0f},
            {"Sub_01", 3.0f}, {"Sub_02", 3.0f}, {"TouchDown", 5.0f}, {"KickOff", 3.333f}, {"Box_01", 1.0f},
            {"Box_02", 1.0f}, {"BoxGroundB", 2.0f}, {"HitCrushFallB", 1.333f}, {"HitCrushFallF", 1.333f},
            {"GobTaken", 1.166f}, {"GobInHand", 1.0f}, {"ThrowingGob", 1.0f}, {"BigGuyEat", 2.0f}};
        std::vector<LinemanSequence> table;
        for (uint32_t code = 0; code < 76; ++code) {
            const bool loop = code == 0 || (code >= 1 && code <= 7) || code == 14 || code == 62;
            table.push_back({code, named[code].first, named[code].second, loop});
        }
        return table;
    }();
    return sequences;
}

PrNode* BuildLineman() {
    PrNode* root = NamedNode("Lineman");
    PrNode* bip = NamedNode("Bip01");
    root->AttachChild(bip);
    const auto& bones = HumanoidBones();
    std::vector<PrNode*> nodes;
    for (const HumanoidBone& bone : bones) {
        PrNode* node = NamedNode(bone.name);
        const PrPoint3 world = ToModel(bone.position);
        const PrPoint3 parent = bone.parent < 0 ? PrPoint3() : ToModel(bones[bone.parent].position);
        node->SetTranslate(world - parent);
        (bone.parent < 0 ? bip : nodes[bone.parent])->AttachChild(node);
        nodes.push_back(node);
    }
    PrNode* ball = NamedNode("Ball");
    ball->SetTranslate(PrPoint3(-0.1f, 0, 0));
    nodes[10]->AttachChild(ball);
    bip->AttachChild(NamedNode("FX"));
    PrNode* camera = NamedNode("Camera_Player");
    camera->SetTranslate(PrPoint3(0, -3, 2));
    root->AttachChild(camera);

    // The skinned mesh.
    const HumanoidMesh mesh = MakeHumanoidMesh();
    const auto count = static_cast<uint16_t>(mesh.positions.size());
    auto* positions = new PrPoint3[count];
    auto* normals = new PrPoint3[count];
    auto* uvs = new PrPoint2[count];
    for (uint16_t i = 0; i < count; ++i) {
        positions[i] = ToModel(mesh.positions[i]);
        normals[i] = PrPoint3(0, 0, 1);
        uvs[i] = {static_cast<float>(i % 7) / 6.0f, static_cast<float>(i / 7 % 2)};
    }
    auto* indices = new uint16_t[mesh.indices.size()];
    std::copy(mesh.indices.begin(), mesh.indices.end(), indices);
    auto* skin = new PrTriShape(count, positions, normals, nullptr, uvs, 1, 0,
                                static_cast<uint16_t>(mesh.indices.size() / 3), indices);
    skin->SetName("Lineman_Skin");
    ApplyTexture(skin, MakeCheckerTexture(64, 4, {150, 40, 40}, {230, 200, 60}));
    root->AttachChild(skin);

    std::vector<PrSkinData::BoneData> boneData(bones.size());
    for (size_t b = 0; b < bones.size(); ++b) {
        boneData[b].m_kSkinToBone.MakeIdentity();
        boneData[b].m_kSkinToBone.m_Translate = -ToModel(bones[b].position);
    }
    for (uint16_t v = 0; v < mesh.lists.size(); ++v)
        for (auto [bone, weight] : mesh.lists[v]) boneData[bone].m_kWeights.push_back({v, weight});
    PrTransform identity;
    identity.MakeIdentity();
    auto* skinData = new PrSkinData(std::move(boneData), identity, positions, count);
    skinData->MergeDuplicateWeights();
    auto* instance = new PrSkinInstance(skinData, root, std::vector<PrAVObject*>(nodes.begin(), nodes.end()));
    auto* partition = new PrSkinPartition;
    partition->MakePartitions(skin->GetShapeData(), skinData, 4, 4, true);
    instance->SetSkinPartition(partition);
    skin->SetSkinInstance(instance);

    // One blend slot per animated node, driven by the sequences.
    auto* multi = new PrMultiTargetTransformController(static_cast<uint16_t>(bones.size() + 1));
    multi->AddTarget(bip);
    for (PrNode* node : nodes) multi->AddTarget(node);
    multi->SetManagerControlled(true);
    multi->SetTarget(bip);
    AddCharacterPieces(root);
    return root;
}

PrControllerSequence* BuildLinemanSequence(const LinemanSequence& info) {
    auto* sequence = new PrControllerSequence(info.name, 8, 4);
    const float d = info.duration;
    sequence->SetCycleType(info.loop ? PrControllerSequence::CYCLE_LOOP : PrControllerSequence::CYCLE_CLAMP);
    sequence->SetBeginKeyTime(0.0f);
    sequence->SetEndKeyTime(d);
    std::vector<PrTextKey> keys = {{0.0f, "start"}, {d, "end"}};
    const std::vector<float> times = Samples(d, 8);
    const PrPoint3 x(1, 0, 0), y(0, 1, 0);
    const std::string name = info.name;
    const bool run = name == "RunWithoutBall" || name == "RunWithBall";
    // Every sequence drives the same nodes, so a blend always has a pose for each.
    struct Channel {
        const char* bone;
        PrPoint3 axis;
        float (*angle)(float, float);
    };
    std::vector<Channel> channels = {
        {"Bip01 Spine", x, nullptr},      {"Bip01 Spine1", x, nullptr},     {"Bip01 Head", x, nullptr},
        {"Bip01 L Clavicle", y, nullptr}, {"Bip01 R Clavicle", y, nullptr}, {"Bip01 L Thigh", x, nullptr},
        {"Bip01 R Thigh", x, nullptr},
    };
    auto drive = [&channels](const char* bone, float (*angle)(float, float)) {
        for (Channel& c : channels)
            if (std::string(c.bone) == bone) c.angle = angle;
    };
    if (name == "Breathing") {
        drive("Bip01 Spine1", &Breath);
        drive("Bip01 Head", &Breath);
    } else if (run) {
        drive("Bip01 L Thigh", &Stride);
        drive("Bip01 R Thigh", &StrideOpposite);
        drive("Bip01 L Clavicle", &ArmSwingOpposite);
        drive("Bip01 R Clavicle", name == "RunWithBall" ? &CarryBend : &ArmSwing);
        keys.insert(keys.begin() + 1, {{0.0f, "morph:left"}, {d / 2, "morph:right"}});
    } else if (name.find("Fall") != std::string::npos || name.find("Crush") != std::string::npos) {
        drive("Bip01 Spine", &FallForward);
    } else {
        drive("Bip01 Spine1", &Breath);
    }
    for (const Channel& c : channels) {
        if (c.angle) {
            AddBoneRotation(sequence, c.bone, RotationKeys(times, c.axis, c.angle, d));
        } else {
            PrRotKey rest;
            AddBoneRotation(sequence, c.bone, {rest});
        }
    }
    // The pelvis bobs twice a stride while running; the whole body drops when falling.
    const PrPoint3 hip = ToModel(HumanoidBones()[0].position);
    std::vector<PrPosKey> pelvis, body;
    for (float t : times) {
        PrPosKey k;
        k.m_fTime = t;
        k.m_kValue = hip + PrPoint3(0, 0, run ? 0.03f * std::fabs(std::sin(2 * PI * t / d)) : 0.0f);
        pelvis.push_back(k);
        k.m_kValue = PrPoint3(0, 0, name.find("Fall") != std::string::npos ? -0.3f * std::min(1.0f, t / 0.6f) : 0.0f);
        body.push_back(k);
    }
    const std::pair<const char*, std::vector<PrPosKey>*> moves[] = {{"Bip01 Pelvis", &pelvis}, {"Bip01", &body}};
    for (const auto& [bone, positions] : moves) {
        auto* data = new PrTransformData;
        data->ReplacePosKeys(std::move(*positions), KEY_LINEAR);
        sequence->AddInterpolatorEntry(new PrTransformInterpolator(data), bone, nullptr, "PrTransformController",
                                       nullptr, nullptr);
    }
    sequence->SetTextKeys(new PrTextKeyExtraData(std::move(keys)));
    return sequence;
}

std::string LinemanKFName(const LinemanSequence& sequence) { return std::string("Lineman_") + sequence.name + ".kf"; }

std::string LinemanKFMText() {
    std::string text = ";Prism KFM File Version 1.1\n";
    text += "; The generated character: every type falls back to it.\n";
    text += "MODEL#Lineman.pmf#Bip01#\n";
    for (const LinemanSequence& s : LinemanSequences()) {
        text += "ANIMATION#EVENTCODE " + std::to_string(s.code) + "#" + s.name + "#" + LinemanKFName(s) + "#INDEX 0#\n";
        for (const LinemanSequence& d : LinemanSequences()) {
            if (d.code == s.code) continue;
            const bool runs = (s.code == 6 || s.code == 7) && (d.code == 6 || d.code == 7);
            std::string line = "\tTRANSITION#EVENTCODE " + std::to_string(d.code) + "#TYPE ";
            if (runs) {
                line += "MORPH#DURATION 0.2#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 0#";
            } else if (s.code == 49 && d.code != 0) {
                // Getting up goes through breathing.
                line += "BLEND#DURATION 0.25#INTERMEDIATEANIMS 1#0#TEXTKEYPAIRS 1#NULL#start#";
            } else if (s.code == 49) {
                line += "BLEND#DURATION 0.25#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 1#end#start#";
            } else {
                line += "BLEND#DURATION 0.25#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 1#NULL#start#";
            }
            text += line + "\n";
        }
    }
    text += "END_KFM_FILE\n";
    return text;
}

bool GenerateLineman(const std::string& dataDir) {
    const std::string folder = PrJoinPath(dataDir, LINEMAN_FOLDER);
    PrPointer<PrNode> root = BuildLineman();
    if (!SaveModel(root, PrJoinPath(folder, "Lineman.pmf"))) return false;
    for (const LinemanSequence& s : LinemanSequences()) {
        PrPointer<PrControllerSequence> sequence = BuildLinemanSequence(s);
        PrStream stream;
        stream.AddTopObject(sequence);
        if (!stream.SaveFile(PrJoinPath(folder, LinemanKFName(s)).c_str())) return false;
    }
    if (!WriteSkinTextures(dataDir, LINEMAN_FOLDER, "Lineman", 3)) return false;
    std::ofstream kfm(PrJoinPath(dataDir, LINEMAN_KFM), std::ios::binary);
    kfm << LinemanKFMText();
    return static_cast<bool>(kfm);
}

} // namespace ModelGen
