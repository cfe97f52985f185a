#pragma once
// The falls settled by a chain of rolls: the tackle (a mover leaves a square
// next to opponents), the trip-up (a going-for-it square) and the stop by
// armour (a spell, a bomb or a landing hit the character).
//
// Each state keeps one KR::CRollRequest per roll, pushes the dice throws one
// after the other on its own character, reads every die when it is re-entered
// and, when all rolls are in, applies the result and pops itself.

#include <cstdint>

#include "game/Game/Actors/Character/StateCharacterThrowDice.h"

namespace KR {

// On the tackler T; the mover M is T's action target.
class CStateCharacterTackle : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterTackle)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;

    CRollRequest m_dodgeRoll;
    CRollRequest m_armorRoll;
    CRollRequest m_injuryRoll;
    int32_t m_iDodgeResult = -1;
    int32_t m_iArmorResult = -1;
    int32_t m_iInjuryResult = -1;
    // The diving tackler that follows the mover (borrowed).
    CActorCharacter* m_pFollower = nullptr;
    bool m_bFollowerPlaced = true;

private:
    void Finish(CActorCharacter* tackler, CActorCharacter* mover);
};

// On the character going for it.
class CStateCharacterTripUp : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterTripUp)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;

    CRollRequest m_tripRoll;
    CRollRequest m_armorRoll;
    CRollRequest m_injuryRoll;
    int32_t m_iTripResult = -1;
    int32_t m_iArmorResult = -1;
    int32_t m_iInjuryResult = -1;
    bool m_bFromMove = false;
};

// On the character hit.
class CStateCharacterStopByArmorThrowing : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterStopByArmorThrowing)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;

    CRollRequest m_armorRoll;
    CRollRequest m_injuryRoll;
    int32_t m_iArmorResult = -1;
    int32_t m_iInjuryResult = -1;
    bool m_bFromMove = false;
    // Mighty Blow kept from the armour roll for the injury.
    bool m_bMightyBlowUsed = false;
};

} // namespace KR
