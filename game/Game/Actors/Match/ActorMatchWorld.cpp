// The match world of KR::CActorMatch: configuration, tables, the generator,
// the turn's bookkeeping and the presentation services the characters use.
#include <algorithm>
#include <cmath>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/Skills.h"

namespace KR {

namespace {

uint8_t MatchWorldReadByte(const Sdk::CDataTree& node, const char* key) {
    const Sdk::CDataTree* child = node.FindChild(key);
    if (child == nullptr) return 0;
    uint8_t value = 0;
    child->GetValue().GetUInt8(value);
    return value;
}

float MatchWorldReadFloat(const Sdk::CDataTree& node, const char* key) {
    return node.GetChildFloat(key, 0.0f);
}

bool MatchWorldReadSwitch(const Sdk::CDataTree& node, const char* key) {
    const Sdk::CDataTree* child = node.FindChild(key);
    return child != nullptr && child->GetValueInt32() != 0;
}

int32_t MatchWorldReadSecondsAsMs(const Sdk::CDataTree& node, const char* key) {
    return static_cast<int32_t>(MatchWorldReadFloat(node, key) * 1000.0f);
}

constexpr int32_t kLeaveFieldFirstCue = 220;
constexpr int32_t kLeaveFieldListedCues = 8;
constexpr int32_t kLeaveFieldLastCue = 228;
constexpr int32_t kSkillPilingOnForReplay = 48;

} // namespace

bool CActorMatch::LoadConfiguration(const Sdk::CDataTree& matchNode) {
    const bool realTime = IsRealTime();
    const bool recordsLoaded = m_tuningRecords.Load(matchNode, realTime);

    m_rulesTuning.m_uSupportInfluence = MatchWorldReadByte(matchNode, "SupportInfluence");
    m_rulesTuning.m_uMinStrengthDifference = MatchWorldReadByte(matchNode, "MinStrengthDifference");
    m_rulesTuning.m_fSlowestSpeed = MatchWorldReadFloat(matchNode, "MinCharacterSpeed");
    m_rulesTuning.m_fFastestSpeed = MatchWorldReadFloat(matchNode, "MaxCharacterSpeed");

    SMatchWorldTuning& w = m_worldTuning;
    w.fCharacterRotationSpeedCoeff = MatchWorldReadFloat(matchNode, "CharacterRotationSpeedCoeff");
    w.bAnimEngineIdle = MatchWorldReadSwitch(matchNode, "AnimEngineBehaviors/Idle");
    w.bAnimEnginePass = MatchWorldReadSwitch(matchNode, "AnimEngineBehaviors/Pass");
    w.bAnimEngineCatch = MatchWorldReadSwitch(matchNode, "AnimEngineBehaviors/Catch");
    w.fPassDistanceFast = MatchWorldReadFloat(matchNode, "PassDistance/Fast");
    w.fPassDistanceMed = MatchWorldReadFloat(matchNode, "PassDistance/Med");
    w.uKnockedDownNbCellReduction = MatchWorldReadByte(matchNode, "TT/Characters/KnockedDownNbCellReduction");
    w.iKnockedDownTimeMs = MatchWorldReadSecondsAsMs(matchNode, "RT/KnockedDownTime");
    w.iStunnedTimeMs = MatchWorldReadSecondsAsMs(matchNode, "RT/StunnedTime");
    w.iWaitHealDurationMs = MatchWorldReadSecondsAsMs(matchNode, "RT/WaitHealDuration");
    w.bCanBreakMove = MatchWorldReadSwitch(matchNode, "RT/CanBreakMove");
    const float engage = MatchWorldReadFloat(matchNode, "RT/EngageDistance");
    w.fEngageDistanceSq = engage * engage;
    const Sdk::CDataTree* sprint = matchNode.FindChild("RT/SprintSpeedFactor");
    w.fSprintSpeedFactor = sprint != nullptr ? sprint->GetValueFloat() : 1.0f;
    // The fight's disengagement values are milliseconds already (the
    // characters read the same keys); the weights sit under "Fight".
    w.iDisengageMinTimeMs = static_cast<int32_t>(MatchWorldReadFloat(matchNode, "RT/Fight/Disengagement/MinTime"));
    w.iDisengageMaxFailTimeMs =
        static_cast<int32_t>(MatchWorldReadFloat(matchNode, "RT/Fight/Disengagement/MaxFailTime"));
    w.fAIDisengageChances = MatchWorldReadFloat(matchNode, "RT/Fight/Disengagement/AIDisengageChances");
    w.iMinTackleEngageTimeMs =
        static_cast<int32_t>(MatchWorldReadFloat(matchNode, "RT/Fight/Disengagement/MinTackleEngageTime"));
    w.fDisengageCoeffTime = MatchWorldReadFloat(matchNode, "RT/Fight/CoeffTime");
    w.fDisengageCoeffAG = MatchWorldReadFloat(matchNode, "RT/Fight/CoeffAG");
    w.iFightBaseTimeMs = MatchWorldReadSecondsAsMs(matchNode, "RT/Fight/Duration/Time");
    w.iFightStrengthMs = MatchWorldReadSecondsAsMs(matchNode, "RT/Fight/Duration/Strength");
    w.iFightAgilityMs = MatchWorldReadSecondsAsMs(matchNode, "RT/Fight/Duration/Agility");
    w.iFightArmourMs = MatchWorldReadSecondsAsMs(matchNode, "RT/Fight/Duration/Armor");
    w.iFightMovementMs = MatchWorldReadSecondsAsMs(matchNode, "RT/Fight/Duration/Movement");
    w.fFightAssistMultiplier = MatchWorldReadFloat(matchNode, "RT/Fight/Duration/AssistMultiplier");

    // Injury limits replaced by key; a key given without a value reads 0.
    if (const Sdk::CDataTree* injuries = matchNode.FindChild(realTime ? "ProbabilitiesInjuryTypes/RT"
                                                                          : "ProbabilitiesInjuryTypes/TT")) {
        for (SInjuryTypeRow& row : m_injuryTypes) {
            if (row.strKey.empty() || !injuries->HasChild(row.strKey)) continue;
            row.uProbability = MatchWorldReadByte(*injuries, row.strKey.c_str());
        }
    }
    return recordsLoaded;
}

uint8_t CActorMatch::GetInjuryLimit(size_t row) const {
    return row < m_injuryTypes.size() ? m_injuryTypes[row].uProbability : 0;
}

bool CActorMatch::ApplyNextReseed() {
    if (m_pRandom == nullptr || m_reseeds.empty()) return false;
    SMatchReseed reseed;
    TakeReseed(reseed);
    m_pRandom->SetState(Sdk::CRandomState(reseed.uSeed, reseed.uSkip));
    return true;
}

bool CActorMatch::IsInState(const Sdk::CClassDesc& desc) const {
    const Sdk::CState* state = GetCurrentState();
    return state != nullptr && state->GetType().IsKindOf(desc);
}

bool CActorMatch::IsActionPhase() const {
    return IsRealTime() ? IsInState(CStateMatchGameplayRT::GetClassDesc())
                        : IsInState(CStateMatchActionTT::GetClassDesc());
}

void CActorMatch::SetActiveCharacter(CActorCharacter* character) {
    CActorCharacter* previous = m_pActiveCharacter;
    m_pActiveCharacter = character;
    if (previous == nullptr || previous == character) return;
    if (character != nullptr && previous->GetTeam() == character->GetTeam()) previous->SetFirstTurnToAct(1);
    previous->m_uiSquaresMoved = 0;
}

void CActorMatch::AddHealCandidate(CActorCharacter* character) {
    if (character == nullptr) return;
    if (std::find(m_healQueue.begin(), m_healQueue.end(), character) != m_healQueue.end()) return;
    m_healQueue.push_back(character);
}

void CActorMatch::RemoveHealCandidate(CActorCharacter* character) {
    m_healQueue.erase(std::remove(m_healQueue.begin(), m_healQueue.end(), character), m_healQueue.end());
}

namespace {

// The balm price slot of a status (1, 5, 6), -1 for any other.
int MatchBalmPriceSlot(int32_t status) {
    switch (status) {
    case 1: return 0;
    case 5: return 1;
    case 6: return 2;
    default: return -1;
    }
}

} // namespace

uint8_t CActorMatch::GetBalmPrice(int32_t status) const {
    const int slot = MatchBalmPriceSlot(status);
    return slot >= 0 ? m_auBalmPrices[slot] : 0;
}

void CActorMatch::SetBalmPrice(int32_t status, uint8_t price) {
    const int slot = MatchBalmPriceSlot(status);
    if (slot >= 0) m_auBalmPrices[slot] = price;
}

int32_t CActorMatch::GetDecisionTime(const CActorTeam* team) const {
    const bool turnTime = IsTurnBased() && team != nullptr && team == m_pActiveTeam && m_iTurnoverTeam < 0;
    const int32_t time = turnTime ? m_iTurnTimeMs : m_iDecisionTimeMs;
    if (time < 0) return -1;
    return time > 1000 ? time - 1000 : time;
}

bool CActorMatch::AreBothSidesLocalHumans() const {
    const CActorGame* game = CActorGame::GetCurrent();
    if (game == nullptr) return false;
    for (size_t t = 0; t < 2; ++t) {
        const CActorTeam* team = game->GetTeam(t);
        if (team == nullptr || team->GetControllerKind() != 0) return false;
    }
    return true;
}

int32_t CActorMatch::PlayLeaveFieldCue() {
    const int32_t count = m_iLeaveFieldCues++;
    CActorGame* game = CActorGame::GetCurrent();
    CActorSoundManager* sound = game != nullptr ? game->GetSoundActor() : nullptr;
    if (count < kLeaveFieldListedCues) {
        const int32_t cue = kLeaveFieldFirstCue + count;
        if (sound != nullptr) sound->PlayIndex(cue);
        return cue;
    }
    // From the ninth on the cue goes through the crowd's positional service.
    if (sound != nullptr) sound->PlayIndexAtPublic(kLeaveFieldLastCue);
    return kLeaveFieldLastCue;
}

bool CActorMatch::RequestInstantReplay(CActorCharacter* inflictor, CActorCharacter* subject, int32_t kind) {
    if (IsRealTime() || !m_bInstantReplays || IsInstantReplayPending()) return false;
    if (kind == 1 && (inflictor == nullptr || !inflictor->CanUseSkill(kSkillPilingOnForReplay, false))) return false;
    if (kind == 3 && inflictor == nullptr) return false;
    m_iReplayKind = kind;
    m_pReplaySubject = subject;
    m_pReplayInflictor = inflictor;
    return true;
}

} // namespace KR
