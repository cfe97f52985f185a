// The skill and trait dice kinds: their targets, modifiers, success tests and
// kept dice, and their throws through the dice engine (log entries, draws).

#include <gtest/gtest.h>

#include <cstdio>

#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Actors/Character/StateCharacterThrowDiceSkills.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Scenario/Hooks.h"
#include "tests/game/Game/Actors/Character/DiceFixture.h"

namespace {

using DiceTest::CDiceMatch;
using KR::CActorCharacter;
using KR::CStateCharacterThrowDice;

float SkillFace(int face) { return KR::FacesToPercent(face); }

// The rules version for a scope.
class CSkillDiceRulesVersion {
public:
    CSkillDiceRulesVersion(int a, int b, int c, int d) : m_previous(KR::GetRulesVersion()) {
        KR::SetRulesVersion(Sdk::CVersion(a, b, c, d));
    }
    ~CSkillDiceRulesVersion() { KR::SetRulesVersion(m_previous); }

private:
    Sdk::CVersion m_previous;
};

// A kind with a dice list and a subject set by the test (no throw).
template <class T>
class CSetKind : public T {
public:
    CSetKind(CActorCharacter* subject, std::initializer_list<float> dice) {
        this->m_pSubject = subject;
        this->m_pTeam = subject != nullptr ? subject->GetTeam() : nullptr;
        this->m_vDice.assign(dice);
    }
    bool Kept() { return this->IsSuccess(this->GetResultDieIndex()); }
    void MarkRerollUsed() { this->m_bRerollUsed = true; }
};

// The state below a roll: reads the kept die and its success when the roll pops.
class CSkillRollReader : public KR::CStateCharacter {
public:
    void Enter(Sdk::CState* previous) override {
        KR::CStateCharacter::Enter(previous);
        auto* dice = Sdk::DynamicCast<CStateCharacterThrowDice>(previous);
        if (dice == nullptr) return;
        ++m_iRolls;
        m_fKept = dice->GetDieValue(dice->m_uResultDie, false);
        m_bSuccess = dice->IsSuccess(dice->m_uResultDie);
        if (auto* tentacles = KR::CStateCharacterThrowDiceTentacles::Cast(previous)) {
            m_aiParts[0] = tentacles->m_iDie1;
            m_aiParts[1] = tentacles->m_iDie2;
            m_aiParts[2] = tentacles->m_iOwnStrength;
            m_aiParts[3] = tentacles->m_iOtherStrength;
        }
    }
    int m_iRolls = 0;
    float m_fKept = -1.0f;
    bool m_bSuccess = false;
    int m_aiParts[4] = {0, 0, 0, 0};
};

// Pushes the reader, then the roll through `push`; the roll settles at once
// (no re-roll to offer). Returns the reader (owned by the machine).
template <class Push>
CSkillRollReader* RollOn(CActorCharacter* character, Push push) {
    auto* reader = new CSkillRollReader();
    if (!character->PushState(reader)) return nullptr;
    push();
    return character->GetCurrentState() == reader ? reader : nullptr;
}

void PopReader(CActorCharacter* character) { character->PopState(); }

// ---------------------------------------------------------------- descriptors

TEST(SkillDice, EveryKindIsADiceThrowNamedAfterItsClass) {
    EXPECT_EQ(KR::CStateCharacterThrowDiceChainsaw::GetClassDesc().GetName(), "CStateCharacterThrowDiceChainsaw");
    KR::CStateCharacterThrowDiceShadowing shadowing;
    KR::CStateCharacterThrowDiceTentacles tentacles;
    KR::CStateCharacterThrowDiceFoulAppearance foul;
    EXPECT_TRUE(Sdk::IsKindOf<CStateCharacterThrowDice>(&shadowing));
    EXPECT_TRUE(KR::CStateCharacterThrowDiceFoulAppearance::IsTypeOf(&foul));
    EXPECT_FALSE(KR::CStateCharacterThrowDiceFoulAppearance::IsTypeOf(&shadowing));
    EXPECT_EQ(KR::CStateCharacterThrowDiceShadowing::Cast(&tentacles), nullptr);
    EXPECT_EQ(KR::CStateCharacterThrowDiceTentacles::Cast(&tentacles), &tentacles);
    // Only the gaze keeps natural faces.
    EXPECT_TRUE(KR::CStateCharacterThrowDiceHypnoticGaze().HasNaturalFaces());
    EXPECT_FALSE(foul.HasNaturalFaces());
}

// ---------------------------------------------------------------- 2+ kinds

TEST(SkillDice, FoulAppearanceAnimosityAndBloodLustNeedATwoAndNothingModifiesThem) {
    CDiceMatch m;
    CActorCharacter* c = m.Character(0, 0);
    m.Skills(0, 0).Give(KR::SKILL_REALLY_STUPID, SkillFace(4));  // no influence
    CSetKind<KR::CStateCharacterThrowDiceFoulAppearance> foulOne(c, {SkillFace(1)});
    CSetKind<KR::CStateCharacterThrowDiceFoulAppearance> foulTwo(c, {SkillFace(2)});
    CSetKind<KR::CStateCharacterThrowDiceAnimosity> animosityOne(c, {SkillFace(1)});
    CSetKind<KR::CStateCharacterThrowDiceAnimosity> animosityTwo(c, {SkillFace(2)});
    CSetKind<KR::CStateCharacterThrowDiceRezavLust> lustOne(c, {SkillFace(1)});
    EXPECT_FALSE(foulOne.Kept());
    EXPECT_TRUE(foulTwo.Kept());
    EXPECT_FALSE(animosityOne.Kept());
    EXPECT_TRUE(animosityTwo.Kept());
    EXPECT_FALSE(lustOne.Kept());
    // Blood lust answers a modifier without writing one.
    float sum = 5.0f;
    std::string text = "x";
    EXPECT_TRUE(lustOne.GetModifiers(sum, 3, &text));
    EXPECT_EQ(sum, 5.0f);
    EXPECT_EQ(text, "x");
    // With several dice (real-time re-rolls) the first that reaches 2 is kept.
    CSetKind<KR::CStateCharacterThrowDiceRezavLust> lust(c, {SkillFace(1), SkillFace(3), SkillFace(6)});
    EXPECT_EQ(lust.GetResultDieIndex(), 1);

    // Through the engine: one draw, logged with its face against a 2.
    CSkillRollReader* reader = RollOn(c, [&] { c->PushStateThrowDiceFoulAppearance(); });
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->m_iRolls, 1);
    const auto rolls = m.m_pHost->Entries(2, 49);
    ASSERT_EQ(rolls.size(), 1u);
    EXPECT_EQ(rolls[0]->Arg("ACTION"), "T102539 ");
    EXPECT_EQ(rolls[0]->Arg("REQUIREDRESULT"), "2");
    const int face = KR::ConvertValueRulesVersion(reader->m_fKept);
    EXPECT_EQ(rolls[0]->Arg("DETAIL"), Sdk::StrFormat("%d", face));
    EXPECT_EQ(reader->m_bSuccess, face >= 2);
    EXPECT_EQ(m.m_pHost->CountMessages("CStateMsgMatchDice"), 1u);
}

