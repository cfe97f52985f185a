#include "game/Game/Actors/Character/CatchLinks.h"

#include <algorithm>

#include "Sdk/Common/Log.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerCharacter.h"

namespace KR {

namespace {

std::vector<std::string>& CatchLoadedLayouts() {
    static std::vector<std::string> layouts;
    return layouts;
}

} // namespace

// ---------------------------------------------------------------- match

CActorBall* CCatchLinks::GetBallOrBomb() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr ? match->GetBall(false) : nullptr;
}

CActorBall* CCatchLinks::GetBall() {
    CActorBall* ball = GetBallOrBomb();
    return ball != nullptr && !Sdk::IsKindOf<CActorBomb>(ball) ? ball : nullptr;
}

const SMatchWorldTuning& CCatchLinks::GetWorldTuning() {
    static const SMatchWorldTuning defaults;
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr ? match->GetWorldTuning() : defaults;
}

bool CCatchLinks::IsNoStatistics() { return false; }

int32_t CCatchLinks::GetMatchTime() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr || match->IsRealTime()) return 0;
    return match->GetTurnNumber() + 1;
}

bool CCatchLinks::IsOnScoringRow(const CActorCharacter* character) {
    const CCell* cell = character != nullptr ? character->GetCell() : nullptr;
    const CActorTeam* team = character != nullptr ? character->GetTeam() : nullptr;
    if (cell == nullptr || team == nullptr) return false;
    return team->GetSide() == 0 ? cell->GetY() == 0 : cell->GetY() == GetFieldCellCountY() - 1;
}

int32_t CCatchLinks::GetAwardPoints(int award) {
    const CGame* game = CGame::GetInstance();
    const CManagerCharacter* characters =
        game != nullptr && game->GetManager() != nullptr ? game->GetManager()->GetManagerCharacter() : nullptr;
    const CManagerCharacter::SExperienceGains* gains =
        characters != nullptr ? characters->GetExperienceGains() : nullptr;
    if (gains == nullptr) return 0;
    switch (award) {
    case CActorCharacter::AWARD_COMPLETION: return gains->m_uiPassingCompletion;
    case CActorCharacter::AWARD_INTERCEPTION: return gains->m_uiInterception;
    case CActorCharacter::AWARD_TOUCHDOWN: return gains->m_uiTouchdown;
    default: return 0;
    }
}

// ---------------------------------------------------------------- ball

CActorCharacter* CCatchLinks::GetLastCarrier(const CActorBall& ball) { return ball.GetLastThrower(); }
CActorCharacter* CCatchLinks::GetTargetReceiver(const CActorBall& /*ball*/) { return nullptr; }
void CCatchLinks::SetFlightArrival(CActorBall& /*ball*/, int32_t /*delayMs*/, CActorCharacter* /*target*/) {}
void CCatchLinks::BounceBall(CActorBall& ball) { ball.SetCarrier(nullptr); }
void CCatchLinks::RestBall(CActorBall& ball) { ball.PlaceIdle(ball.GetCell()); }
void CCatchLinks::LaunchBall(CActorBall& ball, const float /*start*/[2], const float end[2], float /*parameter*/,
                             int32_t /*releaseDelayMs*/) {
    ball.SetTargetPoint(end[0], end[1]);
}

// ---------------------------------------------------------------- rolls

int CCatchLinks::PickUpTest(CActorCharacter* /*subject*/, float /*value*/) { return 1; }
int CCatchLinks::CatchTest(CActorCharacter* /*subject*/, float /*value*/) { return 1; }
bool CCatchLinks::PushPickUpRoll(CActorCharacter* /*character*/) { return false; }
bool CCatchLinks::PushCatchRoll(CActorCharacter* /*character*/) { return false; }

// ---------------------------------------------------------------- presentation

void CCatchLinks::ShowFloatingText(int style, const CActorCharacter* character, int32_t textId) {
    const CActorGame* game = CActorGame::GetCurrent();
    if (CActorGui* gui = game != nullptr ? game->GetGuiActor() : nullptr) gui->ShowFloatingText(style, character, textId);
}

void CCatchLinks::PlayComment(const CActorCharacter* character, int kind) {
    const CActorGame* game = CActorGame::GetCurrent();
    if (CActorSoundManager* sound = game != nullptr ? game->GetSoundActor() : nullptr)
        if (character != nullptr) sound->PlayCommentAbout(character, kind);
}

void CCatchLinks::LogRefusal(const std::string& line) { SDK_LOG(GetMatchRulesHost().GetLog()).WriteLine(line); }

bool CCatchLinks::LoadLayout(const std::string& name) {
    std::vector<std::string>& layouts = CatchLoadedLayouts();
    if (std::find(layouts.begin(), layouts.end(), name) != layouts.end()) return true;
    if (!GetMatchRulesHost().DataFileExists(name)) {
        LogRefusal("Layout not found: " + name);
        return false;
    }
    layouts.push_back(name);
    return true;
}

void CCatchLinks::UnloadLayout(const std::string& name) {
    std::vector<std::string>& layouts = CatchLoadedLayouts();
    layouts.erase(std::remove(layouts.begin(), layouts.end(), name), layouts.end());
}

bool CCatchLinks::IsLayoutLoaded(const std::string& name) {
    const std::vector<std::string>& layouts = CatchLoadedLayouts();
    return std::find(layouts.begin(), layouts.end(), name) != layouts.end();
}

const std::vector<std::string>& CCatchLinks::GetLoadedLayouts() { return CatchLoadedLayouts(); }
void CCatchLinks::UnloadAllLayouts() { CatchLoadedLayouts().clear(); }

// ---------------------------------------------------------------- camera

CActorCamera* CCatchLinks::GetCamera() {
    const CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr ? game->GetCameraActor() : nullptr;
}

} // namespace KR
