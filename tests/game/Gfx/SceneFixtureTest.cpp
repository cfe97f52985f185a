// The match scene headless: the generated stadium, the ball and two teams of
// generated characters on the null device, driven at the 50 ms logic step
// with two frames per step. A kick-off flies the ball from the kicker's hand
// to the other half, the receiving team moves, a player picks the ball up,
// passes it to a team-mate who takes it at the hand-over, and a player
// falls. A rerun with the same seed gives the same positions and events.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Data/DataTree.h"
#include "Sdk/Main/Game.h"
#include "Sdk/Utility/Random.h"
#include "engine3d/main/PrNode.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Game/ActorGameInit.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Gfx/AnimManager.h"
#include "game/Gfx/Ball3D.h"
#include "game/Gfx/Character3D.h"
#include "game/Gfx/InterpolatedObject.h"
#include "game/Gfx/Object.h"
#include "game/Gfx/SceneMath.h"
#include "game/Gfx/ThrownObject.h"
#include "tests/game/Gfx/SceneTestRenderer.h"

namespace {

constexpr uint32_t kStepMs = 50;
constexpr uint32_t kFrameMs = 25;
constexpr int kPlayers = 3;

struct SceneRecord {
    std::vector<std::string> events;
    std::vector<float> positions;
};

PrPoint3 CellCentre(uint8_t x, uint8_t y, float z = 0.0f) {
    float px = 0.0f, py = 0.0f;
    KR::CCell::ComputeCentre(*KR::CActorMatch::GetCurrent()->GetCell(x, y), px, py);
    return PrPoint3(px, py, z);
}

// One match scene, built and played once.
class CSceneRun {
public:
    bool Build(uint32_t seed, std::string& error) {
        m_kClock.SetStepDuration(kStepMs);
        if (!m_kRenderer.Start()) {
            error = "renderer: " + m_kRenderer.LogText();
            return false;
        }
        m_spConfig = Sdk::CDataTree::ParseText("<Actors><Game/></Actors>");
        KR::CActorGameInit init(m_spConfig->FindChild("Game"));
        if (!m_kGame.Init(&init)) {
            error = "game actor";
            return false;
        }
        m_kMatch.SetBall(&m_kBall);
        m_kGame.SetMatchActor(&m_kMatch);
        m_spMatchRoot = new PrNode();
        m_spMatchRoot->SetName("MatchScene");
        m_kRenderer.Get()->GetSceneRoot()->AttachChild(m_spMatchRoot);
        m_kMatch.SetSceneRoot(m_spMatchRoot);
        KR::CThrowableObject::GetGeneralRandom()->Seed(seed);

        // The stadium, registered with the renderer.
        const std::string stadium = SceneTest::CSceneRenderer::DataPath("3d/Level/Level_01/Level_01.pmf");
        if (!m_kStadium.Load(Gfx::CObjectInit(stadium.c_str(), PrPoint3(), m_kRenderer.Get()))) {
            error = "stadium: " + m_kRenderer.LogText();
            return false;
        }
        // The ball and its flight.
        if (!LoadUnder(m_kBall3D, "3d/Objects/Ball/Ball.pmf")) {
            error = "ball: " + m_kRenderer.LogText();
            return false;
        }
        m_kBallPlace.Init(m_kBall3D.GetRoot());
        m_kBallThrown.Init(&m_kBallPlace, &m_kBall3D, 0.175f);
        m_kBallPlace.SetPositionNow(PrPoint3(0.0f, 0.0f, 0.175f));
        // Two teams of generated characters, facing each other.
        for (int t = 0; t < 2; ++t) {
            m_akTeams[t].SetIndex(t);
            for (int i = 0; i < kPlayers; ++i) {
                KR::CActorCharacter& character = m_akCharacters[t][i];
                m_akTeams[t].AddCharacter(&character);
                KR::CCharacter3D& model = m_akModels[t][i];
                if (!LoadUnder(model, "3d/Skin/Team/Orc/Lineman/Lineman.kfm")) {
                    error = "character: " + m_kRenderer.LogText();
                    return false;
                }
                character.Set3DObject(&model);
                // As the character builder does: the model joins the
                // renderer's animation manager.
                Anim::CActorDescriptor descriptor = KR::CAnimManager::MakeDescriptor(&model, "Lineman.kfm");
                if (!m_kRenderer.Get()->GetAnimManager()->RegisterObject(descriptor)) {
                    error = "animation actor";
                    return false;
                }
                character.SetCarryNode(KR::FindNodeNoCase(model.GetRoot(), "Ball"));
                if (character.GetCarryNode() == nullptr) {
                    error = "no carry node";
                    return false;
                }
                m_akPlaces[t][i].Init(model.GetRoot());
                const uint8_t x = static_cast<uint8_t>(5 + 2 * i);
                const uint8_t y = static_cast<uint8_t>(t == 0 ? 10 : 15);
                m_akPlaces[t][i].MoveTo(CellCentre(x, y), PrPoint2{0.0f, t == 0 ? -1.0f : 1.0f});
                model.TakeReferencePose();
            }
            m_kGame.SetTeam(static_cast<size_t>(t), &m_akTeams[t]);
        }
        Frame(0);
        return true;
    }