// ---------------------------------------------------------------- BoneHead, TakeRoot

TEST(SkillDice, BoneHeadAndTakeRootKeepTheHighestDieNotTheFirstSuccess) {
    CDiceMatch m;
    CActorCharacter* c = m.Character(0, 0);
    m.Skills(0, 0).Give(KR::SKILL_BONE_HEAD, SkillFace(2));
    m.Skills(0, 0).Give(KR::SKILL_TAKE_ROOT, SkillFace(2));
    for (int face = 1; face <= 6; ++face) {
        CSetKind<KR::CStateCharacterThrowDiceBoneHead> bone(c, {SkillFace(face)});
        CSetKind<KR::CStateCharacterThrowDiceTakeRoot> root(c, {SkillFace(face)});
        EXPECT_EQ(bone.Kept(), face >= 2) << face;
        EXPECT_EQ(root.Kept(), face >= 2) << face;
    }
    CSetKind<KR::CStateCharacterThrowDiceBoneHead> bone(c, {SkillFace(3), SkillFace(1), SkillFace(5)});
    EXPECT_EQ(bone.GetResultDieIndex(), 2);
    CSetKind<KR::CStateCharacterThrowDiceTakeRoot> root(c, {SkillFace(4), SkillFace(4), SkillFace(2)});
    EXPECT_EQ(root.GetResultDieIndex(), 0);
    std::string name;
    bone.GetRollName(name);
    EXPECT_EQ(name, "Skill31");
    EXPECT_EQ(bone.GetRequiredValue(), SkillFace(2));

    // Scenario hook ForcingBoneHead makes the die a 6 without a draw.
    ASSERT_STREQ(KR::Scenario::GetHookName(12), "ForcingBoneHead");
    CDiceMatch forced;
    forced.Hooks({{12, 1}});
    forced.Skills(0, 0).Give(KR::SKILL_BONE_HEAD, SkillFace(2));
    CActorCharacter* f = forced.Character(0, 0);
    const uint64_t before = forced.m_pHost->m_random.GetState().m_uDrawCount;
    CSkillRollReader* reader = RollOn(f, [&] { f->PushStateThrowDiceBoneHead(); });
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->m_fKept, 100.0f);
    EXPECT_TRUE(reader->m_bSuccess);
    EXPECT_EQ(forced.m_pHost->m_random.GetState().m_uDrawCount, before);
}

