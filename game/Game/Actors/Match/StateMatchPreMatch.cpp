#include "game/Game/Actors/Match/StateMatchPreMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterTeleport.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Net/NetCommandManager.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatchPrePlacement, "CStateMatchPrePlacement", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchPlacementScene, "CStateMatchPlacementScene", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchPlacement, "CStateMatchPlacement", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchPlacementLoading, "CStateMatchPlacementLoading", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchPlacementKicker, "CStateMatchPlacementKicker",
                    &KR::CStateMatchPlacement::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchPlacementReceiver, "CStateMatchPlacementReceiver",
                    &KR::CStateMatchPlacement::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchPlacementWait, "CStateMatchPlacementWait", &KR::CStateMatch::GetClassDesc())

// ---------------------------------------------------------------- transitions

void CActorMatch::PostChangeToPlacementScene() {
    if (GetModeFlags() & 3u) PostChangeState<CStateMatchPlacementScene>();
}
void CActorMatch::PostChangeToPrePlacement() {
    if (GetModeFlags() & 3u) PostChangeState<CStateMatchPrePlacement>();
}
void CActorMatch::PostChangeToPlacementKicker() {
    if (GetModeFlags() & 3u) PostChangeState<CStateMatchPlacementKicker>();
}
void CActorMatch::PostChangeToPlacementReceiver() {
    if (GetModeFlags() & 3u) PostChangeState<CStateMatchPlacementReceiver>();
}
void CActorMatch::PostPushPlacementLoading() {
    if (GetModeFlags() & 3u) PostPushState<CStateMatchPlacementLoading>();
}
void CActorMatch::PostPushPlacementWait() {
    if (GetModeFlags() & 3u) PostPushState<CStateMatchPlacementWait>();
}

namespace {

// Text ids of the placement.
constexpr int32_t kPlacementLogText = 40;
constexpr int32_t kPlacementLogKind = 5;

CActorGame* PlacementGame() { return CActorGame::GetCurrent(); }

CActorTeam* PlacementTeamAt(int index) {
    CActorGame* game = PlacementGame();
    return game != nullptr ? game->GetTeam(static_cast<size_t>(index)) : nullptr;
}

// The team is one of the game actor's two teams (a match being taken down
// may have freed it already).
bool PlacementTeamIsLive(const CActorTeam* team) {
    const CActorGame* game = PlacementGame();
    return team != nullptr && game != nullptr && (game->GetTeam(0) == team || game->GetTeam(1) == team);
}

bool PlacementHook(int hook) {
    const CActorGame* game = PlacementGame();
    return game != nullptr && game->IsScenarioHookActive(hook);
}

// The highest skill id.
constexpr int32_t kPlacementSkillIdMax = 87;

// The send-off of secret weapons covers knocked-out players from these
// rules on.
bool PlacementSendsOffKnockedOut() { return IsRulesVersionAbove(1, 0, 1, 3); }

// Characters going back to the reserves leave their cells first, so that a
// remembered cell still held by anybody from the last drive is free again.
void LiftCharacterForDrive(CActorCharacter* character) {
    if (character == nullptr || character->GetCell() == nullptr) return;
    character->UpdateIdleTackleZone(false);
    character->SetOccupiedCell(nullptr);
    character->SetCell(nullptr);
}

void LiftTeamForDrive(CActorTeam* team) {
    if (team == nullptr) return;
    for (CActorCharacter* character : team->GetCharacters()) {
        if (character == nullptr) continue;
        const int32_t zone = character->GetZone();
        if (zone == CActorTeam::ZONE_PITCH || zone == CActorTeam::ZONE_RESERVES || zone == CActorTeam::ZONE_NONE)
            LiftCharacterForDrive(character);
    }
}


} // namespace

// ---------------------------------------------------------------- placement scene

void CStateMatchPlacementScene::Enter(Sdk::CState* previous) {
    m_uDuration = kDurationMs;
    m_uElapsed = 0;
    CStateMatch::Enter(previous);
}

