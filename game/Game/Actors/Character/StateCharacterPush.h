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
class CCell;

// The block dice of the attacker (the owner) against its action target.
class CStateCharacterThrowDiceBlock : public CStateCharacterThrowDice {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceBlock)
public:
    void GetRollName(std::string& out) override;
    uint8_t GetResultDieIndex() override;
    int GetDiceKind() override { return 4; }
    float GetRequiredValue() override { return 0.0f; }
    void Throw() override;
    bool IsSuccess(int index) override;
    EDiceKind GetKind() const override { return DICE_BLOCK; }

    bool IsDiceBoxShown() const { return m_bDiceBoxShown; }
    void SetDiceBoxShown(bool shown) { m_bDiceBoxShown = shown; }

private:
    bool m_bDiceBoxShown = false;
};

// Where the pushed character goes: the push chain (entry 0 the defender's
// new cell, entry k+1 where the occupant of entry k goes; null: off the
// pitch) and whether the push ends in the crowd.
class CStateCharacterChoosePushDestination : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterChoosePushDestination)
public:
    void ChooseDestination(CCell* cell, uint8_t slot, uint8_t noCell) {
        m_pCell = cell;
        m_uNoCell = noCell;
        SetAnswer(slot);
    }
    CCell* GetChosenCell() const { return m_pCell; }
    uint8_t GetNoCell() const { return m_uNoCell; }
    const std::vector<CCell*>& GetPushChain() const { return m_vPushChain; }
    bool IsCrowdPush() const { return m_bCrowdPush; }

protected:
    std::vector<CCell*> m_vPushChain;
    bool m_bCrowdPush = false;

private:
    CCell* m_pCell = nullptr;
    uint8_t m_uNoCell = 0;
};

// Whether the attacker follows the pushed defender into the cell it left.
class CStateCharacterChooseIfFollow : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterChooseIfFollow)
public:
    bool GetFollow() const { return m_bFollow; }

protected:
    bool m_bFollow = false;
    CCell* m_pFollowCell = nullptr;
};

} // namespace KR
