// The match actor's Init: the shared part (every common key and the owned
// objects) and the turn-based part ("TT" keys).
#include "game/Game/Actors/Match/ActorMatchInit.h"

#include <algorithm>
#include <string>

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "game/App/Game.h"
#include "game/DB/DBRow.h"
#include "game/DB/Schema.h"
#include "game/Game/Actors/AI/AIParameters.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/ObjectThrower.h"
#include "game/Game/Match/Zone.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerMatch.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorMatchInit, "CActorMatchInit", &KR::CActorInit::GetClassDesc())

CActorMatchInit::~CActorMatchInit() = default;

namespace {

constexpr uint32_t kMatchInitReseedPeriodMs = 2000;
constexpr int32_t kMatchInitRuleTypePlayOff = 4;

uint8_t MatchInitByte(const Sdk::CDataTree& node, const char* key) {
    return static_cast<uint8_t>(std::min<uint32_t>(node.GetChildUInt(key, 0), 255u));
}

int32_t MatchInitSecondsAsMs(const Sdk::CDataTree& node, const char* key) {
    return static_cast<int32_t>(node.GetChildInt(key, 0)) * 1000;
}

const CManagerMatch* MatchInitSetup() {
    const CGame* game = CGame::GetInstance();
    const CManager* managers = game != nullptr ? game->GetManager() : nullptr;
    return managers != nullptr ? managers->GetManagerMatch() : nullptr;
}

// The match's difficulty (1 easy, 2 medium, 3 hard); 0 without a set-up.
int32_t MatchInitDifficulty() {
    const CManagerMatch* setup = MatchInitSetup();
    return setup != nullptr ? setup->GetDifficultyLevel() : 0;
}

bool MatchInitFail(Sdk::CLog* log, const char* what) {
    SDK_LOG(log).Printf("Match init : %s", what);
    return false;
}

} // namespace

bool CActorMatch::OnInit(const Sdk::CActorInit* init) {
    // A bare record leaves the actor to a caller that configures it by hand
    // (LoadConfiguration, InitServices).
    if (Sdk::DynamicCast<CActorMatchInit>(init) == nullptr) {
        m_uReseedElapsedMs = 0;
        m_uReseedPeriodMs = kMatchInitReseedPeriodMs;
        m_bInitialised = CActor::OnInit(init);
        return m_bInitialised;
    }
    if (!InitCommon(init)) return false;
    return InitFlow(*init->GetConfig());
}

