// The name checker: typed team, player and save names against the shipped
// bad-word list, blanks and the lengths of the fields that store them.
#include "game/UserData/NameChecker.h"

#include <gtest/gtest.h>

#include <string>

#include "Sdk/Common/Log.h"
#include "game/UserData/Saves.h"

namespace {

using KR::CNameChecker;
using EVerdict = KR::CNameChecker::EVerdict;

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

class NameCheckerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_saves.Init(std::string(KRUNBALL_DATA_DIR) + "/Manager/BadWords")); }

    Sdk::CLogOutputMemory m_output;
    Sdk::CLog m_log{&m_output};
    KR::CSaves m_saves{nullptr, &m_log};
    CNameChecker m_checker{[this](const std::string& text) { return m_saves.ContainsBadWord(text); }, &m_log};
};

TEST_F(NameCheckerTest, TeamAndPlayerNamesAcceptedAndRefused) {
    struct SCase {
        std::string name;
        uint32_t maxLength;
        EVerdict verdict;
    };
    const uint32_t team = CNameChecker::kTeamNameLength;
    const uint32_t player = CNameChecker::kPlayerNameLength;
    const SCase cases[] = {
        {"Reavers", team, EVerdict::Accepted},
        {"  Reavers  ", team, EVerdict::Accepted},
        // Names a fantasy league uses keep clear of the list's words.
        {"Assassins of Nuln", team, EVerdict::Accepted},
        {"Grimskull Bashers", team, EVerdict::Accepted},
        {"Scarcrag Snivellers", team, EVerdict::Accepted},
        {"", team, EVerdict::Blank},
        {"   ", team, EVerdict::Blank},
        {" \t\r\n", player, EVerdict::Blank},
        // Bad words in any letter case, alone or inside other words.
        {"Shit Happens", team, EVerdict::BadWord},
        {"sHiT happens", team, EVerdict::BadWord},
        {"Bullshitters", team, EVerdict::BadWord},
        {"Grimpiss", player, EVerdict::BadWord},
        // Lengths count characters, not bytes; blanks inside the field count.
        {Repeat("a", 25), team, EVerdict::Accepted},
        {Repeat("a", 26), team, EVerdict::TooLong},
        {Repeat("\xC3\xA9", 25), team, EVerdict::Accepted},
        {Repeat("\xC3\xA9", 26), team, EVerdict::TooLong},
        {Repeat("a", 24) + "  ", team, EVerdict::TooLong},
        {Repeat("b", 32), player, EVerdict::Accepted},
        {Repeat("b", 33), player, EVerdict::TooLong},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(m_checker.Judge(c.name, c.maxLength), c.verdict) << '"' << c.name << '"';
        m_output.Clear();
        EXPECT_EQ(m_checker.Check(c.name, c.maxLength), c.verdict == EVerdict::Accepted) << '"' << c.name << '"';
        // A refusal writes exactly one log line; an accepted name none.
        EXPECT_EQ(m_output.GetLines().size(), c.verdict == EVerdict::Accepted ? 0u : 1u) << '"' << c.name << '"';
    }
    EXPECT_EQ(m_checker.Judge("Ab", 25, 3), EVerdict::TooShort);
    EXPECT_EQ(m_checker.Judge(" Abc ", 25, 3), EVerdict::Accepted);
}

TEST_F(NameCheckerTest, AReceivedTeamIsCheckedNameByName) {
    const std::vector<bool> passed =
        m_checker.CheckTeamAndPlayerNames({"Twat Town", "Grak", "Dickhead", Repeat("c", 32), Repeat("c", 33)});
    EXPECT_EQ(passed, (std::vector<bool>{false, true, false, true, false}));
    // A player's name may be longer than a team's.
    EXPECT_EQ(m_checker.CheckTeamAndPlayerNames({Repeat("d", 26), Repeat("d", 26)}), (std::vector<bool>{false, true}));
}

TEST_F(NameCheckerTest, WithoutAListOnlyBlanksAndLengthsAreRefused) {
    const CNameChecker plain;
    EXPECT_TRUE(plain.CheckTeamName("Shit Happens"));
    EXPECT_FALSE(plain.CheckTeamName(" "));
    EXPECT_FALSE(plain.CheckSaveName(Repeat("s", 65)));
    EXPECT_TRUE(plain.CheckSaveName(Repeat("s", 64)));
}

} // namespace
