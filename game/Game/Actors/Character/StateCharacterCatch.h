#pragma once
// The end of the ball's journey in a player's hands.
//
// KR::CStateCharacterCatchBall: the catch of a ball in flight whose outcome
// was settled before (by the pass, the hand-off or the kick-off catch): the
// catcher becomes the carrier, the pass or the interception is credited
// (statistics, awards, match events, messages, instant replay) and the
// catching animation plays. It lasts one Enter and pops itself; a caught
// bomb hands over to the bomb-throw wait instead.
//
// KR::CStateCharacterPickBall: picking up the ball lying on the character's
// cell. One roll (the pick-up dice kind), then the character carries the
// ball or the ball bounces; a player who ran onto the ball loses his team
// the turn (reason 2), one to whom the ball came (it bounced or was dropped
// into his cell) does not.
//
// Both are pushed (immediate pushes, the same class in both flows) by the
// resting state when the ball reaches the character and by the actions that
// end on the ball's cell.
//
// KR::CCatchRollSlot: the one catch roll of the states that settle a catch
// by a single roll of their own (the dive, the kick-off catch).

#include <cstdint>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
#include "game/Game/Actors/Character/StateCharacterThrowDiceBall.h"

namespace KR {

class CActorBall;
class CActorCharacter;

// One catch roll pushed on the catcher and read back in its state's Enter:
// the slot and its result. The state keeps its own class descriptor; this
// is only the roll's bookkeeping.
class CCatchRollSlot {
public:
    // -1 not rolled, 0 success, 1 failure.
    int32_t GetCatchResult() const { return m_iCatchResult; }
    const CRollRequest& GetCatchRoll() const { return m_CatchRoll; }

protected:
    // Not rolled yet; the roll wanted, or none to roll.
    void ResetCatchRoll(bool wanted);
    // The pushed catch roll came back (previous is its dice state): the
    // result is the rules subject's catch test of the kept die. True then.
    bool TakeCatchResult(CActorCharacter* character, Sdk::CState* previous);
    // Pushes the wanted catch roll on the character, its own rules subject
    // (true). When none can be pushed the slot closes and the catch fails.
    bool AskCatchRoll(CActorCharacter* character);

    int32_t m_iCatchResult = -1;
    CRollRequest m_CatchRoll;
};

class CStateCharacterCatchBall : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterCatchBall)
public:
    // Instant-replay kinds offered.
    static constexpr int32_t kReplayCompletion = 3;
    static constexpr int32_t kReplayInterception = 4;
    // The public bar's event of a catch.
    static constexpr int kPublicEventCatch = 5;

    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;

    // Asks the match for an instant replay of that kind about the last
    // carrier and the catcher, unless the catcher stands on the end row where
    // his team scores.
    void OfferReplay(CActorCharacter* lastCarrier, int32_t kind);

private:
    void CreditCompletion(CActorCharacter* catcher, CActorCharacter* lastCarrier, const CActorBall& ball);
    void CreditInterception(CActorCharacter* catcher, CActorCharacter* lastCarrier, CActorBall& ball);
};

// The pick-up keeps its "arrives as a catch" flag in the catch mark the
// pick-up roll and the pick-up modifiers read (m_bArrivesAsCatch).
class CStateCharacterPickBall : public CStateCharacter, public SPickBallCatchMark {
    SDK_DECLARE_CLASS(CStateCharacterPickBall)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;

    // The ball came to the character (it did not move onto it): the pick-up
    // counts as a catch for its roll and a failure costs no turnover.
    bool ArrivesAsCatch() const { return m_bArrivesAsCatch; }
    // -1 not rolled, 0 success, 1 failure.
    int32_t GetPickResult() const { return m_iPickResult; }
    const CRollRequest& GetPickRoll() const { return m_PickRoll; }

private:
    void Resolve(CActorCharacter* character);

    CRollRequest m_PickRoll;
    int32_t m_iPickResult = -1;
};

} // namespace KR
