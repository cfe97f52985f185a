#include "game/Manager/CharacterMatchStatistics.h"

#include "game/Game/Match/MatchCharacter.h"
#include "game/DB/Schema.h"
#include "game/Localize/Localize.h"
#include "game/Localize/LocalizeArgs.h"
#include "game/Manager/ManagerBase.h"

namespace KR {

CCharacterMatchStatistics::CCharacterMatchStatistics(const uint8_t* gains, IMatchCharacter* character,
                                                     const CLocalize* localize, CManagerGameLink* game)
    : m_pGains(gains), m_pCharacter(character), m_pLocalize(localize), m_pGame(game) {}

uint8_t CCharacterMatchStatistics::GetGain(int entry) const {
    return m_pGains && entry >= 0 && entry < GAIN_COUNT ? m_pGains[entry] : 0;
}

void CCharacterMatchStatistics::AddExperience(int points) {
    m_iExperienceGained += points;
    CLocalizeArgs args;
    args.AddUnsigned("SPP", static_cast<unsigned>(points));
    std::string text;
    if (m_pLocalize) m_pLocalize->GetFormattedText(1067, text, &args);
    if (m_pCharacter && m_pCharacter->HasModel() && m_pGame)
        m_pGame->ShowCharacterFloatingText(*m_pCharacter, text, kFloatingTextKind, kFloatingTextHeight);
}

void CCharacterMatchStatistics::ReportExperience(uint8_t points, uint32_t actionTextId) {
    if (!m_pCharacter) return;
    CLocalizeArgs args;
    args.AddString("TEAM", m_pCharacter->GetTeamDisplayName());
    args.AddString("CHARA", m_pCharacter->GetName());
    args.AddIntPadded("IDCHARA", m_pCharacter->GetNumber(), 2);
    args.AddInt("SPP", points);
    args.AddTextId("ACTION", actionTextId);
    std::string text;
    if (m_pLocalize) m_pLocalize->GetFormattedText(1066, text, &args);
    if (m_pGame) m_pGame->PostGameLogMessage(text, kGameLogCategory);
}

void CCharacterMatchStatistics::Add(int column, int32_t amount) {
    if (m_statistics.HasPosition(column)) {
        Sdk::CAny& value = m_statistics[static_cast<size_t>(column)];
        value.SetInt32(value.GetInt32() + amount);
    }
    MarkPlayed();
}

void CCharacterMatchStatistics::MarkPlayed() { m_statistics.SetInt(DBColumn_iMatchPlayed_2(), 1); }

} // namespace KR
