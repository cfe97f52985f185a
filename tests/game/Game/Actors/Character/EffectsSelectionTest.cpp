// The character's effect slots (status markers forced each frame, wishes,
// the side markers' turn) and the character selection held by store IDs.

#include <gtest/gtest.h>

#include "game/Game/Actors/Character/ActorCharacterSelection.h"
#include "game/Game/Match/CharacterStatus.h"
#include "tests/game/Game/Actors/Character/DiceFixture.h"

namespace {

using DiceTest::CDiceMatch;
using KR::CActorCharacter;

bool Shown(const CActorCharacter* c, int slot) {
    const KR::SCharacterEffect* entry = c->GetEffectEntry(slot);
    return entry != nullptr && entry->m_bShown;
}

// The dice match with effect slots on every character (as a loaded model
// makes them).
class Effects : public ::testing::Test {
protected:
    Effects() {
        for (int t = 0; t < 2; ++t)
            for (int n = 0; n < 3; ++n) m.Character(t, n)->CreateEffectSlots();
    }
    CDiceMatch m;
};

TEST_F(Effects, StatusMarkersAreForcedByTheStatusAndGoneTheFrameAfter) {
    struct SCase {
        int32_t status;
        int slot;
    };
    const SCase cases[] = {{KR::STATUS_STUNNED, 10},     {KR::STATUS_SWELTERING_HEAT, 10}, {KR::STATUS_KNOCKED_OUT, 11},
                           {KR::STATUS_KNOCKED_DOWN, 12}, {KR::STATUS_INJURED, 13},         {KR::STATUS_DEAD, 14}};
    CActorCharacter* c = m.Character(1, 0);  // not the active team: no blitz exception
    for (const SCase& k : cases) {
        SCOPED_TRACE(k.slot);
        c->GetStatus()->SetStatus(k.status);
        c->UpdateEffects(16);
        for (int slot = 10; slot <= 16; ++slot) EXPECT_EQ(Shown(c, slot), slot == k.slot) << "slot " << slot;
        c->GetStatus()->SetStatus(KR::STATUS_OK);
        c->UpdateEffects(16);
        EXPECT_FALSE(Shown(c, k.slot)) << "without any explicit call";
    }
    c->GetStatus()->m_bTackleZoneSuspended = true;
    c->UpdateEffects(16);
    EXPECT_TRUE(Shown(c, 16));
    c->GetStatus()->m_bTackleZoneSuspended = false;
    c->UpdateEffects(16);
    EXPECT_FALSE(Shown(c, 16));
}

TEST_F(Effects, KnockedDownMarkerStaysOffWhileTheCharacterMayStillBlitzInItsTurn) {
    CActorCharacter* c = m.Character(0, 0);  // of the active team
    c->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    c->UpdateEffects(16);
    EXPECT_EQ(Shown(c, 12), !c->IsBlitzPossible());
    m.m_pMatch->SetActiveTeam(m.m_apTeams[1]);
    c->UpdateEffects(16);
    EXPECT_TRUE(Shown(c, 12));
}

TEST_F(Effects, WishesLastForcesLastOneFrameAndSlotsWithoutEntriesIgnoreBoth) {
    CActorCharacter* c = m.Character(0, 1);
    c->SetEffectWanted(6, true);
    c->SetEffectForced(4);
    c->UpdateEffects(16);
    EXPECT_TRUE(Shown(c, 6));
    EXPECT_TRUE(Shown(c, 4));
    c->UpdateEffects(16);
    EXPECT_TRUE(Shown(c, 6));
    EXPECT_FALSE(Shown(c, 4)) << "a state that stops forcing loses the marker a frame later";
    c->SetEffectWanted(6, false);
    c->UpdateEffects(16);
    EXPECT_FALSE(Shown(c, 6));
    // Slot 3 has no entry in the turn-based flow; a character without a model none at all.
    EXPECT_EQ(c->GetEffectEntry(3)->m_iEffect, -1);
    CActorCharacter bare;
    bare.SetEffectWanted(6, true);
    bare.SetEffectForced(10);
    EXPECT_EQ(bare.GetEffectEntry(6), nullptr);
    EXPECT_TRUE(bare.UpdateEffects(16));
}

TEST_F(Effects, SideMarkersAreTurnedForTheTeamWhoseSideIsNotOne) {
    CActorCharacter* home = m.Character(0, 0);  // side 1
    CActorCharacter* away = m.Character(1, 0);  // side 0
    for (int slot = 7; slot <= 9; ++slot) {
        home->SetEffectWanted(slot, true);
        away->SetEffectWanted(slot, true);
    }
    home->UpdateEffects(16);
    away->UpdateEffects(16);
    for (int slot = 7; slot <= 9; ++slot) {
        EXPECT_FLOAT_EQ(home->GetEffectEntry(slot)->m_fRotation, 0.0f);
        EXPECT_NEAR(away->GetEffectEntry(slot)->m_fRotation, 3.14159265f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(away->GetEffectEntry(6)->m_fRotation, 0.0f);
}

TEST_F(Effects, LeaderAndSelectionRingsFollowTheirTeams) {
    CActorCharacter* c = m.Character(0, 2);
    m.m_apTeams[0]->SetActiveCharacter(c, true);
    KR::CActorPlayerTeam* side = m.m_apTeams[0]->GetPlayerTeam();
    EXPECT_TRUE(side->GetSelection().AddCharacter(m.Character(0, 1)));
    c->UpdateEffects(16);
    m.Character(0, 1)->UpdateEffects(16);
    EXPECT_TRUE(Shown(c, 1));
    EXPECT_FALSE(Shown(c, 0));
    EXPECT_TRUE(Shown(m.Character(0, 1), 0));
    ASSERT_TRUE(side->SelectCharacter(c));
    c->UpdateEffects(16);
    m.Character(0, 1)->UpdateEffects(16);
    EXPECT_TRUE(Shown(c, 0));
    EXPECT_FALSE(Shown(m.Character(0, 1), 0));
}

// ---------------------------------------------------------------- selection

TEST(CharacterSelection, HoldsEachCharacterOnceByItsStoreId) {
    CDiceMatch m;
    KR::CActorCharacterSelection selection;
    EXPECT_EQ(selection.GetType().GetName(), "CActorCharacterSelection");
    CActorCharacter* a = m.Character(0, 0);
    CActorCharacter* b = m.Character(1, 1);
    EXPECT_TRUE(selection.AddCharacter(a));
    EXPECT_FALSE(selection.AddCharacter(a)) << "an equal ID is held already";
    EXPECT_TRUE(selection.Add(b->GetID()));
    EXPECT_FALSE(selection.AddCharacter(nullptr));
    EXPECT_FALSE(selection.Add(m.m_pMatch->GetID())) << "not a character";
    EXPECT_FALSE(selection.Add(Sdk::ID(a->GetID().GetStoreId(), a->GetID().GetSlot(), a->GetID().GetSerial() + 7)));
    ASSERT_EQ(selection.GetCount(), 2u);
    EXPECT_EQ(selection.GetFirst(), a);
    EXPECT_EQ(selection.GetCharacters(), (std::vector<CActorCharacter*>{a, b}));
    EXPECT_TRUE(selection.Contains(b));
    CActorCharacter outside;  // not in the store
    EXPECT_FALSE(selection.AddCharacter(&outside));
}

TEST(CharacterSelection, RemoveTeamErasesThatTeamAndStaleEntriesKeepingTheOrder) {
    CDiceMatch m;
    KR::CActorCharacterSelection selection;
    CActorCharacter* home0 = m.Character(0, 0);
    CActorCharacter* away0 = m.Character(1, 0);
    CActorCharacter* home1 = m.Character(0, 1);
    KR::CActorInit plain;
    // Characters without a team count as team -1.
    auto* loner = static_cast<CActorCharacter*>(m.m_store.AddActor(new CActorCharacter(), &plain));
    auto* ghost = static_cast<CActorCharacter*>(m.m_store.AddActor(new CActorCharacter(), &plain));
    ASSERT_NE(loner, nullptr);
    ASSERT_NE(ghost, nullptr);
    for (CActorCharacter* c : {home0, loner, away0, ghost, home1}) ASSERT_TRUE(selection.AddCharacter(c));
    // A character gone from the store stops resolving; any index sweeps it out.
    ASSERT_TRUE(m.m_store.DestroyActorById(ghost->GetID()));
    EXPECT_EQ(selection.GetCount(), 5u);
    EXPECT_EQ(selection.GetCharacters(), (std::vector<CActorCharacter*>{home0, loner, away0, home1}));
    selection.RemoveTeam(1);
    EXPECT_EQ(selection.GetCount(), 3u);
    EXPECT_EQ(selection.GetCharacters(), (std::vector<CActorCharacter*>{home0, loner, home1}));
    selection.RemoveTeam(-1);
    EXPECT_EQ(selection.GetCharacters(), (std::vector<CActorCharacter*>{home0, home1}));
    selection.RemoveTeam(0);
    EXPECT_EQ(selection.GetCount(), 0u);
}

} // namespace
