#pragma once
// Text ids and labels that the code names itself. The main content database
// must hold a row for each of them (a test checks the built database).

#include <cstdint>
#include <string>
#include <vector>

namespace KR {

// "Strings_Localized"
inline constexpr uint32_t kTextId_DigitGroupSeparator = 2;  // between groups of three digits
inline constexpr uint32_t kTextId_DayPartMorning = 3;       // day part before noon
inline constexpr uint32_t kTextId_DayPartAfternoon = 4;     // day part from noon on

// "Strings_Formatted"
inline constexpr uint32_t kFormatId_Number = 1;        // $PRICE
inline constexpr uint32_t kFormatId_Date = 2;          // $YEAR $MONTH $DAY
inline constexpr uint32_t kFormatId_Duration = 3;      // $MINUTES $SECONDS $CENTS
inline constexpr uint32_t kFormatId_DurationAlt = 4;   // the same, second variant
inline constexpr uint32_t kFormatId_TimeOfDay = 5;     // $HOURS_24 $HOURS_12 $MINUTES $DAY_PART
inline constexpr uint32_t kFormatId_DateTime = 529;    // $YEAR $MONTH $DAY $HOUR $MIN $SEC

// The fixed ids of each table.
const std::vector<uint32_t>& GetFixedTextIds();
const std::vector<uint32_t>& GetFixedFormatIds();

// The label of the text that names a language: "LANGUAGE_" + the language's
// column name in upper case ("LANGUAGE_ENGLISH").
std::string GetLanguageLabel(const std::string& language);
// The labels of the nine languages, in column order.
const std::vector<std::string>& GetLanguageLabels();

// Prefixes of the labels that turn an online error label into a text.
inline constexpr const char* kLabelPrefix_LobbyMessage = "LOBBY_MESSAGE_";
inline constexpr const char* kLabelPrefix_KestrelError = "GUI_GC_KESTREL_ERROR_";
inline constexpr const char* kLabelPrefix_ServerError = "GUI_GC_SERVER_ERROR_";

} // namespace KR
