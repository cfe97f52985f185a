// The ball's agility rolls: the pass, catch, pick-up and team-mate throw
// computations (range bands, weather, tackle zones, skills, Hail Mary, the
// argument rules) and the ball dice kinds with their forcing hooks.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "game/Game/Actors/Character/StateCharacterThrowDiceBall.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Match/Weather.h"
#include "tests/game/Game/Actors/Character/DiceFixture.h"

namespace {

using DiceTest::CDiceMatch;
using KR::CActorCharacter;
using KR::CStateCharacterThrowDice;

constexpr float kU = 16.667f;

float BallFace(int face) { return KR::FacesToPercent(face); }

// A ball kind with a dice list and a subject set by the test (no throw).
template <class T>
class CBallKind : public T {
public:
    CBallKind(CActorCharacter* subject, std::initializer_list<float> dice) {
        this->m_pSubject = subject;
        this->m_pTeam = subject != nullptr ? subject->GetTeam() : nullptr;
        this->m_vDice.assign(dice);
    }
    void MarkRerollUsed() { this->m_bRerollUsed = true; }
    void SetCatchMarks(bool fromAction, bool asCatch) {
        if constexpr (std::is_same_v<T, KR::CStateCharacterThrowDicePickBall>) {
            this->m_bFromPickBallAction = fromAction;
            this->m_bCountsAsCatch = asCatch;
        }
    }
};

// The state below a roll: reads the kept die when the roll pops.
class CBallRollReader : public KR::CStateCharacter {
public:
    void Enter(Sdk::CState* previous) override {
        KR::CStateCharacter::Enter(previous);
        auto* dice = Sdk::DynamicCast<CStateCharacterThrowDice>(previous);
        if (dice == nullptr) return;
        ++m_iRolls;
        m_fKept = dice->GetDieValue(dice->m_uResultDie, false);
        m_bSuccess = dice->IsSuccess(dice->m_uResultDie);
        m_uDraws = dice->GetDiceCount();
    }
    int m_iRolls = 0;
    float m_fKept = -1.0f;
    bool m_bSuccess = false;
    size_t m_uDraws = 0;
};

// A pick-up action state as the pick-up roll sees it below itself.
class CStateCharacterPickBallStandIn : public KR::CStateCharacter, public KR::SPickBallCatchMark {
    SDK_DECLARE_CLASS(CStateCharacterPickBallStandIn)
};

// The ball rolls' world: the thrower at (2, 3), pass target cells along
// column 2.
class BallRolls : public ::testing::Test {
protected:
    BallRolls() { m.m_pMatch->SetWeather(KR::WEATHER_NICE); }
    CActorCharacter* Thrower() const { return m.Character(0, 0); }
    KR::CCell* From() const { return m.Cell(2, 3); }
    CDiceMatch m;
};

// ---------------------------------------------------------------- pass

TEST_F(BallRolls, RangeBandsGiveOneFaceUpToMinusTwoAndSetTheBallsRange) {
    struct SCase {
        uint8_t x, y;
        int band;
        float limit;
    };
    // The line from the thrower towards the target, cut at the band's limit
    // less one cell (two position units), ends inside the target: straight
    // up to 3 cells quick, 6 short, 10 long.
    const SCase cases[] = {
        {2, 6, 0, 7.793103f},   {4, 5, 0, 7.793103f},   {2, 7, 1, 14.724137f},  {5, 6, 1, 14.724137f},
        {2, 9, 1, 14.724137f},  {2, 10, 2, 21.655171f}, {2, 13, 2, 21.655171f}, {2, 14, 3, 27.137929f},
        {2, 24, 3, 27.137929f},
    };
    CActorCharacter* thrower = Thrower();
    const float required = 100.0f - thrower->GetCharacteristics().GetTotalAG() + kU;
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << int(c.x) << "," << int(c.y));
        EXPECT_EQ(CActorCharacter::GetPassRangeBand(From(), m.Cell(c.x, c.y)), c.band);
        const float modifier = thrower->GetPassModifiers(From(), m.Cell(c.x, c.y), 0);
        EXPECT_FLOAT_EQ(modifier, static_cast<float>(1 - c.band) * kU);
        EXPECT_FLOAT_EQ(m.m_pBall->GetRangeLimit(), c.limit);
        EXPECT_FLOAT_EQ(thrower->GetPassRequiredValue(From(), m.Cell(c.x, c.y), true), required - modifier);
        EXPECT_FLOAT_EQ(thrower->GetPassRequiredValue(From(), m.Cell(c.x, c.y), false), required);
    }
}

