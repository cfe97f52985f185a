#include "game/App/ManagerContent.h"

#include "Sdk/File/FileSystem.h"
#include "game/App/Game.h"

namespace KR {

bool CManagerContent::Init(const std::string& folder, Sdk::CLog* log) {
    m_strFolder = folder;
    m_pLog = log;
    m_results.clear();
    return true;
}

bool CManagerContent::Reinit() {
    CGame* game = CGame::GetInstance();
    const Sdk::CFileSystem* data = game != nullptr ? game->GetFileSystem() : nullptr;
    return Init(data != nullptr ? data->GetRootPath() : std::string(), game != nullptr ? game->GetLog() : nullptr);
}

void CManagerContent::Release() {
    m_results.clear();
    m_strFolder.clear();
    m_pLog = nullptr;
}

} // namespace KR
