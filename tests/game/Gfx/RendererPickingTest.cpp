// Picking a character or the ball under a ray of the game renderer's camera.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Sdk/Data/DataTree.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrNode.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Game/ActorGameInit.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Gfx/Character3D.h"
#include "game/Gfx/Renderer.h"
#include "tests/game/Gfx/SceneTestRenderer.h"

namespace {

using namespace KR;

class RendererPicking : public ::testing::Test {
protected:
    void SetUp() override {
        m_config = Sdk::CDataTree::ParseText("<Actors><Game/></Actors>");
        CActorGameInit init(m_config->FindChild("Game"));
        ASSERT_TRUE(m_game.Init(&init));
        for (int t = 0; t < 2; ++t) {
            m_teams[t].SetIndex(t);
            for (auto& character : m_characters[t]) m_teams[t].AddCharacter(&character);
            m_game.SetTeam(static_cast<size_t>(t), &m_teams[t]);
        }
        m_match.SetBall(&m_ball);
        m_game.SetMatchActor(&m_match);
        m_renderer.SetCamera(new PrCamera);
    }
    void TearDown() override {
        m_game.SetMatchActor(nullptr);
        m_game.ResetTeams();
    }
    // A model node whose world bound is a sphere at (x, y, z) cm.
    PrNode* Place(const CActor* actor, float x, float y, float z, float radius) {
        PrPointer<PrNode> node = new PrNode;
        PrBound bound;
        bound.m_kCenter = PrPoint3(x, y, z);
        bound.m_fRadius = radius;
        node->SetWorldBound(bound);
        m_nodes.push_back(node);
        CRenderer::ActorScene scene;
        scene.m_pNode = node;
        m_renderer.SetActorScene(actor, scene);
        return node;
    }

    std::unique_ptr<Sdk::CDataTree> m_config;
    CActorGame m_game;
    CActorTeam m_teams[2];
    CActorCharacter m_characters[2][2];
    CActorMatch m_match;
    CActorBall m_ball;
    CRenderer m_renderer;
    std::vector<PrPointer<PrNode>> m_nodes;
};

// Looking down the z axis from 1000 cm above the origin.
const PrPoint3 kOrigin(0.0f, 0.0f, 1000.0f);
const PrPoint3 kDown(0.0f, 0.0f, -1.0f);

} // namespace

TEST_F(RendererPicking, NearestToTheLineInFrontWins) {
    const PickTuning* tuning = CRenderer::GetDefaultPickTuning();
    EXPECT_FLOAT_EQ(tuning->m_fCharacterRadiusFast, 3.0f);
    EXPECT_EQ(m_renderer.PickActor(tuning, kOrigin, kDown), nullptr) << "nothing placed";

    // Same distance from the line: the first met (team 0) wins.
    Place(&m_characters[0][1], 50.0f, 0.0f, 0.0f, 10.0f);
    Place(&m_characters[1][0], -50.0f, 0.0f, 0.0f, 10.0f);
    EXPECT_EQ(m_renderer.PickActor(tuning, kOrigin, kDown), &m_characters[0][1]);
    // A closer one behind the camera is never picked.
    Place(&m_characters[1][1], 0.0f, 0.0f, 2000.0f, 10.0f);
    EXPECT_EQ(m_renderer.PickActor(tuning, kOrigin, kDown), &m_characters[0][1]);
    // Depth does not matter in front: the centre nearest to the line does.
    Place(&m_characters[0][0], 20.0f, 0.0f, 900.0f, 10.0f);
    EXPECT_EQ(m_renderer.PickActor(tuning, kOrigin, kDown), &m_characters[0][0]);
    // Without a tuning the engine radii (cm) count: 10 cm does not reach 20.
    EXPECT_EQ(m_renderer.PickActor(nullptr, kOrigin, kDown), nullptr);

    // The ball: 150 cm landed, 300 in flight, never while carried.
    m_renderer.RemoveActorScene(&m_characters[0][0]);
    CRenderer::ActorScene ball;
    PrPointer<PrNode> ballNode = new PrNode;
    PrBound bound;
    bound.m_kCenter = PrPoint3(0.0f, 5.0f, 0.0f);
    bound.m_fRadius = 1.0f;
    ballNode->SetWorldBound(bound);
    ball.m_pNode = ballNode;
    bool landed = true;
    ball.m_fnIsLanded = [&landed] { return landed; };
    m_renderer.SetActorScene(&m_ball, ball);
    EXPECT_EQ(m_renderer.PickActor(tuning, kOrigin, kDown), &m_ball);
    EXPECT_FLOAT_EQ(m_renderer.GetBallPickRadius(*tuning, m_ball), 1.5f);
    landed = false;
    EXPECT_FLOAT_EQ(m_renderer.GetBallPickRadius(*tuning, m_ball), 3.0f);
    m_ball.SetCarrier(&m_characters[0][1]);
    EXPECT_FLOAT_EQ(m_renderer.GetBallPickRadius(*tuning, m_ball), 0.0f);
    EXPECT_EQ(m_renderer.PickActor(tuning, kOrigin, kDown), &m_characters[0][1]);
    m_ball.SetCarrier(nullptr);

    // Without a match nothing is picked.
    m_game.SetMatchActor(nullptr);
    EXPECT_EQ(m_renderer.PickActor(tuning, kOrigin, kDown), nullptr);
}

