#pragma once
// The negative traits (lost control, animosity), blood lust and the bite,
// the hypnotic gaze, and the tentacles and shadowing contests.

#include <cstdint>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"

namespace KR {

class CActorCharacter;

class CStateCharacterSkillsLostControl : public CStateCharacterPendingAction {
    SDK_DECLARE_CLASS(CStateCharacterSkillsLostControl)
};

class CStateCharacterAnimosity : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterAnimosity)
};

class CStateCharacterRezavLust : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterRezavLust)
public:
    void ChooseVictim(CActorCharacter* victim) { m_pChosen = victim; SetAnswer(1); }
    CActorCharacter* GetChosen() const { return m_pChosen; }

private:
    CActorCharacter* m_pChosen = nullptr;
};

class CStateCharacterBiteCharacter : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterBiteCharacter)
};

class CStateCharacterHypnoticGaze : public CStateCharacterPendingAction {
    SDK_DECLARE_CLASS(CStateCharacterHypnoticGaze)
};

class CStateCharacterUseTentacles : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterUseTentacles)
};

class CStateCharacterShadowing : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterShadowing)
};

} // namespace KR
