// Processes, web addresses and text conversion helpers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine3d/dx9renderer/PrDX9RenderTarget.h"
#include "engine3d/main/PrCamera.h"
#include "game/UserData/AppUtils.h"
#include "game/UserData/VideoMode.h"
#include "platform/Shell.h"
#include "tests/support/TempDir.h"

namespace {

TEST(AppUtils, CommandLinesAreSplitWithoutAShell) {
    const struct {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"prog a  b", {"prog", "a", "b"}},
        {"\"my prog\" \"x y\" z", {"my prog", "x y", "z"}},
        {"prog \"\"", {"prog", ""}},
        {"   ", {}},
        {"echo $(rm -rf x);", {"echo", "$(rm", "-rf", "x);"}},
    };
    for (const auto& c : cases) EXPECT_EQ(KR::SplitCommandLine(c.line), c.words) << c.line;
}

TEST(AppUtils, RunProcessWaitsAndReportsWhetherItRan) {
    ::Test::CTempDir dir;
    const std::string marker = dir.File("ran");
    EXPECT_TRUE(KR::RunProcess("sh -c \"echo x > '" + marker + "'\"", true, true));
    EXPECT_EQ(::Test::CTempDir::Read(marker), "x\n");
    EXPECT_FALSE(KR::RunProcess(dir.File("no-such-program"), false, true));
    EXPECT_TRUE(KR::RunProcess(dir.File("no-such-program"), false, false));
    EXPECT_FALSE(KR::RunProcess("sh -c true " + std::string(1100, 'a'), false, true));
}

TEST(AppUtils, OnlyWebAddressesAreOpenedWhateverTheBrowser) {
    std::vector<std::string> opened;
    const Platform::Launcher previous =
        Platform::SetUrlLauncher([&](const std::string&, const std::vector<std::string>& args, std::string*) {
            opened.push_back(args.empty() ? std::string() : args.back());
            return true;
        });
    EXPECT_TRUE(KR::OpenUrl("https://example.org/a", "berkelium", false));
    EXPECT_TRUE(KR::OpenUrl("http://example.org/b", "Berkelium", true));
    EXPECT_FALSE(KR::OpenUrl("file:///etc/passwd", "", false));
    EXPECT_FALSE(KR::OpenUrl("javascript:alert(1)", "berkelium", false));
    Platform::SetUrlLauncher(previous);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a", "http://example.org/b"}));
}

TEST(AppUtils, Utf8AndWideTextConvertBothWays) {
    const std::wstring wide = L"Kr\u00fcnball \u20ac \U0001F3C8";
    const std::string utf8 = KR::ToUtf8(wide);
    EXPECT_EQ(utf8, "Kr\xc3\xbcnball \xe2\x82\xac \xf0\x9f\x8f\x88");
    EXPECT_EQ(KR::FromUtf8(utf8), wide);
    EXPECT_EQ(KR::ToUtf8(L""), "");
    for (const char* bad : {"\xc3", "\xc0\xaf", "\xed\xa0\x80", "a\xffz"}) EXPECT_EQ(KR::FromUtf8(bad), L"") << bad;
}

} // namespace

namespace {

// A render target of a given size (nothing behind it).
class CSizedTarget : public PrDX9RenderTarget {
public:
    CSizedTarget(uint32_t w, uint32_t h) {
        m_uiWidth = w;
        m_uiHeight = h;
    }
};

TEST(AppUtils, CameraAspectFollowsModeTargetAndDesktop) {
    const KR::C3DVideoMode fullscreen(true, 1024, 768, 32, 60, 0);
    const KR::C3DVideoMode windowed(false, 1280, 720, 32, 60, 0);
    const CSizedTarget square(512, 512), flat(512, 0);
    // A full-screen 4:3 mode on a 16:10 desktop; a window with a square
    // target; a target of height 0 counts as 4:3; no mode at all is 4:3.
    EXPECT_FLOAT_EQ(KR::ComputeScreenAspect(&fullscreen, nullptr, true, 1920, 1200), 1.6f);
    EXPECT_FLOAT_EQ(KR::ComputeScreenAspect(&fullscreen, nullptr, false, 1920, 1200), 1024.0f / 768.0f);
    EXPECT_FLOAT_EQ(KR::ComputeScreenAspect(&fullscreen, nullptr, true, 0, 1200), 1.3333334f);
    EXPECT_FLOAT_EQ(KR::ComputeScreenAspect(&windowed, &square, true, 1920, 1200), 1.0f);
    EXPECT_FLOAT_EQ(KR::ComputeScreenAspect(&windowed, &flat, false, 0, 0), 1.3333334f);
    EXPECT_FLOAT_EQ(KR::ComputeScreenAspect(nullptr, nullptr, false, 0, 0), 1.3333334f);

    PrPointer<PrCamera> camera = new PrCamera;
    PrFrustum frustum;
    frustum.m_fLeft = -1.0f;
    frustum.m_fRight = 0.8f;
    frustum.m_fTop = 0.5f;
    frustum.m_fBottom = -0.3f;
    frustum.m_fNear = 10.0f;
    frustum.m_fFar = 1000.0f;
    camera->SetViewFrustum(frustum);
    ASSERT_TRUE(KR::SetCameraAspect(camera, 1.6f, 1));
    EXPECT_FLOAT_EQ(camera->GetViewFrustum().m_fLeft, -0.8f);
    EXPECT_FLOAT_EQ(camera->GetViewFrustum().m_fTop, 0.8f / 1.6f);
    EXPECT_FLOAT_EQ(camera->GetViewFrustum().m_fBottom, -0.8f / 1.6f);
    ASSERT_TRUE(KR::SetCameraAspect(camera, 2.0f, 0));
    EXPECT_FLOAT_EQ(camera->GetViewFrustum().m_fRight, 1.0f);
    EXPECT_FLOAT_EQ(camera->GetViewFrustum().m_fLeft, -1.0f);
    EXPECT_FLOAT_EQ(camera->GetViewFrustum().m_fNear, 10.0f);
    EXPECT_FLOAT_EQ(camera->GetViewFrustum().m_fFar, 1000.0f);
    EXPECT_FALSE(KR::SetCameraAspect(nullptr, 1.0f, 1));
}

} // namespace
