#pragma once
// The foul action, the real-time fight and the multiple-block choices.

#include <cstdint>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"

namespace KR {

class CActorCharacter;

class CStateCharacterFoulsAction : public CStateCharacterPendingAction {
    SDK_DECLARE_CLASS(CStateCharacterFoulsAction)
};

class CStateCharacterFoulsActionTT : public CStateCharacterFoulsAction {
    SDK_DECLARE_CLASS(CStateCharacterFoulsActionTT)
};

class CStateCharacterFoulsActionRT : public CStateCharacterFoulsAction {
    SDK_DECLARE_CLASS(CStateCharacterFoulsActionRT)
};

// The real-time fight of a block.
class CStateCharacterFightAction : public CStateCharacterPendingAction {
    SDK_DECLARE_CLASS(CStateCharacterFightAction)
};

// The MultipleBlock choice of an order (least form): it pops itself at once
// without a second target, so that the order goes on as a single block.
class CStateCharacterChooseUseMultiBlock : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseMultiBlock)
public:
    void Enter(Sdk::CState* previous) override;
    // The second target chosen (null: none).
    CActorCharacter* GetChosen() const { return m_pChosen; }
    void Choose(CActorCharacter* second) { m_pChosen = second; }

private:
    CActorCharacter* m_pChosen = nullptr;
};

class CStateCharacterChooseUseSecondMultiBlock : public CStateCharacterChooseAndPop {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseSecondMultiBlock)
};

} // namespace KR
