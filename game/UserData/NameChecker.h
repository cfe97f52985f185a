#pragma once
// KR::CNameChecker: whether a name a player typed may be kept (team, player
// and save names).
//
// A name is refused when it is empty or made only of blanks, when it has
// fewer characters than asked (blanks at either end not counted) or more
// than the field that stores it holds, or when it contains a word of the
// bad-word list anywhere, in any letter case ("Manager/BadWords", read by
// the saved-games service). Characters are counted as UTF-8 code points.
// Each refusal writes one log line naming the name and the reason.
//
// The user data owns one (CUserData::GetNameChecker), made by Init; it asks
// the user data's saved-games service for the bad words.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Sdk {
class CLog;
}

namespace KR {

class CNameChecker {
public:
    // Longest names, in characters, of the fields that store them.
    static constexpr uint32_t kTeamNameLength = 25;
    static constexpr uint32_t kPlayerNameLength = 32;
    static constexpr uint32_t kSaveNameLength = 64;

    enum class EVerdict { Accepted, Blank, TooShort, TooLong, BadWord };

    // containsBadWord answers whether a text holds a bad word (none: no word
    // is bad).
    explicit CNameChecker(std::function<bool(const std::string&)> containsBadWord = nullptr,
                          Sdk::CLog* log = nullptr);

    // The verdict on a name, nothing logged.
    EVerdict Judge(const std::string& name, uint32_t maxLength, uint32_t minLength = 1) const;
    // True when the name is accepted; a refusal is logged.
    bool Check(const std::string& name, uint32_t maxLength, uint32_t minLength = 1) const;
    bool CheckTeamName(const std::string& name) const { return Check(name, kTeamNameLength); }
    bool CheckPlayerName(const std::string& name) const { return Check(name, kPlayerNameLength); }
    bool CheckSaveName(const std::string& name) const { return Check(name, kSaveNameLength); }
    // One flag per name, in order: a received team's name and its players'
    // names are checked in one call.
    std::vector<bool> CheckTeamAndPlayerNames(const std::vector<std::string>& names) const;

    // Code points of a UTF-8 text (a stray continuation byte counts as none).
    static uint32_t CountCharacters(const std::string& text);

private:
    std::function<bool(const std::string&)> m_containsBadWord;
    Sdk::CLog* m_pLog;
};

} // namespace KR
