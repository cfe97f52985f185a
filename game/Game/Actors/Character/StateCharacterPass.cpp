// The pass: KR::CStateCharacterLaunchBall, the pass order, the interceptor
// searches and the entry operations.
#include "game/Game/Actors/Character/StateCharacterPass.h"

#include <cmath>
#include <limits>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/Utility/Random.h"
#include "Sdk/Common/StrFormat.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/AnimationKeyTimes.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterMove.h"
#include "game/Game/Actors/Character/StateCharacterTackle.h"
#include "game/Game/Actors/Character/StateCharacterTraits.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Dice.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Gfx/ThrownObject.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterLaunchBall, "CStateCharacterLaunchBall", &KR::CStateCharacter::GetClassDesc())

namespace {

// Scenario hooks the pass reads.
[[maybe_unused]] constexpr int kPassHookDisableInterception = 50;
// The long-bomb range limit (position units).
[[maybe_unused]] constexpr float kPassLongBombLimit = 27.137929f;
[[maybe_unused]] constexpr float kPassLongLimit = 21.655171f;
// Floating texts over the thrower, the interceptor and the receiver.
[[maybe_unused]] constexpr int32_t kPassTextAccurate = 899;
[[maybe_unused]] constexpr int32_t kPassTextInaccurate = 898;
[[maybe_unused]] constexpr int32_t kPassTextFumbled = 897;
[[maybe_unused]] constexpr int32_t kPassTextInterceptionMissed = 900;
[[maybe_unused]] constexpr int32_t kPassTextCatchMissed = 901;
[[maybe_unused]] constexpr int32_t kPassStyleGood = 4;
[[maybe_unused]] constexpr int32_t kPassStyleBad = 3;
// The match-log entry of a scatter draw (kind 2, a roll) and its text.
[[maybe_unused]] constexpr int kPassLogKindRoll = 2;
[[maybe_unused]] constexpr int32_t kPassTextScatter = 1338;
// The old rules' inline SafeThrow: log text and its pieces.
[[maybe_unused]] constexpr int32_t kPassTextSafeThrowLog = 49;
[[maybe_unused]] constexpr int32_t kPassTextSafeThrowAction = 102538;
[[maybe_unused]] constexpr int32_t kPassTextAgilityRoll = 102519;
[[maybe_unused]] constexpr int32_t kPassTextSuccess = 102239;
[[maybe_unused]] constexpr int32_t kPassTextFailure = 102240;
// The dump-off's opponent distance (cells) in the real-time flow.
[[maybe_unused]] constexpr uint8_t kPassDumpOffOpponentCells = 4;
// Cell distance from which the throw is a "Pass" animation, not a "HandOff".
[[maybe_unused]] constexpr uint8_t kPassLongAnimationCells = 3;

[[maybe_unused]] CActorGame* PassGame() { return CActorGame::GetCurrent(); }

[[maybe_unused]] bool PassHookActive(int hook) {
    const CActorGame* game = PassGame();
    return game != nullptr && game->IsScenarioHookActive(hook);
}

[[maybe_unused]] bool PassIsRealTime() { return CActorCharacter::IsRealTimeMatch(); }

[[maybe_unused]] CActorBall* PassBallOf() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr ? match->GetBall(false) : nullptr;
}

[[maybe_unused]] void PassShowText(const CActorCharacter* character, int32_t style, int32_t textId) {
    CActorGame* game = PassGame();
    if (game == nullptr || character == nullptr) return;
    if (CActorGui* gui = game->GetGuiActor()) gui->ShowFloatingText(style, character, textId);
}

// A commentary cue by its comment-kind name (nothing without a sound actor).
[[maybe_unused]] void PassPlayComment(const CActorCharacter* character, const char* kind) {
    CActorGame* game = PassGame();
    CActorSoundManager* sound = game != nullptr ? game->GetSoundActor() : nullptr;
    if (sound == nullptr || character == nullptr) return;
    const std::vector<std::string>& names = CActorSoundManager::GetCommentKindNames();
    for (size_t k = 0; k < names.size(); ++k)
        if (names[k] == kind) sound->PlayCharacterCue(character, static_cast<int>(k));
}

[[maybe_unused]] CActorPlayerTeam* PassPlayerTeamOf(const CActorTeam* team) { return team != nullptr ? team->GetPlayerTeam() : nullptr; }

[[maybe_unused]] CActorTeam* PassOpposingTeamOf(const CActorCharacter* character) {
    return character != nullptr ? character->GetOpposingTeam() : nullptr;
}