bool CActorMatch::InitCommon(const Sdk::CActorInit* init) {
    const bool baseDone = CActor::OnInit(init);
    m_uReseedElapsedMs = 0;
    m_uReseedPeriodMs = kMatchInitReseedPeriodMs;
    m_reseeds.clear();

    if (Sdk::DynamicCast<CActorMatchInit>(init) == nullptr) return MatchInitFail(GetLog(), "not a match init record");
    if (!baseDone) return false;
    const Sdk::CDataTree* node = init->GetConfig();
    if (node == nullptr) return MatchInitFail(GetLog(), "no configuration node");
    const Sdk::CDataTree& match = *node;

    // The records (action probabilities, public points, throw-ins), the
    // rules and the characters' tuning, the injury limits.
    if (!match.HasChild("PublicThrowInsPositions"))
        return MatchInitFail(GetLog(), "no PublicThrowInsPositions node");
    if (!LoadConfiguration(match)) return MatchInitFail(GetLog(), "the match records did not load");

    m_uEngagementEventProbability = MatchInitByte(match, "EngagementEventProbability");
    m_iPlacementTimeoutMs = MatchInitSecondsAsMs(match, "PlacementTimeout");
    m_iDefaultTimeoutMs = MatchInitSecondsAsMs(match, "DefaultTimeout");
    m_iEngagementReplaceUnderBallDurationMs = MatchInitSecondsAsMs(match, "EngagementReplaceUnderBallDuration");
    m_uMinNbCharacterOnField = MatchInitByte(match, "MinNbCharacterOnField");
    m_uMaxNbCharacterPerWild = MatchInitByte(match, "MaxNbCharacterPerWild");
    m_uMinNbCharacterOnKickZone = MatchInitByte(match, "MinNbCharacterOnKickZone");
    m_uMinNbCharacterOnField = std::max(m_uMinNbCharacterOnField, m_uMinNbCharacterOnKickZone);
    m_fPathFinderDeathZoneValue = match.GetChildFloat("PathFinderDeathZoneValue", 0.0f);
    m_uMinNbCharacterToPlay = MatchInitByte(match, "MinNbCharacterToPlay");
    m_uNbBalmToHealDead = MatchInitByte(match, "NbBalmToHealDead");
    m_uNbBalmToHealInjured = MatchInitByte(match, "NbBalmToHealInjured");
    m_uNbBalmToHealKnockedOut = MatchInitByte(match, "NbBalmToHealKnockedOut");
    SetBalmPrice(6, m_uNbBalmToHealDead);
    SetBalmPrice(5, m_uNbBalmToHealInjured);
    SetBalmPrice(1, m_uNbBalmToHealKnockedOut);
    m_uNbPauseAvailable = match.GetChildUInt("MultiplayerPause/NbPauseAvailable", 0);
    m_uNbFullPause = match.GetChildUInt("MultiplayerPause/NbFullPause", 0);
    m_iFullPauseLengthMs = MatchInitSecondsAsMs(match, "MultiplayerPause/FullPauseLength");
    m_iMiniPauseLengthMs = MatchInitSecondsAsMs(match, "MultiplayerPause/MiniPauseLength");
    m_bAITauntAvailable = MatchInitByte(match, "AITauntAvailable") != 0;
    m_bAnimEngineFall = match.GetChildBool("AnimEngineBehaviors/Fall", false);

    m_bActivePauseOn = false;
    m_bPauseTimeoutEnabled = true;
    SetPlayerNamesMode(0);

    m_uNbCharactersToComputeByStep = MatchInitByte(match, "Characters/VisualImportance/NbCharactersToComputeByStep");
    m_uNbCharactersToAnimate = MatchInitByte(match, "Characters/VisualImportance/NbCharactersToAnimate");
    m_iHalf = 0;

    // The computer opponent's data.
    const CManagerMatch* setup = MatchInitSetup();
    m_pAIParameters = std::make_unique<CAIParameters>();
    if (!m_pAIParameters->Load(match.FindChild("AI"), MatchInitDifficulty(), setup != nullptr ? "Match" : ""))
        return MatchInitFail(GetLog(), "no AI node");

    // The zones of both sides, by kind.
    for (int side = 0; side < 2; ++side) {
        auto& zones = m_zones[static_cast<size_t>(side)];
        zones[ZONE_FIELD] = std::make_unique<CZoneField>();
        zones[ZONE_RESERVE] = std::make_unique<CZoneReserve>();
        zones[ZONE_KNOCKED_OUT] = std::make_unique<CZoneKnockedOut>();
        zones[ZONE_DEAD] = std::make_unique<CZoneDead>();
        zones[ZONE_WIZARD] = std::make_unique<CZoneWizard>();
        zones[ZONE_CHEERLEADER] = std::make_unique<CZoneCheerleader>();
        for (const int kind : {ZONE_FIELD, ZONE_RESERVE, ZONE_KNOCKED_OUT, ZONE_DEAD, ZONE_WIZARD, ZONE_CHEERLEADER})
            zones[static_cast<size_t>(kind)]->Init(side, nullptr, nullptr);
    }

    m_fMinCharacterSpeed = match.GetChildFloat("MinCharacterSpeed", 0.0f);
    m_fMaxCharacterSpeed = match.GetChildFloat("MaxCharacterSpeed", 0.0f);
    m_fMoveSpeedCoeff = 1.0f;

    // Name colours, picking, the public points pool (required), hotkeys and
    // the "Match" context, shared animations, the fast-forward child.
    if (!InitServices(match)) return false;

    m_pThrower = std::make_unique<CObjectThrower>();
    if (!m_pThrower->Load(match.FindChild("ThrownObjects"))) return MatchInitFail(GetLog(), "no ThrownObjects node");

    m_bProlongationAllowed = setup != nullptr && setup->GetMatchCalendar().size() > 6 &&
                             setup->GetMatchCalendar().GetInt(DBColumn_Championship_idRule_Types_6()) ==
                                 kMatchInitRuleTypePlayOff;
    ClearInstantReplay();
    m_bInitialised = true;

    const char* const replayKinds[6] = {"Touchdown", "KnockOut", "Casualty", "Catch", "Interception",
                                        "BeatenUpByCrowd"};
    for (size_t kind = 0; kind < 6; ++kind)
        m_abInstantReplayKinds[kind] = match.GetChildBool(std::string("InstantReplay/") + replayKinds[kind], false);

    m_abTeamDiceFlags[0] = m_abTeamDiceFlags[1] = true;
    SDK_LOG(GetLog()).WriteLine("Match init : done");
    return true;
}

