// The application window and its message pump (SDL's dummy video driver):
// SDL events pushed into the queue reach the handlers.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Main/App.h"

namespace {

class CRecordingApp : public Sdk::CApp {
public:
    std::vector<std::string> m_events;
    int m_iQuits = 0;
    int m_iPostPumps = 0;

    void Add(const std::string& text) { m_events.push_back(text); }
    void OnChar(unsigned int code) override { Add("char " + std::to_string(code)); }
    void OnKeyDown(unsigned int key) override { Add("down " + std::to_string(key)); }
    void OnKeyUp(unsigned int key) override { Add("up " + std::to_string(key)); }
    void OnMouseWheel(int delta) override { Add("wheel " + std::to_string(delta)); }
    void OnMouseMove(int x, int y) override { Add("move " + std::to_string(x) + "," + std::to_string(y)); }
    void OnMouseButtonDown(int button) override { Add("button down " + std::to_string(button)); }
    void OnMouseButtonUp(int button) override { Add("button up " + std::to_string(button)); }
    void OnActivate(bool active) override { Add(active ? "activate" : "deactivate"); }
    void OnCopyData(const void* data, size_t size) override {
        Add("copy " + std::string(static_cast<const char*>(data), size));
    }
    void OnDestroy() override { Add("destroy"); }
    void OnPostPump() override { ++m_iPostPumps; }
    void RequestQuit() override {
        ++m_iQuits;
        Sdk::CApp::RequestQuit();
    }
};

class AppWindow : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_app.CreateAppWindow("Loading...", 320, 200));
        Drain();
    }
    // Drops whatever the window system queued on its own.
    void Drain() {
        m_app.PumpMessages();
        m_app.m_events.clear();
    }
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event Key(uint32_t type, SDL_Scancode scancode, bool repeat = false) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.key.keysym.scancode = scancode;
        e.key.repeat = repeat ? 1 : 0;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
    SDL_Event Window(uint8_t what) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(m_app.GetWindow());
        return e;
    }

    CRecordingApp m_app;
};

TEST_F(AppWindow, HeadlessWindowIsHiddenAndTakesTitleAndSize) {
    SDL_Window* window = m_app.GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(m_app.GetWindowHandle(), window);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Loading...");
    EXPECT_EQ(m_app.GetWindowWidth(), 320);
    m_app.SetTitle("Krunball \xC3\xA9t\xC3\xA9");
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Krunball \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(m_app.GetTitle(), "Krunball \xC3\xA9t\xC3\xA9");
    m_app.SetTitle("\xE9t\xE9"); // not UTF-8: read as Latin-1
    EXPECT_STREQ(SDL_GetWindowTitle(window), "\xC3\xA9t\xC3\xA9");
    EXPECT_TRUE(m_app.MoveWindow(0, 0, 640, 480));
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

TEST_F(AppWindow, EventsReachTheirHandlers) {
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_A, true));
    Push(Key(SDL_KEYUP, SDL_SCANCODE_A));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));

    SDL_Event text;
    std::memset(&text, 0, sizeof text);
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "a\xC3\xA9\xE2\x82\xAC"); // a, e acute, euro sign
    Push(text);

    SDL_Event button;
    std::memset(&button, 0, sizeof button);
    button.type = SDL_MOUSEBUTTONDOWN;
    for (uint8_t b : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1}) {
        button.button.button = b;
        Push(button);
    }
    button.type = SDL_MOUSEBUTTONUP;
    button.button.button = SDL_BUTTON_MIDDLE;
    Push(button);

    SDL_Event motion;
    std::memset(&motion, 0, sizeof motion);
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 12;
    motion.motion.y = 34;
    Push(motion);

    SDL_Event wheel;
    std::memset(&wheel, 0, sizeof wheel);
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    Push(wheel);
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(wheel);

    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));

    m_app.PumpMessages();
    const std::vector<std::string> expected = {
        "down 30", "down 30", "up 30",            // A (scan code 0x1E), with its repeat
        "down 28", "char 13",                     // Return types a carriage return
        "down 156", "char 13",                    // keypad Enter
        "down 205",                               // right arrow (extended)
        "char 97", "char 233", "char 8364",       // code points of the text
        "button down 1", "button down 2", "button down 4", "button up 4",
        "move 12,34",
        "wheel 240", "wheel -120",
        "deactivate", "activate",
    };
    EXPECT_EQ(m_app.m_events, expected);
}

TEST_F(AppWindow, CloseAndQuitRequestQuitOncePerPumpAndEndTheFrameUpdate) {
    EXPECT_TRUE(m_app.IsAppRunning());
    Push(Window(SDL_WINDOWEVENT_CLOSE));
    SDL_Event quit;
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(m_app.FrameUpdate());
    EXPECT_EQ(m_app.m_iQuits, 1);
    EXPECT_EQ(m_app.m_iPostPumps, 1);
}

