// Formatted texts of KR::CLocalize: format texts filled from argument lists,
// and the number, date, duration and time-of-day formats, each of which is a
// format text with fixed placeholder names, so that order, separators and
// words belong to the texts of each language.

#include <cstdlib>

#include "Sdk/Common/Any.h"
#include "Sdk/Utility/Time.h"
#include "game/Localize/Localize.h"
#include "game/Localize/LocalizeArgs.h"
#include "game/Localize/LocalizeTexts.h"

namespace KR {

namespace {

// Groups the digits of an integer text by three from the right; a leading
// minus sign stays in front.
std::string GroupDigits(const std::string& integer, const std::string& separator) {
    std::string sign;
    std::string digits = integer;
    if (!digits.empty() && digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    if (digits.empty()) return sign;
    size_t first = digits.size() % 3;
    if (first == 0) first = 3;
    std::string grouped = sign + digits.substr(0, first);
    for (size_t at = first; at < digits.size(); at += 3) grouped += separator + digits.substr(at, 3);
    return grouped;
}

} // namespace

bool CLocalize::GetFormattedText(const uint32_t& id, std::string& out, const CLocalizeArgs* args) const {
    if (!GetFormatText(id, out)) return false;
    if (args) {
        args->Substitute(this, out);
        return true;
    }
    ReportMissingContext(out);
    return false;
}

bool CLocalize::GetFormattedTextByLabel(const std::string& label, std::string& out, const CLocalizeArgs* args) const {
    if (!GetFormatTextByLabel(label, out)) return false;
    if (args) {
        args->Substitute(this, out);
        return true;
    }
    ReportMissingContext(out);
    return false;
}

bool CLocalize::FormatNumber(const double& value, std::string& out) const {
    std::string separator = " ";
    GetText(kTextId_DigitGroupSeparator, separator);
    if (separator.empty()) separator = " ";

    std::string text = Sdk::CAny::FormatDouble(value);
    if (text.find('e') == std::string::npos) {
        // The whole part only: the decimals are dropped (truncation toward zero).
        const size_t end = text.find_first_not_of("0123456789-");
        text = GroupDigits(text.substr(0, end), separator);
    }

    CLocalizeArgs args;
    args.AddString(LocParam_PRICE(), text);
    std::string format;
    if (!GetFormatText(kFormatId_Number, format)) return false;
    args.Substitute(this, format);
    out = format;
    return true;
}

bool CLocalize::FormatDate(const CLocalizeDate& date, bool withTime, std::string& out) const {
    CLocalizeArgs args;
    args.AddUnsignedPadded(LocParam_YEAR(), static_cast<unsigned>(date.m_iYear), 4);
    args.AddUnsignedPadded(LocParam_MONTH(), static_cast<unsigned>(date.m_iMonth), 2);
    args.AddUnsignedPadded(LocParam_DAY(), static_cast<unsigned>(date.m_iDay), 2);
    if (withTime) {
        args.AddUnsignedPadded(LocParam_HOUR(), static_cast<unsigned>(date.m_iHour), 2);
        args.AddUnsignedPadded(LocParam_MIN(), static_cast<unsigned>(date.m_iMinute), 2);
        args.AddUnsignedPadded(LocParam_SEC(), static_cast<unsigned>(date.m_iSecond), 2);
    }
    std::string format;
    if (!GetFormatText(withTime ? kFormatId_DateTime : kFormatId_Date, format)) return false;
    args.Substitute(this, format);
    out = format;
    return true;
}

bool CLocalize::FormatDuration(const int& milliseconds, std::string& out, bool firstVariant) const {
    // The magnitude in 64 bits, so that the most negative value has one too.
    const int64_t magnitude = std::llabs(static_cast<long long>(milliseconds));
    const uint32_t ms = static_cast<uint32_t>(magnitude);
    uint32_t rest = 0;
    uint32_t seconds = 0;
    uint32_t minutes = 0;
    Sdk::SplitMilliseconds(ms, &rest, &seconds, &minutes);

    CLocalizeArgs args;
    args.AddUnsignedPadded(LocParam_CENTS(), rest / 10, 2);
    args.AddUnsignedPadded(LocParam_SECONDS(), seconds, 2);
    args.AddUnsignedPadded(LocParam_MINUTES(), minutes, 2);
    std::string format;
    if (GetFormatText(firstVariant ? kFormatId_Duration : kFormatId_DurationAlt, format)) {
        args.Substitute(this, format);
        out = format;
    }
    if (milliseconds < 0) out = "-" + out;
    return true;
}

bool CLocalize::FormatTime(int hour, int minute, std::string& out) const {
    if (hour == -1 || minute == -1) {
        int year = 0;
        int month = 0;
        int day = 0;
        Sdk::CSystemTime().GetLocalDateTime(&year, &month, &day, &hour, &minute);
    }
    int twelveHour = hour;
    uint32_t dayPart = kTextId_DayPartMorning;
    if (hour >= 12) {
        twelveHour = hour - 12;
        dayPart = kTextId_DayPartAfternoon;
    }

    CLocalizeArgs args;
    args.AddIntPadded(LocParam_HOURS_24(), hour, 2);
    args.AddIntPadded(LocParam_HOURS_12(), twelveHour, 2);
    args.AddIntPadded(LocParam_MINUTES(), minute, 2);
    args.AddTextId(LocParam_DAY_PART(), dayPart);
    std::string format;
    if (!GetFormatText(kFormatId_TimeOfDay, format)) return false;
    args.Substitute(this, format);
    out = format;
    return true;
}

} // namespace KR
