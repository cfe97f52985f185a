// The character's animation callbacks: the ball released to it and the end
// of its catch animation; the catch and release animations that hand them
// to the animation manager.
#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Gfx/AnimManager.h"
#include "game/Gfx/Character3D.h"
#include "game/Gfx/InterpolatedObject.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/ThrownObject.h"

namespace KR {

namespace {
CActorBall* CallbacksMatchBall() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr ? match->GetBall(false) : nullptr;
}

CAnimManager* CallbacksAnimManager() {
    CRenderer* renderer = CRenderer::GetCurrent();
    return renderer != nullptr ? renderer->GetAnimManager() : nullptr;
}
} // namespace

Anim::ICallbackInterface* CActorCharacter::GetBallReleaseCallback() {
    if (!m_pBallReleaseCallback) {
        m_pBallReleaseCallback =
            std::make_unique<Anim::CCallbackHelper<CActorCharacter, &CActorCharacter::OnBallRelease>>(this);
    }
    return m_pBallReleaseCallback.get();
}

Anim::ICallbackInterface* CActorCharacter::GetAnimationCallbackHelper() {
    if (!m_pCatchEndCallback) {
        m_pCatchEndCallback = std::make_unique<Anim::CCallbackHelper<CActorCharacter, &CActorCharacter::OnCatchEnd>>(this);
    }
    return m_pCatchEndCallback.get();
}

void CActorCharacter::OnBallRelease() {
    CActorBall* ball = CallbacksMatchBall();
    CThrowableObject* flight = ball != nullptr ? ball->GetThrowable() : nullptr;
    if (flight != nullptr) {
        flight->SetTargetCharacter(0, nullptr);
        // From its start towards its target point: the flight prepared by
        // the pass, released now.
        if (flight->GetStartDelay() == CThrowableObject::kHeldDelay) {
            flight->LaunchPrepared();
        } else {
            ball->Launch(flight->GetRotationStyle() < 0 ? CActorBall::kFlightToPoint : flight->GetRotationStyle(),
                         flight->GetStart(), flight->GetEnd(), 0, flight->GetApex(), false);
        }
    }
    if (m_iBallReactionMode == BALL_TARGET) PlayActionAnimation(&AnimSets::Catch);
}

void CActorCharacter::OnCatchEnd() {
    m_bCatchAnimPlaying = false;
    CAnimManager* manager = CallbacksAnimManager();
    if (manager == nullptr || m_p3DObject == nullptr) return;
    manager->StopBehavior("Catch", m_p3DObject);
    manager->StopBehavior("Fall", m_p3DObject);
}

bool CActorCharacter::PlayCatchAnimation() {
    CActorBall* ball = CallbacksMatchBall();
    const CActorMatch* match = CActorMatch::GetCurrent();
    CAnimManager* manager = CallbacksAnimManager();
    if (ball != nullptr && match != nullptr && match->GetWorldTuning().bAnimEngineCatch && manager != nullptr &&
        m_p3DObject != nullptr) {
        manager->PlayCatch(m_p3DObject, ball->GetTargetInterface(), GetAnimationCallbackHelper(), nullptr);
        m_bCatchAnimPlaying = true;
        return true;
    }
    return PlayActionAnimation(&AnimSets::Catch);
}

bool CActorCharacter::PlayReleaseAnimation(CActorCharacter* receiver, bool handOff) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    CAnimManager* manager = CallbacksAnimManager();
    CActorBall* ball = CallbacksMatchBall();
    if (receiver != nullptr && match != nullptr && match->GetWorldTuning().bAnimEnginePass && manager != nullptr &&
        m_p3DObject != nullptr) {
        Anim::ICallbackInterface* release = m_iLastPassResult == 2 ? nullptr : receiver->GetBallReleaseCallback();
        Anim::ITargetInterface* target = ball != nullptr ? ball->GetTargetInterface() : nullptr;
        if (handOff) manager->PlayHandOff(m_p3DObject, target, release);
        else manager->PlayPass(m_p3DObject, target, release);
        return true;
    }
    return PlayActionAnimation(handOff ? &AnimSets::HandOff : &AnimSets::Pass);
}

bool CActorCharacter::PushStateDive() {
    SDK_LOG(GetLog()).WriteLine("Dive: no dive state in this build");
    return false;
}

} // namespace KR
