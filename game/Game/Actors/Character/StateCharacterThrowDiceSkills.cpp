// The skill and trait dice kinds.

#include "game/Game/Actors/Character/StateCharacterThrowDiceSkills.h"

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/DiceLinks.h"

// Least bodies (a 2 or better) until each kind has its own.
#define KR_IMPLEMENT_SKILL_DICE_KIND(Kind)                                                                  \
    SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDice##Kind, "CStateCharacterThrowDice" #Kind,               \
                        &KR::CStateCharacterThrowDiceMovement::GetClassDesc())                              \
    void KR::CStateCharacterThrowDice##Kind::GetRollName(std::string& out) { out.clear(); }                 \
    float KR::CStateCharacterThrowDice##Kind::GetRequiredValue() { return 2.0f * GetFaceUnit(); }           \
    bool KR::CStateCharacterThrowDice##Kind::IsSuccess(int index) {                                         \
        return GetDieValue(index, false) >= GetRequiredValue();                                             \
    }                                                                                                       \
    bool KR::CActorCharacter::PushStateThrowDice##Kind() { return PushStateTo<KR::CStateCharacterThrowDice##Kind>(); }

SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceFoulAppearance, "CStateCharacterThrowDiceFoulAppearance",
                    &KR::CStateCharacterThrowDiceMovement::GetClassDesc())

KR_IMPLEMENT_SKILL_DICE_KIND(Animosity)
KR_IMPLEMENT_SKILL_DICE_KIND(RezavLust)
KR_IMPLEMENT_SKILL_DICE_KIND(BoneHead)
KR_IMPLEMENT_SKILL_DICE_KIND(TakeRoot)
KR_IMPLEMENT_SKILL_DICE_KIND(ReallyStupid)
KR_IMPLEMENT_SKILL_DICE_KIND(WildAnimal)
KR_IMPLEMENT_SKILL_DICE_KIND(IsHungry)
KR_IMPLEMENT_SKILL_DICE_KIND(TryToEat)
KR_IMPLEMENT_SKILL_DICE_KIND(Chainsaw)
KR_IMPLEMENT_SKILL_DICE_KIND(Dauntless)
KR_IMPLEMENT_SKILL_DICE_KIND(HypnoticGaze)
KR_IMPLEMENT_SKILL_DICE_KIND(Shadowing)
KR_IMPLEMENT_SKILL_DICE_KIND(Tentacles)

namespace KR {

void CStateCharacterThrowDiceFoulAppearance::GetRollName(std::string& out) { out = CDiceLinks::GetText(102539); }
float CStateCharacterThrowDiceFoulAppearance::GetRequiredValue() { return 2.0f * GetFaceUnit(); }
bool CStateCharacterThrowDiceFoulAppearance::IsSuccess(int index) {
    return GetDieValue(index, false) >= GetRequiredValue();
}
bool CActorCharacter::PushStateThrowDiceFoulAppearance() {
    return PushStateTo<CStateCharacterThrowDiceFoulAppearance>();
}

} // namespace KR