TEST_F(BallRolls, WeatherTakesAFaceOffPassesInSunAndCatchesAndPickUpsInRain) {
    CActorCharacter* c = Thrower();
    const KR::CCell* shortPass = m.Cell(2, 8);
    m.m_pMatch->SetWeather(KR::WEATHER_VERY_SUNNY);
    EXPECT_FLOAT_EQ(c->GetPassModifiers(From(), shortPass, 0), -kU);
    EXPECT_FLOAT_EQ(c->GetCatchModifiers(false, 0), 0.0f);
    EXPECT_FLOAT_EQ(c->GetPickUpModifiers(0), 0.0f);
    m.m_pMatch->SetWeather(KR::WEATHER_POURING_RAIN);
    EXPECT_FLOAT_EQ(c->GetPassModifiers(From(), shortPass, 0), 0.0f);
    EXPECT_FLOAT_EQ(c->GetCatchModifiers(false, 0), -kU);
    EXPECT_FLOAT_EQ(c->GetPickUpModifiers(0), -kU);
    // BigHand keeps the rain off a pick-up under current rules.
    m.Skills(0, 0).Give(KR::SKILL_BIG_HAND);
    EXPECT_FLOAT_EQ(c->GetPickUpModifiers(0), 0.0f);
    // The weather's piece names the weather.
    std::string text;
    m.Skills(0, 0).m_values.erase(KR::SKILL_BIG_HAND);
    c->GetCatchModifiers(false, 0, &text);
    EXPECT_NE(text.find("F1739"), std::string::npos);
}

TEST_F(BallRolls, HailMaryNeedsTwoFacesHasNoModifiersAndIsNeverBetterThanInaccurate) {
    CActorCharacter* c = Thrower();
    m.Skills(0, 0).Give(KR::SKILL_HAIL_MARY_PASS);
    m.Place(m.Character(1, 0), 2, 4);  // a tackle zone on the thrower
    EXPECT_FLOAT_EQ(c->GetPassRequiredValue(From(), m.Cell(2, 24), true), 2.0f * kU);
    EXPECT_FLOAT_EQ(c->GetPassModifiers(From(), m.Cell(2, 24), 0), 0.0f);
    c->SetSkillActivated(KR::SKILL_HAIL_MARY_PASS, true);
    EXPECT_FLOAT_EQ(c->GetPassRequiredValue(nullptr, nullptr, false), 2.0f * kU);
    bool natural = false;
    EXPECT_EQ(c->EvaluatePass(100.0f, false, &natural), 1);
    EXPECT_TRUE(natural);
    EXPECT_EQ(c->EvaluatePass(BallFace(4), false, &natural), 1);
    EXPECT_FALSE(natural);
    EXPECT_EQ(c->EvaluatePass(BallFace(1), false, &natural), 2);
    EXPECT_TRUE(natural);
    EXPECT_EQ(c->GetLastPassResult(), 2);
    // The pass roll shows the face kind and counts the inaccurate pass as its success.
    CBallKind<KR::CStateCharacterThrowDiceLaunchBall> roll(c, {BallFace(1), BallFace(3)});
    EXPECT_EQ(roll.GetDiceKind(), 4);
    EXPECT_EQ(roll.GetResultDieIndex(), 1);
    EXPECT_TRUE(roll.IsSuccess(1));
}

