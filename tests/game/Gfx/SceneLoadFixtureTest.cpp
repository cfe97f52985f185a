// A match scene loaded as the match loading does it, headless: the generated
// stadium with its placeholders filled, two teams built from their
// "Player_Listing" rows (the test's own rows), every character an actor of
// the renderer's animation manager; keyframe sequences and falls played
// through the renderer's frames; then unloaded and the renderer's systems
// reset. The scene comes out the same with and without the "FX" node.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Data/DataTree.h"
#include "engine3d/main/PrNode.h"
#include "game/DB/DBRow.h"
#include "game/DB/Schema.h"
#include "game/Gfx/AnimManager.h"
#include "game/Gfx/Character3D.h"
#include "game/Gfx/CharacterBuilder.h"
#include "game/Gfx/Object.h"
#include "game/Gfx/PitchBuilder.h"
#include "game/Gfx/SceneSearch.h"
#include "tests/game/Gfx/SceneTestRenderer.h"

namespace {

constexpr int kLoadPlayers = 4;
constexpr float kLoadFrameMs = 25.0f;

// The test's own "Player_Listing" rows: ids, levels and skin choices vary.
KR::CDBRow LoadFixtureRow(int team, int i) {
    KR::CDBRow row(44);
    row.SetInt(KR::DBColumn_ID_0(), 100 * (team + 1) + i);
    row.SetInt(KR::DBColumn_idPlayer_Types_3(), 1 + i);
    row.SetInt(KR::DBColumn_idRaces_6(), 1 + team);
    row.SetInt(KR::DBColumn_idPlayer_Levels_17(), 1 + 2 * i);
    row.SetInt(KR::DBColumn_iNumber_12(), 1 + i);
    row.SetInt(KR::DBColumn_iSkinScalePercent_8(), i == 0 ? 0 : 100);
    row.SetInt(KR::DBColumn_iSkinTextureVariant_10(), i);
    return row;
}

struct LoadRecord {
    std::vector<std::string> shapes;  // per model: its kept pieces
    std::vector<std::string> events;
    std::vector<float> values;
};

class CMatchLoadRun {
public:
    bool Build(bool withFX, std::string& error) {
        const bool started = m_kRenderer.Start([withFX](Sdk::CDataTree& node) {
            if (!withFX) node.RemoveChild("FX");
        });
        if (!started) {
            error = "renderer: " + m_kRenderer.LogText();
            return false;
        }
        KR::CRenderer* renderer = m_kRenderer.Get();
        const std::string stadium = SceneTest::CSceneRenderer::DataPath("3d/Level/Level_01/Level_01.pmf");
        if (!m_kStadium.Load(Gfx::CObjectInit(stadium.c_str(), PrPoint3(), renderer, 0, false, false, false, true))) {
            error = "stadium: " + m_kRenderer.LogText();
            return false;
        }
        renderer->GetSceneRoot()->AttachChild(m_kStadium.GetRoot());
        KR::CDBRow home(20), away(20);
        KR::PitchModelBuilder::SBuildPitchRequest pitch;
        pitch.m_pStadium = &m_kStadium;
        pitch.m_strStadiumFolder = "3d/Level/Level_01";
        pitch.m_pHomeTeam = &home;
        pitch.m_pAwayTeam = &away;
        pitch.m_pCrowd = &m_kCrowd;
        m_iPlaced = KR::PitchModelBuilder::BuildPitch(pitch);

        const std::string lineman = SceneTest::CSceneRenderer::DataPath("3d/Skin/Team/Orc/Lineman/Lineman.kfm");
        for (int t = 0; t < 2; ++t) {
            for (int i = 0; i < kLoadPlayers; ++i) {
                KR::CCharacter3D& model = m_akModels[t][i];
                if (!model.Load(Gfx::CObjectInit(lineman.c_str(), PrPoint3(), renderer, 0, false, false, true, true))) {
                    error = "character: " + m_kRenderer.LogText();
                    return false;
                }
                m_akRows[t][i] = LoadFixtureRow(t, i);
                KR::CharacterModelBuilder::SBuildRequest request;
                request.m_pObject = &model;
                request.m_pCharacterRow = &m_akRows[t][i];
                request.m_strModelPath = lineman;
                request.m_fScaleOffset = 0.05f * static_cast<float>(i);
                KR::CharacterModelBuilder::BuildCharacter(request);
                Anim::CActorDescriptor descriptor = KR::CAnimManager::MakeDescriptor(&model, "Lineman.kfm");
                if (!renderer->GetAnimManager()->RegisterObject(descriptor)) {
                    error = "animation actor";
                    return false;
                }
                model.GetRoot()->SetTranslate(PrPoint3(200.0f * static_cast<float>(i), t == 0 ? -400.0f : 400.0f, 0));
                m_kStadium.GetRoot()->AttachChild(model.GetRoot());
            }
        }
        return true;
    }

