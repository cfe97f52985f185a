// The seven synchronisation checksums of a turn and the sync-failure report.
#include <cstdio>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/Utility/Random.h"
#include "game/Game/Actors/AI/ActorAITeam.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Net/NetCommandManager.h"

namespace KR {

namespace {

constexpr uint32_t kSyncNoCell = CActorCharacter::kNoCellCoordinate;

// column + weight x row of a cell, or of the pseudo-cell (66, 66).
uint32_t SyncCellSum(const CCell* cell, uint32_t weight) {
    if (cell == nullptr) return kSyncNoCell + weight * kSyncNoCell;
    return cell->GetX() + weight * cell->GetY();
}

bool SyncOnPitch(const CActorCharacter* character) {
    return character != nullptr && character->GetZone() == 0 && character->GetCell() != nullptr;
}

uint32_t SyncCaracs(const CActorCharacter& character) {
    const CCharacteristics& c = character.GetCharacteristics();
    const float ma = c.m_fBaseMA + c.m_fBuffMA + c.m_fDebuffMA + c.m_fExtraMA;
    const float st = c.m_fBaseST + c.m_fBuffST + c.m_fDebuffST;
    const float ag = c.m_fBaseAG + c.m_fBuffAG + c.m_fDebuffAG;
    const int j = RatingToStars(ma);
    const int l = ValueToTenScale(st);
    const int n = ConvertValueRulesVersion(ag);
    const auto steps = static_cast<int8_t>(static_cast<int>(c.m_fBuffAV + c.m_fDebuffAV));
    const int k = GetThresholdStep(StepArmourValue(c.m_fBaseAV, steps));
    return static_cast<uint32_t>(j) * 1000000u + static_cast<uint32_t>(l) * 10000u + static_cast<uint32_t>(k) * 100u +
           static_cast<uint32_t>(n);
}

std::string SyncStateName(const Sdk::CStateMachine* machine) {
    const Sdk::CState* state = machine != nullptr ? machine->GetState(0) : nullptr;
    return state != nullptr ? state->GetName() : std::string("Null");
}

} // namespace

CNetSyncChecksums CNetCommandManager::ComputeSyncChecksums() {
    CNetSyncChecksums sums;
    if (m_pSyncRandom != nullptr) sums.Rand() = static_cast<int32_t>(m_pSyncRandom->GetState().m_uDrawCount);
    uint32_t ball = 0;
    CActorGame* game = GetActorGame();
    const CActorMatch* match = game != nullptr ? game->GetMatchActor() : nullptr;
    if (const CActorBall* actor = match != nullptr ? match->GetBall(false) : nullptr; actor && actor->GetCell()) {
        ball = SyncCellSum(actor->GetCell(), 50);
        if (const CActorCharacter* carrier = actor->GetCarrier(); carrier && carrier->GetCell())
            ball += SyncCellSum(carrier->GetCell(), 50);
    }
    sums.Ball() = static_cast<int32_t>(ball);
    uint32_t pos = 666, status = 666, caracs = 666, tcell = 666, tchar = 666;
    if (m_iNetDebugLevel > 0 && game != nullptr) {
        for (uint32_t t = 0; t < 2; ++t) {
            const CActorTeam* team = game->GetTeam(t);
            if (team == nullptr) continue;
            const auto& characters = team->GetCharacters();
            for (size_t i = 0; i < characters.size() && i < 255; ++i) {
                const CActorCharacter* c = characters[i];
                if (c == nullptr) continue;
                const uint32_t w = (t + 1) * static_cast<uint32_t>(i + 1) * 50;
                pos += SyncCellSum(SyncOnPitch(c) && c->HasModel() ? c->GetCell() : nullptr, w);
                caracs += w * SyncCaracs(*c);
                status += w * static_cast<uint32_t>(c->GetStatus()->GetStatus() + c->GetZone());
                if (c->GetTargetCell() != nullptr) tcell += SyncCellSum(c->GetTargetCell(), 50);
                if (const CActorCharacter* target = c->GetTargetCharacter())
                    tchar += SyncCellSum(SyncOnPitch(target) ? target->GetCell() : nullptr, 50);
            }
        }
    }
    sums.Pos() = static_cast<int32_t>(pos);
    sums.Status() = static_cast<int32_t>(status);
    sums.Caracs() = static_cast<int32_t>(caracs);
    sums.TCell() = static_cast<int32_t>(tcell);
    sums.TChar() = static_cast<int32_t>(tchar);
    return sums;
}

void CNetCommandManager::ReportSyncFailure(uint32_t turn, const CNetSyncChecksums& local,
                                           const CNetSyncChecksums& distant) {
    Sdk::CLog* log = GetNetLog();
    const char* crc = "CRC - Rand:%d Ball:%d Pos:%d Status:%d Caracs:%d TCell:%d TChar:%d";
    auto sumsLine = [&](const char* title, const CNetSyncChecksums& s) {
        const auto& v = s.aiValues;
        char text[256];
        std::snprintf(text, sizeof(text), "%s", title);
        std::string line = text;
        std::snprintf(text, sizeof(text), crc, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        SDK_LOG(log).WriteLine(line + text);
    };
    SDK_LOG(log).Printf("Net: Sync Failure. Turn(%d). NA = Not available", static_cast<int>(turn));
    sumsLine("Local   ", local);
    sumsLine("Distant ", distant);

    CActorGame* game = GetActorGame();
    const CActorMatch* match = game != nullptr ? game->GetMatchActor() : nullptr;
    const CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    float bx = 0.0f, by = 0.0f, tx = 0.0f, ty = 0.0f;
    int carrier = -1;
    if (ball != nullptr) {
        ball->GetPosition2D(bx, by);
        ball->GetTargetPoint(tx, ty);
        if (ball->GetCarrier() != nullptr) carrier = ball->GetCarrier()->GetNumber();
    }
    SDK_LOG(log).Printf("Ball (%+014.8f, %+014.8f) / Target(%+014.8f, %+014.8f) / Carrier(#%02d) / State(%s)", bx, by,
                        tx, ty, carrier, SyncStateName(ball).c_str());

    for (uint32_t t = 0; game != nullptr && t < 2; ++t) {
        const CActorTeam* team = game->GetTeam(t);
        if (team == nullptr) continue;
        const CActorPlayerTeam* playerTeam = team->GetPlayerTeam();
        CActorAITeam* ai = playerTeam != nullptr ? playerTeam->GetAITeam() : nullptr;
        SDK_LOG(log).Printf("Team %d (AiState=%s)", static_cast<int>(t), ai != nullptr ? SyncStateName(ai).c_str() : "NA");
        auto* realTime = Sdk::DynamicCast<CActorAITeamRT>(ai);
        if (realTime != nullptr) {
            SDK_LOG(log).WriteLine("AI characters on field: ");
            for (const SAICharacterRecord& entry : realTime->GetRecords()) {
                auto number = [](const CActorCharacter* c) { return static_cast<int>(c ? static_cast<int8_t>(c->GetNumber()) : -1); };
                SDK_LOG(log).Printf("Char#%02d Protect: %02d / Fight: %02d / TPos(%02d, %02d) / Role:%02d",
                                    number(entry.pCharacter), number(entry.pProtected), number(entry.pFought),
                                    entry.pTargetCell ? static_cast<int>(static_cast<int8_t>(entry.pTargetCell->GetX())) : -1,
                                    entry.pTargetCell ? static_cast<int>(static_cast<int8_t>(entry.pTargetCell->GetY())) : -1,
                                    entry.iRole & 0xFF);
            }
        }
        const auto& characters = team->GetCharacters();
        for (size_t i = 0; i < characters.size(); ++i) {
            const CActorCharacter* c = characters[i];
            if (c == nullptr) continue;
            const bool onPitch = SyncOnPitch(c);
            float x = -66.0f, y = -66.0f;
            if (onPitch) c->GetPosition2D(x, y);
            const float a = onPitch ? c->GetValueA() : 0.0f;
            const float* r = c->GetModifiers();
            float b = 0.0f;
            for (size_t k = 0; k < 4; ++k) b += 0.01f * r[2 + k] + 0.1f * r[6 + k];
            b *= 100.0f;
            char tcell[80] = "Tcell(NA, NA)";
            if (const CCell* cell = c->GetTargetCell()) {
                float cx = 0.0f, cy = 0.0f;
                CCell::ComputeCentre(*cell, cx, cy);
                std::snprintf(tcell, sizeof(tcell), "Tcell(%+014.8f, %+014.8f)", cx, cy);
            }
            char tchar[80] = "Tchar(NA, NA)";
            if (const CActorCharacter* target = c->GetTargetCharacter()) {
                float cx = 0.0f, cy = 0.0f;
                target->GetPosition2D(cx, cy);
                std::snprintf(tchar, sizeof(tchar), "Tchar(%+014.8f, %+014.8f)", cx, cy);
            }
            std::string aiState = "NA";
            if (realTime != nullptr) {
                if (const SAICharacterRecord* entry = realTime->GetRecord(c->GetNumber()))
                    aiState = entry->pState != nullptr ? entry->pState->GetName() : "Null";
            }
            SDK_LOG(log).Printf("Char#%02d (%+014.8f, %+014.8f) st:%d sp:%+014.8f a:%+014.8f b:%+014.8f %s %s State(%s) "
                                "AiState(%s)",
                                static_cast<int>(i), x, y, c->GetStatus()->GetStatus(), c->GetCurrentSpeed(), a, b, tcell,
                                tchar, SyncStateName(c).c_str(), aiState.c_str());
        }
    }

    if (GetRulesVersion() > Sdk::CVersion(1, 0, 0, 0) && m_pSyncRandom != nullptr) m_pSyncRandom->Seed(123, 0);
}

} // namespace KR