// ---------------------------------------------------------------- ReallyStupid, WildAnimal

// A really stupid character (needs a 4) with a team-mate beside it.
struct SStupidScene {
    explicit SStupidScene(CDiceMatch& m) : stupid(m.Character(0, 0)), mate(m.Character(0, 1)) {
        m.Skills(0, 0).Give(KR::SKILL_REALLY_STUPID, SkillFace(4));
        m.Place(stupid, 5, 5);
        m.Place(mate, 6, 5);
    }
    CActorCharacter* stupid;
    CActorCharacter* mate;
};

TEST(SkillDice, ReallyStupidIsHelpedOnlyByAnIdleSoundTeamMateThatIsNotStupidItself) {
    CDiceMatch m;
    SStupidScene scene(m);
    CActorCharacter* c = scene.stupid;
    CActorCharacter* mate = scene.mate;
    auto twoPasses = [&] { return CSetKind<KR::CStateCharacterThrowDiceReallyStupid>(c, {SkillFace(2)}).Kept(); };
    // Not idle: no help.
    EXPECT_FALSE(c->HasStandingTeamMateNearby(nullptr));
    EXPECT_FALSE(twoPasses());
    ASSERT_TRUE(mate->ChangeStateTo<KR::CStateCharacterIdle>());
    ASSERT_TRUE(Sdk::DynamicCast<KR::CStateCharacterIdle>(mate->GetCurrentState())->HasTackleZone());
    EXPECT_TRUE(c->HasStandingTeamMateNearby(nullptr));
    EXPECT_FALSE(c->HasStandingTeamMateNearby(mate));
    // A 2 plus two faces of help reaches 4.
    EXPECT_TRUE(twoPasses());
    EXPECT_FALSE(CSetKind<KR::CStateCharacterThrowDiceReallyStupid>(c, {SkillFace(1)}).Kept());
    std::string text;
    float sum = 0.0f;
    CSetKind<KR::CStateCharacterThrowDiceReallyStupid> roll(c, {SkillFace(2)});
    EXPECT_TRUE(roll.GetModifiers(sum, 0, &text));
    EXPECT_FLOAT_EQ(sum, 2.0f * KR::GetFaceStep());
    EXPECT_EQ(text, "T102531");
    CActorCharacter::SModifierParts parts;
    parts.m_bSkill = true;
    parts.m_fSkill = 9.0f;
    c->GetReallyStupidModifiers(2, &text, &parts);
    EXPECT_EQ(text, "T102531 + 2");
    EXPECT_TRUE(parts.m_bOther);
    EXPECT_FLOAT_EQ(parts.m_fOther, sum);
    EXPECT_FALSE(parts.m_bSkill);
    EXPECT_EQ(parts.m_fSkill, 0.0f);
    // The kept die is the highest modified one.
    CSetKind<KR::CStateCharacterThrowDiceReallyStupid> several(c, {SkillFace(1), SkillFace(3), SkillFace(2)});
    EXPECT_EQ(several.GetResultDieIndex(), 1);
    // A really stupid team-mate, or one not standing, does not help.
    m.Skills(0, 1).Give(KR::SKILL_REALLY_STUPID, SkillFace(4));
    EXPECT_FALSE(twoPasses());
    m.Skills(0, 1).m_values.clear();
    mate->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    EXPECT_FALSE(twoPasses());
    mate->GetStatus()->SetStatus(KR::STATUS_OK);
    EXPECT_TRUE(twoPasses());
    // Old rules fold the help into the target: a raw 2 against U + 0.1.
    CSkillDiceRulesVersion old(1, 0, 1, 7);
    EXPECT_FLOAT_EQ(c->GetReallyStupidTarget(), KR::GetFaceStep() + 0.1f);
    EXPECT_TRUE(twoPasses());
    EXPECT_FALSE(CSetKind<KR::CStateCharacterThrowDiceReallyStupid>(c, {SkillFace(1)}).Kept());
    EXPECT_FLOAT_EQ(c->GetReallyStupidValue(SkillFace(5)), 5.0f * KR::GetFaceStep() + 1.0f);
}