    LoadRecord Play() {
        KR::CAnimManager* animation = m_kRenderer.Get()->GetAnimManager();
        for (auto& team : m_akModels)
            for (KR::CCharacter3D& model : team) {
                std::string shape;
                for (const char* part : KR::CharacterModelBuilder::kPartNames)
                    for (int k = 1; k <= 3; ++k) {
                        const std::string piece = std::string(part) + "_0" + std::to_string(k);
                        if (KR::GetNodeByName(model.GetRoot(), piece)) shape += piece + " ";
                    }
                m_kRecord.shapes.push_back(shape);
                m_kRecord.values.push_back(model.GetRoot()->GetScale());
            }
        // Everybody runs; a player of each side falls; the fallers get up.
        for (auto& team : m_akModels)
            for (KR::CCharacter3D& model : team) animation->PlayDefault(&model, &KR::AnimSets::RunWithoutBall, 0, 0.0f);
        Frames(8);
        animation->PlayDefault(&m_akModels[0][1], &KR::AnimSets::WaitFallF, 0, 0.0f);
        animation->PlayFall(&m_akModels[1][2], 0, 0.0f, 1.0f, 100.0f, 0.0f, 0.0f);
        int frames = 0;
        while (frames < 200 && !animation->HasReachedTargetState(&m_akModels[0][1])) {
            Frames(1);
            ++frames;
        }
        m_kRecord.events.push_back("fall ended after " + std::to_string(frames) + " frames");
        animation->PlayDefault(&m_akModels[0][1], &KR::AnimSets::StandUp, 0, 0.0f);
        Frames(10);
        for (auto& team : m_akModels)
            for (KR::CCharacter3D& model : team) {
                m_kRecord.values.push_back(animation->GetAnimationTime(&model));
                const PrPoint3 spine = KR::GetNodeByName(model.GetRoot(), "Bip01 Spine")->GetWorldTranslate();
                m_kRecord.values.insert(m_kRecord.values.end(), {spine.x, spine.y, spine.z});
            }
        return m_kRecord;
    }

    // Match unloading: the actors leave the animation manager, the models
    // unload, and the renderer resets its match systems.
    void Unload() {
        KR::CRenderer* renderer = m_kRenderer.Get();
        for (auto& team : m_akModels)
            for (KR::CCharacter3D& model : team) {
                renderer->GetAnimManager()->UnregisterObject(model.GetSlot());
                model.Unload();
            }
        m_kCrowd.clear();
        renderer->GetSceneRoot()->DetachChild(m_kStadium.GetRoot());
        m_kStadium.Unload();
        renderer->ResetSystems(true);
    }

    void Stop() { m_kRenderer.Stop(); }
    std::string Log() const { return m_kRenderer.LogText(); }
    int32_t Placed() const { return m_iPlaced; }
    size_t CrowdSize() const { return m_kCrowd.size(); }
    KR::CRenderer* Renderer() const { return m_kRenderer.Get(); }

private:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) m_kRenderer.Get()->Update(kLoadFrameMs);
    }

    SceneTest::CSceneRenderer m_kRenderer;
    KR::CObject m_kStadium;
    std::vector<Gfx::CObject*> m_kCrowd;
    int32_t m_iPlaced = 0;
    KR::CCharacter3D m_akModels[2][kLoadPlayers];
    KR::CDBRow m_akRows[2][kLoadPlayers];
    LoadRecord m_kRecord;
};

} // namespace

TEST(SceneLoadFixture, PitchAndTeamsFromRowsPlayAndUnloadAlikeWithAndWithoutEffects) {
    LoadRecord first;
    for (int run = 0; run < 2; ++run) {
        CMatchLoadRun scene;
        std::string error;
        ASSERT_TRUE(scene.Build(run == 0, error)) << error;
        EXPECT_EQ(scene.Placed(), 5);
        EXPECT_EQ(scene.CrowdSize(), 3u);
        const LoadRecord record = scene.Play();
        // Level 1 keeps every first piece; level 7 every third.
        EXPECT_EQ(record.shapes[0], "Head_01 Body_01 Arm_01 Leg_01 ");
        EXPECT_EQ(record.shapes[3], "Head_03 Body_03 Arm_03 Leg_03 ");
        // The fall ends on its own keyframe end (2 s of 25 ms frames).
        ASSERT_EQ(record.events.size(), 1u);
        EXPECT_NE(record.events[0], "fall ended after 200 frames");
        scene.Unload();
        EXPECT_NE(scene.Log().find("Reset rendering systems"), std::string::npos);
        if (run == 0) {
            first = record;
        } else {
            EXPECT_EQ(record.shapes, first.shapes);
            EXPECT_EQ(record.events, first.events);
            EXPECT_TRUE(record.values == first.values);
        }
        scene.Stop();
    }
}
