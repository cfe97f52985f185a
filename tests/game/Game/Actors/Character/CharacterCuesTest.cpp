// The characters' sound cues: the 78 slot names and the voices LoadSounds
// asks for, playing a slot, the skill cues of a skill use in both flows, the
// injury voices, and the cues of the animation tags (hits, kicks, waits,
// passes, catches, falls, the star's fall). A recording sound manager stands
// in for the game's (tickets by name, plays with their positions) and a
// recording sound actor for the commentator.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "game/App/GameVariables.h"
#include "game/DB/DBRow.h"
#include "game/Game/Actors/Character/CharacterCues.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Gfx/AnimManager.h"
#include "game/Gfx/Character3D.h"
#include "game/Gfx/InterpolatedObject.h"
#include "game/Sound/SoundManagerDummy.h"
#include "game/Sound/SoundTypes.h"
#include "game/Game/Scenario/Hooks.h"
#include "tests/game/Game/Actors/Character/DiceFixture.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using namespace KR;

// A ticket that knows its cue name; a groupless one stands for a name the
// sound configuration has no group for.
class CCueTestTicket : public CSoundTicket {
public:
    CCueTestTicket(std::string name, Sdk::CSoundGroup* group) : m_strName(std::move(name)) { m_pGroup = group; }
    int Next() override { return 0; }
    bool Init(Sdk::CSoundGroup*, Sdk::CRandomGenerator*) override { return true; }
    void Release() override {}
    std::string m_strName;
};

class CRecordingSoundManager : public CSoundManagerDummy {
public:
    struct SPlay {
        std::string strName;
        float afPosition[3];
    };
    CSoundTicket* CreateTicket(const std::string& name) override {
        m_created.push_back(name);
        if (m_missing.count(name) != 0) return nullptr;
        ++m_iLiveTickets;
        return new CCueTestTicket(name, m_groupless.count(name) != 0 ? nullptr : &m_group);
    }
    void DeleteTicket(CSoundTicket* ticket) override {
        if (ticket == nullptr) return;
        --m_iLiveTickets;
        delete ticket;
    }
    bool PlayAt(CSoundTicket* ticket, const float position[3]) override {
        m_plays.push_back({static_cast<CCueTestTicket*>(ticket)->m_strName, {position[0], position[1], position[2]}});
        return true;
    }
    std::vector<std::string> PlayedNames() const {
        std::vector<std::string> names;
        for (const SPlay& play : m_plays) names.push_back(play.strName);
        return names;
    }

    CSoundGroup m_group{"Cue"};
    std::set<std::string> m_missing;
    std::set<std::string> m_groupless;
    std::vector<std::string> m_created;
    std::vector<SPlay> m_plays;
    int m_iLiveTickets = 0;
};

class CRecordingSoundActor : public CActorSoundManager {
public:
    void PlayCharacterCue(const IMatchCharacter* character, int cue) override { m_cues.emplace_back(character, cue); }
    std::vector<std::pair<const IMatchCharacter*, int>> m_cues;
};

// A player-type row: "ID" and "DATA_CONSTANT".
CDBRow TypeRow(int32_t id, const std::string& key) {
    CDBRow row(2);
    row[0] = Sdk::CAny(id);
    row[1].SetString(key);
    return row;
}

// Every skill of the skill-cue table, in table order.
const std::vector<int32_t> kAllCueSkills = {18, 30, 31, 22, 6,  25, 26, 28, 34, 7,  29, 10, 36, 37, 39,
                                            15, 40, 41, 11, 44, 47, 9,  48, 49, 50, 51, 19, 53, 55, 56,
                                            17, 1,  59, 60, 61, 57, 20, 69, 64, 67, 68, 70, 72, 84};

MatchWorld::SCharacterRow Row(const char* name, int32_t type, std::vector<std::pair<int32_t, float>> skills = {}) {
    MatchWorld::SCharacterRow row;
    row.strName = name;
    row.iPlayerTypeId = type;
    row.skills = std::move(skills);
    return row;
}

