// The bomb actor: life, drop, explosion and blast rolls, the match load's
// creation and the unload's release.
#include "game/Game/Actors/Bomb/ActorBomb.h"

#include "Sdk/App/ActorStore.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/StrFormat.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacterTackle.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Gfx/Ball3D.h"
#include "game/Gfx/FXManager.h"
#include "game/Gfx/InterpolatedObject.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/ThrownObject.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorBombInit, "CActorBombInit", &KR::CActorBallInit::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CActorBomb, "CActorBomb", &KR::CActorBall::GetClassDesc())

namespace {

CFXManager* BombEffects() {
    CRenderer* renderer = CRenderer::GetCurrent();
    return renderer != nullptr ? renderer->GetFXManager() : nullptr;
}

CActorCharacter* BombOccupant(const CCell* cell) {
    return cell != nullptr ? dynamic_cast<CActorCharacter*>(cell->GetOccupant()) : nullptr;
}

std::string BombText(int32_t id) {
    std::string text;
    GetMatchRulesHost().GetText(id, text);
    return text;
}

} // namespace

// ---------------------------------------------------------------- init record

CActorBombInit::CActorBombInit(Sdk::CDataTree* config) : CActorBallInit(config) {}
CActorBombInit::~CActorBombInit() = default;

// ---------------------------------------------------------------- life

CActorBomb::CActorBomb() = default;
CActorBomb::~CActorBomb() = default;

bool CActorBomb::OnInit(const Sdk::CActorInit* init) {
    if (!CActorBall::OnInit(init)) return false;
    // Live from the start: a bomb is never "dead" the way a ball between
    // drives is.
    SetLive(true);
    ClearFlag(kFlagBit2);
    return true;
}

bool CActorBomb::CreateEffects() { return CActorBall::CreateEffects(); }

int32_t CActorBomb::GetEffectNumber(int handle) const {
    switch (handle) {
    case 1: return kEffectOnBomb;
    case 2: return kEffectInFlight;
    default: return CActorBall::GetEffectNumber(handle);
    }
}

void CActorBomb::SetThrower(CActorCharacter* thrower) {
    if (thrower != nullptr) CActorBall::SetThrower(thrower);
}

// ---------------------------------------------------------------- drop

void CActorBomb::Drop(bool /*outOfField*/) {
    CInterpolatedObject* interpolated = GetInterpolated();
    CThrowableObject* throwable = GetThrowable();
    if (interpolated == nullptr || throwable == nullptr) return;
    ClearCommands();
    throwable->SetTargetCharacter(0, nullptr);
    // Stop the flight where the bomb is now.
    const PrPoint3 here = GetPosition();
    throwable->Init(interpolated, GetBall3D(), kRestHeight);
    interpolated->SetPositionNow(here);
    // Without a cell (off the grid) it still goes off, where it is: a bomb
    // that never exploded would stay in play for the rest of the match.
    Explode(GetCell());
    TrackCell();
    SetCarrier(nullptr);
    ChangeState(new CStateBallIdle());
}

// ---------------------------------------------------------------- explosion

