// Loading the character's model headless: the game renderer on the null
// device with its loader over the generated data folder; the model through
// the character-type tables (the Orc Lineman when the type has none), its
// position from the position object (never (0, 0) for a placed character),
// the frame work that needs a model, and unloading. The game runs from its
// data folder: so do these tests (the model paths are relative to it).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/Game/Actors/Character/AftermathLinks.h"
#include "game/Game/Actors/Character/AnimationKeyTimes.h"
#include "game/Gfx/Renderer.h"
#include "tests/game/Game/Actors/NullRendererWorld.h"

namespace {

class Load3DTest : public MatchWorld::CNullRendererWorld {};

TEST_F(Load3DTest, APlacedCharacterLoadsItsModelWhereItStands) {
    BuildWorld();
    ASSERT_TRUE(StartRenderer()) << Log().All();
    Place(0, 0, 3, 4);
    KR::CActorCharacter* character = Character(0, 0);
    ASSERT_FALSE(character->HasModel());
    std::string text;
    ASSERT_TRUE(character->Load3D(0, nullptr, false, &text)) << Log().All();
    EXPECT_TRUE(character->HasModel());
    EXPECT_FALSE(character->IsModelHidden());
    EXPECT_NE(text.find("Lineman.kfm"), std::string::npos) << text;
    EXPECT_TRUE(Log().Has("Load 3D character"));
    const KR::SPitchPoint centre = Cell(3, 4)->GetCentre();
    float x = 0.0f;
    float y = 0.0f;
    character->GetPosition2D(x, y);
    EXPECT_FLOAT_EQ(x, centre.x);
    EXPECT_FLOAT_EQ(y, centre.y);
    EXPECT_FALSE(x == 0.0f && y == 0.0f);
    EXPECT_FALSE(character->Load3D(0, nullptr, false, nullptr)) << "a model is there already";

    // With a model the frame runs (the animation clock moves).
    const int32_t clock = character->GetAnimClock();
    RunFrames(3);
    EXPECT_GT(character->GetAnimClock(), clock);

    character->Unload3D(true);
    EXPECT_FALSE(character->HasModel());
    EXPECT_TRUE(character->Load3D(0, nullptr, false, nullptr)) << "loads again after unloading";
    character->Unload3D(true);
}

TEST_F(Load3DTest, WithoutARendererTheModelIsRefusedAndLogged) {
    BuildWorld();
    Place(0, 1, 4, 4);
    EXPECT_FALSE(Character(0, 1)->Load3D(0, nullptr, false, nullptr));
    EXPECT_TRUE(Log().Has("Could not init 3D model"));
    EXPECT_FALSE(Character(0, 1)->HasModel());
}

// With a model the lying and out-of-field states' animations run: a one-shot
// runs for its length, then it has ended; without a model nothing runs.
TEST_F(Load3DTest, AOneShotAnimationRunsForItsLengthOnlyWithAModel) {
    BuildWorld();
    ASSERT_TRUE(StartRenderer()) << Log().All();
    Place(0, 0, 3, 4);
    Place(0, 1, 5, 4);
    KR::CActorCharacter* character = Character(0, 0);
    KR::CActorCharacter* bare = Character(0, 1);
    ASSERT_TRUE(character->Load3D(0, nullptr, false, nullptr));
    const int32_t length = KR::CAftermathLinks::GetAnimationLength("StandUp");
    ASSERT_GT(length, 0);
    KR::CAftermathLinks::PlayOneShotAnimation(*character, "StandUp", 0, -1);
    KR::CAftermathLinks::PlayOneShotAnimation(*bare, "StandUp", 0, -1);
    EXPECT_TRUE(KR::CAftermathLinks::IsAnimationRunning(*character));
    EXPECT_FALSE(KR::CAftermathLinks::IsAnimationRunning(*bare)) << "no model: nothing runs";
    EXPECT_EQ(character->GetCurrentAnimation(), KR::FindCharacterAnimation("StandUp"));
    ASSERT_TRUE(RunUntil([&] { return !KR::CAftermathLinks::IsAnimationRunning(*character); }, length / 100 + 3));
    EXPECT_GE(character->GetAnimClock(), length);
    character->Unload3D(true);
}

} // namespace