    void Teardown() {
        m_kGame.SetMatchActor(nullptr);
        m_kGame.ResetTeams();
        for (auto& team : m_akModels) {
            for (KR::CCharacter3D& model : team) {
                if (m_kRenderer.Get() && m_kRenderer.Get()->GetAnimManager())
                    m_kRenderer.Get()->GetAnimManager()->UnregisterObject(model.GetSlot());
                model.Unload();
            }
        }
        m_kBall3D.Unload();
        m_kStadium.Unload();
        if (m_kRenderer.Get() && m_spMatchRoot) m_kRenderer.Get()->GetSceneRoot()->DetachChild(m_spMatchRoot);
        m_kRenderer.Stop();
    }

    // ---- the play
    SceneRecord Play() {
        KR::CActorCharacter& kicker = m_akCharacters[0][1];
        KR::CActorCharacter& receiver = m_akCharacters[1][1];
        KR::CActorCharacter& mate = m_akCharacters[1][2];
        KR::CActorCharacter& faller = m_akCharacters[0][0];

        // Kick-off: the kicker takes the ball and kicks it towards row 18.
        m_kBallThrown.SetTargetCharacter(0, &kicker);
        Event("catch", &kicker);
        const PrPoint3 target = CellCentre(7, 18, 0.175f);
        m_kBallThrown.PrepareLaunch(2, target, 0, 8.0f);
        m_kBallThrown.SetTargetCharacter(0, nullptr);
        Event("release", &kicker);
        m_kBallThrown.LaunchPrepared();
        RunUntil([this] { return m_kBallThrown.IsLanded(); }, 200);
        Event("landed", nullptr);

        // The receiver runs to the ball while his team-mates spread out.
        const PrPoint2 ball = m_kBallThrown.GetGroundPosition();
        MoveTo(m_akPlaces[1][1], PrPoint3(ball.x, ball.y - 0.5f, 0.0f), 0.4f);
        MoveTo(m_akPlaces[1][2], CellCentre(11, 21), 0.4f);
        Event("moved", &receiver);

        // He picks the ball up and passes it to his team-mate.
        m_kBallThrown.SetTargetCharacter(0, &receiver);
        Event("pick", &receiver);
        Frame(0);
        const PrPoint3 hand = HandPosition(mate);
        m_kBallThrown.PrepareLaunch(0, hand, 0, 3.0f);
        m_kBallThrown.SetTargetCharacter(0, nullptr);
        Event("pass", &receiver);
        m_kBallThrown.LaunchPrepared();
        // Near the end of the flight the team-mate is named; his animation
        // reaches its target at once, so he takes the ball after the delay.
        RunUntil([this] { return m_kBallThrown.GetTotalTime() - m_kBallThrown.GetElapsedTime() < 0.3f; }, 200);
        m_kBallThrown.SetTargetCharacter(100, &mate);
        Event("target", &mate);
        RunUntil([this, &mate] { return m_kBallThrown.GetHolder() == &mate; }, 200);
        Event("caught", &mate);

        // A player falls forward: his root turns to lying in one step.
        KR::CInterpolatedObject& fall = m_akPlaces[0][0];
        PrQuaternion lying;
        lying.FromAngleAxis(-1.5707964f, PrPoint3(1.0f, 0.0f, 0.0f));
        fall.SetGoalRotation(fall.GetSegmentEnd().kRotation * lying);
        Step();
        Event("fall", &faller);
        for (int i = 0; i < 4; ++i) Step();
        return m_kRecord;
    }