TEST(SkillDice, ReallyStupidThrowLogsItsFaceWithTheHelpAndTheModifiedResult) {
    CDiceMatch m;
    SStupidScene scene(m);
    CActorCharacter* c = scene.stupid;
    CActorCharacter* mate = scene.mate;
    ASSERT_TRUE(mate->ChangeStateTo<KR::CStateCharacterIdle>());
    for (int i = 0; i < 12; ++i) {
        CSkillRollReader* reader = RollOn(c, [&] { c->PushStateThrowDiceReallyStupid(); });
        ASSERT_NE(reader, nullptr);
        const int face = KR::ConvertValueRulesVersion(reader->m_fKept);
        const DiceTest::SLogEntry& entry = m.m_pHost->m_log.back();
        EXPECT_EQ(entry.Arg("ACTION"), "Skill51 ");
        EXPECT_EQ(entry.Arg("REQUIREDRESULT"), "4");
        EXPECT_EQ(entry.Arg("DETAIL"), Sdk::StrFormat("%d + T102531 = ", face));
        EXPECT_EQ(entry.Arg("DICERESULT"), Sdk::StrFormat("%d", face + 2));
        EXPECT_EQ(reader->m_bSuccess, face + 2 >= 4);
        PopReader(c);
    }
}

TEST(SkillDice, WildAnimalGetsTwoFacesForABlockOrABlitzOnly) {
    CDiceMatch m;
    CActorCharacter* c = m.Character(0, 0);
    m.Skills(0, 0).Give(KR::SKILL_WILD_ANIMAL, SkillFace(4));
    auto passes = [&](int face) { return CSetKind<KR::CStateCharacterThrowDiceWildAnimal>(c, {SkillFace(face)}).Kept(); };
    c->SetCurrentActionKind(KR::ACTION_NONE);
    EXPECT_FALSE(passes(3));
    EXPECT_TRUE(passes(4));
    c->SetCurrentActionKind(KR::ACTION_BLOCK);
    EXPECT_TRUE(passes(2));
    EXPECT_FALSE(passes(1));
    std::string text;
    c->GetWildAnimalModifiers(0, &text);
    EXPECT_EQ(text, "2 {T102535");
    // The team's blitzer of the turn.
    c->SetCurrentActionKind(KR::ACTION_NONE);
    m.m_apTeams[0]->UseBlitz(c);
    EXPECT_TRUE(passes(2));
    c->GetWildAnimalModifiers(0, &text);
    EXPECT_EQ(text, "2 {T102536");
    m.m_apTeams[0]->UseBlitz(m.Character(0, 1));
    EXPECT_FALSE(passes(2));
}

