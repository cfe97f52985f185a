#include "game/Game/Actors/Match/MatchHotkeys.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "Sdk/Input/InputManager.h"
#include "game/Game/Actors/Match/ActorMatch.h"

namespace KR {

const char* const CMatchHotkeys::kCommands[kCommandCount] = {
    "IncSpeed",      "DecSpeed",         "TogglePauseMenu", "SelectPrevPlayer", "SelectNextPlayer",
    "TutoToggleMsg", "SkipAITurn",       "ActivePause",     "TogglePlayerNames", "ToggleGrid",
    "TogglePaths",   "ToggleTackleZones", "ChangeCamera"};

CMatchNameLabel::CMatchNameLabel(std::string text, const std::array<float, 3>& position)
    : m_strText(std::move(text)), m_position(position) {}

CMatchHotkeys::~CMatchHotkeys() { ReleaseBindings(); }

void CMatchHotkeys::ResetModes() {
    m_iGridMode = kGridHidden;
    m_iTackleZonesMode = 0;
    m_iPathsMode = 0;
    m_iEnabled = 1;
}

bool CMatchHotkeys::CreateBindings(Sdk::CInputManager* manager) {
    ReleaseBindings();
    if (manager == nullptr) return false;
    m_pBindings = std::make_unique<Sdk::CInputCommandContext>();
    if (!m_pBindings->Init(manager)) {
        ReleaseBindings();
        return false;
    }
    for (const char* command : kCommands) {
        const std::string name = command;
        // A command the input configuration does not define stays unbound.
        m_pBindings->Bind(name, [this, name](const Sdk::InputCommandEvent& event) {
            if (event.IsPressed()) RunCommand(name);
        });
    }
    return true;
}

void CMatchHotkeys::ReleaseBindings() {
    if (!m_pBindings) return;
    m_pBindings->Release();
    m_pBindings.reset();
}

size_t CMatchHotkeys::GetBindingCount() const { return m_pBindings ? m_pBindings->GetBindingCount() : 0; }

bool CMatchHotkeys::RunCommand(const std::string& command) {
    const Sdk::SInputNameLess less;
    auto is = [&](const char* name) { return !less(command, name) && !less(name, command); };
    CActorMatch* match = m_pMatch;
    if (match == nullptr) return false;
    // Every command waits while the match takes no hotkeys.
    const bool known = std::any_of(std::begin(kCommands), std::end(kCommands), is);
    if (!known) return false;
    if (!match->AreHotkeysAllowed()) return true;
    if (is("IncSpeed") || is("DecSpeed")) {
        match->ChangeGameSpeed(is("IncSpeed"));
    } else if (is("TogglePauseMenu")) {
        match->TogglePauseMenu();
    } else if (is("SelectPrevPlayer") || is("SelectNextPlayer")) {
        match->SelectNextCharacter(is("SelectNextPlayer") ? 1 : -1, true);
    } else if (is("TutoToggleMsg")) {
        match->ToggleTutorialMessages();
    } else if (is("SkipAITurn")) {
        match->SkipComputerTurn();
    } else if (is("ActivePause")) {
        match->ToggleActivePause();
    } else if (is("TogglePlayerNames")) {
        match->SetPlayerNamesMode((match->GetPlayerNamesMode() + 1) % 5);
    } else if (is("ToggleGrid")) {
        match->ToggleGrid();
    } else if (is("TogglePaths")) {
        m_iPathsMode = (m_iPathsMode + 1) % 3;
    } else if (is("ToggleTackleZones")) {
        m_iTackleZonesMode = (m_iTackleZonesMode + 1) % 2;
    } else if (is("ChangeCamera")) {
        match->ToggleCamera();
    }
    return true;
}

} // namespace KR