bool CStateMatchPlacementScene::Step(int32_t dt) {
    if (m_uDuration == 0 || m_uElapsed >= m_uDuration) return true;
    m_uElapsed += static_cast<uint32_t>(std::max(dt, 0));
    if (m_uElapsed >= m_uDuration) {
        if (CActorMatch* match = GetMatchActor()) match->PostChangeToPrePlacementReferee();
    }
    return true;
}

// ---------------------------------------------------------------- placement base

bool CStateMatchPlacement::OnInit() {
    if (!CStateMatch::OnInit()) return false;
    m_pTeam = nullptr;
    m_bCorrectionsPending = false;
    m_uRounds = 0;
    ResetCorrections();
    std::fill(std::begin(m_abRuleHints), std::end(m_abRuleHints), true);
    m_bAbandoned = false;
    m_iElapsed = 0;
    if (PlacementHook(kHookDisablePlacement)) {
        if (const CActorMatch* match = GetMatchActor()) m_iElapsed = PlacementTimeoutOf(*match);
    }
    return true;
}

bool CStateMatchPlacement::Release() {
    m_pTeam = nullptr;
    m_bCorrectionsPending = false;
    m_uRounds = 0;
    ResetCorrections();
    std::fill(std::begin(m_abRuleHints), std::end(m_abRuleHints), true);
    m_iElapsed = 0;
    return CStateMatch::Release();
}

void CStateMatchPlacement::ResetCorrections() {
    m_correctionCharacters.clear();
    m_correctionCells.clear();
}

void CStateMatchPlacement::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    m_bCorrectionsPending = false;
    m_bEndRequested = false;
    ResetCorrections();
    std::fill(std::begin(m_abRuleHints), std::end(m_abRuleHints), true);
}

bool CStateMatchPlacement::Update(int32_t /*dt*/) {
    UpdateRuleHints(false);
    return true;
}

bool CStateMatchPlacement::Step(int32_t dt) {
    if (m_bCorrectionsPending && !m_correctionCharacters.empty()) {
        for (size_t i = 0; i < m_correctionCharacters.size(); ++i)
            SendCharacterToPlacementCell(m_correctionCharacters[i], m_correctionCells[i]);
        ResetCorrections();
        if (CActorMatch* match = GetMatchActor()) match->PostPushPlacementWait();
    } else if (m_bEndRequested) {
        if (AreAllCharactersSettled(false)) {
            ValidatePlacement();
            m_bEndRequested = false;
        }
    }
    const CActorMatch* match = GetMatchActor();
    if (match != nullptr && m_iElapsed < PlacementTimeoutOf(*match) && !PlacementHook(kHookDisableTimePlacement))
        m_iElapsed += dt;
    return true;
}

bool CStateMatchPlacement::OnMessage(const Sdk::CStateMsg& msg) {
    if (Sdk::IsKindOf<CStateMsgMatchPlacementEnd>(&msg)) {
        m_bEndRequested = true;
        return true;
    }
    return false;
}

void CStateMatchPlacement::Exit(Sdk::CState* next) {
    if (!PlacementTeamIsLive(m_pTeam)) m_pTeam = nullptr;
    UpdateRuleHints(true);
    if (m_pTeam != nullptr && !m_bAbandoned) {
        if (Sdk::IsKindOf<CStateMatchPlacementWait>(next)) ++m_uRounds;
        else FinishTeamPlacement();
    }
    CStateMatch::Exit(next);
}

int32_t CStateMatchPlacement::GetTimeLeft() const {
    const CActorMatch* match = GetMatchActor();
    return (match != nullptr ? PlacementTimeoutOf(*match) : 0) - m_iElapsed;
}

