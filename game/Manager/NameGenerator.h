#pragma once
// KR::CNameGenerator: makes the names of generated players. A name is a
// part-1 text followed by a part-2 text of one name type ("Player_Names" of
// the main database, in the current language's column). Each name type hands
// out its part-1 x part-2 combinations in a seeded random order, each once per
// cycle. The seed ("iRandomSeed") and the number of names handed out
// ("iRandomIndex") live in "Player_Name_Types" of the working database, so
// that a saved game goes on with the same order; on the main database nothing
// is written.
//
// A cycle ends after its last combination: the stored index goes back to 0
// and the order starts again from its first combination, so that a reload at
// any point continues exactly where the live generator stands. New seeds are
// drawn from 1 .. total (0 is kept for "no seed yet") from the unsynchronised
// random source. A type without parts of either kind cannot make a name:
// "Missing parts in name generator" and false.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <vector>

#include "Sdk/Utility/Random.h"
#include "game/DB/DBRow.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Manager/ManagerBase.h"

namespace KR {

class CDatabase;

struct CNameTypeState {
    std::unique_ptr<CRandomMersenneTwister> m_pGenerator;
    std::unique_ptr<Sdk::CRandomDrawBag> m_pDrawBag;
    bool m_bSeedChanged = false;
    int32_t m_iSeed = 0;
    uint32_t m_uDrawn = 0;
    uint32_t m_uTotal = 1;
    uint32_t m_uPart1Count = 0;
    uint32_t m_uPart2Count = 0;

    // Starts the order of the seed again (the first combination comes next).
    void Restart();
};

class CNameGenerator : public CManagerBase {
public:
    CNameGenerator();
    ~CNameGenerator() override;

    // Loads the name types of the main database ("Main DB is not loaded!" in
    // the game log when it is not open).
    bool Init(const Sdk::CDataTree* node) override;
    void Release() override;

    // Loads the name types of that database ("Database not loaded" when it is
    // null or closed).
    bool InitOnDatabase(CDatabase* database);
    bool LoadNameTypes(CDatabase* database);
    // The next name of the type into *name. Type 0: true, nothing written.
    bool GenerateName(const int32_t& nameType, std::string* name);

    // Every "Player_Name_Types" row of the working database, appended.
    bool GetNameTypes(std::vector<CDBRow>* list) const;

    const CNameTypeState* FindNameType(int32_t nameType) const;

    // Lua functions (registered when the generator is made; each returns 1):
    // "NameGeneratorGenerate" (type): the next name to the console and
    // "Name Generated: <name>" to the log; "NameGeneratorTest" (type): "Nb:
    // <total>", then that many names, "Already generated (<name>)!!!" for
    // each repeat and "Already gen: <repeats>"; "NameGeneratorDump": every
    // name type's names to the log, between "Processing..." and "OK!";
    // "NameGeneratorInitMain": reloads from the main database.
    int OnConsoleGenerate(int32_t nameType);
    int OnConsoleTest(int32_t nameType);
    int OnConsoleDump();
    int OnConsoleInitMain();
    CDatabase* GetWorkingDatabase() const { return m_pDatabase; }
    bool IsPersistent() const { return m_bPersist; }

private:
    CDatabase* GetMainDatabase() const;
    void WriteConsole(const std::string& text) const;
    std::string GetLanguageColumn() const;

    CDatabase* m_pDatabase = nullptr;
    std::unique_ptr<std::map<int32_t, CNameTypeState>> m_pNameTypes;
    bool m_bPersist = false;
};

} // namespace KR