// The player team's current state when it is of class T (null otherwise).
template <class T>
T* PassTeamStateAs(const CActorPlayerTeam* playerTeam) {
    return playerTeam != nullptr ? Sdk::DynamicCast<T>(playerTeam->GetState(0)) : nullptr;
}

[[maybe_unused]] CCell* PassCellAt(float x, float y) {
    CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr) return nullptr;
    const float pos[2] = {x, y};
    return match->GetCellGrid().GetCellAtPosition(pos);
}

[[maybe_unused]] bool PassIsDiceThrow(const Sdk::CState* state) { return Sdk::IsKindOf<CStateCharacterThrowDice>(state); }

} // namespace

// ---------------------------------------------------------------- life (least bodies)

CStateCharacterLaunchBall::CStateCharacterLaunchBall() = default;
CStateCharacterLaunchBall::~CStateCharacterLaunchBall() = default;

bool CStateCharacterLaunchBall::OnInit() { return CStateCharacter::OnInit(); }
bool CStateCharacterLaunchBall::Release() { return CStateCharacter::Release(); }
void CStateCharacterLaunchBall::Enter(Sdk::CState* previous) { CStateCharacter::Enter(previous); }
void CStateCharacterLaunchBall::Exit(Sdk::CState* next) { CStateCharacter::Exit(next); }
bool CStateCharacterLaunchBall::Step(int32_t dt) { return CStateCharacter::Step(dt); }
void CStateCharacterLaunchBall::OnPassBlockDone() { m_bPassBlockDone = true; }
void CStateCharacterLaunchBall::OnHailMaryChoice(bool /*use*/) { m_bHailMarySettled = true; }
bool CStateCharacterLaunchBall::OnInterceptorChosen(CActorCharacter* interceptor) {
    m_pInterceptor = interceptor;
    m_bInterceptionSettled = true;
    return false;
}

// ---------------------------------------------------------------- scatter