void CStateMatchPlacement::ValidatePlacement() {
    if (m_bCorrectionsPending) return;
    CActorMatch* match = GetMatchActor();
    CActorTeam* team = m_pTeam;
    if (match == nullptr || team == nullptr) return;

    ResetCorrections();
    SDK_LOG(GetLog()).WriteLine("validate placement rules");
    if (CActorPlayerTeam* player = team->GetPlayerTeam()) player->PostChangeToWaiting(false);

    if (!PlacementHook(kHookDisablePlacementRules)) {
        const SPitchGeometry pitch = SPitchGeometry::Get();
        // Characters standing on the pitch join the field; those left on the
        // benches forget where they stood.
        for (CActorCharacter* character : team->GetCharacters()) {
            if (character == nullptr || character->GetCell() == nullptr) continue;
            CCell* cell = character->GetCell();
            if (character->GetDestinationCell() != nullptr && character->GetDestinationCell() != cell)
                character->StopWhereItStands();
            if (pitch.IsInEndMargin(cell->GetY())) match->SetRememberedPlacementCell(character, nullptr);
            else MovePlacementCharacterToZone(*team, character, CActorTeam::ZONE_PITCH);
        }

        // Reserves fill the field up to the minimum, on free cells of the
        // centre of the team's own half.
        const uint8_t minOnField = MinNbCharacterOnFieldOf(*match);
        CPlacementSampler cells(0, pitch.iCountX * pitch.iCountY - 1, match->GetRandom());
        for (;;) {
            std::vector<CActorCharacter*> reserves = PlacementCharactersInZone(*team, CActorTeam::ZONE_RESERVES);
            if (reserves.empty() ||
                PlacementCharactersInZone(*team, CActorTeam::ZONE_PITCH).size() >= static_cast<size_t>(minOnField))
                break;
            CCell* chosen = nullptr;
            int32_t index = 0;
            while (cells.Next(index)) {
                const int x = index / pitch.iCountY;
                const int y = index % pitch.iCountY;
                if (!pitch.IsInCentre(x) || !pitch.IsOnPitch(y) || !pitch.IsInOwnHalf(y, team->GetSide())) continue;
                CCell* cell = match->GetCell(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
                if (!IsPlacementCellFree(cell)) continue;
                chosen = cell;
                break;
            }
            CActorCharacter* character = reserves.back();
            m_correctionCharacters.push_back(character);
            m_correctionCells.push_back(chosen);
            MovePlacementCharacterToZone(*team, character, CActorTeam::ZONE_PITCH);
        }

        SDK_LOG(GetLog()).WriteLine("Turn mode placement rules");

        // The line of scrimmage gets at least its minimum, taken from the
        // field in a drawn order and put on the free centre cells in the
        // column order first, last, last - 1, ...
        const int row = pitch.GetLineOfScrimmageRow(team->GetSide());
        std::vector<const CCell*> collected;
        const std::vector<CActorCharacter*> field = PlacementCharactersInZone(*team, CActorTeam::ZONE_PITCH);
        for (const CActorCharacter* character : field) {
            const CCell* cell = character->GetCell();
            const CCell* destination = character->GetDestinationCell();
            if (cell != nullptr && cell->GetY() == row && pitch.IsInCentre(cell->GetX())) collected.push_back(cell);
            else if (destination != nullptr && destination->GetY() == row && pitch.IsInCentre(destination->GetX()))
                collected.push_back(destination);
        }
        // A character already sent to a cell of the row by the reserve fill
        // holds it too.
        for (const CCell* cell : m_correctionCells)
            if (cell != nullptr && cell->GetY() == row && pitch.IsInCentre(cell->GetX()) &&
                std::find(collected.begin(), collected.end(), cell) == collected.end())
                collected.push_back(cell);
        const uint8_t minOnLine = MinNbCharacterOnKickZoneOf(*match);
        const bool kicking = Sdk::IsKindOf<CStateMatchPlacementKicker>(this);
        CPlacementSampler order(0, static_cast<int32_t>(field.size()) - 1, match->GetRandom());
        int32_t drawn = 0;
        while (collected.size() < static_cast<size_t>(minOnLine) && !field.empty() && order.Next(drawn)) {
            CActorCharacter* character = field[static_cast<size_t>(drawn)];
            const CCell* cell = character->GetCell();
            const CCell* destination = character->GetDestinationCell();
            if ((cell != nullptr && cell->GetY() == row) || (destination != nullptr && destination->GetY() == row)) continue;
            if (kicking && cell != nullptr && cell == KickPointOf(*match)) continue;
            const auto queued = std::find(m_correctionCharacters.begin(), m_correctionCharacters.end(), character);
            if (queued != m_correctionCharacters.end()) {
                const CCell* sentTo = m_correctionCells[static_cast<size_t>(queued - m_correctionCharacters.begin())];
                if (sentTo != nullptr && sentTo->GetY() == row) continue;
            }
            CPlacementSampler columns(pitch.iWide, pitch.iWide + pitch.iCentre - 1, nullptr);
            int32_t column = 0;
            while (columns.Next(column)) {
                CCell* target = match->GetCell(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
                if (target == nullptr || std::find(collected.begin(), collected.end(), target) != collected.end())
                    continue;
                if (!IsPlacementCellFree(target)) continue;
                // A reserve already sent to a cell goes to the line instead.
                const auto sent = std::find(m_correctionCharacters.begin(), m_correctionCharacters.end(), character);
                if (sent != m_correctionCharacters.end()) {
                    m_correctionCells[static_cast<size_t>(sent - m_correctionCharacters.begin())] = target;
                } else {
                    m_correctionCharacters.push_back(character);
                    m_correctionCells.push_back(target);
                }
                collected.push_back(target);
                break;
            }
        }
    }

    // Whoever is not on the field leaves the pitch.
    for (CActorCharacter* character : team->GetCharacters()) {
        if (character == nullptr || character->GetZone() == CActorTeam::ZONE_PITCH) continue;
        if (Sdk::IsKindOf<CStateCharacterIsOutOfField>(character->GetState(0))) continue;
        character->PostPushStateTo<CStateCharacterTeleport>();
    }

    if (m_correctionCharacters.empty()) match->PostPushPlacementWait();
    m_bCorrectionsPending = true;
}

void CStateMatchPlacement::FinishTeamPlacement() {
    CActorMatch* match = GetMatchActor();
    CActorTeam* team = m_pTeam;
    if (match == nullptr || team == nullptr) return;

    const std::vector<CActorCharacter*> field = PlacementCharactersInZone(*team, CActorTeam::ZONE_PITCH);
    if (CActorGame* game = PlacementGame()) {
        if (CActorGui* gui = game->GetGuiActor()) {
            char count[16];
            std::snprintf(count, sizeof(count), "%02d", static_cast<int>(field.size()));
            gui->AddMatchLogEntry(kPlacementLogKind, kPlacementLogText,
                                  CTextArgs{{"TEAM", team->GetDisplayName()}, {"COUNT", count}}, 0);
        }
    }
    if (IsReplacementState()) return;
    for (CActorCharacter* character : field) {
        match->SetTookPart(character, true);
        if (character->GetCell() != nullptr) match->SetRememberedPlacementCell(character, character->GetCell());
    }
    if (team == TeamByKickoffRoleOf(0)) {
        CActorCharacter* kicker = ChooseKicker();
        if (kicker != nullptr && kicker->GetCell() != nullptr) {
            SetKickPointOf(*match, kicker->GetCell());
            if (CActorBall* ball = match->GetBall(false)) {
                const SPitchPoint centre = kicker->GetCell()->GetCentre();
                PrPoint3 position = ball->GetPosition();
                position.x = centre.x;
                position.y = centre.y;
                ball->PlaceAt(position);
            }
        }
    }
}

CActorCharacter* CStateMatchPlacement::ChooseKicker() const {
    const CActorTeam* team = m_pTeam;
    if (team == nullptr) return nullptr;
    const SPitchGeometry pitch = SPitchGeometry::Get();
    const float targetX = static_cast<float>(pitch.iWide + pitch.iCentre / 2);
    const float targetY = static_cast<float>(team->GetSide() != 0 ? pitch.iCountY / 4 : (3 * pitch.iCountY) / 4);
    const int row = pitch.GetLineOfScrimmageRow(team->GetSide());
    CActorCharacter* choice = nullptr;
    bool preferredMet = false;
    float best = 100000.0f;
    for (CActorCharacter* character : PlacementCharactersInZone(*team, CActorTeam::ZONE_PITCH)) {
        const CCell* cell = character->GetCell();
        if (cell == nullptr) continue;
        const float dx = static_cast<float>(cell->GetX()) - targetX;
        const float dy = static_cast<float>(cell->GetY()) - targetY;
        const float distance = std::sqrt(dx * dx + dy * dy);
        const bool preferred =
            character->CanUseSkill(SKILL_KICK, false) && pitch.IsInCentre(cell->GetX()) && cell->GetY() != row;
        if (!preferredMet) {
            if (preferred) {
                preferredMet = true;
                choice = character;
                best = distance;
            } else if (distance < best) {
                choice = character;
                best = distance;
            }
        } else if (preferred && distance < best) {
            choice = character;
            best = distance;
        }
    }
    return choice;
}

void CStateMatchPlacement::CheckPlacementRules(bool* onField, bool* lineOfScrimmage, bool* leftWide,
                                               bool* rightWide) const {
    const CActorTeam* team = m_pTeam;
    const CActorMatch* match = GetMatchActor();
    if (team == nullptr || match == nullptr) {
        for (bool* out : {onField, lineOfScrimmage, leftWide, rightWide})
            if (out != nullptr) *out = true;
        return;
    }
    const SPitchGeometry pitch = SPitchGeometry::Get();
    const int row = pitch.GetLineOfScrimmageRow(team->GetSide());
    size_t pitchCount = 0, lineCount = 0, leftCount = 0, rightCount = 0;
    for (const CActorCharacter* character : team->GetCharacters()) {
        const CCell* cell = character != nullptr ? character->GetCell() : nullptr;
        if (cell == nullptr || !pitch.IsOnPitch(cell->GetY())) continue;
        ++pitchCount;
        if (cell->GetY() == row && pitch.IsInCentre(cell->GetX())) ++lineCount;
        if (cell->GetX() < pitch.iWide) ++leftCount;
        if (cell->GetX() >= pitch.iCountX - pitch.iWide) ++rightCount;
    }
    const size_t reserves = PlacementCharactersInZone(*team, CActorTeam::ZONE_RESERVES).size();
    if (onField) *onField = pitchCount >= MinNbCharacterOnFieldOf(*match) || pitchCount == reserves;
    if (lineOfScrimmage) *lineOfScrimmage = lineCount >= MinNbCharacterOnKickZoneOf(*match) || lineCount == reserves;
    if (leftWide) *leftWide = leftCount <= MaxNbCharacterPerWildOf(*match);
    if (rightWide) *rightWide = rightCount <= MaxNbCharacterPerWildOf(*match);
}

void CStateMatchPlacement::UpdateRuleHints(bool exiting) {
    const CActorTeam* team = m_pTeam;
    if (team == nullptr || !Sdk::IsKindOf<CActorPlayerTeamHuman>(team->GetPlayerTeam())) return;
    bool results[4] = {true, true, true, true};
    if (!exiting) CheckPlacementRules(&results[0], &results[1], &results[2], &results[3]);
    // The quest track of the match screen shows texts 2114 to 2117 for the
    // rules not met; the screen reads the states kept here.
    for (int k = 0; k < 4; ++k) m_abRuleHints[k] = results[k];
}

// ---------------------------------------------------------------- kicker

void CStateMatchPlacementKicker::Enter(Sdk::CState* previous) {
    CStateMatchPlacement::Enter(previous);
    ClearNoMorePlayers();
    m_iEndKind = -1;
    m_iBlackTimer = 0;
    m_bBlackRemoved = false;
    SetPlacingTeam(TeamByKickoffRoleOf(0));
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;

    if (Sdk::IsKindOf<CStateMatchEnd>(previous)) {
        match->PopStateIfCurrent();
        return;
    }
    if (const auto* wait = Sdk::DynamicCast<CStateMatchPlacementWait>(previous)) {
        if (!wait->IsAllInPlace() && m_uRounds < kMaxValidationRounds) {
            ValidatePlacement();
            return;
        }
        CCell* kickPoint = KickPointOf(*match);
        if (CActorCharacter* kicker = CActorCharacter::OnCell(kickPoint)) {
            const int row = m_pTeam != nullptr && m_pTeam->GetSide() != 0 ? SPitchGeometry::Get().iCountY - 1 : 0;
            kicker->LookAtCell(match->GetCell(kickPoint->GetX(), static_cast<uint8_t>(row)));
        }
        match->PostChangeToPlacementReceiver();
        return;
    }
    if (CheckTeamsCanFieldHere()) return;

    if (m_pTeam != nullptr && match->IsTurnBased()) {
        match->SetActiveTeamIndex(m_pTeam->GetIndex());
        match->SetTurnTimeLeft(match->GetTurnTimeLimit());
        match->SetPassUsed(false);
        match->SetHandOffUsed(false);
        match->SetTurnFlag(0, false);
        match->SetTurnFlag(1, false);
        match->SetTurnoverReason(-1);
    }
    LiftTeamForDrive(PlacementTeamAt(0));
    LiftTeamForDrive(PlacementTeamAt(1));
    PrepareTeamForDrive(PlacementTeamAt(0));
    PrepareTeamForDrive(PlacementTeamAt(1));
    if (m_pTeam != nullptr) {
        if (CActorPlayerTeam* player = m_pTeam->GetPlayerTeam()) player->PostChangeToPlacement(false);
    }
}

void CStateMatchPlacementKicker::Exit(Sdk::CState* next) {
    CStateMatchPlacement::Exit(next);
    if (!m_bBlackRemoved) m_bBlackRemoved = true;
}

bool CStateMatchPlacementKicker::Step(int32_t dt) {
    CStateMatchPlacement::Step(dt);
    if (!m_bBlackRemoved) {
        m_iBlackTimer += dt;
        if (m_iBlackTimer > kBlackScreenMs) m_bBlackRemoved = true;
    }
    return true;
}

bool CStateMatchPlacementKicker::OnMessage(const Sdk::CStateMsg& msg) {
    if (const auto* noMore = Sdk::DynamicCast<CStateMsgValidateNoMorePlayerMsg>(&msg)) {
        m_abNoMorePlayers[noMore->GetValue(0) == 0 ? 0 : 1] = true;
        if (m_abNoMorePlayers[0] && m_abNoMorePlayers[1]) {
            CActorMatch* match = GetMatchActor();
            if (match == nullptr) return true;
            switch (m_iEndKind) {
            case 0: match->PostChangeToHalfend(); break;
            case 1: match->PostChangeToEnd(); break;
            // The half goes on: a new drive starts with the referee's check.
            case 2: match->PostChangeToPrePlacementReferee(); break;
            default: break;
            }
        }
        return true;
    }
    return CStateMatchPlacement::OnMessage(msg);
}

// ---------------------------------------------------------------- receiver

void CStateMatchPlacementReceiver::Enter(Sdk::CState* previous) {
    CStateMatchPlacement::Enter(previous);
    SetPlacingTeam(TeamByKickoffRoleOf(1));
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    if (const auto* wait = Sdk::DynamicCast<CStateMatchPlacementWait>(previous)) {
        if (!wait->IsAllInPlace() && m_uRounds < kMaxValidationRounds) {
            ValidatePlacement();
            return;
        }
        match->PostChangeState<CStateMatchEngagement>();
        return;
    }
    if (Sdk::IsKindOf<CStateMatchEnd>(previous)) {
        match->PostChangeState<CStateMatchEngagement>();
        return;
    }
    if (m_pTeam != nullptr && match->IsTurnBased()) match->SetActiveTeamIndex(m_pTeam->GetIndex());
    if (m_pTeam != nullptr) {
        if (CActorPlayerTeam* player = m_pTeam->GetPlayerTeam()) player->PostChangeToPlacement(false);
    }
}

void CStateMatchPlacementReceiver::Exit(Sdk::CState* next) { CStateMatchPlacement::Exit(next); }

// ---------------------------------------------------------------- wait

bool CStateMatchPlacementWait::OnInit() {
    if (!CStateMatch::OnInit()) return false;
    m_uElapsed = 0;
    m_pTeam = nullptr;
    m_bAllInPlace = false;
    m_iCountdown = -1;
    m_bTimersHeld = false;
    m_bLoadingPushed = false;
    return true;
}

void CStateMatchPlacementWait::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    if (Sdk::IsKindOf<CStateMatchPlacementLoading>(previous)) {
        match->PostPopState();
        return;
    }
    m_iCountdown = -1;
    CActorTeam* team = nullptr;
    if (Sdk::IsKindOf<CStateMatchPlacementKicker>(previous)) team = TeamByKickoffRoleOf(0);
    else if (Sdk::IsKindOf<CStateMatchPlacementReceiver>(previous)) team = TeamByKickoffRoleOf(1);
    else if (const auto* replacement = Sdk::DynamicCast<CStateMatchPlacement>(previous))
        team = replacement->GetReplacementTeam();
    if (team != nullptr) m_pTeam = team;
    if (m_pTeam == nullptr) match->PostPopState();
}

bool CStateMatchPlacementWait::Step(int32_t dt) {
    if (m_uElapsed > kMaxWaitMs || m_bLoadingPushed) return true;
    m_uElapsed += static_cast<uint32_t>(std::max(dt, 0));
    if (m_uElapsed <= kMaxWaitMs) {
        if (!AreAllCharactersSettled(false)) {
            m_iCountdown = -1;
            return true;
        }
        if (m_iCountdown == -1) {
            HoldPlacementTimers(m_bTimersHeld);
            m_iCountdown = dt + PlacementCommandDelay();
        }
        if (dt < m_iCountdown) {
            m_iCountdown -= dt;
            return true;
        }
    }
    m_bLoadingPushed = true;
    if (CActorMatch* match = GetMatchActor()) match->PostPushPlacementLoading();
    return true;
}

void CStateMatchPlacementWait::Exit(Sdk::CState* next) {
    ReleasePlacementTimers(m_bTimersHeld);
    if (!PlacementTeamIsLive(m_pTeam)) m_pTeam = nullptr;
    m_bAllInPlace = true;
    if (m_pTeam != nullptr) {
        for (const CActorCharacter* character : m_pTeam->GetCharacters()) {
            if (character == nullptr) continue;
            if (character->GetCell() != nullptr && character->GetDestinationCell() != nullptr &&
                character->GetCell() != character->GetDestinationCell())
                m_bAllInPlace = false;
        }
    }
    // A loading pushed over this state pops back into it.
    if (Sdk::IsKindOf<CStateMatchPlacementLoading>(next)) m_bLoadingPushed = true;
    CStateMatch::Exit(next);
}

// ---------------------------------------------------------------- loading

void CStateMatchPlacementLoading::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    m_load.clear();
    m_release.clear();
    for (int index = 0; index < 2; ++index) {
        const CActorTeam* team = PlacementTeamAt(index);
        if (team == nullptr) continue;
        for (CActorCharacter* character : team->GetCharacters())
            if (character != nullptr && !character->HasModel()) m_load.push_back(character);
    }
    if (m_load.empty() && m_release.empty()) {
        match->PostPopState();
        return;
    }
    m_bBoxShown = true;
}