TEST_F(BallRolls, EvaluatePassSortsFumblesInaccurateAndAccurateByTheModifiedValue) {
    CActorCharacter* c = Thrower();  // agility 3: 4+ accurate
    // The ball's flight ends on a short-pass cell: no range modifier.
    m.m_pBall->SetCell(From());
    const KR::SPitchPoint target = m.Cell(2, 8)->GetCentre();
    m.m_pBall->SetTargetPoint(target.x, target.y);
    EXPECT_EQ(c->EvaluatePass(BallFace(4), false), 0);
    EXPECT_EQ(c->EvaluatePass(BallFace(3), false), 1);
    EXPECT_EQ(c->EvaluatePass(BallFace(2), false), 1);
    // Two opposing tackle zones: a 3 becomes a 1, a fumble; a 6 stays accurate.
    m.Place(m.Character(1, 0), 2, 4);
    m.Place(m.Character(1, 1), 3, 4);
    EXPECT_EQ(c->EvaluatePass(BallFace(3), false), 2);
    EXPECT_EQ(c->EvaluatePass(100.0f, false), 0);
    // Nerves of steel ignores the zones for the pass and the catch, not the pick-up.
    m.Skills(0, 0).Give(KR::SKILL_NERVES_OF_STEEL);
    EXPECT_EQ(c->EvaluatePass(BallFace(3), true), 1);
    EXPECT_EQ(m.Skills(0, 0).Uses(KR::SKILL_NERVES_OF_STEEL), 1u);
    EXPECT_FLOAT_EQ(c->GetCatchModifiers(false, 0), 0.0f);
    EXPECT_FLOAT_EQ(c->GetPickUpModifiers(0), -2.0f * kU);
    m.Skills(0, 0).Give(KR::SKILL_BIG_HAND);
    EXPECT_FLOAT_EQ(c->GetPickUpModifiers(0), 0.0f);
}

TEST_F(BallRolls, StrongArmHelpsShortAndLongPassesOnlyAndSkillsGoToTheSkillPart) {
    CActorCharacter* c = Thrower();
    m.Skills(0, 0).Give(KR::SKILL_STRONG_ARM, kU);
    m.Skills(0, 0).Give(KR::SKILL_ACCURATE, kU);
    EXPECT_FLOAT_EQ(c->GetPassModifiers(From(), m.Cell(2, 5), 0), 2.0f * kU);
    EXPECT_FLOAT_EQ(c->GetPassModifiers(From(), m.Cell(2, 8), 0), 2.0f * kU);
    EXPECT_FLOAT_EQ(c->GetPassModifiers(From(), m.Cell(2, 24), 0), 0.0f);
    CActorCharacter::SModifierParts parts;
    EXPECT_FLOAT_EQ(c->GetPassModifiers(From(), m.Cell(2, 24), 1, nullptr, &parts), 0.0f);
    EXPECT_TRUE(parts.m_bOther && parts.m_bSkill);
    EXPECT_FLOAT_EQ(parts.m_fOther, -2.0f * kU);
    EXPECT_FLOAT_EQ(parts.m_fSkill, 3.0f * kU);
    std::string text;
    c->GetPassModifiers(From(), m.Cell(2, 24), 2, &text);
    EXPECT_EQ(text, "T102526F1311F1312 + 2");
}

TEST_F(BallRolls, DisturbingPresenceCountsOpponentsWithinThreeCellsAndMarksThemWhenAsked) {
    CActorCharacter* c = Thrower();
    m.Skills(1, 0).Give(KR::SKILL_DISTURBING_PRESENCE, -kU);
    m.Skills(1, 1).Give(KR::SKILL_DISTURBING_PRESENCE, -kU);
    m.Place(m.Character(1, 0), 5, 6);  // three steps away
    m.Place(m.Character(1, 1), 6, 6);  // four steps away
    EXPECT_FLOAT_EQ(c->GetDisturbingPresenceModifier(false), -kU);
    EXPECT_EQ(m.Skills(1, 0).Uses(KR::SKILL_DISTURBING_PRESENCE), 0u);
    EXPECT_FLOAT_EQ(c->GetDisturbingPresenceModifier(false, m.Cell(4, 4)), -2.0f * kU);
    EXPECT_FLOAT_EQ(c->GetCatchModifiers(true, 0), -kU);
    EXPECT_EQ(m.Skills(1, 0).Uses(KR::SKILL_DISTURBING_PRESENCE), 1u);
    EXPECT_EQ(m.Skills(1, 1).Uses(KR::SKILL_DISTURBING_PRESENCE), 0u);
    // Older rules count it with the other sign.
    KR::SetRulesVersion(Sdk::CVersion(1, 0, 1, 7));
    EXPECT_FLOAT_EQ(c->GetDisturbingPresenceModifier(false), kU);
    KR::SetRulesVersion(KR::GetLatestVersion());
}

// ---------------------------------------------------------------- catch and pick-up

