#pragma once
// KR::CStateMatch: the base of every state of the match actor's machine.
// Update and Step do nothing, messages are ignored; a state may be entered a
// second time (after a stop of all characters pops off it).

#include <cstdint>
#include <string>

#include "Sdk/App/StateMachine/State.h"

namespace KR {

class CActorMatch;
class CActorMatchTT;

class CStateMatch : public Sdk::CState {
    SDK_DECLARE_CLASS(CStateMatch)
public:
    CStateMatch();
    ~CStateMatch() override;

    // The owning actor when it is a match actor (of the turn-based kind for
    // the second), else null.
    CActorMatch* GetMatchActor() const;
    CActorMatchTT* GetMatchActorTT() const;

    // ---- the forfeit rule at a kick-off and the turnover announcement
    // What the calling kicker placement keeps of a forfeit.
    struct SFieldCheck {
        // The no-more-players flags of the two teams (cleared on a forfeit).
        bool abNoMorePlayers[2] = {false, false};
        // Set on a forfeit: the placement is abandoned.
        bool bPlacementAbandoned = false;
        // 0 the first half is over, 1 the match is over (or decided), 2 the
        // half goes on; -1 while no forfeit was found.
        int32_t iEndKind = -1;
        // The announcement: its text id and the formatted text.
        int32_t iTextId = -1;
        std::string strMessage;
    };
    // False when both teams can field players (nothing changes). Otherwise
    // applies the forfeit (touchdowns to the other team, or one touchdown
    // and two turns / a minute when only knocked-out players are left),
    // announces it (a local human confirms it, a computer side sends its
    // confirmation at once) and returns true.
    bool CheckTeamsCanField(SFieldCheck& caller);
    // The touchdowns a forfeit is worth now.
    uint8_t GetForfeitTouchdowns() const;
    // Turn-based: 4 in the first half plus half the turns left, rounded up
    // (turns left = turns per half - counter - 1, kept within 0..turns per half).
    static uint8_t ComputeForfeitTouchdownsTT(int32_t half, uint8_t turnsPerHalf, int32_t turnCounter);
    // Real-time: 4 in the first half plus the whole minutes left, plus one.
    static uint8_t ComputeForfeitTouchdownsRT(int32_t half, int32_t halfLengthMs, int32_t prolongationMs, int32_t elapsedMs);
    // The confirmation of the forfeit box: the confirming side(s) send their
    // confirmation, every box closes; true.
    bool OnForfeitMessageConfirmed(int32_t value);
    // The box's {function, context} form (context: the state; false for none).
    static bool ForfeitMessageCallback(void* context, int32_t value);
    // Shows why the active team lost its turn (text 520); sets *announced.
    // Returns the text shown.
    std::string AnnounceTurnover(bool* announced = nullptr) const;
};

} // namespace KR
