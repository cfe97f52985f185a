#pragma once
// The skill and trait dice kinds: the rolls that skills and traits ask for.
// Each settles its roll only; the state that pushed it applies the outcome.

#include <cstdint>
#include <string>

#include "game/Game/Actors/Character/StateCharacterThrowDice.h"

namespace KR {

// The FoulAppearance roll of a blocker against a target with the skill: one
// die, a 2 or better; nothing modifies it.
class CStateCharacterThrowDiceFoulAppearance : public CStateCharacterThrowDiceMovement {
    SDK_DECLARE_CLASS(CStateCharacterThrowDiceFoulAppearance)
public:
    void GetRollName(std::string& out) override;
    int GetDiceKind() override { return 4; }
    float GetRequiredValue() override;
    bool IsSuccess(int index) override;
    EDiceKind GetKind() const override { return DICE_FOULAPPEARANCE; }
};

#define KR_DECLARE_SKILL_DICE_KIND(Class, Kind)                 \
    class Class : public CStateCharacterThrowDiceMovement {     \
        SDK_DECLARE_CLASS(Class)                                \
    public:                                                     \
        void GetRollName(std::string& out) override;            \
        int GetDiceKind() override { return 4; }                \
        float GetRequiredValue() override;                      \
        bool IsSuccess(int index) override;                     \
        EDiceKind GetKind() const override { return Kind; }     \
    };

KR_DECLARE_SKILL_DICE_KIND(CStateCharacterThrowDiceAnimosity, DICE_ANIMOSITY)
KR_DECLARE_SKILL_DICE_KIND(CStateCharacterThrowDiceRezavLust, DICE_REZAVLUST)
KR_DECLARE_SKILL_DICE_KIND(CStateCharacterThrowDiceBoneHead, DICE_BONEHEAD)
KR_DECLARE_SKILL_DICE_KIND(CStateCharacterThrowDiceTakeRoot, DICE_TAKEROOT)
KR_DECLARE_SKILL_DICE_KIND(CStateCharacterThrowDiceReallyStupid, DICE_REALLYSTUPID)
KR_DECLARE_SKILL_DICE_KIND(CStateCharacterThrowDiceWildAnimal, DICE_WILDANIMAL)
KR_DECLARE_SKILL_DICE_KIND(CStateCharacterThrowDiceIsHungry, DICE_ISHUNGRY)
KR_DECLARE_SKILL_DICE_KIND(CStateCharacterThrowDiceTryToEat, DICE_TRYTOEAT)
KR_DECLARE_SKILL_DICE_KIND(CStateCharacterThrowDiceChainsaw, DICE_CHAINSAW)
KR_DECLARE_SKILL_DICE_KIND(CStateCharacterThrowDiceDauntless, DICE_DAUNTLESS)
KR_DECLARE_SKILL_DICE_KIND(CStateCharacterThrowDiceHypnoticGaze, DICE_HYPNOTICGAZE)
KR_DECLARE_SKILL_DICE_KIND(CStateCharacterThrowDiceShadowing, DICE_SHADOWING)
KR_DECLARE_SKILL_DICE_KIND(CStateCharacterThrowDiceTentacles, DICE_TENTACLES)

} // namespace KR