bool CStateMatchPlacementLoading::Step(int32_t /*dt*/) {
    CActorCharacter* taken = nullptr;
    if (!m_release.empty()) {
        taken = m_release.back();
        m_release.pop_back();
        if (taken->HasModel()) taken->Unload3D(false);
    } else if (!m_load.empty()) {
        taken = m_load.back();
        m_load.pop_back();
        LoadPlacementModel(*taken);
    }
    if (m_load.empty() && m_release.empty()) {
        if (CActorMatch* match = GetMatchActor()) match->PostPopState();
    }
    return true;
}

void CStateMatchPlacementLoading::Exit(Sdk::CState* next) {
    m_bBoxShown = false;
    CStateMatch::Exit(next);
}

} // namespace KR

namespace KR {

// ---------------------------------------------------------------- drive reset

void CStateMatchPlacementKicker::PrepareTeamForDrive(CActorTeam* team) {
    CActorMatch* match = GetMatchActor();
    if (team == nullptr || match == nullptr) return;
    CCell* kickPoint = KickPointOf(*match);
    size_t onRemembered = 0;
    for (CActorCharacter* character : team->GetCharacters()) {
        if (character == nullptr) continue;
        CCharacterStatus* status = character->GetStatus();
        const int32_t kind = status->GetStatus();
        const bool sentOff = !match->IsRefereeAway() && match->HasTakenPart(character) &&
                             character->CanUseSkill(SKILL_SECRET_WEAPON, false) &&
                             (kind == STATUS_OK || (kind == STATUS_KNOCKED_OUT && PlacementSendsOffKnockedOut()));
        const int32_t zone = character->GetZone();
        if (sentOff) {
            character->UseSkill(SKILL_SECRET_WEAPON, true);
            status->SetStatus(STATUS_OUT_BY_REFEREE);
            match->SetRememberedPlacementCell(character, nullptr);
            MovePlacementCharacterToZone(*team, character, CActorTeam::ZONE_CASUALTY);
            character->PostChangeStateTeleportOutByReferee();
        } else if (zone != CActorTeam::ZONE_PITCH && zone != CActorTeam::ZONE_RESERVES && zone != CActorTeam::ZONE_NONE) {
            match->SetRememberedPlacementCell(character, nullptr);
            character->PostChangeStateTo<CStateCharacterIsOutOfField>();
        } else {
            LiftCharacterForDrive(character);
            character->SetZone(CActorTeam::ZONE_RESERVES);
            character->ClearPath();
            if (CSkillsManager* skills = character->GetSkills()) {
                for (int32_t id = 1; id <= kPlacementSkillIdMax; ++id)
                    if (skills->HasSkill(id)) skills->SetSkillUsed(id, false);
            }
            character->LookAtCell(kickPoint);
            character->PostChangeStateIdle();
            bool usedBench = false;
            CCell* cell = GetCharacterPlacementCell(character, &usedBench);
            if (cell != nullptr && character->PlaceOnCell(cell)) {
                const SPitchPoint centre = cell->GetCentre();
                character->SetPosition2D(centre.x, centre.y);
                if (!usedBench) ++onRemembered;
            }
        }
        match->SetTookPart(character, false);
    }
    if (IsRulesVersionAbove(1, 0, 1, 2) && match->IsRefereeReturningAtNextKickoff() && match->IsRefereeAway()) {
        match->SetRefereeAway(false);
        match->SetRefereeReturningAtNextKickoff(false);
    }
    (void)onRemembered;
}

bool CStateMatchPlacementKicker::CheckTeamsCanFieldHere() {
    bool canField[2] = {true, true};
    for (int index = 0; index < 2; ++index) {
        const CActorTeam* team = PlacementTeamAt(index);
        canField[index] = team == nullptr || !PlacementCharactersInZone(*team, CActorTeam::ZONE_PITCH).empty() ||
                          !PlacementCharactersInZone(*team, CActorTeam::ZONE_RESERVES).empty();
    }
    if (canField[0] && canField[1]) return false;
    // Nobody to put on the pitch: the placement is abandoned and the match
    // ends once the sides have confirmed (command 84; a network or replay
    // side confirms through its own command).
    ClearNoMorePlayers();
    SetPlacementAbandoned(true);
    m_iEndKind = 1;
    SDK_LOG(GetLog()).WriteLine("A team cannot field players at the kick-off");
    CNetCommandManager* commands = Sdk::DynamicCast<CNetCommandManager>(CNetManager::GetInstance());
    for (int index = 0; index < 2 && commands != nullptr; ++index) {
        const CActorTeam* team = PlacementTeamAt(index);
        if (team != nullptr && (team->GetControllerKind() == 0 || team->GetControllerKind() == 1))
            commands->MakeValidateNoMorePlayer(index);
    }
    return true;
}

} // namespace KR
