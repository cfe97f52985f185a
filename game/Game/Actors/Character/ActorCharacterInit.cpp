// The character's initialisation, its model's loading and unloading, and its
// release.

#include "game/Game/Actors/Character/ActorCharacter.h"

#include <algorithm>
#include <cstdio>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "engine3d/main/PrNode.h"
#include "game/App/Game.h"
#include "game/Game/Actors/AI/PathFinderCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterTypes.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/Characteristics.h"
#include "game/Game/Match/GoingForIt.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/Skills.h"
#include "game/Gfx/Character3D.h"
#include "game/Gfx/InterpolatedObject.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/ThrownObject.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerMessages.h"
#include "game/Manager/MatchPlayerInit.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorCharacterInit, "CActorCharacterInit", &KR::CActorInit::GetClassDesc())

namespace {

// "Player_Listing" positions the character reads.
constexpr size_t kListingId = 0;
constexpr size_t kListingName = 2;
constexpr size_t kListingType = 3;
constexpr size_t kListingRace = 6;
constexpr size_t kListingNumber = 12;
constexpr size_t kListingMovement = 13;
constexpr size_t kListingStrength = 14;
constexpr size_t kListingAgility = 15;
constexpr size_t kListingArmour = 16;
constexpr size_t kListingLevel = 17;
constexpr size_t kListingValue = 33;
constexpr size_t kListingStar = 40;
// "Player_Types" positions.
constexpr size_t kTypeId = 0;
constexpr size_t kTypeRace = 2;
constexpr size_t kTypeTextId = 5;
constexpr size_t kTypeName = 6;
// The position name of every star player.
constexpr int32_t kStarPositionTextId = 102052;
constexpr size_t kLoadNameWidth = 24;
// Player type whose model carries the touchdown props.
constexpr int32_t kTouchdownPropsType = 60;
constexpr float kPi = 3.1415927f;
// Speed bounds of the movement allowance on the percentage scale.
constexpr float kSlowestAllowance = 8.33f;
constexpr float kFastestAllowance = 100.0f;
// Start position of a character placed nowhere.
constexpr float kNowhere = -666.0f;

int32_t CharacterRowInt(const CDBRow& row, size_t position) {
    return position < row.size() ? row[position].GetInt32() : 0;
}

float CharacterRowFloat(const CDBRow& row, size_t position) {
    return position < row.size() ? row[position].GetFloat() : 0.0f;
}

std::string CharacterRowText(const CDBRow& row, size_t position) {
    return position < row.size() ? row[position].GetAsString() : std::string();
}

const Sdk::CDataTree*& CharacterTestConfigurationRoot() {
    static const Sdk::CDataTree* root = nullptr;
    return root;
}

const Sdk::CDataTree* CharacterGameConfig() {
    const CGame* game = CGame::GetInstance();
    return game != nullptr ? game->GetConfigTree() : CharacterTestConfigurationRoot();
}

float CharacterConfigFloat(const char* path, float fallback) {
    const Sdk::CDataTree* node = Sdk::CDataTree::FindChildOf(CharacterGameConfig(), path);
    return node != nullptr ? node->GetValueFloat() : fallback;
}

void SendCharacterLoadProgress() {
    if (CActorGame* game = CActorGame::GetCurrent()) game->HandleMessage(CStateMsgMatchLoadUpdate(), true);
}

} // namespace

CActorCharacterInit::CActorCharacterInit(Sdk::CDataTree* config, const CMatchPlayer* player,
                                         const CMatchTeam* teamData, CCell* startCell, int32_t initialZone,
                                         int32_t teamId, int32_t teamIndex, bool loadModel)
    : CActorInit(config), m_pPlayer(player), m_pTeamData(teamData), m_pStartCell(startCell),
      m_iInitialZone(initialZone), m_iTeamId(teamId), m_iTeamIndex(teamIndex), m_bLoadModel(loadModel) {
    m_strKitSet = std::string(kKitSetPrefix) + "_" + (teamIndex == 0 ? "Red" : "Blue");
    if (player == nullptr) return;
    const int32_t typeId = CharacterRowInt(player->m_player, kListingType);
    std::string race;
    std::string type;
    if (!GetCharacterTypeNames(typeId, race, type)) return;
    SCharacterTypeInfo info;
    GetCharacterTypeInfoById(typeId, teamIndex, info);
    m_strModelFolder = info.m_strFolder;
    m_strModelFile = info.m_strModelFile;
    if (!GetMatchRulesHost().DataFileExists(m_strModelFile))
        SDK_LOG(GetMatchRulesHost().GetLog()).WriteLine(std::string("Could not find character model ") + m_strModelFile);
}

