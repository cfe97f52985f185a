#include "game/Game/Actors/Character/AnimationKeyTimes.h"

#include "game/Gfx/AnimManager.h"

namespace KR {

namespace {

struct SAnimationKeyTimes {
    const CAnimSet* pAnimation;
    int32_t iFirst;
    int32_t iSecond;
};

const SAnimationKeyTimes kAnimationKeyTimes[] = {
    {&AnimSets::Box, 433, -1},
    {&AnimSets::BoxGroundB, 833, -1},
    {&AnimSets::BoxGroundF, 833, -1},
    {&AnimSets::Breathing, 1000, -1},
    {&AnimSets::Call, 267, -1},
    {&AnimSets::Catch, 133, -1},
    {&AnimSets::CrushGround, 800, -1},
    {&AnimSets::Dodge, 433, -1},
    {&AnimSets::FallBtoF, 833, -1},
    {&AnimSets::FallCrushB, 833, -1},
    {&AnimSets::FallCrushF, 667, -1},
    {&AnimSets::FallFtoB, 1667, -1},
    {&AnimSets::FallPushB, 933, -1},
    {&AnimSets::FallPushF, 967, -1},
    {&AnimSets::GobInHand, 1000, -1},
    {&AnimSets::GobTaken, 1167, -1},
    {&AnimSets::HandOff, 167, -1},
    {&AnimSets::HandOnGob, 1000, -1},
    {&AnimSets::Hit, 433, -1},
    {&AnimSets::HitCrush, 433, -1},
    {&AnimSets::HitCrushFallB, 433, 833},
    {&AnimSets::HitCrushFallF, 433, 833},
    {&AnimSets::HitPush, 400, -1},
    {&AnimSets::Injury, 1000, -1},
    {&AnimSets::Intercept, 300, -1},
    {&AnimSets::Jump, 500, -1},
    {&AnimSets::JumpBad_B, 433, -1},
    {&AnimSets::JumpBad_F, 433, -1},
    {&AnimSets::KickGround, 733, -1},
    {&AnimSets::KickOff, 1533, -1},
    {&AnimSets::Pass, 667, -1},
    {&AnimSets::Pick, 200, -1},
    {&AnimSets::Push, 400, -1},
    {&AnimSets::RunCatchB, 400, -1},
    {&AnimSets::RunCatchF, 167, -1},
    {&AnimSets::RunCatchL, 333, -1},
    {&AnimSets::RunCatchR, 333, -1},
    {&AnimSets::RunDodge, 0, -1},
    {&AnimSets::RunFallB_B, 567, -1},
    {&AnimSets::RunFallB_F, 700, -1},
    {&AnimSets::RunFallF_B, 600, -1},
    {&AnimSets::RunFallF_F, 733, -1},
    {&AnimSets::RunFallL_B, 633, -1},
    {&AnimSets::RunFallL_F, 633, -1},
    {&AnimSets::RunFallR_B, 567, -1},
    {&AnimSets::RunFallR_F, 667, -1},
    {&AnimSets::RunIntercept, 333, -1},
    {&AnimSets::RunPick, 233, -1},
    {&AnimSets::RunTacle, 367, -1},
    {&AnimSets::RunWithBall, 500, -1},
    {&AnimSets::RunWithoutBall, 500, -1},
    {&AnimSets::StandBy, 1000, -1},
    {&AnimSets::StandUp, 1000, -1},
    {&AnimSets::Sub, 1900, -1},
    {&AnimSets::BigGuyEat, 333, 1133},
    {&AnimSets::TakingGob, 500, -1},
    {&AnimSets::ThrowingGob, 500, -1},
    {&AnimSets::TouchDown, 0, -1},
    {&AnimSets::TurnL90, 333, -1},
    {&AnimSets::TurnR90, 333, -1},
    {&AnimSets::Wait, 0, -1},
    {&AnimSets::WaitFallB, 1000, -1},
    {&AnimSets::WaitFallF, 1000, -1},
    {&AnimSets::Walk, 1000, -1},
};

} // namespace

void GetAnimationKeyTimes(const CAnimSet* animation, int32_t* firstKey, int32_t* secondKey) {
    if (firstKey != nullptr) *firstKey = 0;
    if (secondKey != nullptr) *secondKey = 0;
    if (animation == nullptr) return;
    for (const SAnimationKeyTimes& entry : kAnimationKeyTimes) {
        if (entry.pAnimation != animation) continue;
        if (firstKey != nullptr) *firstKey = entry.iFirst;
        if (secondKey != nullptr) *secondKey = entry.iSecond;
        return;
    }
}

int32_t GetAnimationLength(const CAnimSet* animation) {
    return animation != nullptr ? animation->GetDuration(0) : 0;
}

const CAnimSet* FindCharacterAnimation(const char* name) {
    return name != nullptr ? FindAnimSet(name) : nullptr;
}

} // namespace KR