TEST_F(BallRolls, CatchAndPickUpTestsTakeNaturalsFirstThenTheBallsModifier) {
    CActorCharacter* c = Thrower();
    m.m_pBall->SetCatchModifier(kU);  // an accurate pass
    EXPECT_FLOAT_EQ(c->GetCatchRequiredValue(false), 100.0f - 3.0f * kU + kU);
    EXPECT_EQ(c->CatchTest(BallFace(3), false), 0);
    EXPECT_EQ(c->CatchTest(BallFace(2), false), 1);
    m.m_pBall->SetCatchModifier(-4.0f * kU);
    EXPECT_EQ(c->CatchTest(100.0f, false), 0);
    EXPECT_EQ(c->CatchTest(BallFace(5), false), 1);
    m.m_pBall->SetCatchModifier(4.0f * kU);
    EXPECT_EQ(c->CatchTest(BallFace(1), false), 1);
    EXPECT_EQ(c->PickUpTest(BallFace(1), false), 1);
    EXPECT_EQ(c->PickUpTest(BallFace(2), false), 0);
    // The pick-up's required value takes the modifiers off when asked.
    m.m_pBall->SetCatchModifier(0.0f);
    m.Skills(0, 0).Give(KR::SKILL_EXTRA_ARM, kU);
    EXPECT_FLOAT_EQ(c->GetPickUpRequiredValue(true), 100.0f - 3.0f * kU);
    EXPECT_EQ(c->PickUpTest(BallFace(3), true), 0);
    EXPECT_EQ(m.Skills(0, 0).Uses(KR::SKILL_EXTRA_ARM), 1u);
}

TEST_F(BallRolls, DivingCatchHelpsOnlyTheThrowersTarget) {
    CActorCharacter* thrower = Thrower();
    CActorCharacter* receiver = m.Character(0, 1);
    m.Skills(0, 1).Give(KR::SKILL_DIVING_CATCH);
    m.m_pBall->SetLastThrower(thrower);
    EXPECT_FLOAT_EQ(receiver->GetCatchModifiers(false, 0), 0.0f);
    thrower->SetActionTarget(receiver);
    EXPECT_FLOAT_EQ(receiver->GetCatchModifiers(false, 0), kU);
}

TEST_F(BallRolls, PickUpCountsDisturbingPresenceOnlyWhenTheBallArrivesAsACatch) {
    CActorCharacter* c = Thrower();
    m.Skills(1, 0).Give(KR::SKILL_DISTURBING_PRESENCE, -kU);
    m.Place(m.Character(1, 0), 4, 5);
    m.m_pBall->SetCell(From());
    EXPECT_FLOAT_EQ(c->GetPickUpModifiers(0), 0.0f);
    auto* action = new CStateCharacterPickBallStandIn();
    action->m_bArrivesAsCatch = true;
    ASSERT_TRUE(c->PushState(action));
    EXPECT_TRUE(c->IsPickUpArrivingAsCatch());
    EXPECT_FLOAT_EQ(c->GetPickUpModifiers(0), -kU);
    c->PopState();
}

// ---------------------------------------------------------------- team-mate throw

TEST_F(BallRolls, TeamMateThrowIsOutOfRangeBeyondTheShortBand) {
    CActorCharacter* c = Thrower();
    c->SetActionTarget(m.Character(0, 1));
    EXPECT_FLOAT_EQ(c->GetThrowTeamMateModifiers(From(), m.Cell(2, 5), 0), 0.0f);
    EXPECT_FLOAT_EQ(c->GetThrowTeamMateModifiers(From(), m.Cell(2, 9), 0), -kU);
    EXPECT_FLOAT_EQ(c->GetThrowTeamMateModifiers(From(), m.Cell(2, 10), 0), -100.0f);
    // Aimed out of range (its look-at cell), only a natural 6 is a good throw.
    c->LookAtCell(m.Cell(2, 12));
    EXPECT_EQ(c->EvaluateThrowTeamMate(BallFace(5)), 1);
    EXPECT_EQ(c->EvaluateThrowTeamMate(100.0f), 0);
    c->LookAtCell(m.Cell(2, 8));
    // A short throw: -1 for the throw, so a 2 fumbles and a 3 flies.
    EXPECT_EQ(c->EvaluateThrowTeamMate(BallFace(3)), 0);
    EXPECT_EQ(c->EvaluateThrowTeamMate(BallFace(2)), 1);
    // Without a team-mate to throw there is nothing to throw.
    c->SetActionTarget(nullptr);
    EXPECT_FLOAT_EQ(c->GetThrowTeamMateModifiers(From(), m.Cell(2, 5), 0), -100.0f);
}

