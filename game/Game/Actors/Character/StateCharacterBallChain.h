#pragma once
// Ball and chain (the random lurches and the push of a lying player) and
// Piling On.

#include <cstdint>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterBlock.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"

namespace KR {

class CStateCharacterMoveBallnChainRT : public CStateCharacterPendingAction {
    SDK_DECLARE_CLASS(CStateCharacterMoveBallnChainRT)
};

class CStateCharacterPushWithBallAndChains : public CStateCharacterShadowable {
    SDK_DECLARE_CLASS(CStateCharacterPushWithBallAndChains)
};

class CStateCharacterPilingOn : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterPilingOn)
};

class CStateCharacterPilingOnTT : public CStateCharacterPilingOn {
    SDK_DECLARE_CLASS(CStateCharacterPilingOnTT)
public:
    void Answer(uint8_t use) { SetAnswer(use); }
};

class CStateCharacterPilingOnRT : public CStateCharacterPilingOn {
    SDK_DECLARE_CLASS(CStateCharacterPilingOnRT)
};

} // namespace KR
