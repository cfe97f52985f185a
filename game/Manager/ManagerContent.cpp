#include "game/Manager/ManagerContent.h"

#include "Sdk/File/FileUtil.h"

namespace KR {

namespace {

struct SRaceContent {
    const char* m_szKey;
    const char* m_szIdentifier;
    bool m_bBase;
};

const SRaceContent kRaceContent[] = {
    {"Chaos", "8", true},        {"Dwarf", "2", true},       {"Goblin", "6", true},
    {"Human", "1", true},        {"Lizardman", "5", true},   {"Orc", "4", true},
    {"Verminar", "3", true},     {"WoodElf", "7", true},     {"DarkElf", "9", true},
    {"Amazon", "13", true},      {"Elf", "14", true},        {"Halfling", "11", true},
    {"HighElf", "15", true},     {"Tombara", "16", true},    {"Necromantic", "17", true},
    {"Norse", "12", true},       {"Morbrax", "18", true},    {"Ogre", "19", true},
    {"Undead", "10", true},      {"Vampire", "20", true},    {"ChaosDwarf", "21", false},
    {"Gorvath", "23", false},    {"Underworld", "22", false},
};

} // namespace

SDK_IMPLEMENT_CLASS(KR::CManagerContent, "CManagerContent")

CManagerContent::CManagerContent() = default;
CManagerContent::~CManagerContent() = default;

bool CManagerContent::Init(const std::string& rootFolder, Sdk::CLog* log) {
    m_strRootFolder = rootFolder;
    m_pLog = log;
    BuildRaceList();
    return true;
}

void CManagerContent::Release() {
    m_entries.clear();
    m_strRootFolder.clear();
    m_pLog = nullptr;
}

void CManagerContent::BuildRaceList() {
    m_entries.clear();
    for (const SRaceContent& race : kRaceContent) {
        CContentEntry entry;
        entry.m_strKey = race.m_szKey;
        entry.m_strIdentifier = race.m_szIdentifier;
        entry.m_bBase = race.m_bBase;
        entry.m_bAvailable = true;
        m_entries.push_back(entry);
    }
}

CManagerContent::TScanResults CManagerContent::GetScanResults() const {
    TScanResults results;
    for (const CContentEntry& entry : m_entries)
        results.emplace_back(entry.m_strKey, !entry.m_bAvailable ? "missing" : entry.m_bBase ? "base" : "extra");
    return results;
}

bool ListFolder(const std::string& folder, std::vector<std::string>* folders, std::vector<std::string>* files,
                bool recursive) {
    if (!folders && !files) return true;
    Sdk::CDirectoryIterator entries(folder);
    for (; !entries.IsEnd(); entries.Advance()) {
        const std::string path = entries.GetPath();
        if (entries.IsDirectory()) {
            if (folders) folders->push_back(path);
            if (recursive) ListFolder(path, folders, files, true);
        } else if (files) {
            files->push_back(path);
        }
    }
    return true;
}

} // namespace KR