// ---------------------------------------------------------------- AlwaysHungry, Chainsaw, Dauntless

TEST(SkillDice, ChainsawAndAlwaysHungryNeverSucceedWithoutTheSkill) {
    CDiceMatch m;
    CActorCharacter* c = m.Character(0, 0);
    EXPECT_EQ(c->TestChainsaw(100.0f), -1);
    EXPECT_EQ(c->TestAlwaysHungry(100.0f), -1);
    EXPECT_FALSE(CSetKind<KR::CStateCharacterThrowDiceChainsaw>(c, {SkillFace(6)}).Kept());
    EXPECT_FALSE(CSetKind<KR::CStateCharacterThrowDiceIsHungry>(c, {SkillFace(6)}).Kept());
    EXPECT_FALSE(CSetKind<KR::CStateCharacterThrowDiceTryToEat>(c, {SkillFace(6)}).Kept());
    EXPECT_EQ(CSetKind<KR::CStateCharacterThrowDiceChainsaw>(c, {SkillFace(1), SkillFace(6)}).GetResultDieIndex(), 0);

    m.Skills(0, 0).Give(KR::SKILL_CHAINSAW);
    m.Skills(0, 0).Give(KR::SKILL_ALWAYS_HUNGRY, SkillFace(2));
    EXPECT_FLOAT_EQ(KR::GetChainsawTarget(), 2.0f * KR::GetFaceStep());
    EXPECT_EQ(c->TestChainsaw(SkillFace(1)), 0);
    EXPECT_EQ(c->TestChainsaw(SkillFace(2)), 1);
    EXPECT_EQ(c->TestAlwaysHungry(SkillFace(1)), 0);
    EXPECT_EQ(c->TestAlwaysHungry(SkillFace(2)), 1);
    EXPECT_EQ(CSetKind<KR::CStateCharacterThrowDiceChainsaw>(c, {SkillFace(1), SkillFace(6)}).GetResultDieIndex(), 1);
    EXPECT_TRUE(CSetKind<KR::CStateCharacterThrowDiceTryToEat>(c, {SkillFace(2)}).Kept());
    CSkillDiceRulesVersion old(1, 0, 1, 7);
    EXPECT_FLOAT_EQ(KR::GetChainsawTarget(), KR::GetFaceStep() + 0.1f);
}

TEST(SkillDice, DauntlessNeedsSevenAgainstATargetThatIsNotStronger) {
    CDiceMatch m;
    CActorCharacter* c = m.Character(0, 0);
    CActorCharacter* target = m.Character(1, 0);
    c->SetTargetCharacter(target);
    // Both ST 3: a 7 is needed, no die reaches it.
    EXPECT_FLOAT_EQ(c->GetDauntlessTarget(), 7.0f * KR::GetFaceStep());
    EXPECT_FALSE(CSetKind<KR::CStateCharacterThrowDiceDauntless>(c, {100.0f}).Kept());
    // ST 5 against ST 3: 5 + 1 - 3 = 3.
    target->GetCharacteristics().m_fBaseST = KR::TenScaleToValue(5);
    EXPECT_FLOAT_EQ(c->GetDauntlessTarget(), 3.0f * KR::GetFaceStep());
    EXPECT_FALSE(CSetKind<KR::CStateCharacterThrowDiceDauntless>(c, {SkillFace(2)}).Kept());
    EXPECT_TRUE(CSetKind<KR::CStateCharacterThrowDiceDauntless>(c, {SkillFace(3)}).Kept());
    {
        CSkillDiceRulesVersion older(1, 0, 1, 10);
        EXPECT_FLOAT_EQ(c->GetDauntlessTarget(), 2.0f * KR::GetFaceStep());
    }
    {
        CSkillDiceRulesVersion oldest(1, 0, 1, 7);
        target->GetCharacteristics().m_fBaseST = c->GetCharacteristics().m_fBaseST;
        EXPECT_FLOAT_EQ(c->GetDauntlessTarget(), 6.0f * KR::GetFaceStep() + 0.1f);
    }
}

// ---------------------------------------------------------------- HypnoticGaze