void CActorBomb::Explode(CCell* cell) {
    if (CActorMatch* match = CActorMatch::GetCurrent()) match->SetBombInPlay(false);
    float x = 0.0f, y = 0.0f;
    GetPosition2D(x, y);
    CFXManager* effects = BombEffects();
    CActorCharacter* occupant = nullptr;
    if (cell != nullptr) {
        if (effects != nullptr) effects->SpawnOnCell(kEffectExplosion, cell, nullptr);
        occupant = BombOccupant(cell);
        if (occupant != nullptr) {
            occupant->SetBallHandlingSpent(true);
            // A character holding a bomb ready to throw loses that wait; the
            // knock-down never stacks over it.
            if (Sdk::IsKindOf<CStateCharacterWaitLaunchBomb>(occupant->GetCurrentState())) {
                occupant->ChangeStateTo<CStateCharacterStopByArmorThrowing>();
            } else {
                occupant->PushStateStopByArmorThrowing();
            }
        }
        CRandomMersenneTwister* random = GetMatchRandom();
        for (CCell* neighbour : cell->GetNeighbours()) {
            CActorCharacter* victim = BombOccupant(neighbour);
            if (victim == nullptr) continue;
            if (random == nullptr) {
                SDK_LOG(GetLog()).WriteLine("Bomb: no match generator for the blast roll");
                break;
            }
            const int32_t roll = static_cast<int32_t>(random->NextInt() % 6) + 1;
            LogBlastRoll(victim, roll);
            if (roll >= kBlastRequired) victim->PushStateStopByArmorThrowing();
        }
    } else {
        const float point[2] = {x, y};
        if (effects != nullptr) effects->SpawnAt2D(kEffectExplosion, point, nullptr);
    }
    if (const CActorGame* game = CActorGame::GetCurrent()) {
        if (CActorSoundManager* sound = game->GetSoundActor()) {
            const float where[3] = {x, y, 0.0f};
            sound->PlayBombExplosion(where);
        }
    }
    if (occupant != nullptr && occupant->GetTeam() != nullptr) {
        occupant->GetTeam()->CauseTurnOver(occupant, kTurnoverReason);
    }
    CActorBall::SetThrower(nullptr);
    SetVisible(false);
}

void CActorBomb::LogBlastRoll(const CActorCharacter* character, int32_t roll) {
    if (character == nullptr) return;
    const CActorTeam* team = character->GetTeam();
    IMatchRulesHost& host = GetMatchRulesHost();
    const CTextArgs args{{"TEAM", team != nullptr ? team->GetDisplayName() : std::string()},
                         {"ACTION", BombText(kTextBlastAction)},
                         {"REQUIREDRESULT", Sdk::StrFormat("%d", kBlastRequired)},
                         {"DICERESULT", Sdk::StrFormat("%d", roll)},
                         {"CHARA", character->GetName()},
                         {"IDCHARA", Sdk::StrFormat("%02u", static_cast<unsigned>(character->GetNumber()))},
                         {"DETAIL", ""},
                         {"SUCCESS", BombText(roll < kBlastRequired ? kTextStanding : kTextKnockedDown)}};
    host.AddLogEntry(kLogCategory, kTextBlastLine, args);
    host.PostToGameActor(CStateMsgMatchDice(), true);
}

// ---------------------------------------------------------------- match load

CActorBomb* CActorBomb::CreateForMatch(CActorGame& game, Sdk::CDataTree* bombNode, const std::string& dataFolder,
                                       CRenderer* renderer) {
    Sdk::CLog* log = game.GetLog();
    SDK_LOG(log).WriteLine("Create bomb");
    Sdk::CActorStore* store = game.GetStore();
    CActorBomb* bomb = nullptr;
    if (store != nullptr) {
        CActorBombInit init;
        init.Build(bombNode, dataFolder, renderer, 0.0f, 0.0f);
        // The store deletes an actor whose Init fails.
        bomb = static_cast<CActorBomb*>(store->CreateActor(new CActorBomb(), &init, &game));
    }
    game.HandleMessage(CStateMsgMatchLoadUpdate(), false);
    if (bomb == nullptr) {
        SDK_LOG(log).WriteLine("Could not create bomb");
        return nullptr;
    }
    bomb->SetVisible(false);
    return bomb;
}

bool CActorBomb::ReleaseFromMatch(CActorMatch& match) {
    CActorBall* bomb = match.GetBomb();
    match.SetBombInPlay(false);
    if (bomb == nullptr) return false;
    match.SetBomb(nullptr);
    Sdk::CActorStore* store = bomb->GetStore();
    if (store == nullptr || !store->DestroyActor(bomb)) bomb->Release();
    return true;
}

} // namespace KR
