// The character actor: initialisation from the team's record and its log
// line, the per-turn rules it answers itself, the floating-text stagger, the
// re-roll mark and the frame passes without a model.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Sdk/App/ActorStore.h"
#include "Sdk/Data/DataTree.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Game/ActorGameInit.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Gfx/Character3D.h"
#include "game/Manager/MatchPlayerInit.h"
#include "tests/support/LogCapture.h"

namespace {

class ActorCharacterTest : public ::testing::Test {
protected:
    ActorCharacterTest() : m_log(::Test::CLogCapture::kCurrent) {
        m_config = Sdk::CDataTree::ParseText("<Actors><Game/></Actors>");
        KR::CActorGameInit init(m_config->FindChild("Game"));
        m_pGame = static_cast<KR::CActorGame*>(m_store.AddActor(new KR::CActorGame(), &init));
        m_grid.Build();
        KR::CActorInit plain;
        for (int t = 0; t < 2; ++t) {
            m_apTeams[t] = static_cast<KR::CActorTeam*>(m_store.AddActor(new KR::CActorTeam(), &plain));
            m_apTeams[t]->SetIndex(t);
            m_pGame->SetTeam(static_cast<size_t>(t), m_apTeams[t]);
        }
    }
    ~ActorCharacterTest() override { m_store.DestroyAllActors(); }

    // A player record: id, name, type and the shirt number.
    static void FillPlayer(KR::CMatchPlayer& player, int32_t id, const std::string& name) {
        player.m_player[0] = Sdk::CAny(id);
        player.m_player[2].SetString(name);
        player.m_player[3] = Sdk::CAny(int32_t(1));
        player.m_player[12] = Sdk::CAny(int32_t(7));
        player.m_strTypeName = "Lineman";
    }

    KR::CActorCharacter* Create(KR::CMatchPlayer* player, KR::CCell* start = nullptr, int32_t zone = 2,
                                bool withConfig = true) {
        KR::CActorCharacterInit init(withConfig ? m_config.get() : nullptr, player, nullptr, start, zone);
        return static_cast<KR::CActorCharacter*>(m_store.AddActor(new KR::CActorCharacter(), &init));
    }

    // The log lines that start with text.
    std::vector<std::string> LinesStartingWith(const std::string& text) const {
        std::vector<std::string> out;
        for (const std::string& line : m_log.Lines())
            if (line.find(text) != std::string::npos) out.push_back(line.substr(line.find(text)));
        return out;
    }

    ::Test::CLogCapture m_log;
    std::unique_ptr<Sdk::CDataTree> m_config;
    KR::CMatchCellGrid m_grid;
    KR::CMatchPlayer m_players[4];
    Sdk::CActorStore m_store;
    KR::CActorGame* m_pGame = nullptr;
    KR::CActorTeam* m_apTeams[2] = {nullptr, nullptr};
};

TEST_F(ActorCharacterTest, InitLogsTheLoadTextWithTheNameOfTwentyFourCharacters) {
    struct Case {
        const char* name;
        const char* shown;
        const char* logged;
    };
    const Case cases[] = {
        {"Gr%k", "Gr?k", "Loaded:07 Gr?k                    "},
        {"Abcdefghijklmnopqrstuvwxyz", "Abcdefghijklmnopqrstuvwxyz", "Loaded:07 Abcdefghijklmnopqrstuvwx"},
    };
    for (const Case& c : cases) {
        m_log.Clear();
        FillPlayer(m_players[0], 7, c.name);
        KR::CActorCharacter* character = Create(&m_players[0]);
        ASSERT_NE(character, nullptr) << c.name;
        EXPECT_EQ(character->GetName(), c.shown);
        const std::vector<std::string> lines = LinesStartingWith("Loaded:");
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0], c.logged);
        m_store.DestroyActor(character);
    }
}

TEST_F(ActorCharacterTest, InitStartsTheCharacterOnItsCellInItsZone) {
    FillPlayer(m_players[0], 12, "Urk");
    KR::CCell* start = m_grid.GetCell(3, 4);
    KR::CActorCharacter* character = Create(&m_players[0], start, 2);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->GetId(), 12);
    EXPECT_EQ(character->GetShirtNumber(), 7);
    EXPECT_EQ(character->GetPositionName(), "Lineman");
    EXPECT_EQ(character->GetZone(), 2);
    EXPECT_EQ(character->GetCell(), start);
    EXPECT_EQ(start->GetOccupant(), nullptr) << "the placement occupies cells, not Init";
    EXPECT_EQ(character->GetStatus()->GetStatus(), KR::STATUS_OK);
    EXPECT_EQ(character->GetStatus()->m_uCasualtyEntry, 255);
    EXPECT_EQ(character->GetStatus()->m_iEngagementId, -1);
    EXPECT_EQ(character->GetStatus()->m_iSpellMark, -1);
    EXPECT_EQ(character->GetBallReactionMode(), KR::CActorCharacter::BALL_REACTED);
    ASSERT_NE(character->GetStatistics(), nullptr);
    EXPECT_EQ(character->GetStatistics()->Get(KR::CCharacterStatistics::kPlayerIdColumn), 12);
    EXPECT_NE(character->GetSkills(), nullptr);
    EXPECT_NE(character->GetGoingForItObject(), nullptr);
    EXPECT_EQ(character->GetRulesSubject(), character);
    EXPECT_FALSE(character->HasModel());
    float x = 0.0f;
    float y = 0.0f;
    character->GetPosition2D(x, y);
    const KR::SPitchPoint centre = start->GetCentre();
    EXPECT_FLOAT_EQ(x, centre.x);
    EXPECT_FLOAT_EQ(y, centre.y);
    EXPECT_EQ(character->GetKitSet(), "Set02_Red");
}

