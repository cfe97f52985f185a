#pragma once
// KR::CStateMatch: the base of every state of the match actor's machine.
// Update and Step do nothing, messages are ignored; a state may be entered a
// second time (after a stop of all characters pops off it).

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
};

} // namespace KR
