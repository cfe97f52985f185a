// The character's sound cues: its 78 tickets (LoadSounds), playing a slot,
// the skill and injury cues, the footsteps of a walking model and the cues
// and effects of its animation tags.

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "Sdk/Common/Log.h"
#include "Sdk/Utility/Random.h"
#include "engine3d/main/PrNode.h"
#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacterMove.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/Skills.h"
#include "game/Gfx/AnimManager.h"
#include "game/Gfx/Character3D.h"
#include "game/Gfx/FXManager.h"
#include "game/Gfx/InterpolatedObject.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/SceneMath.h"
#include "game/Gfx/ThrownObject.h"
#include "game/Sound/SoundManager.h"

namespace KR {

namespace {

// Test hook (SetTestSoundServices): null in a normal run.
CSoundManager* g_pCueTestSoundManager = nullptr;
CActorSoundManager* g_pCueTestSoundActor = nullptr;

CSoundManager* CueSoundManager() {
    if (g_pCueTestSoundManager != nullptr) return g_pCueTestSoundManager;
    const CGame* game = CGame::GetInstance();
    return game != nullptr ? game->GetSoundManager() : nullptr;
}

CActorSoundManager* CueSoundActor() {
    if (g_pCueTestSoundActor != nullptr) return g_pCueTestSoundActor;
    const CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr ? game->GetSoundActor() : nullptr;
}

// The loading screen's step (to the game actor only, not broadcast).
void SendCueLoadUpdate() { SendToGameActor(CStateMsgMatchLoadUpdate(), false); }

bool IsCueAnimIn(const CAnimSet* animation, std::initializer_list<const CAnimSet*> sets) {
    for (const CAnimSet* set : sets)
        if (animation == set) return true;
    return false;
}

bool IsCueRunFall(const CAnimSet* a) {
    using namespace AnimSets;
    return IsCueAnimIn(a, {&RunFallB_B, &RunFallB_F, &RunFallF_B, &RunFallF_F, &RunFallL_B, &RunFallL_F, &RunFallR_B,
                        &RunFallR_F});
}

// The falls whose effect is the fall's (and whose tag 1 plays the fall sounds).
bool IsCueFallAnimation(const CAnimSet* a) {
    using namespace AnimSets;
    return IsCueRunFall(a) || IsCueAnimIn(a, {&FallCrushF, &FallCrushB, &FallPushF, &FallPushB, &JumpBad_B, &JumpBad_F});
}

// The wait voice: one draw of the presentation generator between 0 and
// "WaitSoundProba" (default 10); the voice on 0.
bool DrawWaitVoice() {
    const int64_t limit = CGameVariables::GetInt("WaitSoundProba", 10);
    const int64_t low = std::min<int64_t>(0, limit);
    const uint64_t span = static_cast<uint64_t>(std::max<int64_t>(0, limit) - low) + 1u;
    const int64_t value = low + static_cast<int64_t>(CThrowableObject::GetGeneralRandom()->Next() % span);
    return value == 0;
}

// Effects of the animation tags (the effects manager's kinds).
constexpr int32_t kCueHitEffect = 35;
constexpr int32_t kCueFallEffect = 31;
constexpr int32_t kCueGroundBlowEffect = 36;
constexpr int32_t kCueInjuryEffect = 5;

} // namespace

void CActorCharacter::SetTestSoundServices(CSoundManager* manager, CActorSoundManager* actor) {
    g_pCueTestSoundManager = manager;
    g_pCueTestSoundActor = actor;
}

// ---------------------------------------------------------------- tickets

CSoundTicket* CActorCharacter::CreateCueTicket(const std::string& cueName) const {
    CSoundManager* manager = CueSoundManager();
    if (manager == nullptr || cueName.empty()) return nullptr;
    return manager->CreateTicket(cueName);
}

void CActorCharacter::ReleaseCueTicket(int slot) {
    if (slot < 0 || slot >= kCueSlotCount || m_ahCue[slot] == nullptr) return;
    if (CSoundManager* manager = CueSoundManager()) manager->DeleteTicket(m_ahCue[slot]);
    m_ahCue[slot] = nullptr;
}

void CActorCharacter::ReleaseCueTickets() {
    for (int slot = 0; slot < kCueSlotCount; ++slot) ReleaseCueTicket(slot);
}

bool CActorCharacter::LoadSounds(const CDBRow* playerType) {
    int32_t voice = 0;
    if (!KR::GetVoiceNumber(playerType, &voice)) return false;
    // A second load replaces the tickets of the first.
    ReleaseCueTickets();
    m_iVoiceNumber = voice;
    for (int slot = 0; slot < CUE_FIRST_SKILL; ++slot) {
        const std::string name =
            slot >= CUE_VOICE_DEAD ? GetVoiceCueName(voice, slot) : GetCharacterCueName(slot);
        m_ahCue[slot] = CreateCueTicket(name);
        if (slot % 3 == 0) SendCueLoadUpdate();
    }
    // The skill slots: only the character's skills; every skill keeps its
    // slot. The loading screen moves on every third skill cue, counted from
    // 34 (AlwaysHungry and Block count without a step of their own).
    int count = CUE_FIRST_SKILL;
    for (int slot = CUE_FIRST_SKILL; slot < kCueSlotCount; ++slot) {
        const int32_t skill = GetSkillOfCueSlot(slot);
        if (m_pSkills == nullptr || !m_pSkills->HasSkill(skill)) continue;
        m_ahCue[slot] = CreateCueTicket(GetCharacterCueName(slot));
        if (skill == SKILL_ALWAYS_HUNGRY) {
            count = CUE_FIRST_SKILL + 1;
        } else if (skill == SKILL_BLOCK) {
            ++count;
        } else {
            if (count % 3 == 0) SendCueLoadUpdate();
            ++count;
        }
    }
    return true;
}

// ---------------------------------------------------------------- playing

bool CActorCharacter::PlayCue(int slot) {
    CSoundTicket* ticket = GetCueTicket(slot);
    // A cue whose name matched no sound group has nothing to play.
    if (ticket == nullptr || ticket->GetGroup() == nullptr) return false;
    CSoundManager* manager = CueSoundManager();
    if (manager == nullptr) return false;
    float position[3] = {0.0f, 0.0f, 0.0f};
    if (m_pInterpolated != nullptr) {
        const PrPoint3 point = m_pInterpolated->GetPosition();
        position[0] = point.x;
        position[1] = point.y;
        position[2] = point.z;
    }
    if (!manager->PlayAt(ticket, position)) return false;
    m_iCueClock = 0;
    return true;
}

void CActorCharacter::PlaySkillCue(int32_t skillId) {
    const int slot = GetSkillCueSlot(skillId);
    if (slot >= 0) PlayCue(slot);
}

void CActorCharacter::PlayInjuryCue(int injuryResult) {
    const int slot = GetInjuryVoiceCueSlot(injuryResult);
    if (slot >= 0) PlayCue(slot);
}

float CActorCharacter::GetCurrentPassDistance() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    const CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    float tx = 0.0f, ty = 0.0f;
    if (ball == nullptr || !ball->GetTargetPoint(tx, ty)) return 0.0f;
    float x = 0.0f, y = 0.0f;
    ball->GetPosition2D(x, y);
    return std::hypot(tx - x, ty - y);
}

