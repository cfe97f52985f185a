#include <gtest/gtest.h>

#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Scope.h"
#include "Sdk/Common/WindowHandleHolder.h"
#include "Sdk/Utility/Clipboard.h"
#include "Sdk/Utility/LogProgressBar.h"
#include "Sdk/Utility/MathUtil.h"

namespace {

// ---------------------------------------------------------------------------
// Quaternion to angles

struct Quat {
    double w, x, y, z;
};

Quat Mul(const Quat& a, const Quat& b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

// A clockwise turn by `angle` about a unit axis.
Quat Turn(double angle, double ax, double ay, double az) {
    const double s = std::sin(-angle / 2);
    return {std::cos(-angle / 2), s * ax, s * ay, s * az};
}

Quat FromAngles(double x, double y, double z) {
    return Mul(Turn(z, 0, 0, 1), Mul(Turn(y, 0, 1, 0), Turn(x, 1, 0, 0)));
}

// True when both quaternions give the same rotation (q and -q are the same).
bool SameRotation(const Quat& a, const Quat& b) {
    const double dot = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    return std::fabs(std::fabs(dot) - 1.0) < 1e-5;
}

TEST(QuaternionToAngles, RecoversTheAnglesOfARotation) {
    const double cases[][3] = {
        {0, 0, 0}, {0.3, 0, 0}, {0, 0.3, 0}, {0, 0, 0.3}, {0.5, -0.7, 1.2}, {-2.5, 1.2, -3.0}, {3.0, -1.5, 0.1},
    };
    for (const auto& c : cases) {
        const Quat q = FromAngles(c[0], c[1], c[2]);
        const Sdk::SAngles a = Sdk::QuaternionToAngles(static_cast<float>(q.w), static_cast<float>(q.x),
                                                       static_cast<float>(q.y), static_cast<float>(q.z));
        EXPECT_NEAR(a.x, c[0], 1e-4) << c[0] << " " << c[1] << " " << c[2];
        EXPECT_NEAR(a.y, c[1], 1e-4);
        EXPECT_NEAR(a.z, c[2], 1e-4);
    }
}

TEST(QuaternionToAngles, StraightUpOrDownPutsTheTurnOnZ) {
    constexpr double kHalfPi = 1.5707963267948966;
    for (const double sign : {1.0, -1.0}) {
        for (const double spin : {0.0, 0.8, -2.0}) {
            const Quat q = FromAngles(0.4, sign * kHalfPi, spin);
            float in[4] = {static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y),
                           static_cast<float>(q.z)};
            float out[3];
            Sdk::QuaternionToAngles(in, out);
            EXPECT_EQ(out[0], 0.0f);
            // s = 2(wy - xz) is -1 for a clockwise quarter turn up, so y = -pi/2 * sign(s).
            EXPECT_NEAR(out[1], sign * kHalfPi, 1e-6);
            EXPECT_TRUE(SameRotation(q, FromAngles(out[0], out[1], out[2]))) << sign << " " << spin;
        }
    }
}

TEST(QuaternionToAngles, SlightlyLongQuaternionGivesNoNaN) {
    const Sdk::SAngles a = Sdk::QuaternionToAngles(0.7072f, 0.0f, -0.7072f, 0.0f);  // 2(wy - xz) < -1
    EXPECT_FALSE(std::isnan(a.x) || std::isnan(a.y) || std::isnan(a.z));
    EXPECT_NEAR(a.y, 1.5707963f, 1e-6);
}

// ---------------------------------------------------------------------------
// Progress bar

TEST(LogProgressBar, WritesAFewGrowingBarsEndingFull) {
    Sdk::CLogOutputMemory memory;
    Sdk::CLog log(&memory);
    Sdk::CLogProgressBar bar(&log, 100, 64);
    for (int i = 0; i < 100; ++i) bar.Step(i);
    const auto& lines = memory.GetLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), 8u);
    EXPECT_EQ(lines.back(), Sdk::CLogProgressBar::FormatBar(64, 64));
    EXPECT_EQ(lines.back(), "[" + std::string(64, '#') + "] 100%");
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_GT(lines[i].find(' '), lines[i - 1].find(' '));
    bar.End();  // already full: nothing more
    EXPECT_EQ(memory.GetLines().size(), lines.size());
}

