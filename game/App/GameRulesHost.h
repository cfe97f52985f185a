#pragma once
// KR::CGameRulesHost: the match rules' host as the game registers it. It
// answers the scenario hook questions and the match teams' players from the
// game actor, and delivers the rules' messages to it; the match questions
// (generator, flow, turn, tuning, ball cell) from the game actor's match
// actor, and the in-game log entries go to its GUI actor. The rest keeps
// the neutral defaults of KR::IMatchRulesHost.
//
// The game object registers one when the game actor is created and takes it
// back before the game actor goes (RegisterGameRulesHost).

#include "game/Game/Match/MatchRulesHost.h"

namespace KR {

class CActorGame;

class CGameRulesHost : public IMatchRulesHost {
public:
    explicit CGameRulesHost(CActorGame* game = nullptr) : m_pGame(game) {}

    void SetActorGame(CActorGame* game) { m_pGame = game; }
    CActorGame* GetActorGame() const { return m_pGame; }

    bool IsScenarioHookActive(int hook) const override;
    int32_t GetScenarioHookValue(int hook) const override;
    void ClearScenarioHook(int hook) override;
    void GetTeamCharacters(int teamIndex, std::vector<IMatchCharacter*>& out) const override;
    // Hands the message to the game actor (its scenarios see it first).
    void PostToGameActor(const Sdk::CStateMsg& msg, bool forward) override;
    // The current game renderer's weather, fog and glow (null without a renderer).
    IWeatherRenderer* GetWeatherRenderer() const override;

    // The match actor's generator, else the game object's.
    CRandomMersenneTwister* GetSyncRandom() const override;
    bool IsRealTime() const override;
    int32_t GetTurnNumber() const override;
    const CMatchRulesTuning& GetMatchTuning() const override;
    const CCell* GetBallCell() const override;
    // An entry of the GUI actor's match log (result code 0).
    void AddLogEntry(int kind, int32_t formatId, const CTextArgs& args) override;
    void AddLogEntryWithResult(int kind, int32_t formatId, const CTextArgs& args, int result) override;
    // A used skill's cue, played by its character while a match runs.
    void PlaySkillCue(IMatchCharacter& owner, int32_t skillId) override;

private:
    CActorGame* m_pGame = nullptr;
    // The result code of the entry being logged (AddLogEntryWithResult hands
    // it to AddLogEntry, which a derived host may replace).
    int m_iLogResult = 0;
};

// Registers the game's host for that game actor (null: the rules go back
// to the defaults).
void RegisterGameRulesHost(CActorGame* game);

} // namespace KR