bool CActorMatch::InitFlow(const Sdk::CDataTree& matchNode) {
    if (IsRealTime()) return true;
    const Sdk::CDataTree* tt = matchNode.FindChild("TT");
    if (tt == nullptr) return MatchInitFail(GetLog(), "no TT node");

    m_bIntelligentPathFind = true;
    switch (MatchInitDifficulty()) {
    case 1: m_bIntelligentPathFind = tt->GetChildBool("Difficulty/Easy/IntelligentPathFind", false); break;
    case 2: m_bIntelligentPathFind = tt->GetChildBool("Difficulty/Medium/IntelligentPathFind", false); break;
    case 3: m_bIntelligentPathFind = tt->GetChildBool("Difficulty/Hard/IntelligentPathFind", false); break;
    default: break;
    }
    m_uNbCellsGoingForIt = MatchInitByte(*tt, "Characters/NbCellsGoingForIt");
    GetWorldTuning().uKnockedDownNbCellReduction = MatchInitByte(*tt, "Characters/KnockedDownNbCellReduction");
    m_iReceivingTeam = -1;
    m_uTurnsPerHalf = static_cast<uint8_t>(MatchInitByte(*tt, "NbTurn") / 2);
    SetTurnCount(m_uTurnsPerHalf);
    m_iWizardOpponentTurnDurationMs = tt->GetChildInt("WizardOpponentTurnDuration", 15000);

    m_iTurnCounter = -1;
    m_iLastTurnSeen = -1;
    m_iLastTeamSeen = -1;
    const CManagerMatch* setup = MatchInitSetup();
    m_iTurnTimeLimitMs = setup != nullptr ? setup->GetTurnBasedDuration() * 1000 : 0;
    m_iTurnTimeLeftMs = m_iTurnTimeLimitMs;

    m_uProlongationNbTurn = MatchInitByte(*tt, "ProlongationNbTurn");
    SetActiveTeam(nullptr);
    SetActiveCharacter(nullptr);
    m_iProlongationTurns = 0;
    SetPassUsed(false);
    SetHandOffUsed(false);
    m_abTurnFlags[0] = m_abTurnFlags[1] = false;
    m_iTurnoverReason = -1;
    m_aiTurnFlowValues[0] = 1;
    m_aiTurnFlowValues[1] = 1;
    m_aiTurnFlowValues[2] = 0;

    // Speeds: a missing coefficient would stop every run and every timed
    // step, so it reads as 1.
    m_fMoveSpeedCoeff = tt->GetChildFloat("Characters/MoveSpeedCoeff", 1.0f);
    m_healQueue.clear();
    const float gameSpeed = tt->GetChildFloat("GameSpeedCoeff", 1.0f);
    if (CGame* game = CGame::GetInstance()) game->SetFloatParam(gameSpeed, 2);
    return true;
}

} // namespace KR
