// The character's effects: the 17 slot entries (selection ring, blitzer,
// referee, control marker, re-roll mark, side markers, status markers) and
// the per-frame rule that shows those wanted or forced and hides the others.

#include <cmath>

#include "engine3d/main/PrMath.h"
#include "engine3d/main/PrNode.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/CharacterStatus.h"

namespace KR {

namespace {

// The effect kind of each slot (-1: none).
constexpr int32_t kCharacterSlotEffects[CActorCharacter::kEffectSlotCount] = {26, 4,  32, 39, 43, 11, 25, 12, 13,
                                                                              14, 58, 57, 56, 55, 54, -1, 50};
constexpr float kEffectsPi = 3.14159265358979f;

bool EffectsIsTouchdown(const Sdk::CState* state) {
    return CStateCharacter::IsKindOfName(state, "CStateCharacterTouchDown");
}

bool EffectsIsKickoff(const Sdk::CState* state) {
    return CStateCharacter::IsKindOfName(state, "CStateCharacterKickoffThrow") ||
           CStateCharacter::IsKindOfName(state, "CStateCharacterKickoffCatch");
}

} // namespace

void CActorCharacter::CreateEffectSlots() {
    const size_t first = m_vEffects.size();
    m_vEffects.resize(first + kEffectSlotCount);
    for (int slot = 0; slot < kEffectSlotCount; ++slot) {
        m_aiEffectSlot[slot] = static_cast<int32_t>(first) + slot;
        SCharacterEffect& entry = m_vEffects[first + static_cast<size_t>(slot)];
        entry.m_iEffect = (slot == 3 && !IsRealTimeMatch()) ? -1 : kCharacterSlotEffects[slot];
        entry.m_uWantedOn = 0;
        entry.m_uForcedOn = 0;
    }
}

const SCharacterEffect* CActorCharacter::GetEffectEntry(int slot) const {
    const int32_t index = GetEffectSlot(slot);
    if (index < 0 || static_cast<size_t>(index) >= m_vEffects.size()) return nullptr;
    return &m_vEffects[static_cast<size_t>(index)];
}

void CActorCharacter::SetEffectWanted(int slot, bool on) {
    const int32_t index = GetEffectSlot(slot);
    if (index < 0 || static_cast<size_t>(index) >= m_vEffects.size()) return;
    m_vEffects[static_cast<size_t>(index)].m_uWantedOn = on ? 1 : 0;
}

void CActorCharacter::SetEffectForced(int slot) {
    const int32_t index = GetEffectSlot(slot);
    if (index < 0 || static_cast<size_t>(index) >= m_vEffects.size()) return;
    m_vEffects[static_cast<size_t>(index)].m_uForcedOn = 1;
}

bool CActorCharacter::UpdateEffects(int32_t /*dt*/) {
    const int32_t status = m_status.GetStatus();
    const Sdk::CState* state = GetCurrentState();
    const bool touchdown = EffectsIsTouchdown(state);
    const CActorMatch* match = CActorMatch::GetCurrent();
    const bool realTime = match != nullptr && match->IsRealTime();

    // 1. Status markers.
    if (m_status.m_bTackleZoneSuspended) SetEffectForced(16);
    if (status == STATUS_KNOCKED_OUT) SetEffectForced(11);
    if (status == STATUS_KNOCKED_DOWN) {
        const bool ownTurn = match != nullptr && m_pTeam != nullptr && match->GetActiveTeam() == m_pTeam;
        if (realTime || !(ownTurn && IsBlitzPossible())) SetEffectForced(12);
    }
    if (status == STATUS_STUNNED || status == STATUS_SWELTERING_HEAT)
        SetEffectForced(10);
    if (status == STATUS_INJURED) SetEffectForced(13);
    if (status == STATUS_DEAD) SetEffectForced(14);

    // 2. Blitzer and referee markers.
    if (!touchdown && m_pTeam != nullptr && m_pTeam->GetLeaderCharacter() == this) SetEffectForced(1);
    if ((!touchdown && status == STATUS_OUT_BY_REFEREE) ||
        status == STATUS_VAMPIRE_DIDNT_FEED)
        SetEffectForced(2);

    // 3. Selection rings of both player teams.
    const CActorGame* game = CActorGame::GetCurrent();
    for (size_t t = 0; t < 2; ++t) {
        const CActorTeam* team = game != nullptr ? game->GetTeam(t) : nullptr;
        const CActorPlayerTeam* side = team != nullptr ? team->GetPlayerTeam() : nullptr;
        if (side == nullptr) continue;
        if (side->GetSelectedCharacter() == this) {
            SetEffectForced(0);
        } else if (side->GetSelection().Contains(this) && !touchdown && !EffectsIsKickoff(state)) {
            SetEffectForced(0);
        }
    }

    // 4. The computer's acting character, turn-based.
    const CActorTeam* own = game != nullptr && (GetTeamIndex() == 0 || GetTeamIndex() == 1)
                                ? game->GetTeam(static_cast<size_t>(GetTeamIndex()))
                                : nullptr;
    const CActorPlayerTeam* ownSide = own != nullptr ? own->GetPlayerTeam() : nullptr;
    if (!Sdk::IsKindOf<CActorPlayerTeamHuman>(ownSide) && match != nullptr && !realTime && state != nullptr &&
        !Sdk::IsKindOf<CStateCharacterIdle>(state) && !EffectsIsKickoff(state) && status == STATUS_OK &&
        m_iZone == ZONE_PITCH)
        SetEffectForced(0);

    // 5. The control marker of a human side's directly controlled character.
    for (size_t t = 0; t < 2; ++t) {
        const CActorTeam* team = game != nullptr ? game->GetTeam(t) : nullptr;
        const CActorPlayerTeam* side = team != nullptr ? team->GetPlayerTeam() : nullptr;
        if (Sdk::IsKindOf<CActorPlayerTeamHuman>(side) && side->GetCurrentCharacter() == this) SetEffectForced(3);
    }

    // 6. Drawing.
    float x = 0.0f;
    float y = 0.0f;
    GetPosition2D(x, y);
    const bool turned = GetTeamSide() != 1;
    for (int slot = 0; slot < kEffectSlotCount; ++slot) {
        const int32_t index = m_aiEffectSlot[slot];
        if (index < 0 || static_cast<size_t>(index) >= m_vEffects.size()) continue;
        m_vEffects[static_cast<size_t>(index)].m_fRotation = (slot >= 7 && slot <= 9 && turned) ? kEffectsPi : 0.0f;
    }
    for (SCharacterEffect& entry : m_vEffects) {
        entry.m_bShown = entry.m_uWantedOn != 0 || entry.m_uForcedOn != 0;
        if (entry.m_bShown) {
            if (entry.m_pNode != nullptr) {
                const PrPoint3& world = entry.m_pNode->GetWorldTranslate();
                entry.m_afPosition[0] = world.x;
                entry.m_afPosition[1] = world.y;
                entry.m_afPosition[2] = world.z;
            } else {
                entry.m_afPosition[0] = x * 100.0f;
                entry.m_afPosition[1] = y * 100.0f;
                entry.m_afPosition[2] = 0.0f;
            }
            if (entry.m_pEffectNode != nullptr) {
                entry.m_pEffectNode->SetTranslate(PrPoint3(entry.m_afPosition[0], entry.m_afPosition[1], entry.m_afPosition[2]));
                PrMatrix3 rotation;
                rotation.MakeZRotation(entry.m_fRotation);
                entry.m_pEffectNode->SetRotate(rotation);
                entry.m_pEffectNode->SetAppCulled(false);
            }
        } else if (entry.m_pEffectNode != nullptr) {
            entry.m_pEffectNode->SetAppCulled(true);
        }
        entry.m_uForcedOn = 0;
    }
    return true;
}

} // namespace KR