TEST_F(BallRolls, TextWithSecondOutputsIsRefusedByEveryFamily) {
    CActorCharacter* c = Thrower();
    c->SetActionTarget(m.Character(0, 1));
    std::string text = "kept";
    CActorCharacter::SModifierParts parts;
    EXPECT_FLOAT_EQ(c->GetPassModifiers(From(), m.Cell(2, 5), 0, &text, &parts), -100.0f);
    EXPECT_FLOAT_EQ(c->GetCatchModifiers(false, 0, &text, &parts), -100.0f);
    EXPECT_FLOAT_EQ(c->GetPickUpModifiers(0, &text, &parts), -100.0f);
    EXPECT_FLOAT_EQ(c->GetThrowTeamMateModifiers(From(), m.Cell(2, 5), 0, &text, &parts), -100.0f);
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(parts.m_bOther || parts.m_bSkill);
}

TEST_F(BallRolls, AgilityTargetOfSafeThrowNeedsFaceSevenMinusAgility) {
    CActorCharacter* c = Thrower();
    c->GetCharacteristics().m_fBaseAG = BallFace(6);
    CBallKind<KR::CStateCharacterThrowDiceSafeThrow> six(c, {BallFace(1)});
    EXPECT_TRUE(six.IsSuccess(0));
    c->GetCharacteristics().m_fBaseAG = BallFace(1);
    CBallKind<KR::CStateCharacterThrowDiceSafeThrow> one(c, {BallFace(5), BallFace(6)});
    EXPECT_FALSE(one.IsSuccess(0));
    EXPECT_EQ(one.GetResultDieIndex(), 1);
}

// ---------------------------------------------------------------- the dice kinds

TEST_F(BallRolls, SeveralDiceKeepTheFirstSuccessAndThePassTheFirstAccurateElseTheLastFumble) {
    CActorCharacter* c = Thrower();  // agility 3: catch, pick-up and pass need a 4
    m.m_pBall->SetCell(From());
    const KR::SPitchPoint target = m.Cell(2, 8)->GetCentre();
    m.m_pBall->SetTargetPoint(target.x, target.y);
    CBallKind<KR::CStateCharacterThrowDiceCatchBall> catchRoll(c, {BallFace(2), BallFace(5), BallFace(6)});
    CBallKind<KR::CStateCharacterThrowDicePickBall> pick(c, {BallFace(3), BallFace(2), BallFace(4)});
    CBallKind<KR::CStateCharacterThrowDiceCatchBall> missed(c, {BallFace(2), BallFace(3)});
    EXPECT_EQ(catchRoll.GetResultDieIndex(), 1);
    EXPECT_EQ(pick.GetResultDieIndex(), 2);
    EXPECT_EQ(missed.GetResultDieIndex(), 0);
    struct SCase {
        std::initializer_list<float> dice;
        uint8_t kept;
    };
    const SCase passes[] = {
        {{BallFace(1), BallFace(5), BallFace(6)}, 1},  // the first accurate
        {{BallFace(1), BallFace(3), BallFace(1)}, 2},  // no accurate: the last fumble
        {{BallFace(3), BallFace(2)}, 0},               // neither: the first
    };
    for (const SCase& p : passes) {
        CBallKind<KR::CStateCharacterThrowDiceLaunchBall> pass(c, p.dice);
        EXPECT_EQ(pass.GetResultDieIndex(), p.kept);
        EXPECT_EQ(pass.GetDiceKind(), 2);
    }
}

