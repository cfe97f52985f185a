#include "game/App/GameLog.h"

#include "Sdk/File/FileSystem.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/File/PathName.h"
#include "Sdk/Utility/String.h"
#include "game/App/GameVariables.h"

namespace KR {

SDK_IMPLEMENT_CLASS(CLog, "CLog", &Sdk::CAppLog::GetClassDesc())

CLog::CLog(const std::string& baseName, const Sdk::CFileSystem* fileSystem) : m_strBaseName(baseName) {
    if (Sdk::CAppLogOutput* output = Sdk::DynamicCast<Sdk::CAppLogOutput>(GetOutput())) {
        output->GetConsole().SetLineWidth(kConsoleWidth);
        if (Sdk::CLogOutputFile* file = output->GetFile()) {
            file->SetBaseName(fileSystem != nullptr ? fileSystem->MakePath(baseName) : baseName);
            file->SetLinesPerFile(kLinesPerFile);
            output->SetFormatFlag(Sdk::CAppLogOutput::FORMAT_FILE_LINE, CGameVariables::GetBool("LogFileLine", false));
            output->SetFormatFlag(Sdk::CAppLogOutput::FORMAT_TIME, CGameVariables::GetBool("LogTime", false));
        }
    }
    if (CGameVariables::GetBool("NoLog", false)) SetOutput(nullptr);
}

CLog::~CLog() = default;

std::string CLog::GetFilePath(int part) const {
    if (Sdk::CAppLogOutput* output = GetAppLogOutput()) {
        if (Sdk::CLogOutputFile* file = output->GetFile())
            return Sdk::CPathName::Normalize(file->GetFileName(part));
    }
    return m_strBaseName + ".log";
}

void CLog::SetFileLinePrefix(bool on) {
    if (Sdk::CAppLogOutput* output = GetAppLogOutput()) output->SetFormatFlag(Sdk::CAppLogOutput::FORMAT_FILE_LINE, on);
}

void CLog::SetTimePrefix(bool on) {
    if (Sdk::CAppLogOutput* output = GetAppLogOutput()) output->SetFormatFlag(Sdk::CAppLogOutput::FORMAT_TIME, on);
}

int PruneLogs(const std::vector<std::string>& folders, const std::string& currentLogPath, Sdk::CLog* log) {
    Sdk::CLogBlock block(log, "Removing logs");
    const std::string current = Sdk::CPathName::Normalize(currentLogPath);
    int removed = 0;
    for (const std::string& folder : folders) {
        Sdk::CDirectoryIterator entries(folder);
        for (; !entries.IsEnd(); entries.Advance()) {
            const std::string name = entries.GetName();
            const std::string path = Sdk::CPathName::Normalize(entries.GetPath());
            if (!Sdk::StrEndsWithNoCase(name, ".log")) continue;
            if (Sdk::StrEqualNoCase(path, current)) continue;
            if (Sdk::StrStartsWithNoCase(Sdk::CPathName::GetFileName(path), "SystemInfo")) continue;
            if (removed < 10) SDK_LOG(log).Printf("Removing log %s", path.c_str());
            else if (removed == 10) SDK_LOG(log).WriteLine("Removing more logs");
            Sdk::RemovePath(path); // a folder goes as a folder; a failure is reported there
            ++removed;
        }
    }
    if (removed > 9) SDK_LOG(log).Printf("%d logs removed", removed);
    return removed;
}

} // namespace KR
