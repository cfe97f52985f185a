// The GUI actor's match log and floating texts.
#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Gui/ActorGui.h"

namespace KR {

std::string SMatchLogEntry::GetArg(const std::string& name) const {
    for (const auto& [key, value] : args) {
        if (key == name) return value;
    }
    return std::string();
}

void CActorGui::AddMatchLogEntry(int32_t kind, int32_t textId, const CTextArgs& args, int32_t result) {
    SMatchLogEntry entry;
    entry.iKind = kind;
    entry.iTextId = textId;
    entry.args = args;
    entry.iResult = result;
    if (!GetMatchRulesHost().GetFormattedText(textId, args, entry.strText)) {
        entry.strText.clear();
        // Logged once per text id.
        Sdk::CLog* log = GetMatchRulesHost().GetLog();
        if (m_missingTexts.insert(textId).second && log != nullptr) {
            SDK_LOG(log).WriteLine("Match log: missing text " + std::to_string(textId));
        }
    }
    m_matchLog.push_back(std::move(entry));
}

size_t CActorGui::CountMatchLogEntries(int32_t kind, int32_t textId) const {
    size_t count = 0;
    for (const SMatchLogEntry& entry : m_matchLog) {
        count += entry.iKind == kind && (textId < 0 || entry.iTextId == textId);
    }
    return count;
}

void CActorGui::ShowFloatingText(int32_t style, const CActorCharacter* character, int32_t textId) {
    m_floatingTexts.push_back(SFloatingText{style, character, textId});
}

} // namespace KR