TEST(SkillDice, HypnoticGazeIsAnAgilityRollLessOneFacePerOpposingZone) {
    CDiceMatch m;
    CActorCharacter* c = m.Character(0, 0);
    m.Place(c, 5, 5);
    KR::CCell* cell = c->GetCell();
    while (cell->GetTackleZones(1) > 0) cell->RemoveTackleZone(1);
    // Agility 3: a 4.
    EXPECT_FLOAT_EQ(c->GetHypnoticGazeTarget(), 100.0f - SkillFace(3) + KR::GetFaceStep());
    EXPECT_EQ(c->TestHypnoticGaze(SkillFace(3)), 1);
    EXPECT_EQ(c->TestHypnoticGaze(SkillFace(4)), 0);
    cell->AddTackleZone(1);
    cell->AddTackleZone(1);
    EXPECT_FLOAT_EQ(c->GetHypnoticGazeModifiers(0), -2.0f * KR::GetFaceStep());
    EXPECT_EQ(c->TestHypnoticGaze(SkillFace(5)), 1);
    // A natural 6 succeeds whatever the zones, a natural 1 fails.
    for (int i = 0; i < 4; ++i) cell->AddTackleZone(1);
    EXPECT_EQ(c->TestHypnoticGaze(100.0f), 0);
    EXPECT_EQ(c->TestHypnoticGaze(SkillFace(1)), 1);
    std::string text = "3";
    CActorCharacter::SModifierParts parts;
    c->GetHypnoticGazeModifiers(0, &text, &parts);
    EXPECT_EQ(text, "3F1309");
    EXPECT_TRUE(parts.m_bOther);
    EXPECT_FLOAT_EQ(parts.m_fOther, -6.0f * KR::GetFaceStep());
}

// ---------------------------------------------------------------- Shadowing, Tentacles

// Mover (team 0 #0, MA 6) and its shadower (team 1 #0, MA 4).
struct SShadowingScene {
    explicit SShadowingScene(CDiceMatch& match) : m(match) {
        mover = m.Character(0, 0);
        shadower = m.Character(1, 0);
        mover->GetCharacteristics().m_fBaseMA = KR::StarsToRating(6);
        shadower->GetCharacteristics().m_fBaseMA = KR::StarsToRating(4);
        mover->SetShadowingOpponent(shadower);
    }
    CDiceMatch& m;
    CActorCharacter* mover = nullptr;
    CActorCharacter* shadower = nullptr;
};

TEST(SkillDice, ShadowingMovementSixAgainstFourFailsOnTwoOnesAndEscapesOnFiveAndThree) {
    CDiceMatch m;
    SShadowingScene s(m);
    const float unit = KR::GetFaceStep();
    // The stored value is (d1 + d2 + 6 - 4) faces.
    EXPECT_FALSE(CSetKind<KR::CStateCharacterThrowDiceShadowing>(s.mover, {(1 + 1 + 6 - 4) * unit}).Kept());
    EXPECT_TRUE(CSetKind<KR::CStateCharacterThrowDiceShadowing>(s.mover, {(5 + 3 + 6 - 4) * unit}).Kept());
    EXPECT_EQ(CSetKind<KR::CStateCharacterThrowDiceShadowing>(s.mover, {4 * unit, 10 * unit, 7 * unit}).GetResultDieIndex(),
              1);

    // Throws: two d6 from the match generator, the log line tells the sum.
    int escapes = 0;
    const int runs = 300;
    for (int i = 0; i < runs; ++i) {
        const uint64_t before = m.m_pHost->m_random.GetState().m_uDrawCount;
        CSkillRollReader* reader = RollOn(s.mover, [&] { s.mover->PushStateThrowDiceShadowing(); });
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(m.m_pHost->m_random.GetState().m_uDrawCount - before, 2u);
        const auto* entry = m.m_pHost->m_log.back().textId == 49 ? &m.m_pHost->m_log.back() : nullptr;
        ASSERT_NE(entry, nullptr);
        int d1 = 0, d2 = 0;
        ASSERT_EQ(std::sscanf(entry->Arg("DETAIL").c_str(), "%d + %d + 6{T10} - 4{T10}(T102246) = ", &d1, &d2), 2)
            << entry->Arg("DETAIL");
        const int r = d1 + d2 + 2;
        EXPECT_EQ(entry->Arg("DICERESULT"), Sdk::StrFormat("%d", r));
        EXPECT_EQ(entry->Arg("REQUIREDRESULT"), "8");
        EXPECT_EQ(entry->Arg("ACTION"), "T511");
        EXPECT_EQ(entry->Arg("SUCCESS"), r >= 8 ? "T102239" : "T102240");
        EXPECT_EQ(entry->kind, 2);
        EXPECT_EQ(reader->m_bSuccess, r >= 8);
        escapes += reader->m_bSuccess ? 1 : 0;
        PopReader(s.mover);
    }
    // 2d6 of 6 or more: 26 of 36.
    EXPECT_NEAR(escapes, runs * 26 / 36, 30);
    EXPECT_EQ(m.m_pHost->CountMessages("CStateMsgMatchDice"), 0u);
}

