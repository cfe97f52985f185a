#pragma once
// KR::CCharacterMatchStatistics: what one character earns in a match. The
// experience awards take their points from the character manager's gains
// (touchdown, interception, MVP, completed pass, casualty), show them
// floating above the character when its model is loaded (text 1067, "SPP")
// and announce them in the in-game log (text 1066: "TEAM", "CHARA",
// "IDCHARA", "SPP", "ACTION"; category 12). (Least form: the awards.)

#include <cstddef>
#include <cstdint>

#include "game/DB/DBRow.h"

namespace KR {

class CLocalize;
class CManagerGameLink;
class IMatchCharacter;

class CCharacterMatchStatistics {
public:
    // The gains entries, in the order of the character manager's gains.
    enum EGain { GAIN_TOUCHDOWN, GAIN_INTERCEPTION, GAIN_MVP, GAIN_PASS, GAIN_CASUALTY, GAIN_COUNT };
    // The action texts of the awards.
    static constexpr uint32_t kTextTouchdown = 102282;
    static constexpr uint32_t kTextCasualty = 102283;
    static constexpr uint32_t kTextInterception = 102284;
    static constexpr uint32_t kTextPass = 102285;
    static constexpr int kFloatingTextKind = 6;
    static constexpr float kFloatingTextHeight = 3.0f;
    static constexpr int kGameLogCategory = 12;
    // The row of the match: the columns of "Statistics_Players".
    static constexpr size_t kStatisticsColumns = 23;

    CCharacterMatchStatistics(const uint8_t* gains, IMatchCharacter* character, const CLocalize* localize,
                              CManagerGameLink* game);

    // The points of a gains entry (0 without gains or outside the table).
    uint8_t GetGain(int entry) const;
    // Adds the points to the match's experience and floats them above the
    // character when its model is loaded.
    void AddExperience(int points);
    // Announces the award in the in-game log (nothing without a character).
    void ReportExperience(uint8_t points, uint32_t actionTextId);

    int32_t GetExperienceGained() const { return m_iExperienceGained; }
    CDBRow& GetStatistics() { return m_statistics; }
    const CDBRow& GetStatistics() const { return m_statistics; }

    // Adds the amount to the integer value of a "Statistics_Players" column
    // (a position outside the row changes nothing) and marks the character
    // as having played.
    void Add(int column, int32_t amount);
    // Sets "iMatchPlayed" to 1.
    void MarkPlayed();

private:
    const uint8_t* m_pGains = nullptr;
    IMatchCharacter* m_pCharacter = nullptr;
    const CLocalize* m_pLocalize = nullptr;
    CManagerGameLink* m_pGame = nullptr;
    CDBRow m_statistics = CDBRow(kStatisticsColumns);
    int32_t m_iExperienceGained = 0;
};

} // namespace KR