CActorCharacterInit::~CActorCharacterInit() = default;

void CActorCharacterInit::SetTestConfigurationRoot(const Sdk::CDataTree* root) {
    CharacterTestConfigurationRoot() = root;
}

// ---------------------------------------------------------------- Init

bool CActorCharacter::OnInit(const Sdk::CActorInit* init) {
    SendCharacterLoadProgress();
    if (!CActor::OnInit(init)) return false;
    const auto* record = Sdk::DynamicCast<CActorCharacterInit>(init);
    // A character built from a plain actor record (no player) stays bare:
    // its team, cell, status and skills are set by whoever built it.
    if (record == nullptr) return true;
    if (record->m_pPlayer == nullptr || record->GetConfig() == nullptr) return false;
    std::string loadText = "Loaded:";
    if (InitComponents(*record, loadText)) return true;
    // The failure text ends the load text: one line.
    SDK_LOG(GetLog()).WriteLine(std::string(loadText));
    return false;
}

bool CActorCharacter::InitComponents(const CActorCharacterInit& init, std::string& loadText) {
    const CMatchPlayer& player = *init.m_pPlayer;
    const CDBRow& row = player.m_player;
    m_pMatchPlayer = init.m_pPlayer;

    m_iModelRaceId = player.m_pType != nullptr ? CharacterRowInt(*player.m_pType, kTypeRace) : 0;
    m_iId = CharacterRowInt(row, kListingId);
    m_iPlayerTypeId = CharacterRowInt(row, kListingType);
    m_iRaceId = CharacterRowInt(row, kListingRace);

    std::string name = CharacterRowText(row, kListingName);
    std::replace(name.begin(), name.end(), '%', '?');
    if (CActorGame* game = CActorGame::GetCurrent())
        game->HandleMessage(CStateMsgGuiMsgBoxUpdate("Loading %s", name.c_str()), true);
    std::string padded = name;
    padded.resize(kLoadNameWidth, ' ');
    char line[64];
    std::snprintf(line, sizeof(line), "%02d %s", m_iId, padded.c_str());
    loadText += line;

    m_bStar = CharacterRowInt(row, kListingStar) != 0;
    m_iInjuryModifier = player.m_iInjuryDiceModifier;
    m_pTeam = nullptr;
    m_uNumber = 0;
    m_iFloatingTextDelay = 0;
    m_strKitSet = init.m_strKitSet;

    const bool realTime = IsRealTimeMatch();
    if (realTime) {
        m_pRealTimeData = std::make_unique<CCharacterRealTimeData>();
        m_iDisengageMinTime = static_cast<int32_t>(CharacterConfigFloat("Actors/Game/Match/RT/Fight/Disengagement/MinTime", 0.0f));
        m_iDisengageMaxFailTime =
            static_cast<int32_t>(CharacterConfigFloat("Actors/Game/Match/RT/Fight/Disengagement/MaxFailTime", 0.0f));
        m_iMinTackleEngageTime =
            static_cast<int32_t>(CharacterConfigFloat("Actors/Game/Match/RT/Fight/Disengagement/MinTackleEngageTime", 0.0f));
        m_iAIDisengageChances =
            static_cast<int32_t>(CharacterConfigFloat("Actors/Game/Match/RT/Fight/Disengagement/AIDisengageChances", 0.0f));
        m_fFightCoeffAgility = CharacterConfigFloat("Actors/Game/Match/RT/Fight/CoeffAG", 0.0f);
        m_fFightCoeffTime = CharacterConfigFloat("Actors/Game/Match/RT/Fight/CoeffTime", 0.0f);
    }

    m_pStatistics = std::make_unique<CCharacterStatistics>();
    m_pStatistics->m_aiValues[CCharacterStatistics::kPlayerIdColumn] = m_iId;

    m_status = CCharacterStatus();
    m_status.SetStatus(STATUS_OK);

    m_characteristics = CCharacteristics();
    m_strPositionName.clear();
    m_iTypeRowId = 0;

    // The player type row: the record's, else the team data's row of that id.
    const CDBRow* type = player.m_pType;
    if (type == nullptr && init.m_pTeamData != nullptr) {
        for (const CDBRow& candidate : init.m_pTeamData->m_playerTypes) {
            if (CharacterRowInt(candidate, kTypeId) == m_iPlayerTypeId) {
                type = &candidate;
                break;
            }
        }
    }
    if (type == nullptr && player.m_strTypeName.empty()) {
        loadText += " Could not retrieve type";
        return false;
    }
    if (type != nullptr) {
        if (m_bStar) {
            GetMatchRulesHost().GetText(kStarPositionTextId, m_strPositionName);
        } else {
            m_strPositionName = CharacterRowText(*type, kTypeName);
            const int32_t textId = CharacterRowInt(*type, kTypeTextId);
            std::string localised;
            if (textId != 0 && GetMatchRulesHost().GetText(textId, localised)) m_strPositionName = localised;
        }
        m_iTypeRowId = CharacterRowInt(*type, kTypeId);
    } else {
        m_strPositionName = player.m_strTypeName;
    }

    m_iLevel = player.m_iLevel;
    m_characteristics.m_strName = name;
    m_iValue = CharacterRowInt(row, kListingValue);
    m_iShirtNumber = CharacterRowInt(row, kListingNumber);
    m_characteristics.m_uNumber = static_cast<uint8_t>(m_iShirtNumber);
    // Each characteristic goes through its rules scale and back, so that the
    // values are those the rules compare.
    m_characteristics.m_fBaseMA = StarsToRating(RatingToStars(CharacterRowFloat(row, kListingMovement)));
    m_characteristics.m_fBaseST = TenScaleToValue(ValueToTenScale(CharacterRowFloat(row, kListingStrength)));
    m_characteristics.m_fBaseAG = FacesToPercent(AgilityToPoints(CharacterRowFloat(row, kListingAgility)));
    m_characteristics.m_fBaseAV = ThresholdStepToPercent(GetThresholdStep(CharacterRowFloat(row, kListingArmour)));

    const float coefficient = CharacterConfigFloat("Actors/Game/Match/CharacterRotationSpeedCoeff", 0.0f);
    m_fTurnSpeed = coefficient * kPi;
    m_fOrientation = 0.0f;
    m_fTargetOrientation = 0.0f;
    m_fBaseSpeed = 0.0f;
    m_fAnimationSpeed = 1.0f;
    m_afSpeedFactor[0] = m_afSpeedFactor[1] = m_afSpeedFactor[3] = 1.0f;
    m_afSpeedFactor[2] = CharacterConfigFloat("Actors/Game/Match/GlobalCharacterSpeedFactor", 1.0f);
    const float allowance = std::clamp(m_characteristics.GetTotalMA(), kSlowestAllowance, kFastestAllowance);
    const float t = (allowance - kSlowestAllowance) / (kFastestAllowance - kSlowestAllowance);
    m_fRunSpeed = (1.0f - t) * CharacterConfigFloat("Actors/Game/Match/MinCharacterSpeed", 0.0f) +
                  t * CharacterConfigFloat("Actors/Game/Match/MaxCharacterSpeed", 0.0f);

    m_iAnimClock = 0;
    m_iCueClock = 0;
    m_pCurrentAnimation = nullptr;
    m_iAnimEndTime = -1;
    m_pCell = m_pNextPathCell = m_pDestinationCell = m_pWaypointCell = init.m_pStartCell;
    m_pLookAtCell = m_pPreviousCell = nullptr;
    m_iZone = init.m_iInitialZone;
    m_pLinkedCharacter = nullptr;
    m_iLinkCountdown = 0;
    m_bReRollMarked = false;
    m_bActionLocked = false;
    m_iCurrentActionKind = 0;
    m_uiSquaresMoved = 0;
    m_bStopped = false;
    m_uiBallChaseMark = 0;
    m_bIgorMark = false;
    m_bRezavLustMark = false;
    m_LastSentCommand = CNetCommand();
    m_iBallReactionMode = BALL_REACTED;
    m_bModelHidden = true;

    if (m_pPathFinder == nullptr || !m_pPathFinder->Init(this)) {
        loadText += " Could not init pathfinder";
        return false;
    }

    auto skills = std::make_unique<CSkillsManager>();
    std::vector<CRulesRow> skillRows(player.m_skills.begin(), player.m_skills.end());
    std::vector<int32_t> listed;
    for (const CDBRow& skill : player.m_skills) listed.push_back(CharacterRowInt(skill, 0));
    if (!skills->LoadFromRows(this, skillRows, listed)) {
        loadText += " Could not init skills";
        return false;
    }
    m_pOwnedSkills = std::move(skills);
    m_pSkills = m_pOwnedSkills.get();

    m_pCharacteristicsManager = std::make_unique<CCharacteristicsManager>();
    if (!m_pCharacteristicsManager->Init(this)) {
        loadText += " Could not init characteristics manager";
        return false;
    }

    if (realTime)
        m_pGoingForIt = std::make_unique<CGoingForItRT>();
    else
        m_pGoingForIt = std::make_unique<CGoingForItTT>();
    if (!m_pGoingForIt->Init(this)) {
        loadText += " Could not init going-for-it system";
        return false;
    }

    ClearPath();
    m_pRulesSubject = this;
    m_bDebugAnims = GetMatchRulesHost().GetGameVariableString("DebugAnims", "0") != "0";
    m_vEffects.clear();
    std::fill(std::begin(m_aiEffectSlot), std::end(m_aiEffectSlot), -1);
    std::fill(std::begin(m_auTurnCounters), std::end(m_auTurnCounters), uint8_t{0});

    if (m_pInterpolated == nullptr) return false;
    if (init.m_pStartCell != nullptr) {
        const SPitchPoint centre = init.m_pStartCell->GetCentre();
        SetPosition2D(centre.x, centre.y);
    }
    if (init.m_bLoadModel && !Load3D(init.m_iTeamIndex, init.m_pPlayer, false, &loadText)) return false;

    if (m_iPlayerTypeId == kTouchdownPropsType && m_p3DObject != nullptr) ShowTouchdownProps(false);
    SDK_LOG(GetLog()).WriteLine(std::string(loadText));

    m_bHasTouchdownFov = false;
    if (type != nullptr && init.GetConfig() != nullptr) {
        std::string race;
        std::string typeName;
        if (GetCharacterTypeNames(m_iPlayerTypeId, race, typeName)) {
            const Sdk::CDataTree* fov =
                init.GetConfig()->FindChild("Cameras/" + race + "/" + typeName + "/TouchdownFOV");
            m_bHasTouchdownFov = fov != nullptr && fov->GetValueBool();
        }
    }
    return true;
}