void CStateCharacterLaunchBall::GetScatterStep(int index, int& column, int& row) {
    static constexpr int kSteps[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    const int k = index >= 0 && index < 8 ? index : 0;
    column = kSteps[k][0];
    row = kSteps[k][1];
}

void CStateCharacterLaunchBall::ScatterPoint(float& x, float& y) {
    CRandomMersenneTwister* random = GetMatchRandom();
    for (int draw = 0; draw < 3; ++draw) {
        const int index = random != nullptr ? static_cast<int>(static_cast<uint32_t>(random->NextInt()) % 8u) : 0;
        int column = 0;
        int row = 0;
        GetScatterStep(index, column, row);
        x += 2.0f * static_cast<float>(column);
        y += 2.0f * static_cast<float>(row);
        CDiceLinks::AddMatchLogEntry(kPassLogKindRoll, kPassTextScatter, CTextArgs{{"RESULT", Sdk::StrFormat("%d", index + 1)}}, 0);
        CDiceLinks::PostToGame(CStateMsgMatchDice());
    }
}

// ---------------------------------------------------------------- the character's side

bool CActorCharacter::PushStateLaunchBall() { return PushStateTo<CStateCharacterLaunchBall>(); }
bool CActorCharacter::ChangeStateLaunchBall() { return ChangeStateTo<CStateCharacterLaunchBall>(); }

namespace {

// Squared distance of a point to the segment a-b.
float PassSegmentDistanceSquared(float px, float py, float ax, float ay, float bx, float by) {
    const float vx = bx - ax;
    const float vy = by - ay;
    const float length = vx * vx + vy * vy;
    float t = length > 0.0f ? ((px - ax) * vx + (py - ay) * vy) / length : 0.0f;
    t = std::min(1.0f, std::max(0.0f, t));
    const float dx = ax + t * vx - px;
    const float dy = ay + t * vy - py;
    return dx * dx + dy * dy;
}

} // namespace

void CActorCharacter::GetInterceptors(float fx, float fy, float tx, float ty, int teamIndex,
                                      std::vector<CActorCharacter*>& out) {
    out.clear();
    const CActorGame* game = PassGame();
    if (game == nullptr || teamIndex < 0 || teamIndex > 1) return;
    CCell* fromCell = PassCellAt(fx, fy);
    CCell* toCell = PassCellAt(tx, ty);
    const auto* thrower = fromCell != nullptr ? dynamic_cast<CActorCharacter*>(fromCell->GetOccupant()) : nullptr;
    const auto* receiver = toCell != nullptr ? dynamic_cast<CActorCharacter*>(toCell->GetOccupant()) : nullptr;
    const CActorCharacter* excluded = nullptr;
    if (IsRulesVersionAbove(2, 0, 0, 6) && thrower != nullptr && receiver != nullptr &&
        thrower->GetTeamIndex() != receiver->GetTeamIndex())
        excluded = receiver;
    const float d2 = (tx - fx) * (tx - fx) + (ty - fy) * (ty - fy);
    const CActorTeam* opposing = game->GetTeam(static_cast<size_t>(1 - teamIndex));
    if (opposing == nullptr) return;
    for (CActorCharacter* candidate : opposing->GetCharacters()) {
        if (candidate == nullptr || candidate->GetCell() == nullptr || candidate == excluded) continue;
        float radius = 2.5f;
        if (IsRealTimeMatch() && candidate->CanUseSkill(SKILL_PASS_BLOCK, true) &&
            !(IsRulesVersionAbove(1, 0, 1, 8) && candidate->CanUseSkill(SKILL_BALL_CHAIN, true)))
            radius = 2.5f * candidate->GetSkillValue(SKILL_PASS_BLOCK);
        const Sdk::CState* state = candidate->GetCurrentState();
        const bool ready = Sdk::IsKindOf<CStateCharacterIdle>(state) || CStateCharacter::IsKindOfName(state, "CStateCharacterMove") ||
                           (IsRulesVersionAbove(1, 1, 3, 3) && Sdk::IsKindOf<CStateCharacterWaitDumpOff>(state));
        if (!ready || candidate->CanUseSkill(SKILL_NO_HANDS, true) ||
            candidate->IsSkillActivated(SKILL_REALLY_STUPID) || candidate->IsSkillActivated(SKILL_BONE_HEAD) ||
            candidate->GetStatus()->GetStatus() != STATUS_OK)
            continue;
        const SPitchPoint c = candidate->GetCell()->GetCentre();
        if (PassSegmentDistanceSquared(c.x, c.y, fx, fy, tx, ty) > radius * radius) continue;
        if (IsRulesAbove_1_0_1_7()) {
            const float toFrom = (c.x - fx) * (c.x - fx) + (c.y - fy) * (c.y - fy);
            const float toTo = (c.x - tx) * (c.x - tx) + (c.y - ty) * (c.y - ty);
            if (toFrom > d2 || toTo > d2) continue;
        }
        out.push_back(candidate);
    }
}

CActorCharacter* CActorCharacter::FindBestInterceptor(float x, float y) const {
    if (m_pCell == nullptr) return nullptr;
    std::vector<CActorCharacter*> candidates;
    const SPitchPoint from = m_pCell->GetCentre();
    GetInterceptors(from.x, from.y, x, y, GetTeamIndex(), candidates);
    const CActorMatch* match = CActorMatch::GetCurrent();
    const float modifier = match != nullptr ? match->GetTuningRecords().m_actionProbabilities.m_fBallInterceptionModifier : 0.0f;
    const float face = CStateCharacterThrowDice::GetFaceUnit();
    CActorCharacter* best = nullptr;
    float bestScore = -2048.0f;
    for (CActorCharacter* candidate : candidates) {
        const float zones = static_cast<float>(candidate->GetCell()->GetTackleZones(GetTeamIndex()));
        const float score = modifier + candidate->GetCharacteristics().GetTotalAG() - face * zones;
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

bool CActorCharacter::OrderPass(CCell* target) {
    const bool realTime = IsRealTimeMatch();
    if (!realTime && !m_status.m_bThrowMode) return false;
    m_status.m_bThrowMode = false;
    if (PassHookActive(Scenario::HOOK_DISABLE_ACTION_LAUNCH_BALL)) return false;
    CActorBall* ball = PassBallOf();
    if (target == nullptr || ball == nullptr) {
        SDK_LOG(GetLog()).WriteLine(GetName() + ": pass refused (" +
                                    (target == nullptr ? "no target cell" : "no ball") + ")");
        return false;
    }
    if (m_bActionLocked || m_pHeldCharacter != nullptr || m_status.m_bBewitched || ball->GetCarrier() != this ||
        target == m_pCell || m_status.GetStatus() != STATUS_OK)
        return false;
    SetCurrentActionKind(5);
    m_status.m_bBusy = true;
    SetDestinationCell(target);
    SetPassReceiver(dynamic_cast<CActorCharacter*>(target->GetOccupant()));
    LookAtCell(target);
    ball->SetTargetPoint(target->GetCentre().x, target->GetCentre().y);
    // HailMaryPass is not switched on here: the pass asks the side (or, in
    // the real-time flow and beyond the long-bomb range, uses it itself).
    if (Sdk::IsKindOf<CStateCharacterWaitLaunchBomb>(GetCurrentState())) return ChangeStateLaunchBall();
    return PushStateLaunchBall();
}

} // namespace KR
