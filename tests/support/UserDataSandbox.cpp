#include "tests/support/UserDataSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Sdk/Data/DataParser.h"
#include "tests/support/TestFiles.h"

namespace Test {

CUserDataSandbox::CUserDataSandbox() : m_userDir("KRUNBALL_USER_DIR", m_user.Str()) {
    m_dataFs.SetBasePath(m_data.Str());
    m_dataFs.SetSubFolder("");
    m_userFs.SetBasePath(m_user.Str());
    m_userFs.SetSubFolder("KrunballEvergild");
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
    KR::CUserData::SServices services;
    services.pDataFileSystem = &m_dataFs;
    services.pUserFileSystem = &m_userFs;
    services.pGameConfig = m_config.get();
    services.options.pLanguages = &m_languages;
    services.options.videoModes = [] { return std::vector<KR::SAdapterModes>{{{{1024, 768, 32, 60, 0}}, {}}}; };
    return services;
}

} // namespace Test
