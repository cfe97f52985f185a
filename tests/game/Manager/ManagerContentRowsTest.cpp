// The built main database holds the rows the team, race and sponsor managers
// rely on: the six buyable items, the six sponsor objectives with their texts,
// sponsor names, and star-player entries that name star types.

#include <string>

#include "tests/game/Manager/ManagerTestSupport.h"

namespace Test {
namespace {

TEST_F(ContentManagerTest, RowsTheManagersRelyOn) {
    ASSERT_TRUE(Start()) << Dump();
    Sdk::CDatabase& main = *Main();
    struct SCase {
        const char* m_szQuery;
        const char* m_szExpected;
    };
    const SCase cases[] = {
        {"SELECT group_concat(ID) FROM (SELECT ID FROM Team_BuyableItems ORDER BY ID)", "1,2,3,11,12,13"},
        {"SELECT group_concat(ID) FROM (SELECT ID FROM Sponsor_Objectives ORDER BY ID)", "1,2,3,4,5,6"},
        // Every objective and item names a formatted text that exists.
        {"SELECT count(*) FROM Sponsor_Objectives WHERE idStrings_Formatted NOT IN (SELECT ID FROM Strings_Formatted)",
         "0"},
        {"SELECT count(*) FROM Team_BuyableItems WHERE idStrings_Formated NOT IN (SELECT ID FROM Strings_Formatted)",
         "0"},
        {"SELECT count(*) > 0 FROM Sponsor_Names WHERE strName <> ''", "1"},
        // Every star entry names a star type of a race that exists.
        {"SELECT count(*) FROM Races_StarPlayers WHERE idPlayer_Types NOT IN "
         "(SELECT ID FROM Player_Types WHERE DATA_CONSTANT LIKE '%AllStar%') OR idRaces NOT IN (SELECT ID FROM Races)",
         "0"},
        {"SELECT count(*) > 0 FROM Races_StarPlayers", "1"},
    };
    for (const SCase& c : cases) EXPECT_EQ(Scalar(main, c.m_szQuery), c.m_szExpected) << c.m_szQuery;
}

} // namespace
} // namespace Test
