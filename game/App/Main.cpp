// Program entry of Krunball Evergild.
#include <cstdio>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"

int main(int /*argc*/, char** /*argv*/) {
    Sdk::CAppLog log;
    Sdk::CLog::SetCurrent(&log);
    Sdk::CAppOutput output;
    output.SetAppLog(&log);
    log.GetAppLogOutput()->GetFile()->SetBaseName("KR_EG");
    {
        auto entry = SDK_LOG(&log);
        entry.WriteLine("Krunball Evergild");
    }
    output.SetAppLog(nullptr);
    Sdk::CLog::SetCurrent(nullptr);
    return 0;
}