    KR::CThrowableObject& Ball() { return m_kBallThrown; }
    KR::CActorCharacter& Character(int team, int i) { return m_akCharacters[team][i]; }
    KR::CCharacter3D& Model(int team, int i) { return m_akModels[team][i]; }
    PrNode* MatchRoot() const { return m_spMatchRoot; }
    int StepCount() const { return m_iStep; }

private:
    bool LoadUnder(KR::CObject& object, const char* file) {
        const std::string path = SceneTest::CSceneRenderer::DataPath(file);
        Gfx::CObjectInit init(path.c_str(), PrPoint3(), m_kRenderer.Get(), 0, false, false, true, true);
        if (!object.Load(init) || object.GetRoot() == nullptr) return false;
        m_spMatchRoot->AttachChild(object.GetRoot());
        return true;
    }

    static PrPoint3 HandPosition(const KR::CActorCharacter& character) {
        return character.GetCarryNode()->GetWorldTranslate() / 100.0f;
    }

    // Characters walking to a point at a speed (units per step).
    struct Walk {
        KR::CInterpolatedObject* place;
        PrPoint3 to;
        float speed;
    };
    void MoveTo(KR::CInterpolatedObject& place, const PrPoint3& to, float speed) {
        m_kWalks.push_back(Walk{&place, to, speed});
        RunUntil([this] { return m_kWalks.empty(); }, 400);
    }

    // One logic step: flights and walks set their goals, every placed node
    // starts its next segment, then two frames show it.
    void Step() {
        m_kBallThrown.Step(kStepMs);
        for (size_t i = 0; i < m_kWalks.size();) {
            Walk& walk = m_kWalks[i];
            const PrPoint3 from = walk.place->GetGoal().kPosition;
            PrPoint3 d = walk.to - from;
            const float length = d.Length();
            if (length <= walk.speed) {
                walk.place->SetGoalPosition(walk.to);
                m_kWalks.erase(m_kWalks.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            walk.place->SetGoalPosition(from + d * (walk.speed / length));
            walk.place->SetGoalHeading(std::atan2(-d.x, -d.y));
            ++i;
        }
        m_kBallPlace.AdvanceSegment();
        for (auto& team : m_akPlaces)
            for (KR::CInterpolatedObject& place : team) place.AdvanceSegment();
        Frame(kFrameMs);
        Frame(kFrameMs);
        m_kClock.AdvanceStepTime(kStepMs);
        ++m_iStep;
        Record();
    }

    void Frame(uint32_t dt) {
        if (dt != 0) m_kClock.OnFrameTick(static_cast<float>(dt) * 0.001f);
        // The renderer's frame order: animation first.
        m_kRenderer.Get()->GetAnimManager()->UpdateMs(dt);
        m_kBallThrown.Update(dt);
        for (int t = 0; t < 2; ++t) {
            for (int i = 0; i < kPlayers; ++i) {
                m_akPlaces[t][i].Update(dt, true, true);
                m_akModels[t][i].UpdateLOD();
                m_akModels[t][i].Update(dt);
            }
        }
        m_kBall3D.Update(dt);
        m_spMatchRoot->Update(static_cast<float>(m_kClock.GetGameTime()) * 0.001f, true);
    }

    template <class F>
    void RunUntil(F done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) Step();
    }

    void Event(const char* what, const KR::CActorCharacter* who) {
        std::string text = std::to_string(m_iStep) + " " + what;
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < kPlayers; ++i)
                if (who == &m_akCharacters[t][i]) text += " " + std::to_string(t) + "." + std::to_string(i);
        m_kRecord.events.push_back(text);
    }

