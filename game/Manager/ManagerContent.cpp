#include "game/Manager/ManagerContent.h"

#include "Sdk/File/FileSystem.h"
#include "Sdk/File/FileUtil.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CManagerContent, "CManagerContent")

namespace {

struct SRaceContent {
    const char* key;
    const char* identifier;
    bool base;
};

constexpr SRaceContent kRaces[CManagerContent::kRaceCount] = {
    {"Chaos", "8", true},        {"Dwarf", "2", true},     {"Goblin", "6", true},     {"Human", "1", true},
    {"Lizardman", "5", true},    {"Orc", "4", true},       {"Verminar", "3", true},   {"WoodElf", "7", true},
    {"DarkElf", "9", true},      {"Amazon", "13", true},   {"Elf", "14", true},       {"Halfling", "11", true},
    {"HighElf", "15", true},     {"Tombara", "16", true},  {"Necromantic", "17", true}, {"Norse", "12", true},
    {"Morbrax", "18", true},     {"Ogre", "19", true},     {"Undead", "10", true},    {"Vampire", "20", true},
    {"ChaosDwarf", "21", false}, {"Gorvath", "23", false}, {"Underworld", "22", false},
};

} // namespace

CManagerContent::CManagerContent() = default;
CManagerContent::~CManagerContent() = default;

bool CManagerContent::Init(const std::string& rootFolder, Sdk::CLog* log) {
    m_strRootFolder = rootFolder;
    m_pLog = log;
    BuildRaceList();
    return true;
}

bool CManagerContent::Reinit(const Sdk::CFileSystem* dataFileSystem, Sdk::CLog* log) {
    return Init(dataFileSystem ? dataFileSystem->GetRootPath() : std::string(), log);
}

void CManagerContent::Release() {
    m_entries.clear();
    m_strRootFolder.clear();
    m_pLog = nullptr;
}

void CManagerContent::BuildRaceList() {
    m_entries.clear();
    m_entries.reserve(kRaceCount);
    for (const SRaceContent& race : kRaces) {
        CContentEntry entry;
        entry.strKey = race.key;
        entry.strIdentifier = race.identifier;
        entry.bBase = race.base;
        entry.bAvailable = true;
        entry.iKind = 0;
        m_entries.push_back(std::move(entry));
    }
}

bool ListFolder(const std::string& folder, std::vector<std::string>* folders, std::vector<std::string>* files,
                bool recursive) {
    Sdk::CDirectoryIterator it(folder);
    Sdk::CDirectoryIterator::SEntry entry;
    while (it.Next(entry)) {
        if (folders == nullptr && files == nullptr) continue;
        const std::string path = folder + "/" + entry.strName;
        if (entry.bDirectory) {
            if (folders != nullptr) folders->push_back(path);
            if (recursive) ListFolder(path, folders, files, true);
        } else if (files != nullptr) {
            files->push_back(path);
        }
    }
    return true;
}

} // namespace KR
