#pragma once
// Names and texts stamped with the local date and time, checked against two
// readings of the clock taken around the call that made them.

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace Test {

struct SClockWindow {
    std::time_t before = 0;
    std::time_t after = 0;
};

// Runs `make` between two readings of the clock.
template <typename Make>
SClockWindow AroundTheClock(Make&& make) {
    SClockWindow window;
    window.before = std::time(nullptr);
    make();
    window.after = std::time(nullptr);
    return window;
}

enum class EClock { kLocal, kUtc };

// Success when the whole of `text` reads, at the strptime `format`, as a time
// (local or universal) inside the window. Fields the format leaves out (a
// date) are taken from the window's first reading.
::testing::AssertionResult StampedWithin(const std::string& text, const char* format, const SClockWindow& window,
                                         EClock clock = EClock::kLocal);

} // namespace Test
