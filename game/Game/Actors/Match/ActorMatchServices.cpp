// The match actor's services: the services' steps of its Init and Release,
// the hotkeys and name labels, and the fast-forward of the computer's turns.
#include <cstdio>
#include <string>
#include <utility>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Input/InputManager.h"
#include "game/App/Game.h"
#include "game/DB/DBRow.h"
#include "game/DB/Schema.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/ActorMatchTTFastForward.h"
#include "game/Game/Actors/Match/MatchHotkeys.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Gfx/InterpolatedObject.h"
#include "game/Gfx/Renderer.h"
#include "game/Localize/Localize.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/MatchPlayerInit.h"

namespace KR {

namespace {

constexpr const char* kMatchInputContext = "Match";
constexpr float kNameLabelHeight = 3.5f;
constexpr int32_t kPlayerNamesModes = 5;
constexpr uint32_t kTextExperience = 1095;
constexpr uint32_t kTextLevel = 1097;
// Game speed steps (float parameter 1); the last entry is the end marker.
constexpr float kGameSpeedSteps[] = {0.00000001f, 0.125f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 6.0f, 8.0f, -1.0f};
constexpr int kGameSpeedStepCount = 9;
constexpr int32_t kGameSpeedParam = 1;

std::array<float, 3> NameLabelPosition(const CActorCharacter& character) {
    std::array<float, 3> position{0.0f, 0.0f, 0.0f};
    if (const CInterpolatedObject* object = character.GetInterpolatedObject()) {
        const PrPoint3 p = object->GetPosition();
        position = {p.x, p.y, p.z};
    } else {
        character.GetPosition2D(position[0], position[1]);
    }
    position[2] += kNameLabelHeight;
    return position;
}

std::string ServicesText(uint32_t id) {
    std::string text;
    const CGame* game = CGame::GetInstance();
    if (game != nullptr && game->GetLocalize() != nullptr) game->GetLocalize()->GetText(id, text);
    return text;
}

} // namespace

// ---------------------------------------------------------------- Init and Release

bool CActorMatch::InitServices(const Sdk::CDataTree& matchNode) {
    const char* flow = IsRealTime() ? "RT" : "TT";

    // Name label colours (a missing one keeps its default).
    m_nameColours = kDefaultNameColours;
    if (const Sdk::CDataTree* colours = matchNode.FindChild("Gui/PlayerNamesTextColor")) {
        const char* const names[NAME_COLOUR_COUNT] = {"Home", "Away", "Other"};
        for (int i = 0; i < NAME_COLOUR_COUNT; ++i) {
            const Sdk::CDataTree* child = colours->FindChild(names[i]);
            if (child == nullptr) continue;
            const Sdk::CFloat3 c = child->GetValueVector3();
            m_nameColours[static_cast<size_t>(i)] = {c.x, c.y, c.z};
        }
    }

    // Picking sizes.
    const Sdk::CDataTree* picking = matchNode.FindChild("Picking");
    const Sdk::CDataTree* flowPicking = picking != nullptr ? picking->FindChild(flow) : nullptr;
    ReadPickingConfig(flowPicking);
    if (flowPicking != nullptr) {
        const PickTuning* sizes = CRenderer::GetDefaultPickTuning();
        SDK_LOG(GetLog()).Printf("Match init : picking sizes from Picking/%s (character %g..%g, ball %g..%g)", flow,
                                 sizes->m_fCharacterRadiusSlow, sizes->m_fCharacterRadiusFast, sizes->m_fBallRadiusA,
                                 sizes->m_fBallRadiusB);
    } else {
        SDK_LOG(GetLog()).Printf("Match init : no Picking/%s, picking sizes unchanged", flow);
    }

    // The public points pool (required).
    const Sdk::CDataTree* pool = matchNode.FindChild("PublicPointsPool");
    if (pool == nullptr || !m_tuningRecords.m_publicPoints.Load(*pool, IsRealTime())) {
        SDK_LOG(GetLog()).Printf("Match init : could not load the public points pool (PublicPointsPool/%s)", flow);
        return false;
    }
    SDK_LOG(GetLog()).Printf("Match init : public points pool loaded (PublicPointsPool/%s)", flow);

    // Hotkeys and the "Match" input context; the match goes on without them.
    if (m_pHotkeys) m_pHotkeys->ReleaseBindings();
    if (m_bMatchContextEnabled) {
        if (CGame* game = CGame::GetInstance()) game->DisableNamedContext(kMatchInputContext);
    }
    m_pHotkeys = std::make_unique<CMatchHotkeys>(this);
    if (CreateHotkeys(m_pHotkeys.get())) {
        SDK_LOG(GetLog()).Printf("Match init : hotkeys created (%zu commands bound)", m_pHotkeys->GetBindingCount());
    } else {
        SDK_LOG(GetLog()).WriteLine("Match init : no input device, the hotkeys are not bound");
    }
    CGame* game = CGame::GetInstance();
    m_bMatchContextEnabled = game != nullptr && game->EnableNamedContext(kMatchInputContext);
    SDK_LOG(GetLog()).WriteLine(m_bMatchContextEnabled ? "Match init : input context Match enabled"
                                                       : "Match init : no input context Match");

    // Shared animation groups.
    if (BuildSharedAnimationGroups(matchNode)) {
        SDK_LOG(GetLog()).Printf("Match init : %zu shared animation groups, %zu animation paths",
                                 m_sharedAnimationGroups.size(), m_sharedAnimationMap.size());
    } else {
        SDK_LOG(GetLog()).WriteLine("Match init : no shared animations");
    }

    // The turn-based match's only child: the fast-forward of the computer's
    // turns (the match goes on without it).
    if (IsTurnBased()) {
        const CActorInit init;
        if (CActorMatchTTFastForward::Create(&init, this) != nullptr)
            SDK_LOG(GetLog()).WriteLine("Match init : fast-forward actor created");
        else
            SDK_LOG(GetLog()).WriteLine("Match init : could not create the fast-forward actor");
    }
    m_bServicesInitialised = true;
    return true;
}

void CActorMatch::ReleaseServices() {
    SetPlayerNamesMode(0);
    m_nameLabels[0].clear();
    m_nameLabels[1].clear();
    if (m_pHotkeys) {
        m_pHotkeys->ResetModes();
        m_pHotkeys->ReleaseBindings();
        m_pHotkeys.reset();
    }
    if (m_bMatchContextEnabled) {
        if (CGame* game = CGame::GetInstance()) game->DisableNamedContext(kMatchInputContext);
        m_bMatchContextEnabled = false;
    }
    m_nameColours = kDefaultNameColours;
    m_sharedAnimationGroups.clear();
    m_sharedAnimationMap.clear();
    if (CActorMatchTTFastForward* fastForward = FindFastForwardActor()) {
        if (Sdk::CActor* parent = fastForward->GetParent()) parent->DestroyChild(fastForward);
    }
    m_bServicesInitialised = false;
}


void CActorMatch::UpdateServices() {
    CActorGame* gameActor = CActorGame::GetCurrent();
    for (int side = 0; side < 2; ++side) {
        const CActorTeam* team = gameActor != nullptr ? gameActor->GetTeam(static_cast<size_t>(side)) : nullptr;
        auto& labels = m_nameLabels[static_cast<size_t>(side)];
        const size_t count = team != nullptr ? team->GetCharacters().size() : 0;
        for (size_t i = 0; i < labels.size(); ++i) {
            if (!labels[i]) continue;
            if (i >= count) {
                labels[i]->Hide();
                labels[i].reset();
                continue;
            }
            const CActorCharacter* character = team->GetCharacter(i);
            if (character != nullptr && character->HasModel()) labels[i]->SetPosition(NameLabelPosition(*character));
        }
    }
}

// ---------------------------------------------------------------- fast-forward

CActorMatchTTFastForward* CActorMatch::FindFastForwardActor() const {
    return static_cast<CActorMatchTTFastForward*>(FindDescendant(
        [](const Sdk::CActor& actor) { return Sdk::IsKindOf<CActorMatchTTFastForward>(&actor); }));
}

void CActorMatch::StartFastForward() {
    CActorMatch* match = GetCurrent();
    if (match == nullptr) match = this;
    if (!match->IsTurnBased()) return;
    CActorMatchTTFastForward* fastForward = match->FindFastForwardActor();
    // A request already queued counts as running: two presses in one frame
    // start one fast-forward.
    if (fastForward == nullptr || fastForward->GetStateCount() != 0 || fastForward->HasCommands()) return;
    fastForward->PostChangeState(&CStateMatchTTFastForward::Create);
}

void CActorMatch::SkipComputerTurn() {
    if (!IsTurnBased()) return;
    const CActorTeam* team = GetActiveTeam();
    if (team != nullptr && team->GetControllerKind() == 1) StartFastForward();
}

// ---------------------------------------------------------------- hotkeys

bool CActorMatch::CreateHotkeys(CMatchHotkeys* hotkeys) {
    if (hotkeys == nullptr) return false;
    hotkeys->ResetModes();
    CGame* game = CGame::GetInstance();
    Sdk::CInputManager* manager = game != nullptr ? game->GetInputManager() : nullptr;
    if (manager == nullptr || game->GetPointerDevice() == nullptr) {
        hotkeys->ReleaseBindings();
        return false;
    }
    return hotkeys->CreateBindings(manager);
}

bool CActorMatch::AreHotkeysAllowed() const {
    const CActorGame* gameActor = CActorGame::GetCurrent();
    const CActorGui* gui = gameActor != nullptr ? gameActor->GetGuiActor() : nullptr;
    if (gui == nullptr) return true;
    return !gui->IsMatchInputBlocked() && !gui->IsChatLineEditing();
}

void CActorMatch::TogglePauseMenu() {
    const CActorGame* gameActor = CActorGame::GetCurrent();
    CActorGui* gui = gameActor != nullptr ? gameActor->GetGuiActor() : nullptr;
    auto* screen = gui != nullptr ? Sdk::DynamicCast<CStateGuiMatchPlayBase>(gui->GetCurrentState()) : nullptr;
    if (screen != nullptr) screen->ShowPauseMenu(!screen->IsPauseMenuShown());
}

bool CActorMatch::ChangeGameSpeed(bool up, float* result) {
    CGame* game = CGame::GetInstance();
    if (game == nullptr) return false;
    if (game->IsPlatform(CGame::PLATFORM_XBOX)) {
        if (!IsTurnBased()) return false;
        if (up && (GetActiveTeam() == nullptr || GetActiveTeam()->GetControllerKind() != 1)) return false;
    }
    const float speed = game->GetFloatParam(kGameSpeedParam);
    int j = 0;
    while (j < kGameSpeedStepCount && kGameSpeedSteps[j] < speed) ++j;
    float next = 0.0f;
    if (up) {
        if (j >= kGameSpeedStepCount - 1) return false;
        next = kGameSpeedSteps[j + 1];
    } else {
        if (j == 0) return false;
        next = kGameSpeedSteps[j - 1];
        if (next < 1.0f && !game->IsDebug()) return false;
    }
    if (result != nullptr) *result = next;
    game->SetFloatParam(next, kGameSpeedParam);
    return true;
}

void CActorMatch::ToggleGrid() {
    if (!m_pHotkeys) return;
    const int32_t mode = m_pHotkeys->GetGridMode();
    m_pHotkeys->SetGridMode(mode == 0 || mode == 2 ? 1 : 0);
    m_pitchGrid.SetGridVisible(m_pHotkeys->IsGridShown());
}

void CActorMatch::SelectNextCharacter(int /*direction*/, bool /*skipUnavailable*/) {}
void CActorMatch::ToggleCamera() {}
void CActorMatch::ToggleActivePause() {}
void CActorMatch::ToggleTutorialMessages() {}

// ---------------------------------------------------------------- name labels

const std::vector<std::unique_ptr<CMatchNameLabel>>& CActorMatch::GetNameLabels(int side) const {
    return m_nameLabels[side == 1 ? 1 : 0];
}

const std::array<float, 3>& CActorMatch::GetNameColour(int which) const {
    return m_nameColours[which >= 0 && which < NAME_COLOUR_COUNT ? which : NAME_COLOUR_OTHER];
}

void CActorMatch::SetNameColour(int which, const std::array<float, 3>& colour) {
    if (which >= 0 && which < NAME_COLOUR_COUNT) m_nameColours[static_cast<size_t>(which)] = colour;
}

std::string CActorMatch::MakeNameLabelText(const CActorCharacter& character, int side, int32_t mode) {
    char buffer[256];
    switch (mode) {
    case 1:
    case 2:
        // The characteristics record keeps one name string: both modes show it.
        return character.GetCharacteristics().m_strName;
    case 3:
        std::snprintf(buffer, sizeof(buffer), "%02d", character.GetShirtNumber());
        return buffer;
    case 4: {
        const CGame* game = CGame::GetInstance();
        const CManager* managers = game != nullptr ? game->GetManager() : nullptr;
        const CManagerMatch* matchManager = managers != nullptr ? managers->GetManagerMatch() : nullptr;
        const CManagerCharacter* characters = managers != nullptr ? managers->GetManagerCharacter() : nullptr;
        const int32_t number = character.GetShirtNumber();
        const CMatchPlayer* player = matchManager != nullptr && number >= 0 && number <= 255
                                         ? matchManager->FindPlayerByNumber(side, static_cast<uint8_t>(number))
                                         : nullptr;
        if (player == nullptr) return "N/A";
        const int32_t total = player->m_player.GetInt(DBColumn_iExperience_18()) + character.GetExperienceGained();
        CDBRow level;
        const bool hasRow = characters != nullptr && total >= 0 &&
                            characters->GetPlayerLevelRowForExperience(static_cast<uint32_t>(total), &level);
        const int32_t maxExperience = hasRow ? level.GetInt(DBColumn_iMaxExperience_4()) : total;
        const int32_t reached = hasRow ? level.GetInt(DBColumn_iLevel_3()) : character.GetLevel();
        std::snprintf(buffer, sizeof(buffer), "%s:%d(%d->) %s:%d+%d", ServicesText(kTextExperience).c_str(), total,
                      maxExperience - total, ServicesText(kTextLevel).c_str(), character.GetLevel(),
                      reached - character.GetLevel());
        return buffer;
    }
    default:
        return std::string();
    }
}

void CActorMatch::SetPlayerNamesMode(int32_t mode) {
    if (mode < 0 || mode >= kPlayerNamesModes) mode = 0;
    for (auto& labels : m_nameLabels) {
        for (auto& label : labels)
            if (label) label->Hide();
        labels.clear();
    }
    m_iPlayerNamesMode = mode;
    if (mode == 0) return;

    CActorGame* gameActor = CActorGame::GetCurrent();
    CActorGui* gui = gameActor != nullptr ? gameActor->GetGuiActor() : nullptr;
    for (int side = 0; side < 2; ++side) {
        const CActorTeam* team = gameActor != nullptr ? gameActor->GetTeam(static_cast<size_t>(side)) : nullptr;
        if (team == nullptr) continue;
        const CActorPlayerTeam* playerTeam = team->GetPlayerTeam();
        int colour = side == 0 ? NAME_COLOUR_HOME : NAME_COLOUR_AWAY;
        if (Sdk::IsKindOf<CActorPlayerTeamHuman>(playerTeam))
            colour = NAME_COLOUR_HOME;
        else if (playerTeam != nullptr && team->GetControllerKind() == 1)
            colour = NAME_COLOUR_AWAY;
        m_nameColours[NAME_COLOUR_OTHER] = m_nameColours[static_cast<size_t>(colour)];

        auto& labels = m_nameLabels[static_cast<size_t>(side)];
        labels.resize(team->GetCharacters().size());
        for (size_t i = 0; i < labels.size(); ++i) {
            const CActorCharacter* character = team->GetCharacter(i);
            // The GUI makes the labels; without a GUI actor there are none.
            if (character == nullptr || gui == nullptr) continue;
            auto label = std::make_unique<CMatchNameLabel>(MakeNameLabelText(*character, side, mode),
                                                           NameLabelPosition(*character));
            label->SetColour(m_nameColours[NAME_COLOUR_OTHER]);
            labels[i] = std::move(label);
        }
    }
}

} // namespace KR