TEST(SkillDice, ShadowingKeepsTheSignOfANegativeSumUnlessItsRulesKeptAnUnsignedByte) {
    // Movement 1 against 12: at most 12 + 1 - 12 = 1, never an escape.
    CDiceMatch m;
    SShadowingScene s(m);
    s.mover->GetCharacteristics().m_fBaseMA = KR::StarsToRating(1);
    s.shadower->GetCharacteristics().m_fBaseMA = KR::StarsToRating(12);
    for (int i = 0; i < 20; ++i) {
        CSkillRollReader* reader = RollOn(s.mover, [&] { s.mover->PushStateThrowDiceShadowing(); });
        ASSERT_NE(reader, nullptr);
        EXPECT_FALSE(reader->m_bSuccess) << reader->m_fKept;
        PopReader(s.mover);
    }
    // Rules 1.1.3.4 to 2.0.0.3 read a negative sum as a large one.
    CSkillDiceRulesVersion old(2, 0, 0, 3);
    EXPECT_EQ(s.mover->GetShadowingValue(static_cast<float>(static_cast<uint8_t>(-3)) * KR::GetFaceStep()), 253);
    EXPECT_TRUE(CSetKind<KR::CStateCharacterThrowDiceShadowing>(s.mover, {253 * KR::GetFaceStep()}).Kept());
}

TEST(SkillDice, OlderContestRulesAddTheMoversOwnPointsToOneDie) {
    CDiceMatch m;
    SShadowingScene s(m);
    s.mover->GetCharacteristics().m_fBaseST = KR::TenScaleToValue(3);
    // Current rules: the die is the result; a re-announcement tells it.
    CSetKind<KR::CStateCharacterThrowDiceShadowing> current(s.mover, {10 * KR::GetFaceStep()});
    current.Announce();
    EXPECT_EQ(m.m_pHost->m_log.back().Arg("DICERESULT"), "10");
    {
        // 1.1.3.3: face + MA points, above 5 escapes.
        CSkillDiceRulesVersion old(1, 1, 3, 3);
        EXPECT_EQ(s.mover->GetShadowingValue(SkillFace(1)), 7);
        EXPECT_TRUE(CSetKind<KR::CStateCharacterThrowDiceShadowing>(s.mover, {SkillFace(1)}).Kept());
        EXPECT_EQ(CSetKind<KR::CStateCharacterThrowDiceShadowing>(s.mover, {}).GetRequiredValue(), 0.0f);
        // Tentacles: face + ST points, one more off the path-start cell.
        m.Place(s.mover, 5, 5);
        s.mover->SetNextPathCell(s.mover->GetCell());
        EXPECT_EQ(s.mover->GetTentaclesValue(SkillFace(2)), 5);
        s.mover->SetNextPathCell(m.Cell(5, 6));
        EXPECT_EQ(s.mover->GetTentaclesValue(SkillFace(2)), 6);
        // One draw of the percentage die, no log line.
        const size_t logged = m.m_pHost->m_log.size();
        const uint64_t before = m.m_pHost->m_random.GetState().m_uDrawCount;
        CSkillRollReader* reader = RollOn(s.mover, [&] { s.mover->PushStateThrowDiceTentacles(); });
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(m.m_pHost->m_random.GetState().m_uDrawCount - before, 1u);
        EXPECT_EQ(m.m_pHost->m_log.size(), logged);
        PopReader(s.mover);
    }
    // 1.0.1.7: only a 6 escapes.
    CSkillDiceRulesVersion oldest(1, 0, 1, 7);
    EXPECT_FALSE(CSetKind<KR::CStateCharacterThrowDiceShadowing>(s.mover, {SkillFace(5)}).Kept());
    EXPECT_TRUE(CSetKind<KR::CStateCharacterThrowDiceShadowing>(s.mover, {SkillFace(6)}).Kept());
}