class CharacterCuesTest : public MatchWorld::CMatchWorldFixture {
protected:
    void SetUp() override { CActorCharacter::SetTestSoundServices(&m_sound, &m_actor); }
    void TearDown() override {
        // The characters hand their tickets back while the recorder lives.
        DestroyWorld();
        CActorCharacter::SetTestSoundServices(nullptr, nullptr);
        EXPECT_EQ(m_sound.m_iLiveTickets, 0) << "every ticket is handed back";
    }

    void Build(bool realTime = false, std::vector<std::pair<int32_t, float>> homeSkills = {}) {
        MatchWorld::SWorldOptions options;
        options.bRealTime = realTime;
        options.rows[0] = {Row("Hitter", 1, homeSkills), Row("Mate", 1)};
        options.rows[1] = {Row("Victim", 21), Row("Other", 21)};
        BuildWorld(options);
        Place(0, 0, 7, 10);
        Place(1, 0, 7, 11);
        for (int t = 0; t < 2; ++t) {
            for (int n = 0; n < 2; ++n) {
                const CDBRow row = t == 0 ? TypeRow(1, "Team_Human_Lineman") : TypeRow(21, "Team_Orc_Lineman");
                ASSERT_TRUE(Character(t, n)->LoadSounds(&row));
            }
        }
        m_sound.m_plays.clear();
    }

    // Gives the character a model-less 3D object and a speed, so that its
    // gait class is that of the speed (2 above 250, 0 at rest).
    void SetGait(CActorCharacter* character, float speed) {
        if (!m_model) m_model = std::make_unique<CCharacter3D>();
        character->Set3DObject(m_model.get());
        character->SetBaseSpeed(speed);
    }
    void ClearGait(CActorCharacter* character) {
        character->Set3DObject(nullptr);
        character->SetBaseSpeed(0.0f);
    }

    void Tag(CActorCharacter* character, const CAnimSet& animation, int index = 0) {
        character->StartAnimationTimer(&animation, 0);
        character->OnAnimationTag(index, 0);
    }

    CRecordingSoundManager m_sound;
    CRecordingSoundActor m_actor;
    std::unique_ptr<CCharacter3D> m_model;
};

// ---------------------------------------------------------------- names

TEST(CharacterCueNames, VoiceBasesFollowTheVoiceNumberWithTheCommonFallback) {
    EXPECT_EQ(GetHurtCueName(1), "HumanLinemanHurt");
    EXPECT_EQ(GetDeadCueName(9), "DwarfTrollSlayerDead");
    EXPECT_EQ(GetKOCueName(93), "MorbraxMorbraxWarriorKO");
    EXPECT_EQ(GetWoundCueName(124), "UnderworldVerminarLinemanWound");
    EXPECT_EQ(GetTouchDownCueName(132), "GorvathBloodthirsterTouchDown");
    EXPECT_EQ(GetWaitCueName(68), "AmazonLinewomanWait");
    // Numbers without a base, and no voice at all.
    for (int32_t number : {0, 35, 76, 85, 112, 122, 128, 500, -3}) {
        EXPECT_EQ(GetHurtCueName(number), "CommonHurt") << number;
        EXPECT_EQ(GetVoiceCueName(number, CUE_VOICE_WAIT), "CommonWait") << number;
    }
    // Star players: race, "Star" and the number, as the match sound sets.
    EXPECT_EQ(GetHurtCueName(37), "HumanStar37Hurt");
    EXPECT_EQ(GetVoiceCueName(1, CUE_VOICE_DEAD + 6), "");
}