TEST(LogProgressBar, EndFillsTheBarOnceAndStepsAreHeldInRange) {
    Sdk::CLogOutputMemory memory;
    Sdk::CLog log(&memory);
    Sdk::CLogProgressBar bar(&log, 4, 8);
    bar.Step(0);
    EXPECT_EQ(memory.GetLines().back(), "[##      ]  25%");
    bar.Step(-5);  // held to step 0: no change
    EXPECT_EQ(memory.GetLines().size(), 1u);
    bar.End();
    bar.End();
    bar.Step(3);
    ASSERT_EQ(memory.GetLines().size(), 2u);
    EXPECT_EQ(memory.GetLines().back(), "[########] 100%");
    EXPECT_TRUE(bar.IsEnded());

    Sdk::CLogProgressBar beyond(&log, 2, 8);
    beyond.Step(50);  // held to the last step
    EXPECT_EQ(beyond.GetFilledColumns(), 8);

    Sdk::CLogProgressBar silent(nullptr, 0, 0);  // null log, no steps, no width
    silent.Step(0);
    silent.End();
    EXPECT_EQ(silent.GetFilledColumns(), 1);
}

// ---------------------------------------------------------------------------
// Scope guards and window handle

struct Counted {
    explicit Counted(int* deaths) : m_pDeaths(deaths) {}
    virtual ~Counted() { ++*m_pDeaths; }
    int* m_pDeaths;
};
struct Derived : Counted {
    using Counted::Counted;
};

TEST(Scope, DeletePointerRefDeletesUnlessHandedOn) {
    int deaths = 0;
    Counted* kept = nullptr;
    {
        Counted* owned = new Counted(&deaths);
        Counted* handed = new Counted(&deaths);
        Sdk::CScopeDeletePointerRef<Counted> guardOwned(owned);
        Sdk::CScopeDeletePointerRef<Counted> guardHanded(handed);
        kept = handed;
        handed = nullptr;
    }
    EXPECT_EQ(deaths, 1);
    delete kept;
    EXPECT_EQ(deaths, 2);

    Derived* derived = new Derived(&deaths);
    Derived** watch = &derived;
    {
        Sdk::CScopeDeletePointerRef<void> guard(derived);  // the class-neutral form
    }
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(*watch, nullptr);
}

TEST(Scope, ArrayAndNotGuards) {
    unsigned char* buffer = new unsigned char[16];
    bool showing = true;
    {
        Sdk::CScopeDeleteArrayRef<unsigned char> guard(buffer);
        Sdk::CScopeNot<bool> flag(showing);
        EXPECT_TRUE(showing);
    }
    EXPECT_EQ(buffer, nullptr);
    EXPECT_FALSE(showing);
}

TEST(WindowHandleHolder, HoldsTheHandle) {
    int window = 0;
    Sdk::CWindowHandleHolder holder(&window);
    EXPECT_EQ(holder.GetHandle(), &window);
    EXPECT_TRUE(holder.HasHandle());
    holder.SetHandle(nullptr);
    EXPECT_FALSE(holder.HasHandle());
}

// ---------------------------------------------------------------------------
// Clipboard

TEST(Clipboard, NeedsAWindowAndSdlVideo) {
    int window = 0;
    Sdk::CClipboard clipboard(&window);
    Sdk::CClipboard noWindow(nullptr);
    std::string text = "stale";
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        EXPECT_FALSE(clipboard.SetText("x"));
        EXPECT_FALSE(clipboard.GetText(text));
        EXPECT_TRUE(text.empty());
    }

    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_FALSE(noWindow.SetText("x"));
    EXPECT_FALSE(noWindow.GetText(text));
    ASSERT_TRUE(clipboard.SetText("Orc Blitzer"));
    ASSERT_TRUE(clipboard.GetText(text));
    EXPECT_EQ(text, "Orc Blitzer");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    EXPECT_FALSE(clipboard.GetText(text));
}

} // namespace