TEST_F(AppWindow, DestroyedWindowEndsTheFrameUpdate) {
    EXPECT_TRUE(m_app.FrameUpdate());
    EXPECT_TRUE(m_app.DestroyAppWindow());
    EXPECT_EQ(m_app.GetWindow(), nullptr);
    EXPECT_EQ(m_app.m_events, std::vector<std::string>{"destroy"});
    EXPECT_FALSE(m_app.FrameUpdate());
    EXPECT_TRUE(m_app.DestroyAppWindow()) << "no window left: nothing to do";
}

TEST_F(AppWindow, EventsPostedWhilePumpingWaitForTheNextPump) {
    class CPostingApp : public CRecordingApp {
    public:
        void OnKeyDown(unsigned int key) override {
            CRecordingApp::OnKeyDown(key);
            SDL_Event again = AppWindow::Key(SDL_KEYDOWN, SDL_SCANCODE_B);
            SDL_PushEvent(&again);
        }
    } app;
    ASSERT_TRUE(app.CreateAppWindow(64, 64));
    app.PumpMessages();
    app.m_events.clear();
    SDL_Event first = Key(SDL_KEYDOWN, SDL_SCANCODE_A);
    SDL_PushEvent(&first);
    app.PumpMessages();
    EXPECT_EQ(app.m_events, std::vector<std::string>{"down 30"});
    app.PumpMessages();
    EXPECT_EQ(app.m_events, (std::vector<std::string>{"down 30", "down 48"}));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(AppWindow, WindowMessageSlotsSeeMessagesFirstAndCanStopThem) {
    std::vector<uint32_t> seen;
    Sdk::CApp::WindowMessageSlot watcher;
    watcher.SetFunction([&seen](const Sdk::CWindowMessage& m) {
        seen.push_back(m.message);
        return false;
    });
    Sdk::CApp::WindowMessageSlot eater;
    eater.SetFunction([](const Sdk::CWindowMessage& m) {
        if (m.sdlEvent == nullptr) return false;
        const auto* e = static_cast<const SDL_Event*>(m.sdlEvent);
        return e->type == SDL_KEYDOWN && e->key.keysym.scancode == SDL_SCANCODE_ESCAPE;
    });
    ASSERT_TRUE(m_app.ConnectWindowMessage(&watcher));
    ASSERT_TRUE(m_app.ConnectWindowMessage(&eater));
    EXPECT_FALSE(m_app.ConnectWindowMessage(&eater));

    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_TAB));
    ASSERT_TRUE(m_app.PostAppMessage(1037, 5, -6));
    m_app.PumpMessages();
    // Escape was handled by a slot: no key down for it.
    EXPECT_EQ(m_app.m_events, (std::vector<std::string>{"down 15", "char 9"}));
    EXPECT_EQ(seen, (std::vector<uint32_t>{SDL_KEYDOWN, SDL_KEYDOWN, 1037u}));

    uint64_t w = 0;
    int64_t l = 0;
    Sdk::CApp::WindowMessageSlot posted;
    posted.SetFunction([&](const Sdk::CWindowMessage& m) {
        if (m.message == 1037 && m.sdlEvent == nullptr) {
            w = m.wParam;
            l = m.lParam;
            return true;
        }
        return false;
    });
    ASSERT_TRUE(m_app.DisconnectWindowMessage(&watcher));
    ASSERT_TRUE(m_app.ConnectWindowMessage(&posted));
    ASSERT_TRUE(m_app.PostAppMessage(1037, 5, -6));
    m_app.PumpMessages();
    EXPECT_EQ(w, 5u);
    EXPECT_EQ(l, -6);
}

TEST_F(AppWindow, CopyDataArrivesAsACopy) {
    std::string data = "hello";
    ASSERT_TRUE(m_app.SendCopyData(data.data(), data.size()));
    data = "changed";
    m_app.PumpMessages();
    EXPECT_EQ(m_app.m_events, std::vector<std::string>{"copy hello"});
    EXPECT_FALSE(m_app.SendCopyData(nullptr, 4));
}

TEST(AppWindowSetup, SetupKeepsCommandLineFlagInstanceAndShowCommand) {
    Sdk::CApp app;
    int instance = 0;
    app.Setup(1, &instance, reinterpret_cast<void*>(0x1234), "krunball -debug", 5, 99);
    EXPECT_EQ(app.GetCommandLineText(), "krunball -debug");
    EXPECT_EQ(app.GetAppFlag(), 1);
    EXPECT_EQ(app.GetInstanceHandle(), &instance);
    EXPECT_EQ(app.GetShowCommand(), 5);
    app.Setup(0, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(app.GetCommandLineText(), "krunball -debug") << "a null command line keeps the text";
}

TEST(AppWindowSetup, FailedWindowCreationReportsCannotCreateWindow) {
    Sdk::CLogOutputMemory memory;
    Sdk::CLog log(&memory);
    Sdk::COutput output;
    output.SetLog(&log);
    Sdk::CApp app;
    EXPECT_FALSE(app.CreateAppWindow(-5, 100000000)); // SDL refuses a window of that size
    ASSERT_FALSE(memory.GetLines().empty());
    EXPECT_NE(memory.GetLines().front().find("Error : Cannot create window"), std::string::npos)
        << memory.GetLines().front();
    Sdk::ClearLastSystemError();
}

} // namespace