TEST(SkillDice, ShadowingAndTentaclesOfferProOnlyOnceAndNotAfterAReroll) {
    CDiceMatch m;
    SShadowingScene s(m);
    m.Skills(0, 0).Give(KR::SKILL_PRO, SkillFace(4));
    CSetKind<KR::CStateCharacterThrowDiceShadowing> roll(s.mover, {SkillFace(1)});
    EXPECT_TRUE(roll.CanUsePro());
    // Not the active team: the shadowing roll looks at no phase or side.
    m.m_pMatch->SetActiveTeam(m.m_apTeams[1]);
    EXPECT_TRUE(roll.CanUsePro());
    CSetKind<KR::CStateCharacterThrowDiceTentacles> tentacles(s.mover, {SkillFace(1)});
    EXPECT_TRUE(tentacles.CanUsePro());
    roll.MarkRerollUsed();
    EXPECT_FALSE(roll.CanUsePro());
    m.Skills(0, 0).m_values.erase(KR::SKILL_PRO);
    EXPECT_FALSE(tentacles.CanUsePro());
}

TEST(SkillDice, TentaclesEscapeOnTwoDicePlusOwnMinusHolderStrengthOfSixOrMore) {
    CDiceMatch m;
    CActorCharacter* mover = m.Character(0, 0);
    CActorCharacter* holder = m.Character(1, 0);
    mover->GetCharacteristics().m_fBaseST = KR::TenScaleToValue(3);
    holder->GetCharacteristics().m_fBaseST = KR::TenScaleToValue(4);
    mover->SetTentacleHolder(holder);
    const float unit = KR::GetFaceStep();
    EXPECT_FALSE(CSetKind<KR::CStateCharacterThrowDiceTentacles>(mover, {5 * unit}).Kept());
    EXPECT_TRUE(CSetKind<KR::CStateCharacterThrowDiceTentacles>(mover, {6 * unit}).Kept());
    int escapes = 0;
    const int runs = 300;
    for (int i = 0; i < runs; ++i) {
        CSkillRollReader* reader = RollOn(mover, [&] { mover->PushStateThrowDiceTentacles(); });
        ASSERT_NE(reader, nullptr);
        const int* p = reader->m_aiParts;
        ASSERT_TRUE(p[0] >= 1 && p[0] <= 6 && p[1] >= 1 && p[1] <= 6);
        EXPECT_EQ(p[2], 3);
        EXPECT_EQ(p[3], 4);
        const int r = p[0] + p[1] + 3 - 4;
        const auto& entry = m.m_pHost->m_log.back();
        EXPECT_EQ(entry.Arg("DETAIL"), Sdk::StrFormat("%d + %d + 3T102537 - 4T102537(T102246) = ", p[0], p[1]));
        EXPECT_EQ(entry.Arg("DICERESULT"), Sdk::StrFormat("%d", r));
        EXPECT_EQ(entry.Arg("REQUIREDRESULT"), "6");
        EXPECT_EQ(reader->m_bSuccess, r >= 6);
        escapes += reader->m_bSuccess ? 1 : 0;
        PopReader(mover);
    }
    // 2d6 of 7 or more: 21 of 36.
    EXPECT_NEAR(escapes, runs * 21 / 36, 30);
}

} // namespace
