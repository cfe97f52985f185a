// Distinct three-letter abbreviations for the two teams of a match.

#include <algorithm>
#include <cctype>

#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Manager/ManagerTeam.h"

namespace KR {

namespace {

bool AbbreviationEqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The name without the characters ' . - _ [ ] { } ( ) < >.
std::string CleanAbbreviationSource(const std::string& name) {
    static const std::string removed = "'.-_[]{}()<>";
    std::string clean;
    for (char c : name)
        if (removed.find(c) == std::string::npos) clean += c;
    return clean;
}

// The words of a team name (blanks and commas split), longest first, in
// name order among words of equal length.
std::vector<std::string> AbbreviationWords(const std::string& name) {
    std::vector<std::string> words;
    std::string word;
    for (char c : CleanAbbreviationSource(name) + " ") {
        if (c == ' ' || c == ',') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    std::stable_sort(words.begin(), words.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return words;
}

std::string JoinAbbreviationWords(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) joined += word;
    return joined;
}

// The 1st, 2nd and 4th characters of the text (fewer when it is shorter).
std::string AbbreviationSkippingThird(const std::string& text) {
    std::string result;
    for (size_t position : {size_t(0), size_t(1), size_t(3)})
        if (position < text.size()) result += text[position];
    return result;
}

void UpperAbbreviation(std::string& text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

} // namespace

bool CManagerTeam::MakeAbbreviationsDistinct(const std::string& homeName, std::string& homeAbbreviation,
                                             const std::string& awayName, std::string& awayAbbreviation) {
    if (homeAbbreviation.empty() || awayAbbreviation.empty()) return false;
    if (!AbbreviationEqualsNoCase(homeAbbreviation, awayAbbreviation)) return true;
    if (homeName.empty() || awayName.empty()) return false;

    std::string home, away;
    std::string s = CleanAbbreviationSource(homeName);
    std::string r = CleanAbbreviationSource(awayName);
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    r.erase(std::remove(r.begin(), r.end(), ' '), r.end());
    if (AbbreviationEqualsNoCase(s, r)) {
        // The same name: numbered.
        home = s.substr(0, 2) + "1";
        away = s.substr(0, 2) + "2";
    } else {
        const std::vector<std::string> homeWords = AbbreviationWords(homeName);
        const std::vector<std::string> awayWords = AbbreviationWords(awayName);
        if (homeWords.empty() || awayWords.empty()) return false;
        s = JoinAbbreviationWords(homeWords);
        r = JoinAbbreviationWords(awayWords);
        if (s.size() == 3) {
            home = s;
            away = AbbreviationSkippingThird(r);
        } else if (r.size() == 3) {
            away = r;
            home = AbbreviationSkippingThird(s);
        } else {
            // The first two letters, then the first letter from the fourth
            // on where the joined words differ.
            home = away = homeAbbreviation.substr(0, 2);
            size_t last = std::string::npos;
            for (size_t p = 3; p < s.size() && p < r.size(); ++p) {
                last = p;
                if (std::tolower(static_cast<unsigned char>(s[p])) != std::tolower(static_cast<unsigned char>(r[p])))
                    break;
            }
            if (last != std::string::npos) {
                home += s[last];
                away += r[last];
            }
        }
    }
    UpperAbbreviation(home);
    UpperAbbreviation(away);
    homeAbbreviation = home;
    awayAbbreviation = away;
    return true;
}

bool CManagerTeam::MakeAbbreviationsDistinct(CActorTeam* home, CActorTeam* away) {
    if (!home || !away) return false;
    std::string homeAbbreviation = home->GetAbbreviation();
    std::string awayAbbreviation = away->GetAbbreviation();
    if (!MakeAbbreviationsDistinct(home->GetTeamName(), homeAbbreviation, away->GetTeamName(), awayAbbreviation))
        return false;
    home->SetAbbreviation(homeAbbreviation);
    away->SetAbbreviation(awayAbbreviation);
    return true;
}

} // namespace KR
