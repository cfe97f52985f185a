#pragma once
// KR::CGroupDrawPots: the pots of a group draw. The championship manager's
// group generation fills the pots with team rows ("Team_Listing" rows), orders
// the rows of each pot and sets up the pot bag (pots 0 .. count - 1, the match
// random source) before the first draw; each draw then takes one team.
//
// KR::EndOfPhaseCupStep is the end-of-phase step of a cup (phase kind 2).

#include <cstdint>
#include <vector>

#include "Sdk/Utility/Random.h"
#include "game/DB/DBRow.h"

namespace KR {

class CManagerChampionship;

class CGroupDrawPots {
public:
    using TPot = std::vector<CDBRow>;

    // The pots, for the generation to fill and order.
    std::vector<TPot>& GetPots() { return m_pots; }
    const std::vector<TPot>& GetPots() const { return m_pots; }
    // Appends a pot; returns its index.
    uint32_t AddPot(TPot pot);
    // Fills the pots of a championship draw from candidate "Team_Listing"
    // rows: pot r - 1 takes the teams of race r, each row's "iValue" replaced
    // by the team's distance |reference - iValue| from the reference value.
    // Each pot is shuffled (ShuffleRows), then ordered by distance, largest
    // first (equal distances keep the shuffled order), and the bag is set up
    // over all pots on the generator. A row whose race is below 1 is left out
    // with a warning. The draws then give, race by race at random, the team
    // closest in value to the reference.
    void Fill(Sdk::CRandomGenerator* generator, int32_t reference, const std::vector<CDBRow>& rows);
    // Sets the bag up for the pots present (0 .. count - 1) drawing from the
    // source (not owned).
    void InitPotBag(Sdk::CRandom* random);
    void InitPotBag(Sdk::CRandomGenerator* generator);

    // Draws one team: a pot from the bag (tried again with the bag's next pot
    // while the pot is empty, at most as many tries as there are pots); the
    // pot's last row is taken, copied into *row when row is given, and its
    // "ID" answered. When the tries land only on empty pots (the bag may start
    // a new round during the tries) every pot is scanned in order, so 0 comes
    // only when all pots are empty, or when there is no pot (no draw then).
    uint32_t DrawTeam(CDBRow* row = nullptr);

    // The pot of the latest draw.
    uint32_t GetCurrentPot() const { return m_uCurrentPot; }
    // Rows left in all pots.
    size_t GetRemaining() const;

private:
    uint32_t TakeLastRow(uint32_t pot, CDBRow* row);

    std::vector<TPot> m_pots;
    uint32_t m_uCurrentPot = 0;
    Sdk::CRandomBag m_potBag;
};

// The end-of-phase step of a cup: the championship manager's end-of-cup
// initialisation; false for a null manager.
bool EndOfPhaseCupStep(CManagerChampionship* manager);

} // namespace KR
