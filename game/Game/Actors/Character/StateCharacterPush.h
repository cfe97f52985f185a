#pragma once
// The block dice, the push destination and the follow-up: the three states
// the block action pushes to settle its dice and its push.

#include <cstdint>
#include <string>
#include <vector>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"

namespace KR {

class CActorCharacter;
class CActorTeam;
class CCell;

// The block face of a die value: 1 attacker down (0), 2 both down (1), 3 and
// 4 pushed (2), 5 defender stumbles (3), 6 defender down (4); -1 otherwise.
// The face's localised name is the text 280 + face.
int GetBlockFaceOfValue(float value);

// The block dice of the attacker (the owner and subject) against its action
// target (the defender). Thrown in the first Step; the attacker's side may
// re-roll, the side that chooses keeps a die, both sides are asked about
// optional skills, then the state pops. The kept face is logged at Exit.
class CStateCharacterThrowDiceBlock : public CStateCharacterThrowDice {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceBlock)
public:
    // Text ids: the roll's name, the faces' names (280 + face), the kept
    // face's log entry, the roll's log entry, the optional-skills detail.
    static constexpr int32_t kTextName = 279;
    static constexpr int32_t kTextFirstFace = 280;
    static constexpr int32_t kTextKeptFace = 65;
    static constexpr int32_t kTextRoll = 55;
    static constexpr int32_t kTextDetail = 1871;

    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;
    void GetRollName(std::string& out) override;
    uint8_t GetResultDieIndex() override;
    int GetDiceKind() override { return 4; }
    float GetRequiredValue() override { return 0.0f; }
    void Throw() override;
    bool IsSuccess(int index) override;
    bool WaitsForOptionalSkills() override { return true; }
    bool IsOptionalSkillQuestionEnabled() override;
    void GetDetailText(std::string& out, CActorCharacter* character) override;
    // The block roll's own log entry (its faces as DICERESULT, DICE2RESULT,
    // DICE3RESULT) and KR::CStateMsgMatchDice.
    void Announce() override;
    EDiceKind GetKind() const override { return DICE_BLOCK; }

    bool IsDiceBoxShown() const { return m_bDiceBoxShown; }
    void SetDiceBoxShown(bool shown) { m_bDiceBoxShown = shown; }

    // The attacker (subject) and the defender (its action target; null: none).
    CActorCharacter* GetAttacker() const { return m_pSubject; }
    CActorCharacter* GetDefender() const;
    // The side that chooses the die: the attacker unless the defender's
    // strength with assists is greater (null without a defender: the attacker).
    CActorCharacter* GetChooser() const;
    // The face of a die of the list (-1: no such die or no face).
    int GetFace(int index) const;
    // The automatic choice's score of a face, from the attacker's side.
    int ScoreFace(int face) const;
    // The first die of the best score and the first of the worst.
    uint8_t GetBestDieIndex() const;
    uint8_t GetWorstDieIndex() const;
    // Attacker-down faces among the dice.
    int CountFaces(int face) const;

protected:
    CActorTeam* GetBlockChooserTeam() override;

private:
    // The value of die i by the forcing order; false: the die is left out.
    bool ForcedOrRolledValue(int index, float& value) const;

    bool m_bDiceBoxShown = false;
};

// A candidate destination of a push: a cell coordinate, which lies off the
// pitch when outside 0..count-1 of its axis (a push into the crowd).
struct SPushCandidate {
    int8_t x = 0;
    int8_t y = 0;
    bool IsOnPitch() const;
    // The cell (null off the pitch).
    CCell* GetCell() const;
    bool operator==(const SPushCandidate& other) const { return x == other.x && y == other.y; }
};