// ---------------------------------------------------------------- model

bool CActorCharacter::Load3D(int32_t teamIndex, const CMatchPlayer* player, bool attachToScene, std::string* loadText) {
    if (m_p3DObject != nullptr) return false;
    if (player == nullptr) player = m_pMatchPlayer;
    if (player == nullptr) return false;
    SendCharacterLoadProgress();

    // The character-type tables: the type's model, else its substitute, else
    // the Orc Lineman.
    SCharacterTypeInfo info;
    GetCharacterTypeInfoById(m_iPlayerTypeId, teamIndex, info);
    const std::string race = info.m_strRace;
    const std::string type = info.m_strType;
    const std::string file = info.m_strModelFile;
    if (!file.empty() && !GetMatchRulesHost().DataFileExists(file))
        SDK_LOG(GetLog()).WriteLine(std::string("Could not find character model ") + file);
    SendCharacterLoadProgress();

    // Start: the occupied cell's centre, else the position object's, else the
    // team zone's, else nowhere.
    PrPoint3 start(kNowhere, kNowhere, kNowhere);
    if (m_pCell != nullptr) {
        const SPitchPoint centre = m_pCell->GetCentre();
        start = PrPoint3(centre.x, centre.y, 0.0f);
    } else {
        float x = 0.0f;
        float y = 0.0f;
        GetPosition2D(x, y);
        start = PrPoint3(x, y, 0.0f);
    }
    start = PrPoint3(start.x * 100.0f, start.y * 100.0f, start.z * 100.0f);

    Gfx::CObjectInit description(file.c_str(), start, CRenderer::GetCurrent());
    const std::string folder = file.empty() ? std::string() : file.substr(0, file.find_last_of('/'));
    char setFolder[32];
    for (int set = 0; set < 4; ++set) {
        std::snprintf(setFolder, sizeof(setFolder), "/Textures/Set_%02d", set);
        description.AddTextureFolder(folder + setFolder);
    }
    description.AddTextureFolder("3d/Textures/Shadow");
    description.AddTextureFolder("3d/Textures/CubeMap");
    description.AddTextureFolder("3d/Textures/Logos");
    if (loadText != nullptr) *loadText += " " + file;

    auto model = std::make_unique<CCharacter3D>();
    if (!model->Load(description)) {
        SDK_LOG(GetLog()).WriteLine(std::string("Could not init 3D model"));
        return false;
    }
    SendCharacterLoadProgress();

    float nearSq = 0.0f;
    float farSq = 0.0f;
    CCharacter3D::ReadLodDistances(CharacterGameConfig(), nearSq, farSq);
    m_fCameraScale = CharacterConfigFloat(("Actors/Game/Team/Character/Scales/Camera/" + race + "/Side").c_str(), 1.0f);
    m_fCameraScale =
        CharacterConfigFloat(("Actors/Game/Team/Character/Scales/Camera/" + race + "/" + type + "/Side").c_str(),
                             m_fCameraScale);
    m_fRaceScale = CharacterConfigFloat(("Actors/Game/Team/Character/Scales/Races/" + race).c_str(), 0.0f);
    m_fRaceScale =
        CharacterConfigFloat(("Actors/Game/Team/Character/Scales/Races/" + race + "/" + type).c_str(), m_fRaceScale);

    m_pInterpolated->SetNode(model->GetRoot());
    auto throwable = std::make_unique<CThrowableObject>();
    if (!throwable->Init(m_pInterpolated.get(), model.get(), 0.0f)) {
        SDK_LOG(GetLog()).WriteLine(std::string("Could not init throw system"));
        m_pInterpolated->SetNode(nullptr);
        model->Unload();
        return false;
    }
    m_pOwnedModel = std::move(model);
    Set3DObject(m_pOwnedModel.get());
    m_bHasModel = true;
    m_pThrowable = std::move(throwable);
    m_pCarryNode = m_p3DObject->GetRoot();
    if (m_p3DObject->GetRoot() != nullptr) {
        if (PrNode* ball = dynamic_cast<PrNode*>(m_p3DObject->GetRoot()->GetObjectByName("Ball")))
            m_pCarryNode = ball;
    }
    if (m_pCell != nullptr) {
        const SPitchPoint centre = m_pCell->GetCentre();
        SetPosition2D(centre.x, centre.y);
    }
    SetOrientation(m_fOrientation);
    m_bModelHidden = false;
    HideModel();

    // The effect slots: 17 entries at the end of the list, created off.
    CreateEffectSlots();
    if (loadText != nullptr) *loadText += player->m_bCategory5Skill ? " (Mutant)" : "         ";

    (void)attachToScene;
    ShowModel();
    SDK_LOG(GetLog()).WriteLine(std::string("Load 3D character ") + file);
    m_bFootTracker = !IsRealTimeMatch();
    return true;
}

