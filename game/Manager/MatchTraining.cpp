// The match manager's pre-match training sessions, the training results the
// menus send, and the tactics saved from the placement screen.

#include <algorithm>
#include <cmath>
#include <limits>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerRows.h"

namespace KR {

uint8_t CManagerMatch::GetTrainingPercentage(const CDBRow& characteristic, const CDBRow& loadType,
                                             const CDBRow& intensityType) {
    uint8_t value = 20;
    switch (intensityType.GetInt(DBColumn_ID_0())) {
    case 1: value = 25; break;
    case 2: value = 30; break;
    case 3: value = 45; break;
    default: break;
    }
    switch (loadType.GetInt(DBColumn_ID_0())) {
    case 1: value += 5; break;
    case 2: value += 10; break;
    case 3: value += 25; break;
    default: break;
    }
    if (characteristic.GetInt(DBColumn_ID_0()) == 2) value = static_cast<uint8_t>(value >> 1);
    return std::min<uint8_t>(value, 70);
}

void CManagerMatch::ResetTraining() {
    CTrainingTuning* training = m_pTrainingState.get();
    if (!training) return;
    training->m_pCharacteristic.reset();
    training->m_fCurrentDuration = training->m_fDefaultDuration;
    training->m_pPlayer = nullptr;
    training->m_fElapsed = 0.0f;
    training->m_fProgress = 0.0f;
    training->m_fGain = 0.0f;
    training->m_bRunning = false;
    training->m_bSuccess = false;
}

bool CManagerMatch::StartTrainingSession(const int& playerId, int side, const CDBRow& characteristic,
                                         const CDBRow& loadType, const CDBRow& intensityType) {
    Sdk::CLogBlock block(GetServices().m_pLog, "Start training session");
    // Training needs the training state and the match teams.
    CMatchTeam* team = GetTeam(side);
    if (!m_pTrainingState || !team) return false;
    ResetTraining();
    CTrainingTuning& training = *m_pTrainingState;
    for (CMatchPlayer& player : team->m_vecPlayersInit) {
        if (player.m_player.GetInt(DBColumn_ID_0()) == playerId) {
            training.m_pPlayer = &player;
            break;
        }
    }
    training.m_bRunning = true;
    training.m_pCharacteristic = std::make_unique<CDBRow>(9);
    training.m_pCharacteristic->CopyFirstValues(characteristic, 9);
    training.m_pCharacteristic->SetFloat(DBColumn_Training_fMaxModifier_5(),
                                         GetTrainingPercentage(*training.m_pCharacteristic, loadType, intensityType));
    training.m_fCurrentDuration = training.m_fDefaultDuration + intensityType.GetFloat(DBColumn_Modifier_fDuration_3()) +
                                  loadType.GetFloat(DBColumn_Modifier_fDuration_3());
    training.m_fElapsed = 0.0f;
    training.m_fProgress = 0.0f;
    return true;
}

bool CManagerMatch::UpdateTraining(int32_t frameMilliseconds) {
    CTrainingTuning* training = m_pTrainingState.get();
    if (!training || !training->m_pPlayer) return false;
    training->m_fElapsed += static_cast<float>(frameMilliseconds * 0.001);
    // A duration of 0 or less ends the charge at once.
    const float ratio = training->m_fCurrentDuration > 0.0f ? training->m_fElapsed / training->m_fCurrentDuration
                                                           : std::numeric_limits<float>::infinity();
    training->m_fProgress = ratio * ratio;
    return true;
}

bool CManagerMatch::StopTrainingSession() {
    Sdk::CLogBlock block(GetServices().m_pLog, "Stop training session");
    CTrainingTuning* training = m_pTrainingState.get();
    if (!training || !training->m_pPlayer || !training->m_pCharacteristic) {
        SDK_WARNING("No training session running!");
        return false;
    }
    CMatchPlayer& player = *training->m_pPlayer;
    const CDBRow& characteristic = *training->m_pCharacteristic;
    const int32_t characteristicId = characteristic.GetInt(DBColumn_ID_0());
    if (training->m_fProgress > 1.0f) {
        training->m_bSuccess = false;
        training->m_fGain = 0.0f;
        player.m_player.SetInt(DBColumn_iMatchSuspended_34(), 1);
    } else {
        training->m_bSuccess = true;
        training->m_fGain = characteristic.GetFloat(DBColumn_Training_fMaxModifier_5()) * training->m_fProgress *
                            training->m_fProgress;
        // The four buffs are indexed by characteristic ID - 1.
        const int index = static_cast<uint8_t>(characteristicId) - 1;
        if (index >= 0 && index < 4) {
            const float sum = player.m_afBuffCharacteristics[index] + training->m_fGain;
            player.m_afBuffCharacteristics[index] = sum >= 100.0f ? 100.0f : sum;
        }
    }
    // The side of the trained player keeps the result.
    for (int side = 0; side < 2; ++side) {
        CMatchTeam* team = GetTeam(side);
        if (!team) continue;
        for (size_t i = 0; i < team->m_vecPlayersInit.size(); ++i) {
            if (&team->m_vecPlayersInit[i] != &player) continue;
            team->m_iTrainedPlayer = static_cast<int32_t>(i);
            team->m_bTrained = training->m_bSuccess;
            team->m_iTrainingBonusId = characteristicId;
            team->m_fTrainingBonus = training->m_fGain;
        }
    }
    ResetTraining();
    return true;
}

float CManagerMatch::GetTrainingProgress() const { return m_pTrainingState ? m_pTrainingState->m_fProgress : 0.0f; }

bool CManagerMatch::GetTrainingSucceeded(int side) const {
    if (m_pTeams) {
        const CMatchTeam* team = GetTeam(side);
        return team && team->m_bTrained;
    }
    return m_pTrainingState && m_pTrainingState->m_bSuccess;
}

float CManagerMatch::GetTrainingGain(int side) const {
    if (m_pTeams) {
        const CMatchTeam* team = GetTeam(side);
        return team ? team->m_fTrainingBonus : 0.0f;
    }
    return m_pTrainingState ? m_pTrainingState->m_fGain : 0.0f;
}

bool CManagerMatch::HasTrained(int side) const {
    if (m_pTeams) {
        const CMatchTeam* team = GetTeam(side);
        return team && team->m_iTrainedPlayer >= 0;
    }
    return m_pTrainingState && m_pTrainingState->m_bRunning;
}

void CManagerMatch::SetPlayerTraining(int side, int8_t playerIndex, int8_t characteristicIndex, float gain,
                                      uint8_t injured) {
    CMatchTeam* team = GetTeam(side);
    if (!team) return;
    // The side that may not receive a result: none when both are not played
    // here, the one played here when only one is, else the inducement turn's.
    const int32_t homeType = (*m_pTeams)[0].m_ePlayerType, awayType = (*m_pTeams)[1].m_ePlayerType;
    int refused = -1;
    if (homeType == 0 && awayType == 0)
        refused = m_iHigherValueTeam;
    else if (homeType == 0)
        refused = 0;
    else if (awayType == 0)
        refused = 1;
    if (side == refused) return;
    if (playerIndex < 0 || characteristicIndex < 0 || std::isnan(gain) || gain < 0.0f) return;
    if (static_cast<size_t>(playerIndex) >= team->m_vecPlayersInit.size()) return;

    std::vector<CDBRow> characteristics;
    if (!m_pCharacters || !m_pCharacters->GetCharacteristics(&characteristics, true)) return;
    if (static_cast<size_t>(characteristicIndex) >= characteristics.size()) return;

    CMatchPlayer& player = team->m_vecPlayersInit[static_cast<size_t>(playerIndex)];
    if (injured == 1) {
        player.m_player.SetInt(DBColumn_iMatchSuspended_34(), 1);
        return;
    }
    const int32_t id = characteristics[static_cast<size_t>(characteristicIndex)].GetInt(DBColumn_ID_0());
    if (id >= 1 && id <= 4) {
        const float sum = player.m_afBuffCharacteristics[id - 1] + gain;
        player.m_afBuffCharacteristics[id - 1] = std::min(sum, 100.0f);
    }
}

bool CManagerMatch::AddTeamTactic(int side, const CDBRow& tactic, const std::vector<CDBRow>& positions) {
    CMatchTeam* team = GetTeam(side);
    if (!team) return false;
    int32_t highest = 0;
    for (const CDBRow& row : team->m_aiTactics) highest = std::max(highest, row.GetInt(DBColumn_ID_0()));
    if (highest < 1) return false;
    const int32_t id = highest + 1;
    team->m_aiTactics.push_back(tactic);
    team->m_aiTactics.back().SetInt(DBColumn_ID_0(), id);
    std::vector<CDBRow>& list = team->m_mapAIPositions[id];
    list = positions;
    for (CDBRow& row : list) row.SetInt(DBColumn_idAI_Tactics_1(), id);
    return true;
}

} // namespace KR
