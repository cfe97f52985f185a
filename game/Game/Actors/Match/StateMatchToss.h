#pragma once
// The match flow: the toss, weather and drive-start states.
//
// Toss: TossCreateResults (waits for the toss value, command 4, which seeds
// the match generator and draws the calling team and the coin) ->
// TossChooseGob (the call, command 6) -> TossScene (one Step) ->
// TossChooseRole (kick or receive, command 7) -> Weather (command 88) or,
// in a scripted match, the placement scene.
// Drive start: PrePlacementReferee asks each team with bribes left about its
// secret-weapon players of the last drive (command 43), then leads to the
// dugout scene after a break or to the kicking placement.

#include <cstdint>

#include "game/Game/Actors/Game/StateMsgArgs.h"
#include "game/Game/Actors/Match/StateMatchBase.h"

namespace KR {

class CActorCharacter;
class CActorTeam;
class CCell;

// The heads-or-tails call begins (posted once per match to the game actor).
KR_DECLARE_ARGS_MSG(CStateMsgMatchBegin, CStateMsgArgs)

class CStateMatchTossCreateResults : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchTossCreateResults)
public:
    // Puts team 0's side into its toss-results state.
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    // Takes the toss value (command 4): seeds the match generator with the
    // value's seed, draws the calling team and the coin, then queues the
    // call. Only the first value counts: a second one in the same frame
    // would reseed the generator after the draws.
    virtual void OnRandomize(uint32_t value);
    // The command layer's entry (the same as OnRandomize).
    void Randomize(uint32_t value) { OnRandomize(value); }
    bool HasSeed() const { return m_bHasSeed; }
    // The toss value received.
    uint32_t GetSeed() const { return m_uSeed; }

    // The generator seed of a toss value, S being the sum of the two teams'
    // ids, by the rules version in force.
    static uint32_t ComputeSeed(uint32_t teamIdSum, uint32_t value);

private:
    uint32_t m_uSeed = 0;
    bool m_bHasSeed = false;
};

class CStateMatchTossScene : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchTossScene)
public:
    void Enter(Sdk::CState* previous) override;
    // Hands over to the role choice on the first Step of at least 1 ms.
    bool Step(int32_t dt) override;

private:
    int32_t m_iCountdown = 0;
};

class CStateMatchTossChooseGob : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchTossChooseGob)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    // KR::CStateMsgTossChoiceResult: the call; a call equal to the coin
    // keeps the toss with the calling team, any other passes it over.
    bool OnMessage(const Sdk::CStateMsg& msg) override;

private:
    bool m_bAnswered = false;
};

class CStateMatchTossChooseRole : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchTossChooseRole)
public:
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    // KR::CStateMsgTossChoiceRole: the winner's role (0 kick, 1 receive),
    // overridden by the scenario hooks that force the home team's role.
    bool OnMessage(const Sdk::CStateMsg& msg) override;

private:
    bool m_bAnswered = false;
};

class CStateMatchWeather : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchWeather)
public:
    // Team 0's side asks for the roll (pushed weather state); without team 0
    // or its side the state pops itself.
    void Enter(Sdk::CState* previous) override;
    // KR::CStateMsgMatchWeather: the match actor rolls it (it sees the
    // message first); this state pops team 0's weather state and queues the
    // placement scene.
    bool OnMessage(const Sdk::CStateMsg& msg) override;

private:
    bool m_bAnswered = false;
};

class CStateMatchPrePlacementReferee : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPrePlacementReferee)
public:
    bool OnInit() override;
    void Enter(Sdk::CState* previous) override;
    // Walks the characters of both teams and asks about the next one that
    // qualifies; leaves when both teams are done.
    bool Step(int32_t dt) override;
    // KR::CStateMsgCharacterUseBribery: the answer about the asked character.
    bool OnMessage(const Sdk::CStateMsg& msg) override;

    // Puts the question about the character at the present position.
    void AskBribery();
    // Queues the next state: the dugout scene after a break, else the
    // kicking placement.
    void Leave();
    // The yes/no box's callbacks: command 43 with yes or no. True.
    bool OnBriberyAccepted(int32_t argument);
    bool OnBriberyRefused(int32_t argument);
    // The box's {function, context} form: false for a null context.
    static bool BriberyAcceptedCallback(void* context, int32_t argument);
    static bool BriberyRefusedCallback(void* context, int32_t argument);

    // The character is asked about: it took part in the last drive, is
    // standing (or knocked out under the current rules) and can use its
    // secret weapon.
    static bool QualifiesForBribery(const CActorCharacter& character);

    int32_t GetTeamIndex() const { return m_iTeam; }
    uint8_t GetCharacterIndex() const { return m_uCharacter; }
    bool IsWaiting() const { return m_bWaiting; }
    bool CameFromBreak() const { return m_bFromBreak; }
    bool HasLeft() const { return m_bLeft; }
    bool IsBoxOpen() const { return m_bBoxOpen; }

    // The human's yes/no box refuses by itself after this time.
    static constexpr int32_t kBriberyBoxTimeoutMs = 10000;

private:
    CActorCharacter* GetAskedCharacter() const;
    void SendBribery(bool yes);
    void CloseBox();

    int32_t m_iTeam = 0;
    uint8_t m_uCharacter = 0;
    bool m_bWaiting = false;
    bool m_bFromBreak = false;
    bool m_bLeft = false;
    bool m_bBoxOpen = false;
    int32_t m_iBoxElapsed = 0;
};

} // namespace KR
