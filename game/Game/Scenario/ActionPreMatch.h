#pragma once
// Pre-match set-up, match launch and exit.
//
// "ActionPreMatchInit": "RT" (bool, true), "Home" (1), "Away" (2),
// "DurationRT" (10000), "DurationTT" (3599), "Difficulty" (2; outside 1..3
// read as 2), "Stadium" (6). While the game is in its menus it sets a match
// up through the match manager from the main database (the stadium goes to
// the game variable "Level" with two digits); it finishes at once.
//
// "ActionMatchLaunch": the same set-up, then, when the match manager set the
// match up, the launch: the GUI actor's scenario-match flag, the game
// actor's change to the platform's match-loading state and a pop of the GUI
// actor's state, all queued. Done once the game actor has left the menus
// and the loading state (of any platform). A failed set-up launches nothing
// and the action waits in the menus.
//
// "ActionMatchExit": during match play (with the command layer and a match
// actor) the match actor changes to its end state; done once the game
// actor has left the play and unload states.

#include <cstdint>
#include <string>

#include "game/DB/DBRow.h"
#include "game/Game/Scenario/Task.h"

namespace KR {
class CActorGame;
class CDatabase;
class CGameVariables;
class CManagerMatch;
class CRandomMersenneTwister;
} // namespace KR

namespace KR::Scenario {

// What the pre-match set-up asks of the match manager.
struct SPreMatchSetUp {
    bool bRealTime = true;
    int32_t iHome = 1;
    int32_t iAway = 2;
    int32_t iDurationRT = 10000;
    int32_t iDurationTT = 3599;
    int32_t iDifficulty = 2;
    int32_t iStadium = 6;
};

// The calendar row (75 values) with the two team ids.
CDBRow MakePreMatchCalendarRow(const SPreMatchSetUp& setUp);
// The rules row (46 values): the flow, the five feature flags and the durations.
CDBRow MakePreMatchRulesRow(const SPreMatchSetUp& setUp);
// The "Level" of a stadium number: two digits at least ("06", "12", "123").
std::string FormatPreMatchLevel(int32_t stadium);
// Writes "Level" and sets the match up through the match manager from the
// database; a set-up whose teams have no player makes the manager reset its
// teams. True when the match manager set the match up.
bool SetUpPreMatch(const SPreMatchSetUp& setUp, CManagerMatch* manager, CDatabase* database,
                   CGameVariables* variables, CRandomMersenneTwister* random);
// Queues the launch of the match from the menus (see above); false without
// a game actor.
bool LaunchPreMatch(CActorGame* game);

class CActionPreMatchInit : public CAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;

    const SPreMatchSetUp& GetSetUp() const { return m_setUp; }

protected:
    // The set-up while the game actor is in its menus, with the game's
    // services; true when the match was set up.
    bool RunSetUp();

private:
    SPreMatchSetUp m_setUp;
};

class CActionMatchLaunch : public CActionPreMatchInit {
public:
    void Start() override;
    bool IsDone() const override;
};

class CActionMatchExit : public CAction {
public:
    void Start() override;
    bool IsDone() const override;
};

} // namespace KR::Scenario