TEST_F(RendererPicking, RadiiCellMarkersAndRays) {
    PickTuning tuning;
    m_characters[0][0].m_fBaseSpeed = 2.5f;
    EXPECT_FLOAT_EQ(CRenderer::GetPickRadius(tuning, m_characters[0][0]), 2.25f);
    m_characters[0][0].m_fBaseSpeed = 9.0f;
    EXPECT_FLOAT_EQ(CRenderer::GetPickRadius(tuning, m_characters[0][0]), 3.0f);

    // A cell marker that disagrees with the actor's cell keeps it out.
    EXPECT_FALSE(m_renderer.IsCharacterInPlace(nullptr));
    EXPECT_TRUE(m_renderer.IsCharacterInPlace(&m_characters[0][0])) << "no marker";
    PrPointer<PrNode> marker = new PrNode;
    marker->AddExtraData(new PrIntegersExtraData(std::vector<int32_t>{66, 66}));
    int32_t coords[3] = {1, 1, 1};
    CRenderer::GetObjectCellCoords(marker, coords);
    EXPECT_EQ(coords[2], 0);
    CRenderer::ActorScene scene;
    scene.m_pCellMarker = marker;
    m_renderer.SetActorScene(&m_characters[0][0], scene);
    EXPECT_TRUE(m_renderer.IsCharacterInPlace(&m_characters[0][0])) << "both without a cell";
    marker->RemoveAllExtraData();
    marker->AddExtraData(new PrIntegersExtraData(std::vector<int32_t>{3, 4, 0}));
    EXPECT_FALSE(m_renderer.IsCharacterInPlace(&m_characters[0][0]));

    // The ray: no camera, no ray; a camera without a renderer keeps none.
    PrPoint3 origin(7, 7, 7), direction(7, 7, 7);
    const float point[2] = {10.9f, 20.2f};
    PrPointer<PrCamera> camera = new PrCamera;
    m_renderer.SetCamera(nullptr);
    EXPECT_FALSE(m_renderer.ScreenPointToRay(point, origin, direction));
    EXPECT_FLOAT_EQ(origin.x, 7.0f);
    m_renderer.SetCamera(camera);
    m_renderer.ScreenPointToRay(point, origin, direction);
    EXPECT_EQ(camera->GetRenderer(), nullptr);
}

// A loaded character model attached to its character is what picking finds;
// unloading or detaching the model withdraws it.
TEST(RendererPickingModels, AnAttachedLoadedCharacterIsPicked) {
    SceneTest::CSceneRenderer renderer;
    ASSERT_TRUE(renderer.Start()) << renderer.LogText();
    CRenderer* game3d = renderer.Get();
    game3d->SetCamera(new PrCamera);
    std::unique_ptr<Sdk::CDataTree> config = Sdk::CDataTree::ParseText("<Actors><Game/></Actors>");
    CActorGame game;
    CActorGameInit init(config->FindChild("Game"));
    ASSERT_TRUE(game.Init(&init));
    CActorTeam team;
    CActorCharacter character;
    team.AddCharacter(&character);
    game.SetTeam(0, &team);
    CActorMatch match;
    game.SetMatchActor(&match);

    CCharacter3D model;
    const std::string file = SceneTest::CSceneRenderer::DataPath("3d/Skin/Team/Orc/Lineman/Lineman.kfm");
    const Gfx::CObjectInit load(file.c_str(), PrPoint3(300.0f, 200.0f, 0.0f), game3d);
    ASSERT_TRUE(model.Load(load)) << renderer.LogText();
    character.Set3DObject(&model);
    ASSERT_NE(game3d->GetActorScene(&character), nullptr);
    EXPECT_EQ(game3d->GetActorScene(&character)->m_pNode, model.GetRoot());
    model.GetRoot()->Update(0.0f, true);
    const PrPoint3 centre = model.GetRoot()->GetWorldBound().m_kCenter;
    const PrPoint3 above = centre + PrPoint3(0.0f, 0.0f, 1000.0f);
    EXPECT_EQ(game3d->PickActor(nullptr, above, kDown), &character);

    // Unloading withdraws it; a load while attached brings it back.
    model.Unload();
    EXPECT_EQ(game3d->GetActorScene(&character), nullptr);
    EXPECT_EQ(game3d->PickActor(nullptr, above, kDown), nullptr);
    ASSERT_TRUE(model.Load(load));
    EXPECT_NE(game3d->GetActorScene(&character), nullptr);
    // Detaching withdraws it too.
    character.Set3DObject(nullptr);
    EXPECT_EQ(game3d->GetActorScene(&character), nullptr);
    model.Unload();

    game.SetMatchActor(nullptr);
    game.ResetTeams();
    renderer.Stop();
}
