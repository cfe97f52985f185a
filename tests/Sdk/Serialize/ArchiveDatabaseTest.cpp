#include <gtest/gtest.h>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/Database.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "Sdk/Serialize/ArchiveDatabase.h"

namespace {

struct SRecord {
    int32_t iTeam = 0;
    bool bHasWizard = false;
    uint32_t uiValue = 0;
    std::string strName;

    bool Serialize(Sdk::CArchive& ar) {
        Sdk::CArchiveSection home(&ar, "Home");
        bool ok = ar.Serialize("eTeam", iTeam);
        ok &= ar.Serialize("bHasWizard", bHasWizard);
        ok &= ar.Serialize("uiValue", uiValue);
        ok &= ar.SerializeText("strName", strName);
        return ok;
    }
};

class ArchiveDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_db.Open(":memory:"));
        ASSERT_TRUE(m_db.ExecuteDML("CREATE TABLE SavedGameInfo (ID INTEGER, Match_strSave TEXT)"));
        ASSERT_TRUE(m_db.ExecuteDML("INSERT INTO SavedGameInfo VALUES (1, ''), (2, 'kept')"));
    }
    void TearDown() override { m_db.Close(); m_db.Release(); }

    std::vector<std::string> Column() {
        std::vector<std::string> texts;
        Sdk::CDatabaseQuery q(&m_db, "SELECT Match_strSave FROM SavedGameInfo ORDER BY ID");
        while (q.Step()) texts.push_back(q.GetColumnText(0));
        return texts;
    }

    Sdk::CDatabase m_db;
};

} // namespace

TEST_F(ArchiveDatabase, CommitWritesRowOneAndLoadsBack) {
    SRecord saved{3, true, 4294967295u, "O'Brien \"<the> Bold\""};
    {
        Sdk::CDataTree root;
        Sdk::CArchiveDatabase ar;
        ASSERT_TRUE(ar.Open(&root, &m_db, "SavedGameInfo", "Match_strSave"));
        ar.SetStoring(true);
        saved.Serialize(ar);
        ASSERT_TRUE(ar.Commit());
    }
    const auto texts = Column();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "kept") << "another row keeps its text";
    EXPECT_EQ(texts[0].rfind("<archive>", 0), 0u) << texts[0];
    EXPECT_EQ(texts[0].find('"'), std::string::npos);

    auto tree = Sdk::ParseDataTreeText(texts[0]);
    ASSERT_TRUE(tree);
    Sdk::CArchiveDatabase ar;
    ASSERT_TRUE(ar.Open(tree.get(), &m_db, "SavedGameInfo", "Match_strSave"));
    ar.SetStoring(false);
    SRecord loaded;
    loaded.Serialize(ar);
    EXPECT_EQ(loaded.iTeam, 3);
    EXPECT_TRUE(loaded.bHasWizard);
    EXPECT_EQ(loaded.uiValue, 4294967295u);
    EXPECT_EQ(loaded.strName, saved.strName);
}

TEST_F(ArchiveDatabase, OpenAndCommitFailures) {
    Sdk::CDataTree root;
    Sdk::CArchiveDatabase missingTable;
    EXPECT_FALSE(missingTable.Open(&root, &m_db, "NoSuchTable", "Match_strSave"));
    EXPECT_EQ(missingTable.GetRootNode(), &root); // the root is pushed anyway
    missingTable.SetStoring(true);
    EXPECT_FALSE(missingTable.Commit());

    Sdk::CArchiveDatabase noDatabase;
    EXPECT_FALSE(noDatabase.Open(&root, nullptr, "SavedGameInfo", "Match_strSave"));
    EXPECT_FALSE(noDatabase.Commit());
    EXPECT_FALSE(noDatabase.Clear());

    Sdk::CArchiveDatabase ok;
    ASSERT_TRUE(ok.Open(&root, &m_db, "SavedGameInfo", "Match_strSave"));
    ASSERT_TRUE(ok.Clear());
    EXPECT_EQ(Column(), (std::vector<std::string>{"", "kept"}));
    EXPECT_TRUE(Sdk::IsKindOf<Sdk::CArchiveData>(static_cast<Sdk::CArchive*>(&ok)));
}
