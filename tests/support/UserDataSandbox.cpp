#include "tests/support/UserDataSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Sdk/Data/DataParser.h"
#include "tests/support/TestFiles.h"

namespace Test {

CUserDataSandbox::CUserDataSandbox() : m_userDir("KRUNBALL_USER_DIR", m_user.Str()) {
    PointUserDataFolders(m_dataFs, m_data.Str(), m_userFs, m_user.Str());
}

bool CUserDataSandbox::MakeMainDatabase(const std::string& rows) {
    std::filesystem::create_directories(m_data.Path() / "DB");
    std::string error;
    if (!ExecSqlFile(m_data.File("DB/Main.db"), "BEGIN;" + ContentSchema() + rows + "COMMIT;", &error)) {
        ADD_FAILURE() << "Main.db: " << error;
        return false;
    }
    return true;
}

KR::CUserData::SServices CUserDataSandbox::Services(const std::string& configXml) {
    m_config = Sdk::CDataParser::ParseText(configXml);
    return UserDataServices(m_dataFs, m_userFs, m_config.get(), &m_languages);
}

bool CUserSavesSandbox::StartSaves(KR::CUserData::SServices services) {
    services.pDatabases = &m_databases;
    m_userData.SetServices(services);
    if (!m_userData.Init(nullptr)) {
        ADD_FAILURE() << "the user data did not start";
        return false;
    }
    m_environment.m_strMainDatabasePath = m_userData.GetMainDatabasePath();
    if (!m_databases.Init(m_environment)) {
        ADD_FAILURE() << "the databases did not start";
        return false;
    }
    m_saves = m_userData.GetSaves();
    if (m_saves == nullptr) ADD_FAILURE() << "no saves service";
    return m_saves != nullptr;
}

void CUserSavesSandbox::StopSaves() {
    m_databases.Release();
    m_userData.Release();
    m_saves = nullptr;
}

} // namespace Test