TEST_F(BallRolls, OlderRulesAddUpTheModifiersIntoAHeldTarget) {
    CActorCharacter* c = Thrower();
    KR::SetRulesVersion(Sdk::CVersion(1, 0, 1, 7));
    const float unit = CStateCharacterThrowDice::GetFaceUnit();
    // 100 - A + 0.1, the rain's face taken off, held within U + 0.1 and 5U + 1.
    const float agility = c->GetCharacteristics().GetTotalAG();
    EXPECT_FLOAT_EQ(c->GetAgilityTarget(), 100.0f - agility + 0.1f);
    m.m_pMatch->SetWeather(KR::WEATHER_POURING_RAIN);
    EXPECT_FLOAT_EQ(c->GetCatchRequiredValue(false), 100.0f - agility + unit + 0.1f);
    c->GetCharacteristics().m_fBaseAG = 6.0f * unit;
    EXPECT_FLOAT_EQ(c->GetPickUpRequiredValue(false), unit + 0.1f);
    c->GetCharacteristics().m_fBaseAG = 0.0f;
    EXPECT_FLOAT_EQ(c->GetCatchRequiredValue(false), 5.0f * unit + 1.0f);
    KR::SetRulesVersion(KR::GetLatestVersion());
}

TEST_F(BallRolls, DiceKindsAreNamedAfterTheirClassesAndNameTheirRolls) {
    CActorCharacter* c = Thrower();
    CBallKind<KR::CStateCharacterThrowDiceCatchBall> catchRoll(c, {});
    CBallKind<KR::CStateCharacterThrowDiceLaunchBall> pass(c, {});
    CBallKind<KR::CStateCharacterThrowDicePickBall> pick(c, {});
    CBallKind<KR::CStateCharacterThrowDiceSafeThrow> safe(c, {});
    EXPECT_EQ(catchRoll.GetType().GetName(), "CStateCharacterThrowDiceCatchBall");
    EXPECT_TRUE(Sdk::IsKindOf<CStateCharacterThrowDice>(&pick));
    EXPECT_FALSE(Sdk::IsKindOf<KR::CStateCharacterThrowDiceCatchBall>(&pick));
    EXPECT_TRUE(KR::CStateCharacterThrowDiceLaunchBall::IsTypeOf(&pass));
    EXPECT_EQ(KR::CStateCharacterThrowDicePickBall::Cast(&pass), nullptr);
    EXPECT_TRUE(catchRoll.HasNaturalFaces() && pass.HasNaturalFaces() && pick.HasNaturalFaces());
    EXPECT_FALSE(safe.HasNaturalFaces());
    std::string name;
    catchRoll.GetRollName(name);
    EXPECT_EQ(name, "T273");
    pass.GetRollName(name);
    EXPECT_EQ(name, "T272");
    safe.GetRollName(name);
    EXPECT_EQ(name, "T102538");
    pick.GetRollName(name);
    EXPECT_EQ(name, "T274");
    EXPECT_EQ(pick.GetRerollSkill(), KR::SKILL_SURE_HANDS);
    pick.SetCatchMarks(true, true);
    pick.GetRollName(name);
    EXPECT_EQ(name, "T273");
    EXPECT_EQ(pick.GetRerollSkill(), KR::SKILL_CATCH);
}

