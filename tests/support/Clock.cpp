#include "tests/support/Clock.h"

#include <time.h>

namespace Test {

::testing::AssertionResult StampedWithin(const std::string& text, const char* format, const SClockWindow& window,
                                         EClock clock) {
    const bool utc = clock == EClock::kUtc;
    std::tm fields{};
    if (utc) {
        gmtime_r(&window.before, &fields);
    } else {
        localtime_r(&window.before, &fields);
    }
    const char* end = strptime(text.c_str(), format, &fields);
    if (end == nullptr || *end != '\0')
        return ::testing::AssertionFailure() << '"' << text << "\" does not read as \"" << format << '"';
    fields.tm_isdst = -1;
    std::time_t stamped = utc ? timegm(&fields) : std::mktime(&fields);
    // A time of day without a date, read just after midnight, is the next day's.
    if (std::string(format).find("%d") == std::string::npos && stamped < window.before - 43200) stamped += 86400;
    // A format without seconds stamps the start of the minute.
    const std::time_t low = window.before - (std::string(format).find("%S") == std::string::npos ? 60 : 0);
    if (stamped < low || stamped > window.after) {
        char a[32], b[32];
        std::tm t{};
        utc ? gmtime_r(&window.before, &t) : localtime_r(&window.before, &t);
        std::strftime(a, sizeof a, "%F %T", &t);
        utc ? gmtime_r(&window.after, &t) : localtime_r(&window.after, &t);
        std::strftime(b, sizeof b, "%F %T", &t);
        return ::testing::AssertionFailure() << '"' << text << "\" is not between " << a << " and " << b;
    }
    return ::testing::AssertionSuccess();
}

} // namespace Test
