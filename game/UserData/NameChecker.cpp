#include "game/UserData/NameChecker.h"

#include <utility>

#include "Sdk/Common/Log.h"

namespace KR {

namespace {

bool IsNameBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

const char* VerdictText(CNameChecker::EVerdict verdict) {
    switch (verdict) {
    case CNameChecker::EVerdict::Blank: return "empty or only blanks";
    case CNameChecker::EVerdict::TooShort: return "too short";
    case CNameChecker::EVerdict::TooLong: return "too long";
    case CNameChecker::EVerdict::BadWord: return "bad word";
    case CNameChecker::EVerdict::Accepted: break;
    }
    return "accepted";
}

} // namespace

CNameChecker::CNameChecker(std::function<bool(const std::string&)> containsBadWord, Sdk::CLog* log)
    : m_containsBadWord(std::move(containsBadWord)), m_pLog(log) {}

uint32_t CNameChecker::CountCharacters(const std::string& text) {
    uint32_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

CNameChecker::EVerdict CNameChecker::Judge(const std::string& name, uint32_t maxLength, uint32_t minLength) const {
    size_t first = 0;
    size_t last = name.size();
    while (first < last && IsNameBlank(static_cast<unsigned char>(name[first]))) ++first;
    while (last > first && IsNameBlank(static_cast<unsigned char>(name[last - 1]))) --last;
    if (first == last) return EVerdict::Blank;
    if (CountCharacters(name.substr(first, last - first)) < minLength) return EVerdict::TooShort;
    if (CountCharacters(name) > maxLength) return EVerdict::TooLong;
    if (m_containsBadWord && m_containsBadWord(name)) return EVerdict::BadWord;
    return EVerdict::Accepted;
}

bool CNameChecker::Check(const std::string& name, uint32_t maxLength, uint32_t minLength) const {
    const EVerdict verdict = Judge(name, maxLength, minLength);
    if (verdict == EVerdict::Accepted) return true;
    SDK_LOG(m_pLog ? m_pLog : Sdk::CLog::GetCurrent()).WriteLine("Name refused (" + std::string(VerdictText(verdict)) + ") : \"" + name + "\"");
    return false;
}

std::vector<bool> CNameChecker::CheckTeamAndPlayerNames(const std::vector<std::string>& names) const {
    std::vector<bool> passed;
    passed.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        passed.push_back(i == 0 ? CheckTeamName(names[i]) : CheckPlayerName(names[i]));
    return passed;
}

} // namespace KR