void CActorCharacter::Unload3D(bool full) {
    if (m_p3DObject == nullptr) return;
    m_bFootTracker = false;
    char line[96];
    std::snprintf(line, sizeof(line), "Unload: %02d %s", m_uNumber, m_characteristics.m_strName.c_str());
    SDK_LOG(GetLog()).WriteLine(std::string(line));
    if (full) HideModel();
    m_vEffects.clear();
    std::fill(std::begin(m_aiEffectSlot), std::end(m_aiEffectSlot), -1);
    m_pInterpolated->SetNode(nullptr);
    m_pThrowable.reset();
    const std::string name = m_characteristics.m_strName;
    Set3DObject(nullptr);
    if (m_pOwnedModel != nullptr) m_pOwnedModel->Unload();
    m_pOwnedModel.reset();
    m_bHasModel = false;
    m_bModelHidden = true;
    m_pCarryNode = nullptr;
    SDK_LOG(GetLog()).WriteLine(std::string("Unload 3D character ") + name);
}

// ---------------------------------------------------------------- release

void CActorCharacter::ReleaseComponents() {
    m_LastSentCommand = CNetCommand();
    m_bFootTracker = false;
    m_footsteps.Reset();
    ReleaseCueTickets();
    if (m_pCell != nullptr && m_pCell->GetOccupant() == this) m_pCell->ClearOccupant();
    if (m_pOwnedModel != nullptr) Unload3D(true);
    if (m_pSkills == m_pOwnedSkills.get()) m_pSkills = nullptr;
    m_pOwnedSkills.reset();
    m_pCharacteristicsManager.reset();
    if (m_pGoingForIt != nullptr) m_pGoingForIt->Release();
    m_pGoingForIt.reset();
    m_pStatistics.reset();
    m_pRealTimeData.reset();
}

bool CActorCharacter::Release() {
    ReleaseComponents();
    ResetFields();
    return CActor::Release();
}

void CActorCharacter::ResetFields() {
    m_status = CCharacterStatus();
    m_pCell = m_pNextPathCell = m_pPreviousCell = m_pDestinationCell = m_pWaypointCell = m_pLookAtCell = nullptr;
    m_pTargetCharacter = m_pLastTarget = nullptr;
    m_pHeldCharacter = m_pLinkedCharacter = m_pTentacleHolder = m_pShadowingOpponent = nullptr;
    m_pHeldFromCell = nullptr;
    m_vPath.clear();
    m_deferred.clear();
    m_iPathOrderType = 25;
    m_pMatchPlayer = nullptr;
    m_pRulesSubject = nullptr;
}

} // namespace KR
