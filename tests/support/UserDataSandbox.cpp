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

} // namespace Test