TEST(BallRollsDice, ForcingHooksSetTheBallDice) {
    struct SCase {
        const char* name;
        int hook;
        KR::EDiceKind kind;
        bool rerolled;
        float expected;
    };
    const SCase cases[] = {
        {"ForcingPerfectLaunchBall", 35, KR::DICE_LAUNCHBALL, false, 100.0f},
        {"ForcingCatchBall", 36, KR::DICE_CATCHBALL, false, 100.0f},
        {"ForcingPickBall", 37, KR::DICE_PICKBALL, false, 100.0f},
        {"ForcingPickBall after a re-roll", 37, KR::DICE_PICKBALL, true, 100.0f},
        {"ForcingPickBallFail", 10, KR::DICE_PICKBALL, false, kU},
        {"ForcingSureHands after a re-roll", 11, KR::DICE_PICKBALL, true, 100.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDiceMatch match;
        match.Hooks({{c.hook, 1}});
        CActorCharacter* subject = match.Character(0, 0);
        const uint64_t before = match.m_pHost->m_random.GetState().m_uDrawCount;
        CBallKind<KR::CStateCharacterThrowDiceLaunchBall> pass(subject, {});
        CBallKind<KR::CStateCharacterThrowDiceCatchBall> catchRoll(subject, {});
        CBallKind<KR::CStateCharacterThrowDicePickBall> pick(subject, {});
        CStateCharacterThrowDice* roll = c.kind == KR::DICE_LAUNCHBALL  ? static_cast<CStateCharacterThrowDice*>(&pass)
                                         : c.kind == KR::DICE_CATCHBALL ? static_cast<CStateCharacterThrowDice*>(&catchRoll)
                                                                        : static_cast<CStateCharacterThrowDice*>(&pick);
        if (c.rerolled) pick.MarkRerollUsed();
        roll->Throw();
        ASSERT_EQ(roll->GetDiceCount(), 1u);
        EXPECT_FLOAT_EQ(roll->GetDieValue(0, false), c.expected);
        // A forced die still takes its draw.
        EXPECT_EQ(match.m_pHost->m_random.GetState().m_uDrawCount, before + 1);
    }
    // Once re-rolled, ForcingPickBallFail forces nothing.
    CDiceMatch match;
    match.Hooks({{10, 1}});
    CBallKind<KR::CStateCharacterThrowDicePickBall> pick(match.Character(0, 0), {});
    pick.MarkRerollUsed();
    for (int i = 0; i < 8; ++i) pick.Throw();
    bool anyOther = false;
    for (float v : pick.GetDice()) anyOther = anyOther || v > kU + 0.01f;
    EXPECT_TRUE(anyOther);
}

TEST_F(BallRolls, CatchAndPickUpRollsSettleThroughTheEngineAndLogTheirNames) {
    CActorCharacter* c = Thrower();
    m.Hooks({{36, 1}});
    auto* reader = new CBallRollReader();
    ASSERT_TRUE(c->PushState(reader));
    c->SetRulesSubject(c);
    ASSERT_TRUE(c->PushStateThrowDiceCatchBall());
    ASSERT_EQ(c->GetCurrentState(), reader);
    EXPECT_EQ(reader->m_iRolls, 1);
    EXPECT_FLOAT_EQ(reader->m_fKept, 100.0f);
    EXPECT_TRUE(reader->m_bSuccess);
    ASSERT_FALSE(m.m_pHost->Entries(2).empty());
    EXPECT_EQ(m.m_pHost->Entries(2).back()->Arg("ACTION").substr(0, 4), "T273");
    // A pick-up from a pick-up action whose ball arrives as a catch is a catch.
    m.Hooks({{37, 1}});
    auto* action = new CStateCharacterPickBallStandIn();
    action->m_bArrivesAsCatch = true;
    ASSERT_TRUE(c->PushState(action));
    ASSERT_TRUE(c->PushStateThrowDicePickBall());
    ASSERT_EQ(c->GetCurrentState(), action);
    EXPECT_EQ(m.m_pHost->Entries(2).back()->Arg("ACTION").substr(0, 4), "T273");
    c->PopState();
    ASSERT_TRUE(c->PushStateThrowDicePickBall());
    EXPECT_EQ(m.m_pHost->Entries(2).back()->Arg("ACTION").substr(0, 4), "T274");
    c->PopState();
}

TEST(BallRollsDice, ThePassRollWaitsForItsStepAndSettlesOnceTheOptionalSkillsAreAnswered) {
    // Real time: both sides count as answered, so one step throws and settles.
    CDiceMatch m(true);
    m.Hooks({{35, 1}});
    CActorCharacter* c = m.Character(0, 0);
    auto* reader = new CBallRollReader();
    ASSERT_TRUE(c->PushState(reader));
    c->SetRulesSubject(c);
    ASSERT_TRUE(c->PushStateThrowDiceLaunchBall());
    auto* pass = KR::CStateCharacterThrowDiceLaunchBall::Cast(c->GetCurrentState());
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->GetDiceCount(), 0u) << "nothing thrown before the step";
    pass->Step(16);
    ASSERT_EQ(c->GetCurrentState(), reader);
    EXPECT_EQ(reader->m_iRolls, 1);
    EXPECT_FLOAT_EQ(reader->m_fKept, 100.0f);
    EXPECT_TRUE(reader->m_bSuccess);
    ASSERT_FALSE(m.m_pHost->Entries(2).empty());
    EXPECT_EQ(m.m_pHost->Entries(2).back()->Arg("ACTION").substr(0, 4), "T272");
    c->PopState();
}

} // namespace

SDK_IMPLEMENT_CLASS(CStateCharacterPickBallStandIn, "CStateCharacterPickBall", &KR::CStateCharacter::GetClassDesc())