TEST(CharacterCueNames, VoiceNumbersComeFromTheTypeKey) {
    const struct {
        const char* key;
        int32_t typeId;
        int32_t number;
    } cases[] = {
        {"Team_Human_Lineman", 1, 1},         {"BigGuy_Human_Ogre", 5, 5},
        {"Team_Orc_BlackBlocker", 24, 24},    {"BigGuy_Underworld_WarpstoneTroll", 127, 127},
        {"AllStar_Human_AldricVane", 37, 37}, {"AllStar_Orc_AldricVane", 37, 0},
        {"Team_Human_Wizard", 1, 0},          {"PLAYER_TYPE_HUMAN_LINEMAN", 1, 0},
        {"", 1, 0},                           {"Team__Lineman", 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GetVoiceNumberOfKey(c.key, c.typeId), c.number) << c.key;
    int32_t number = -1;
    EXPECT_TRUE(GetVoiceNumber(nullptr, &number));
    EXPECT_EQ(number, 0);
    const CDBRow row = TypeRow(26, "BigGuy_Orc_Troll");
    EXPECT_TRUE(GetVoiceNumber(&row, &number));
    EXPECT_EQ(number, 26);
    EXPECT_FALSE(GetVoiceNumber(&row, nullptr));
}

TEST(CharacterCueNames, SlotChoicesByGaitArmourDistanceAndType) {
    // Hits: gait class x armour class.
    EXPECT_EQ(GetImpactCueSlot(2, 3), CUE_IMPACT_HEAVY_ARMOR_HEAVY_FIST);
    EXPECT_EQ(GetImpactCueSlot(2, 2), CUE_IMPACT_LIGHT_ARMOR_HEAVY_FIST);
    EXPECT_EQ(GetImpactCueSlot(1, 3), CUE_IMPACT_HEAVY_ARMOR_LIGHT_FIST);
    EXPECT_EQ(GetImpactCueSlot(0, 0), CUE_IMPACT_LIGHT_ARMOR_LIGHT_FIST);
    EXPECT_EQ(GetFoulCueSlot(2), CUE_FOUL_LARGE);
    EXPECT_EQ(GetFoulCueSlot(1), CUE_FOUL_SMALL);
    // Passes: the thresholds belong to the shorter band.
    EXPECT_EQ(GetPassCueSlot(8.0f, 8.0f, 15.0f), CUE_PASS_FAST);
    EXPECT_EQ(GetPassCueSlot(8.001f, 8.0f, 15.0f), CUE_PASS_MED);
    EXPECT_EQ(GetPassCueSlot(15.0f, 8.0f, 15.0f), CUE_PASS_MED);
    EXPECT_EQ(GetPassCueSlot(15.5f, 8.0f, 15.0f), CUE_PASS_LONG);
    // Footsteps: special gaits by type, the others by gait class.
    const struct {
        int32_t type;
        int gait;
        int slot;
    } steps[] = {{10, 0, 25}, {45, 2, 24}, {100, 1, 24}, {46, 0, 26}, {94, 2, 27}, {90, 2, 22},
                 {1, 0, 23},  {1, 1, 22},  {1, 2, 21}};
    for (const auto& s : steps) EXPECT_EQ(GetFootstepCueSlot(s.type, s.gait), s.slot) << s.type << "/" << s.gait;
    // Injury voices: stunned says KO, knocked out says Wound, only a casualty Dead.
    EXPECT_EQ(GetInjuryVoiceCueSlot(0), CUE_VOICE_KO);
    EXPECT_EQ(GetInjuryVoiceCueSlot(1), CUE_VOICE_WOUND);
    EXPECT_EQ(GetInjuryVoiceCueSlot(2), CUE_VOICE_DEAD);
    EXPECT_EQ(GetInjuryVoiceCueSlot(3), -1);
}

TEST(CharacterCueNames, FootstepsFallWhereAFootStopsFallingLowEnoughAndNotTooSoon) {
    CFootstepTracker tracker;
    const float share = CFootstepTracker::GetFootShare(1);
    EXPECT_FLOAT_EQ(share, 0.7f);
    EXPECT_FLOAT_EQ(CFootstepTracker::GetFootShare(45), 0.9f);
    // The left foot swings 0..10 over 8 frames of 100 ms; the right stays up.
    const float swing[] = {10, 6, 2, 0, 1, 5, 9, 10, 6, 2, 0, 1, 5, 9, 10, 6, 2, 0, 1};
    std::vector<int> steps;
    for (int frame = 0; frame < static_cast<int>(sizeof(swing) / sizeof(swing[0])); ++frame) {
        bool stepped[2] = {false, false};
        tracker.Update(swing[frame], 10.0f, share, 100, stepped);
        EXPECT_FALSE(stepped[1]);
        if (stepped[0]) steps.push_back(frame);
    }
    // Rising again after the lowest frame (0 at frames 3, 10, 17).
    EXPECT_EQ(steps, (std::vector<int>{4, 11, 18}));

    // Lows 0.2 s apart: a step needs 0.3 s after the foot's last one (and
    // after the start), so only every other low steps.
    CFootstepTracker quick;
    const float fast[] = {10, 0, 1, 0, 1, 0, 1};
    steps.clear();
    for (int frame = 0; frame < 7; ++frame) {
        bool stepped[2] = {false, false};
        quick.Update(fast[frame], 10.0f, share, 100, stepped);
        if (stepped[0]) steps.push_back(frame);
    }
    EXPECT_EQ(steps, (std::vector<int>{4}));
}

// ---------------------------------------------------------------- loading

TEST_F(CharacterCuesTest, LoadSoundsAsksForTheSeventyEightNamesInSlotOrder) {
    Build(false, {});
    // A character with every skill of the table.
    std::vector<std::pair<int32_t, float>> skills;
    for (int32_t id : kAllCueSkills) skills.emplace_back(id, 0.0f);
    DestroyWorld();
    Build(false, skills);
    m_sound.m_created.clear();
    CActorCharacter* hitter = Character(0, 0);
    const CDBRow row = TypeRow(1, "Team_Human_Lineman");
    ASSERT_TRUE(hitter->LoadSounds(&row));
    const std::vector<std::string> expected = {
        "ImpactHeavyArmorLightFist", "ImpactHeavyArmorHeavyFist", "ImpactLightArmorHeavyFist",
        "ImpactLightArmorLightFist", "ActionBallFailedPick", "ActionBallPick", "ActionBallLoose",
        "ActionFoulLarge", "ActionFoulSmall", "ActionFallLarge", "ActionFallMed", "ActionFallSmall", "ActionDodge",
        "ActionBlock", "ActionBlitz", "ActionRerollMiss", "ActionRerollWin", "ActionPassFast", "ActionPassMed",
        "ActionPassLong", "ActionGoForIt", "FootstepLarge", "FootstepMed", "FootstepSmall", "FootstepPogoer",
        "FootstepDeathRoller", "FootstepGoblinFanatic", "FootstepBeastOfMorbrax", "HumanLinemanDead",
        "HumanLinemanKO", "HumanLinemanHurt", "HumanLinemanWound", "HumanLinemanTouchDown", "HumanLinemanWait",
        "SkillAlwaysHungry", "SkillBlock", "SkillBoneHead", "SkillBreakTackle", "SkillCatch", "SkillChainsaw",
        "SkillDauntless", "SkillDivingCatch", "SkillDivingTackle", "SkillDodge", "SkillDumpOff",
        "SkillFoulAppearance", "SkillFrenzy", "SkillGrab", "SkillHailMaryPass", "SkillHorns", "SkillJuggernaut",
        "SkillJumpUp", "SkillLeap", "SkillLoner", "SkillPass", "SkillPassBlock", "SkillPilingOn",
        "SkillPrehensiveTail", "SkillPro", "SkillReallyStupid", "SkillRegeneration", "SkillSafeThrow",
        "SkillShadowing", "SkillSideStep", "SkillStandFirm", "SkillStripBall", "SkillStunty", "SkillSureFeet",
        "SkillSureHands", "SkillTackle", "SkillTakeRoot", "SkillTentacles", "SkillThrowTeamMate",
        "SkillWildAnimal", "SkillWrestle", "SkillMultipleBlock", "SkillKickOffReturn", "SkillRezavLust"};
    EXPECT_EQ(m_sound.m_created, expected);
    for (int slot = 0; slot < CActorCharacter::kCueSlotCount; ++slot) {
        ASSERT_NE(hitter->GetCueTicket(slot), nullptr) << slot;
        EXPECT_EQ(static_cast<CCueTestTicket*>(hitter->GetCueTicket(slot))->m_strName, expected[slot]);
        if (slot < CUE_VOICE_DEAD || slot > CUE_VOICE_WAIT) {
            EXPECT_EQ(GetCharacterCueName(slot), expected[slot]);
        }
    }
    EXPECT_EQ(GetSkillCueSlot(1), 65);
    EXPECT_EQ(GetSkillCueSlot(69), 71);
    EXPECT_EQ(GetSkillCueSlot(72), 76);
    EXPECT_EQ(GetSkillCueSlot(13), -1);
}

TEST_F(CharacterCuesTest, UnknownKeysTakeTheCommonVoiceAndSkillSlotsNeverShift) {
    Build(false, {{SKILL_TACKLE, 0.0f}, {SKILL_FRENZY, 0.0f}});
    m_sound.m_created.clear();
    CActorCharacter* hitter = Character(0, 0);
    const CDBRow row = TypeRow(1, "Team_Nowhere_Nobody");
    ASSERT_TRUE(hitter->LoadSounds(&row));
    EXPECT_EQ(hitter->GetVoiceNumber(), 0);
    const std::vector<std::string> voices(m_sound.m_created.begin() + 28, m_sound.m_created.begin() + 34);
    EXPECT_EQ(voices, (std::vector<std::string>{"CommonDead", "CommonKO", "CommonHurt", "CommonWound",
                                                "CommonTouchDown", "CommonWait"}));
    // Only the two skills' slots hold tickets; Block's slot 35 stays empty.
    for (int slot = CUE_FIRST_SKILL; slot < CUE_SLOT_COUNT; ++slot) {
        const bool filled = slot == GetSkillCueSlot(SKILL_TACKLE) || slot == GetSkillCueSlot(SKILL_FRENZY);
        EXPECT_EQ(hitter->GetCueTicket(slot) != nullptr, filled) << slot;
    }
    EXPECT_EQ(GetSkillCueSlot(SKILL_TACKLE), 69);
    EXPECT_EQ(GetSkillCueSlot(SKILL_FRENZY), 46);
    // Without a row the voice is the common one too.
    ASSERT_TRUE(hitter->LoadSounds(nullptr));
    EXPECT_EQ(static_cast<CCueTestTicket*>(hitter->GetCueTicket(CUE_VOICE_KO))->m_strName, "CommonKO");
}

// ---------------------------------------------------------------- playing

TEST_F(CharacterCuesTest, AnEmptySlotOrAGrouplessCuePlaysNothingAndKeepsTheCueClock) {
    m_sound.m_missing = {"ActionDodge"};
    m_sound.m_groupless = {"ActionBlock"};
    Build();
    CActorCharacter* hitter = Character(0, 0);
    hitter->SetHasModel(true);
    RunFrame(100);
    const int32_t clock = hitter->GetCueClock();
    ASSERT_GT(clock, 0);
    EXPECT_EQ(hitter->GetCueTicket(CUE_DODGE), nullptr);
    EXPECT_FALSE(hitter->PlayCue(CUE_DODGE));
    EXPECT_FALSE(hitter->PlayCue(CUE_BLOCK));
    EXPECT_FALSE(hitter->PlayCue(-1));
    EXPECT_FALSE(hitter->PlayCue(CUE_SLOT_COUNT));
    EXPECT_EQ(hitter->GetCueClock(), clock);
    EXPECT_TRUE(m_sound.m_plays.empty());
    // A cue that plays starts at the character's position and resets the clock.
    EXPECT_TRUE(hitter->PlayCue(CUE_BLITZ));
    EXPECT_EQ(hitter->GetCueClock(), 0);
    ASSERT_EQ(m_sound.m_plays.size(), 1u);
    EXPECT_EQ(m_sound.m_plays[0].strName, "ActionBlitz");
    const PrPoint3 position = hitter->GetInterpolatedObject()->GetPosition();
    EXPECT_FLOAT_EQ(m_sound.m_plays[0].afPosition[0], position.x);
    EXPECT_FLOAT_EQ(m_sound.m_plays[0].afPosition[1], position.y);
    hitter->SetHasModel(false);
}

TEST_F(CharacterCuesTest, UsingASkillPlaysItsCueUnlessTheRealTimeFlowSilencesIt) {
    const std::vector<std::pair<int32_t, float>> skills = {{SKILL_BLOCK, 0.0f}, {72, 0.0f}, {SKILL_MIGHTY_BLOW, 0.0f}};
    for (bool realTime : {false, true}) {
        SCOPED_TRACE(realTime ? "real time" : "turn based");
        Build(realTime, skills);
        CActorCharacter* hitter = Character(0, 0);
        hitter->GetSkills()->UseSkill(SKILL_BLOCK);
        hitter->GetSkills()->UseSkill(72);
        hitter->GetSkills()->UseSkill(SKILL_MIGHTY_BLOW);  // no cue of its own
        const std::vector<std::string> expected =
            realTime ? std::vector<std::string>{"SkillKickOffReturn"}
                     : std::vector<std::string>{"SkillBlock", "SkillKickOffReturn"};
        EXPECT_EQ(m_sound.PlayedNames(), expected);
        DestroyWorld();
    }
}

TEST_F(CharacterCuesTest, InjuriesSayKOWoundAndDeadByResult) {
    Build();
    CActorCharacter* victim = Character(1, 0);
    victim->ApplyInjury(nullptr, 0, false, false);
    victim->ApplyInjury(nullptr, 1, false, false);
    victim->ApplyInjury(nullptr, 2, false, false);
    victim->ApplyInjury(nullptr, -1, false, false);
    EXPECT_EQ(m_sound.PlayedNames(), (std::vector<std::string>{"OrcLinemanKO", "OrcLinemanWound", "OrcLinemanDead"}));
}

// ---------------------------------------------------------------- animation tags

TEST_F(CharacterCuesTest, HitsAndKicksPlayTheTargetsHurtVoiceAndTheBlowByGaitAndArmour) {
    Build();
    CActorCharacter* hitter = Character(0, 0);
    CActorCharacter* victim = Character(1, 0);
    // Without a target a hit plays nothing.
    Tag(hitter, AnimSets::Hit);
    EXPECT_TRUE(m_sound.m_plays.empty());

    hitter->SetActionTarget(victim);
    const struct {
        float speed;
        int armour;
        const char* impact;
        const char* foul;
    } cases[] = {{300.0f, 3, "ImpactHeavyArmorHeavyFist", "ActionFoulLarge"},
                 {300.0f, 1, "ImpactLightArmorHeavyFist", "ActionFoulLarge"},
                 {0.0f, 3, "ImpactHeavyArmorLightFist", "ActionFoulSmall"},
                 {0.0f, 0, "ImpactLightArmorLightFist", "ActionFoulSmall"}};
    for (const auto& c : cases) {
        SetGait(hitter, c.speed);
        victim->SetArmourClass(c.armour);
        m_sound.m_plays.clear();
        Tag(hitter, AnimSets::Hit);
        Tag(hitter, AnimSets::HitCrushFallF, 1);  // a crushing fall hits at tag 0, falls at tag 1
        Tag(hitter, AnimSets::HitCrushFallF, 0);
        Tag(hitter, AnimSets::KickGround);
        std::vector<std::string> expected = {"OrcLinemanHurt", c.impact};
        if (c.speed > 0.0f) expected.insert(expected.end(), {"ActionFallLarge", "ActionFallMed"});
        expected.insert(expected.end(), {"ActionFallSmall", "OrcLinemanHurt", c.impact, "OrcLinemanHurt", c.foul});
        EXPECT_EQ(m_sound.PlayedNames(), expected) << c.speed << "/" << c.armour;
    }
    ClearGait(hitter);
}

TEST_F(CharacterCuesTest, WaitSoundProbaZeroPlaysEveryWaitTagWithoutMatchDraws) {
    Build();
    CGameVariables variables;
    variables.Set("WaitSoundProba", Sdk::CAny(static_cast<int32_t>(0)));
    CActorCharacter* mate = Character(0, 1);
    const uint64_t draws = DrawCount();
    for (int i = 0; i < 5; ++i) Tag(mate, i % 2 == 0 ? AnimSets::Wait : AnimSets::Sub);
    EXPECT_EQ(m_sound.PlayedNames(), std::vector<std::string>(5, "HumanLinemanWait"));
    EXPECT_EQ(DrawCount(), draws);
    // The default: about one wait tag in eleven, still no match draw.
    CGameVariables::Remove("WaitSoundProba");
    m_sound.m_plays.clear();
    for (int i = 0; i < 1100; ++i) Tag(mate, AnimSets::Wait);
    EXPECT_GT(m_sound.m_plays.size(), 50u);
    EXPECT_LT(m_sound.m_plays.size(), 160u);
    EXPECT_EQ(DrawCount(), draws);
}

TEST_F(CharacterCuesTest, PassCatchTouchdownAndDodgeCues) {
    Build();
    CActorCharacter* hitter = Character(0, 0);
    SMatchWorldTuning& tuning = Match().GetWorldTuning();
    tuning.fPassDistanceFast = 8.0f;
    tuning.fPassDistanceMed = 15.0f;
    Ball().SetPosition2D(1.0f, 2.0f);
    for (float distance : {8.0f, 9.0f, 15.0f, 20.0f}) {
        Ball().SetTargetPoint(1.0f, 2.0f + distance);
        Tag(hitter, AnimSets::Pass);
    }
    EXPECT_EQ(m_sound.PlayedNames(),
              (std::vector<std::string>{"ActionPassFast", "ActionPassMed", "ActionPassMed", "ActionPassLong"}));

    m_sound.m_plays.clear();
    Ball().SetCarrier(nullptr);
    Tag(hitter, AnimSets::RunCatchF);
    Ball().SetCarrier(hitter);
    Tag(hitter, AnimSets::Pick);
    Tag(hitter, AnimSets::TouchDown);
    Tag(hitter, AnimSets::RunDodge);
    Tag(hitter, AnimSets::Breathing);
    EXPECT_EQ(m_sound.PlayedNames(), (std::vector<std::string>{"ActionBallFailedPick", "ActionBallPick",
                                                               "HumanLinemanTouchDown", "ActionDodge"}));
    Ball().SetCarrier(nullptr);
}

TEST_F(CharacterCuesTest, FallsSoundByGaitAndAStarsFallIsCommented) {
    Build();
    CActorCharacter* hitter = Character(0, 0);
    SetGait(hitter, 300.0f);
    Tag(hitter, AnimSets::FallPushF);
    SetGait(hitter, 0.0f);
    Tag(hitter, AnimSets::RunFallL_B);
    ClearGait(hitter);  // gait class 1 without a model
    Tag(hitter, AnimSets::FallBtoF);
    EXPECT_EQ(m_sound.PlayedNames(),
              (std::vector<std::string>{"ActionFallLarge", "ActionFallMed", "ActionFallSmall", "ActionFallSmall",
                                        "ActionFallMed", "ActionFallSmall"}));
    EXPECT_TRUE(m_actor.m_cues.empty()) << "not a star";

    hitter->SetStar(true);
    Tag(hitter, AnimSets::Injury);
    Tag(hitter, AnimSets::HitCrushFallB, 1);
    Tag(hitter, AnimSets::HitCrushFallB, 0);
    Tag(hitter, AnimSets::FallBtoF);  // a roll-over, not a fall of the star's
    ASSERT_EQ(m_actor.m_cues.size(), 2u);
    for (const auto& [character, cue] : m_actor.m_cues) {
        EXPECT_EQ(character, hitter);
        EXPECT_EQ(cue, kStarFallCommentCue);
    }
    hitter->SetStar(false);
}

TEST(CharacterCueRerolls, ASkillRerollThatFailsAgainPlaysTheSubjectsMissCue) {
    CRecordingSoundManager sound;
    CActorCharacter::SetTestSoundServices(&sound, nullptr);
    {
        DiceTest::CDiceMatch m;
        m.Hooks({{KR::Scenario::HOOK_FORCING_DODGE_FAIL, 1}, {KR::Scenario::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}});
        for (int t = 0; t < 2; ++t)
            for (int c = 1; c < 3; ++c)
                m.Place(m.Character(t, c), static_cast<uint8_t>(1 + c), static_cast<uint8_t>(20 + t));
        CActorCharacter* tackler = m.Character(1, 0);
        CActorCharacter* mover = m.Character(0, 0);
        m.Place(tackler, 6, 10);
        m.Place(mover, 6, 9);
        mover->SetTargetCell(m.Cell(6, 8));
        tackler->SetTargetCharacter(mover);
        // The Dodge skill re-rolls the failed dodge at once; it fails again.
        m.Skills(0, 0).Give(KR::SKILL_DODGE);
        ASSERT_TRUE(mover->LoadSounds(nullptr));
        ASSERT_TRUE(tackler->PushStateTackle());
        const std::vector<std::string> played = sound.PlayedNames();
        EXPECT_EQ(std::count(played.begin(), played.end(), "ActionRerollMiss"), 1);
        EXPECT_EQ(std::count(played.begin(), played.end(), "ActionRerollWin"), 0);
        mover->ReleaseCueTickets();
    }
    CActorCharacter::SetTestSoundServices(nullptr, nullptr);
    EXPECT_EQ(sound.m_iLiveTickets, 0);
}

// ---------------------------------------------------------------- content

TEST(CharacterCueContent, EveryCueNameHasASoundGroupAndPassDistancesAreOrdered) {
    std::unique_ptr<Sdk::CDataTree> config = MatchWorld::LoadShippedConfiguration();
    ASSERT_NE(config, nullptr);
    std::set<std::string> groups;
    const auto collect = [&groups](const Sdk::CDataTree* list) {
        if (list == nullptr) return;
        for (const auto& child : list->GetChildren()) groups.insert(child->GetName());
    };
    const Sdk::CDataTree* sets = config->FindChild("Sound/FilesMatch");
    ASSERT_NE(sets, nullptr);
    for (const auto& set : sets->GetChildren()) collect(set->FindChild("Groups/List"));
    for (int slot = 0; slot < CUE_SLOT_COUNT; ++slot) {
        const std::string name = slot >= CUE_VOICE_DEAD && slot <= CUE_VOICE_WAIT ? GetVoiceCueName(0, slot)
                                                                                  : GetCharacterCueName(slot);
        EXPECT_EQ(groups.count(name), 1u) << name;
    }
    // The race sets voice their positions.
    for (const auto& [key, types] :
         std::map<std::string, std::vector<int32_t>>{{"Human", {1, 2, 3, 4, 5}}, {"Orc", {21, 22, 23, 24, 25, 26}}}) {
        std::unique_ptr<Sdk::CDataTree> list =
            Sdk::CDataParser::Load(nullptr, std::string(KRUNBALL_DATA_DIR) + "/Sound/SoundsMatch" + key + ".xml");
        ASSERT_NE(list, nullptr) << key;
        std::set<std::string> voices;
        for (const auto& child : list->FindChild("Groups/List")->GetChildren()) voices.insert(child->GetName());
        for (int32_t type : types)
            for (int slot = CUE_VOICE_DEAD; slot <= CUE_VOICE_WAIT; ++slot)
                EXPECT_EQ(voices.count(GetVoiceCueName(type, slot)), 1u) << GetVoiceCueName(type, slot);
    }
    const Sdk::CDataTree* match = config->FindChild("Actors/Game/Match");
    ASSERT_NE(match, nullptr);
    const Sdk::CDataTree* fast = match->FindChild("PassDistance/Fast");
    const Sdk::CDataTree* med = match->FindChild("PassDistance/Med");
    ASSERT_TRUE(fast != nullptr && med != nullptr);
    EXPECT_LT(fast->GetValueFloat(), med->GetValueFloat()) << "a medium pass exists";
}

} // namespace
