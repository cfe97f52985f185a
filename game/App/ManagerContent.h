#pragma once
// KR::CManagerContent: the content manager in its least form. It keeps the
// data folder it was given and the log, and a list of scan results (name and
// value texts) that the "Manager" system writes to the log. The scan of
// downloadable content per race belongs to the data managers; until it is
// written the list stays empty.

#include <string>
#include <utility>
#include <vector>

namespace Sdk {
class CLog;
}

namespace KR {

class CManagerContent {
public:
    using ScanResults = std::vector<std::pair<std::string, std::string>>;

    CManagerContent() = default;
    virtual ~CManagerContent() = default;
    CManagerContent(const CManagerContent&) = delete;
    CManagerContent& operator=(const CManagerContent&) = delete;

    // Stores the folder and the log, runs the scan; true.
    virtual bool Init(const std::string& folder, Sdk::CLog* log);
    // Init with the root folder of the game's data file system and the game log.
    bool Reinit();
    // Empties the content list, forgets the folder and the log.
    virtual void Release();

    const ScanResults& GetScanResults() const { return m_results; }
    const std::string& GetFolder() const { return m_strFolder; }
    Sdk::CLog* GetLog() const { return m_pLog; }

private:
    std::string m_strFolder;
    Sdk::CLog* m_pLog = nullptr;
    ScanResults m_results;
};

} // namespace KR