// Where the pushed character goes: the push chain (entry 0 the defender's
// new cell, entry k+1 where the occupant of entry k goes; null: off the
// pitch) and whether the push ends in the crowd.
class CStateCharacterChoosePushDestination : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterChoosePushDestination)
public:
    // A chain holds at most this many pushes.
    static constexpr uint8_t kMaxChain = 7;

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;

    // The candidates of a push of pushed by pusher (kept in m_vCandidates):
    // the ordinary push offers the cell straight behind and its two side
    // neighbours away from the pusher, Side Step or Grab every neighbour of
    // the pushed character; real-time leaves occupied cells on the pitch
    // out. sideStepApplies (optional) tells whether the pushed side chooses.
    std::vector<SPushCandidate> ComputePushCandidates(CActorCharacter* pusher, CActorCharacter* pushed,
                                                      bool grabAllowed, bool sideStepAllowed,
                                                      bool* sideStepApplies = nullptr);
    // The same from a pusher's cell (the chain's later pushes: no skills).
    static std::vector<SPushCandidate> ComputeCandidatesFrom(const CCell* pusherCell, const CCell* pushedCell,
                                                             bool allNeighbours, bool realTime);
    static bool HasCandidateOffPitch(const std::vector<SPushCandidate>& candidates);
    static bool AllCandidatesOffPitch(const std::vector<SPushCandidate>& candidates);
    static size_t GetCandidateCount(const std::vector<SPushCandidate>& candidates) { return candidates.size(); }
    const std::vector<SPushCandidate>& GetCandidates() const { return m_vCandidates; }

    // The pusher and the pushed character of push `index` of the chain
    // (0: the attacker and its opponent, swapped in a lost real-time fight;
    // later: the occupant of the chain's previous entry, pushed from the
    // previous pushed character's cell). False when the chain does not
    // reach that far.
    bool GetPushParties(const std::vector<CCell*>& chain, size_t index, const CCell*& pusherCell,
                        CActorCharacter*& pusher, CActorCharacter*& pushed) const;
    // The candidates of push `index` of that chain (empty when the chain
    // does not reach it); sideStepApplies as ComputePushCandidates.
    std::vector<SPushCandidate> GetCandidatesOfPush(const std::vector<CCell*>& chain, size_t index,
                                                    bool* sideStepApplies = nullptr);

    // The real-time choice: the candidate chosen (null: none or off the
    // pitch; noCell tells which), the crowd flag set when every candidate
    // lies off the pitch.
    CCell* ChooseAutomatically(bool& noCell);

    // The answer of one push of the chain (command 46): the destination of
    // push `index` (null: off the pitch), and whether it is the chain's
    // last. A cell outside the push's candidates, or an index beyond the
    // chain, is refused and logged. The last answer of a complete chain
    // ends the choice.
    void ChooseDestination(CCell* cell, uint8_t index, uint8_t last);
    CCell* GetChosenCell() const { return m_pCell; }
    const std::vector<CCell*>& GetPushChain() const { return m_vPushChain; }
    bool IsCrowdPush() const { return m_bCrowdPush; }
    CActorCharacter* GetRequester() const { return m_pRequester; }
    CActorCharacter* GetSideStepper() const { return m_pSideStepper; }

protected:
    CActorCharacter* m_pRequester = nullptr;
    CActorCharacter* m_pSideStepper = nullptr;
    std::vector<CCell*> m_vPushChain;
    bool m_bCrowdPush = false;
    std::vector<SPushCandidate> m_vCandidates;

private:
    void Finish();

    // Entries of the chain answered so far.
    std::vector<bool> m_vAnswered;
    CCell* m_pCell = nullptr;
    bool m_bDone = false;
};

// Whether the attacker follows the pushed defender into the cell it left.
class CStateCharacterChooseIfFollow : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterChooseIfFollow)
public:
    // The human's question text.
    static constexpr int32_t kTextQuestion = 126;

    bool OnInit() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    bool OnMessage(const Sdk::CStateMsg& msg) override;

    bool GetFollow() const { return m_bFollow; }
    CCell* GetFollowCell() const { return m_pFollowCell; }
    bool IsWaiting() const { return m_bWaiting; }

protected:
    bool m_bFollow = false;
    CCell* m_pFollowCell = nullptr;

private:
    void PopSelf();
    static bool IsHookActive(int hook);
    bool m_bWaiting = false;
    // The question box of a human side is shown (Exit hides it).
    bool m_bBoxShown = false;
};

// The computer's follow-up: it follows unless it carries the ball or the
// push went into the crowd.
bool AIDecideFollow(const CActorCharacter* attacker, const CActorCharacter* defender, int blockResult);

// The computer's push chain for the blocker's side: up to the chain's
// length, each push chosen by the push scores (real-time rules, free cells
// first, then the crowd, then an occupied cell that continues the chain).
// Fills cells (null: off the pitch); false when the blocker has no push.
bool AIChoosePushChain(CStateCharacterChoosePushDestination& push, std::vector<CCell*>& cells, bool firstOffered);

// The computer's side step for the pushed character: the free cell on the
// pitch next to it that its own scores pick (null: none, no side step).
CCell* AIChooseSideStepCell(CStateCharacterChoosePushDestination& push, CActorCharacter* pusher,
                            CActorCharacter* pushed);

} // namespace KR