// ---------------------------------------------------------------- footsteps

bool CActorCharacter::UpdateFootsteps(int32_t dt) {
    if (!m_bFootTracker || m_p3DObject == nullptr) return true;
    if (!Sdk::IsKindOf<CStateCharacterMove>(GetCurrentState())) return true;
    PrNode* root = m_p3DObject->GetRoot();
    PrNode* left = root != nullptr ? FindNodeNoCase(root, "Bip01 L Foot") : nullptr;
    PrNode* right = root != nullptr ? FindNodeNoCase(root, "Bip01 R Foot") : nullptr;
    if (left == nullptr || right == nullptr) return true;
    bool stepped[2] = {false, false};
    m_footsteps.Update(left->GetWorldTranslate().z, right->GetWorldTranslate().z,
                       CFootstepTracker::GetFootShare(m_iPlayerTypeId), dt, stepped);
    for (bool step : stepped)
        if (step) PlayCue(GetFootstepCueSlot(m_iPlayerTypeId, GetGaitClass()));
    return true;
}

// ---------------------------------------------------------------- animation tags

void CActorCharacter::OnAnimationTag(int index, int32_t /*time*/) {
    using namespace AnimSets;
    const CAnimSet* animation = m_pCurrentAnimation;
    if (animation == nullptr) return;
    CActorCharacter* target = m_pTargetCharacter;
    const int gait = GetGaitClass();
    const bool hitCrushFall = IsCueAnimIn(animation, {&HitCrushFallB, &HitCrushFallF});

    // Hits and kicks: the target's Hurt voice, then the blow.
    if (target != nullptr && (IsCueAnimIn(animation, {&Hit, &HitCrush, &HitPush, &Box}) || (hitCrushFall && index == 0))) {
        target->PlayCue(CUE_VOICE_HURT);
        PlayCue(GetImpactCueSlot(gait, target->GetArmourClass()));
    }
    if (target != nullptr && IsCueAnimIn(animation, {&KickGround, &BoxGroundF, &BoxGroundB})) {
        target->PlayCue(CUE_VOICE_HURT);
        PlayCue(GetFoulCueSlot(gait));
    }
    if (animation == &TouchDown) PlayCue(CUE_VOICE_TOUCHDOWN);
    if (IsCueAnimIn(animation, {&Wait, &Sub}) && DrawWaitVoice()) PlayCue(CUE_VOICE_WAIT);
    if (IsCueAnimIn(animation, {&Catch, &RunCatchB, &RunCatchF, &RunCatchR, &RunCatchL, &Pick, &RunPick, &Intercept,
                             &RunIntercept})) {
        const CActorMatch* match = CActorMatch::GetCurrent();
        const CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
        PlayCue(ball != nullptr && ball->GetCarrier() == this ? CUE_BALL_PICK : CUE_BALL_FAILED_PICK);
    }
    if (animation == &Pass) {
        const CActorMatch* match = CActorMatch::GetCurrent();
        const float fast = match != nullptr ? match->GetWorldTuning().fPassDistanceFast : 0.0f;
        const float med = match != nullptr ? match->GetWorldTuning().fPassDistanceMed : 0.0f;
        PlayCue(GetPassCueSlot(GetCurrentPassDistance(), fast, med));
    }
    // A star player's fall is the commentator's.
    const bool fall = IsCueFallAnimation(animation);
    if (m_bStar && (fall || animation == &Injury || (hitCrushFall && index == 0))) {
        if (CActorSoundManager* sound = CueSoundActor()) sound->PlayCharacterCue(this, kStarFallCommentCue);
    }
    if (fall || IsCueAnimIn(animation, {&FallBtoF, &FallFtoB}) || (hitCrushFall && index == 1)) {
        if (gait == 1) PlayCue(CUE_FALL_MED);
        if (gait == 2) {
            PlayCue(CUE_FALL_LARGE);
            PlayCue(CUE_FALL_MED);
        }
        PlayCue(CUE_FALL_SMALL);
    }
    if (IsCueAnimIn(animation, {&Dodge, &RunDodge})) PlayCue(CUE_DODGE);

    // Effects at a cell, with the character's facing and model.
    CRenderer* renderer = CRenderer::GetCurrent();
    CFXManager* effects = renderer != nullptr ? renderer->GetFXManager() : nullptr;
    if (effects == nullptr) return;
    PrAVObject* model = m_p3DObject != nullptr ? m_p3DObject->GetRoot() : nullptr;
    if ((IsCueAnimIn(animation, {&Hit, &HitPush, &HitCrush}) || (hitCrushFall && index == 0)) ||
        (animation == &BigGuyEat && index == 1)) {
        effects->SpawnOnCellTurned(kCueHitEffect, m_pDestinationCell, m_fOrientation, model);
        return;
    }
    int effect = -1;
    if (fall || (hitCrushFall && index == 1)) effect = kCueFallEffect;
    if (IsCueAnimIn(animation, {&BoxGroundB, &BoxGroundF})) effect = kCueGroundBlowEffect;
    if (effect < 0) return;
    const CCell* cell = m_pCell;
    if (cell == nullptr) {
        CActorMatch* match = CActorMatch::GetCurrent();
        float position[2] = {0.0f, 0.0f};
        GetPosition2D(position[0], position[1]);
        cell = match != nullptr ? match->GetCellGrid().GetCellAtPosition(position) : nullptr;
    }
    effects->SpawnOnCellTurned(effect, cell, m_fOrientation, model);
    if (m_status.CanReceiveApothecary()) effects->SpawnOnCellTurned(kCueInjuryEffect, cell, m_fOrientation, model);
}

} // namespace KR