TEST_F(ActorCharacterTest, InitRefusesIncompleteRecords) {
    KR::CActorInit plain;
    EXPECT_NE(m_store.AddActor(new KR::CActorCharacter(), &plain), nullptr) << "a bare character";
    FillPlayer(m_players[0], 3, "Nob");
    EXPECT_EQ(Create(nullptr), nullptr) << "no player record";
    EXPECT_EQ(Create(&m_players[0], nullptr, 2, false), nullptr) << "no configuration node";
    EXPECT_TRUE(LinesStartingWith("Loaded:").empty()) << "silent";

    m_players[1].m_player[0] = Sdk::CAny(int32_t(4));
    m_players[1].m_player[2].SetString("Nameless");
    EXPECT_EQ(Create(&m_players[1]), nullptr) << "no type";
    const std::vector<std::string> lines = LinesStartingWith("Loaded:");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Loaded:04 Nameless                 Could not retrieve type");
}

TEST_F(ActorCharacterTest, TeamLinksAndTheOpposingTeam) {
    FillPlayer(m_players[0], 1, "A");
    KR::CActorCharacter* character = Create(&m_players[0]);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->GetTeamIndex(), -1);
    EXPECT_EQ(character->GetOpposingTeam(), m_apTeams[0]) << "without a team";
    m_apTeams[0]->AddCharacter(character);
    EXPECT_EQ(character->GetTeamIndex(), 0);
    EXPECT_EQ(character->GetNumber(), 0);
    EXPECT_EQ(character->GetOpposingTeam(), m_apTeams[1]);
}

TEST_F(ActorCharacterTest, FloatingTextsStaggerTwoAndAHalfSecondsAtMostFour) {
    FillPlayer(m_players[0], 1, "A");
    KR::CActorCharacter* character = Create(&m_players[0]);
    ASSERT_NE(character, nullptr);
    const int32_t expected[] = {0, 2500, 5000, 7500};
    bool accepted = false;
    for (int32_t delay : expected) {
        EXPECT_EQ(character->ReserveFloatingTextDelay(accepted), delay);
        EXPECT_TRUE(accepted);
    }
    EXPECT_EQ(character->ReserveFloatingTextDelay(accepted), 0);
    EXPECT_FALSE(accepted) << "a fifth text is refused";
    EXPECT_EQ(character->GetFloatingTextDelay(), 10000);
    character->Process(10000);
    EXPECT_EQ(character->GetFloatingTextDelay(), 0);
    EXPECT_EQ(character->ReserveFloatingTextDelay(accepted), 0);
    character->Process(2500);
    EXPECT_EQ(character->ReserveFloatingTextDelay(accepted), 0) << "2.5 s after the last text";
    EXPECT_TRUE(accepted);
}

TEST_F(ActorCharacterTest, TheReRollMarkNeedsARemainingReRoll) {
    FillPlayer(m_players[0], 1, "A");
    FillPlayer(m_players[1], 2, "B");
    KR::CActorCharacter* first = Create(&m_players[0]);
    KR::CActorCharacter* second = Create(&m_players[1]);
    m_apTeams[0]->AddCharacter(first);
    m_apTeams[0]->AddCharacter(second);
    m_apTeams[0]->SetReRolls(1);
    first->SetReRollMark(true);
    EXPECT_TRUE(first->IsReRollMarked());
    second->SetReRollMark(true);
    EXPECT_FALSE(second->IsReRollMarked()) << "one re-roll, already marked on a team-mate";
    first->SetReRollMark(false);
    second->SetReRollMark(true);
    EXPECT_TRUE(second->IsReRollMarked());
    m_apTeams[0]->SetReRolls(0);
    first->SetReRollMark(true);
    EXPECT_FALSE(first->IsReRollMarked()) << "no re-roll left";
}

TEST_F(ActorCharacterTest, BlitzNeedsTheFieldAStandingOrProneCharacterAndItsTurn) {
    FillPlayer(m_players[0], 1, "A");
    KR::CActorCharacter* character = Create(&m_players[0], nullptr, 0);
    ASSERT_NE(character, nullptr);
    EXPECT_TRUE(character->IsBlitzPossible());
    character->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    EXPECT_TRUE(character->IsBlitzPossible()) << "prone: stands up first";
    character->GetStatus()->SetStatus(KR::STATUS_STUNNED);
    EXPECT_FALSE(character->IsBlitzPossible());
    character->GetStatus()->SetStatus(KR::STATUS_OK);
    character->SetZone(KR::CActorCharacter::ZONE_RESERVES);
    EXPECT_FALSE(character->IsBlitzPossible()) << "off the field";
    character->SetZone(KR::CActorCharacter::ZONE_PITCH);
    character->SetFirstTurnToAct(1);
    EXPECT_FALSE(character->IsBlitzPossible()) << "marked as having acted this turn";
    character->SetActionFlags(KR::CActorCharacter::ACTION_NO_BLITZ);
    EXPECT_FALSE(character->CanBlitz());
}

TEST_F(ActorCharacterTest, WithoutAModelTheUpdateIsFrozenAndLoadingTwiceIsRefused) {
    FillPlayer(m_players[0], 1, "A");
    KR::CActorCharacter* character = Create(&m_players[0]);
    ASSERT_NE(character, nullptr);
    character->SetTagTime(0, 10);
    EXPECT_TRUE(character->Update(100));
    EXPECT_EQ(character->GetAnimClock(), 0) << "no model: nothing runs";
    EXPECT_EQ(character->GetTagTime(0), 10);

    KR::CCharacter3D model;
    character->Set3DObject(&model);
    EXPECT_FALSE(character->Load3D(0, &m_players[0], false, nullptr)) << "a model is there already";
    character->Set3DObject(nullptr);
}

} // namespace
