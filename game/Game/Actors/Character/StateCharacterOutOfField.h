#pragma once
// A character that leaves the pitch into the crowd: the crowd's injury roll
// decides its status and its team zone.

#include <cstdint>
#include <memory>

#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Actors/Character/StateCharacterBlock.h"

namespace KR {

class CActorCharacter;

// What the crowd's injury did to a character.
struct SCrowdInjuryOutcome {
    int32_t iStatus = 0;
    int32_t iZone = 0;
    // The injury kind written to the character's pending record (0 stunned,
    // 1 knocked out, 2 casualty; -1 none), counted when the character
    // settles; or the statistics counted at once (older rules).
    int32_t iPendingKind = -1;
    bool bCountedAtOnce = false;
    bool bSkillUsed = false;
};

class CCell;
struct CRollRequest;

// A character pushed over the touch line: it runs to its crowd spot (the
// character's m_afMoveOutPoint), takes the crowd's injury throw there, and
// once the throw comes back the crowd's injury decides its status and zone,
// its team is asked for a turnover and the state pops; the idle state below
// then sends it to its zone.
class CStateCharacterMoveOutOfField : public CStateCharacterShadowable {
    SDK_DECLARE_CLASS(CStateCharacterMoveOutOfField)
public:
    CStateCharacterMoveOutOfField();
    ~CStateCharacterMoveOutOfField() override;

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    // Fails without a position object while the spot is not reached.
    bool Step(int32_t dt) override;

    CCell* GetLeftCell() const { return m_pLeftCell; }
    // The crowd roll: -1 none, 0 to be thrown, else the raw die taken.
    const CRollRequest* GetCrowdRoll() const { return m_pCrowdRoll.get(); }

private:
    CCell* m_pLeftCell = nullptr;
    std::unique_ptr<CRollRequest> m_pCrowdRoll;
};

// Puts the character on its spot of its zone: off the pitch its cell link
// and its pending commands are cleared; it faces the pitch centre.
void PlaceAtZoneSpot(CActorCharacter& character);

// The crowd's injury of a character pushed out of the pitch, from the raw
// die total: below the knock-out limit (injury row 1) "OK" and the
// reserves, below the casualty limit (row 2) "KnockedOut" and the
// knocked-out box (ThickSkull turns the limit itself back into "OK"), else
// "Injured" and the casualty box; in extra time a casualty is a knock-out.
// The injury is counted once: under current rules through the pending
// record only (older rules count it at once). The opposing team's crowd
// gauge grows by the outcome.
SCrowdInjuryOutcome ApplyCrowdInjuryTo(CActorCharacter& character, float rawDie);

} // namespace KR
