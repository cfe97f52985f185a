#include "game/App/Output.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Scope.h"
#include "game/App/Game.h"

namespace KR {

COutput::COutput() = default;

COutput::~COutput() {
    if (m_pPresenter != nullptr) m_pPresenter->CloseBox();
}

COutput* COutput::GetGameOutput() {
    CGame* game = CGame::GetInstance();
    return game != nullptr ? game->GetGameOutput() : nullptr;
}

std::string COutput::FormatMessage(const std::string& text) {
    const int level = GetLevel();
    if (level >= Sdk::OUTPUT_ERROR) return "ERROR : " + text + "\nDo you want to exit ?";
    if (level >= Sdk::OUTPUT_ASSERT) return "ASSERTION : " + text;
    if (level >= Sdk::OUTPUT_WARNING) return "WARNING : " + text;
    if (level >= Sdk::OUTPUT_MESSAGE) return "MESSAGE : " + text;
    return text;
}

void COutput::ShowMessage(const std::string& formatted) {
    if (m_bShowing) return;
    m_bShowing = true;
    Sdk::CScopeNot<bool> showing(m_bShowing);

    // The entry keeps the reporter's own location.
    if (Sdk::CLog* log = GetAppLog()) {
        Sdk::CLogStream at = log->OpenEntryAt(GetFile().c_str(), GetLine());
        Sdk::CLogStream entry = log->OpenEntry(__FILE__, __LINE__);
        entry.WriteLine(formatted);
    }

    CGame* game = CGame::GetInstance();
    const bool handheld = game != nullptr && game->IsPlatform(CGame::PLATFORM_PSP);
    const bool gamepad = game != nullptr && game->IsPlatform(CGame::PLATFORM_XBOX);
    const bool debug = game != nullptr && game->IsDebug();
    const int level = GetLevel();

    if (!handheld && !gamepad && m_bMessageBoxMode && m_pPresenter != nullptr) {
        if (level >= Sdk::OUTPUT_ERROR) {
            m_pPresenter->CloseBox();
            m_pPresenter->ShowErrorBox(formatted);
        } else if (level >= Sdk::OUTPUT_WARNING && level < Sdk::OUTPUT_ASSERT && debug) {
            m_pPresenter->CloseBox();
            m_pPresenter->ShowWarningBox(formatted);
        }
    }
    if (!handheld && level >= Sdk::OUTPUT_WARNING && debug && m_pPresenter != nullptr)
        m_pPresenter->AppendToConsole(formatted);
}

void COutput::AfterMessage() {
    if (GetLevel() >= Sdk::OUTPUT_ERROR && !m_bMessageBoxMode) {
        // An error nobody can answer ends the game as a failure.
        if (CGame* game = CGame::GetInstance()) game->SetExitCode(kExitFailure);
        RequestExit();
    }
}

void COutput::SetMessageBoxMode(bool on) {
    m_bMessageBoxMode = on;
    if (!on && m_pPresenter != nullptr) m_pPresenter->CloseBox();
}

bool COutput::OnExitAnswer() {
    if (m_bMessageBoxMode) RequestExit();
    return true;
}

void RequestExit() {
    if (CGame* game = CGame::GetInstance()) {
        game->RequestQuit();
        return;
    }
    ExitGameProcess();
}

} // namespace KR