    void Record() {
        const PrPoint3 ball = m_kBall3D.GetRoot()->GetWorldTranslate();
        m_kRecord.positions.insert(m_kRecord.positions.end(), {ball.x, ball.y, ball.z});
        for (auto& team : m_akModels) {
            for (KR::CCharacter3D& model : team) {
                const PrPoint3 p = model.GetRoot()->GetWorldTranslate();
                m_kRecord.positions.insert(m_kRecord.positions.end(), {p.x, p.y, p.z});
            }
        }
    }

    Sdk::CGame m_kClock;
    SceneTest::CSceneRenderer m_kRenderer;
    std::unique_ptr<Sdk::CDataTree> m_spConfig;
    KR::CActorGame m_kGame;
    KR::CActorMatch m_kMatch;
    KR::CActorBall m_kBall;
    KR::CActorTeam m_akTeams[2];
    KR::CActorCharacter m_akCharacters[2][kPlayers];
    PrPointer<PrNode> m_spMatchRoot;
    KR::CObject m_kStadium;
    KR::CBall3D m_kBall3D;
    KR::CInterpolatedObject m_kBallPlace;
    KR::CThrowableObject m_kBallThrown;
    KR::CCharacter3D m_akModels[2][kPlayers];
    KR::CInterpolatedObject m_akPlaces[2][kPlayers];
    std::vector<Walk> m_kWalks;
    SceneRecord m_kRecord;
    int m_iStep = 0;
};

} // namespace

TEST(SceneFixture, KickOffMovesPassAndFallPlayAlikeTwice) {
    SceneRecord first;
    for (int run = 0; run < 2; ++run) {
        CSceneRun scene;
        std::string error;
        ASSERT_TRUE(scene.Build(20261217u, error)) << error;
        const SceneRecord record = scene.Play();

        // The kick landed in the receiving half, on the ground.
        const std::vector<std::string>& events = record.events;
        ASSERT_GE(events.size(), 9u);
        EXPECT_NE(events[0].find("catch 0.1"), std::string::npos) << events[0];
        EXPECT_NE(events[2].find("landed"), std::string::npos) << events[2];
        // The team-mate holds the ball on his carry node.
        EXPECT_EQ(scene.Ball().GetHolder(), &scene.Character(1, 2));
        EXPECT_EQ(scene.Model(1, 2).GetRoot() != nullptr, true);
        EXPECT_NE(events[7].find("caught 1.2"), std::string::npos) << events[7];
        // The hand-over comes 100 ms (2 steps) after the target was named,
        // counted on the team-mate's animation time.
        const int named = std::stoi(events[6]);
        const int caught = std::stoi(events[7]);
        EXPECT_EQ(caught - named, 2) << events[6] << " / " << events[7];
        // The faller's root lies on its front.
        const PrMatrix3& rotation = scene.Model(0, 0).GetRoot()->GetRotate();
        EXPECT_NEAR(std::fabs(rotation(2, 2)), 0.0f, 1e-3f);

        if (run == 0) {
            first = record;
        } else {
            EXPECT_EQ(record.events, first.events);
            ASSERT_EQ(record.positions.size(), first.positions.size());
            EXPECT_TRUE(record.positions == first.positions);
        }
        scene.Teardown();
    }
}
