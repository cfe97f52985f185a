// Program entry of Krunball Evergild: the memory managers first, then the
// game log and output, and the closing memory report last.
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Memory/MemorySystem.h"
#include "game/App/Product.h"

int main(int /*argc*/, char** /*argv*/) {
    Sdk::CreateMemoryManagers();
    {
        Sdk::CAppLog log;
        log.GetAppLogOutput()->GetFile()->SetBaseName(KR::kLogBaseName);
        Sdk::CLog::SetCurrent(&log);
        Sdk::CAppOutput output;
        output.SetAppLog(&log);
        SDK_LOG(&log).WriteLine(KR::kProductInternalName);
        SDK_LOG(&log).WriteLine("Exit");
        output.SetAppLog(nullptr);
        Sdk::CLog::SetCurrent(nullptr);
    }
    Sdk::ReportMemory();
    return 0;
}
