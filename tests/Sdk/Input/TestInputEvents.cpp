// SDL events pushed into the application's queue reach the input manager's
// keyboard and mouse (the application forwards its window handlers to the
// manager, as the game does), and the devices made by the factory.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Sdk/Input/InputManager.h"
#include "Sdk/Main/App.h"

namespace {

using namespace Sdk;

class CInputApp : public CApp {
public:
    CInputManager m_input;
    std::vector<unsigned int> m_keyDowns;

    void OnChar(unsigned int code) override { m_input.OnChar(code); }
    void OnKeyDown(unsigned int key) override {
        m_keyDowns.push_back(key);
        m_input.OnKeyDown(key);
    }
    void OnKeyUp(unsigned int key) override { m_input.OnKeyUp(key); }
    void OnMouseButtonDown(int button) override { m_input.OnMouseButtonDown(button); }
    void OnMouseButtonUp(int button) override { m_input.OnMouseButtonUp(button); }
    void OnMouseWheel(int delta) override { m_input.OnMouseWheel(delta); }
    void OnMouseMove(int x, int y) override { m_input.OnMouseMove(x, y); }
    void OnActivate(bool active) override { m_input.Activate(active); }
};

class InputEvents : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_app.CreateAppWindow(800, 600));
        ASSERT_TRUE(m_app.m_input.Init(m_app.GetWindowHandle(), true));
        m_app.PumpMessages();
        m_app.m_keyDowns.clear();
    }
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    static SDL_Event Key(uint32_t type, SDL_Scancode scancode, bool repeat = false) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.key.keysym.scancode = scancode;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event Button(uint32_t type, uint8_t button) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.button.button = button;
        return e;
    }
    static SDL_Event Motion(int x, int y) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }

    CInputApp m_app;
};

TEST_F(InputEvents, KeyEventsReachOnKeyDownAndTheKeyboardSignals) {
    CInputStateKeyboard* keyboard = m_app.m_input.GetKeyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(IsKindOf<CInputStateKeyboard>(keyboard));
    std::vector<int> downs, ups;
    std::vector<unsigned int> chars;
    CInputStateKeyboard::KeySlot downSlot, upSlot;
    downSlot.SetFunction([&](const CInputKey& k) { downs.push_back(k); });
    upSlot.SetFunction([&](const CInputKey& k) { ups.push_back(k); });
    CInputStateKeyboard::CharSlot charSlot;
    charSlot.SetFunction([&](unsigned int c) { chars.push_back(c); });
    ASSERT_TRUE(keyboard->GetKeyDownSignal().Connect(&downSlot));
    ASSERT_TRUE(keyboard->GetKeyUpSignal().Connect(&upSlot));
    ASSERT_TRUE(keyboard->GetCharSignal().Connect(&charSlot));

    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_A, true));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
    Push(Key(SDL_KEYUP, SDL_SCANCODE_RETURN));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_F16)); // no kit key: not reported
    m_app.PumpMessages();

    EXPECT_EQ(m_app.m_keyDowns, (std::vector<unsigned int>{0x1E, 0x1E, 0x1C}));
    EXPECT_EQ(downs, (std::vector<int>{KEY_A, KEY_A, KEY_RETURN}));
    EXPECT_EQ(ups, (std::vector<int>{KEY_RETURN}));
    EXPECT_EQ(chars, (std::vector<unsigned int>{13}));

    // The frame's edges: latched by the manager's Update.
    EXPECT_TRUE(keyboard->IsKeyDown(KEY_A));
    EXPECT_FALSE(keyboard->WasKeyPressed(KEY_A));
    m_app.m_input.Update(16);
    EXPECT_TRUE(keyboard->WasKeyPressed(KEY_A));
    EXPECT_TRUE(keyboard->WasKeyPressed(KEY_RETURN));
    EXPECT_TRUE(keyboard->WasKeyReleased(KEY_RETURN));
    EXPECT_FALSE(keyboard->IsKeyDown(KEY_RETURN));
    EXPECT_TRUE(m_app.m_input.GetKeyboardDevice()->IsKeyDown(KEY_A));
    m_app.m_input.Update(16);
    EXPECT_FALSE(keyboard->WasKeyPressed(KEY_A));
    EXPECT_TRUE(keyboard->IsKeyDown(KEY_A));

    // Losing the focus releases what is held.
    SDL_Event focus;
    std::memset(&focus, 0, sizeof focus);
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    focus.window.windowID = SDL_GetWindowID(m_app.GetWindow());
    Push(focus);
    m_app.PumpMessages();
    EXPECT_FALSE(keyboard->IsKeyDown(KEY_A));
    EXPECT_EQ(ups, (std::vector<int>{KEY_RETURN, KEY_A}));
    EXPECT_FALSE(m_app.m_input.IsActive());
}

TEST_F(InputEvents, MouseEventsReachTheMouseStateAndDevice) {
    std::unique_ptr<CInputDevice> device(m_app.m_input.CreateDevice(CInputDeviceInitMouse(nullptr, 800, 600)));
    auto* mouse = DynamicCast<CInputDeviceMouse>(device.get());
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->GetType().GetName(), "CInputDeviceMouse");
    EXPECT_EQ(m_app.m_input.GetMouseDevice(), mouse);
    EXPECT_EQ(m_app.m_input.CreateDevice(CInputDeviceInitMouse()), nullptr) << "one mouse";

    std::vector<int> downs;
    CInputStateMouse::ButtonSlot slot;
    slot.SetFunction([&](const CInputKey& k) { downs.push_back(k); });
    ASSERT_TRUE(m_app.m_input.GetMouse()->GetButtonDownSignal().Connect(&slot));

    Push(Motion(100, 50));
    m_app.PumpMessages();
    m_app.m_input.Update(16);
    mouse->Update(16);
    EXPECT_EQ(mouse->GetX(), 100.0f);
    EXPECT_EQ(mouse->GetMoveX(), 0.0f);

    Push(Motion(130, 40));
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    SDL_Event wheel;
    std::memset(&wheel, 0, sizeof wheel);
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    Push(wheel);
    m_app.PumpMessages();
    m_app.m_input.Update(16);
    mouse->Update(16);
    EXPECT_EQ(downs, (std::vector<int>{MOUSE_RIGHT, MOUSE_LEFT}));
    EXPECT_EQ(mouse->GetMoveX(), 30.0f);
    EXPECT_EQ(mouse->GetMoveY(), -10.0f);
    EXPECT_EQ(mouse->GetWheel(), -1.0f);
    EXPECT_TRUE(mouse->IsKeyDown(MOUSE_LEFT));
    EXPECT_TRUE(mouse->WasKeyPressed(MOUSE_1));
    EXPECT_FALSE(mouse->IsKeyDown(KEY_A));
    EXPECT_FLOAT_EQ(mouse->GetNormalizedX(), 130.0f / 800.0f);
    EXPECT_TRUE(mouse->IsInsideWindow());

    // Outside the window on the right and above it.
    mouse->SetWindowSize(120, 600);
    Push(Motion(150, -3));
    m_app.PumpMessages();
    m_app.m_input.Update(16);
    mouse->Update(16);
    EXPECT_TRUE(mouse->HasLeftWindow(CInputDeviceMouse::SIDE_RIGHT));
    EXPECT_TRUE(mouse->HasLeftWindow(CInputDeviceMouse::SIDE_TOP));
    EXPECT_FALSE(mouse->HasLeftWindow(CInputDeviceMouse::SIDE_LEFT));
    EXPECT_FALSE(mouse->IsInsideWindow());
    EXPECT_EQ(mouse->GetWheel(), 0.0f) << "the wheel counts per frame";

    device.reset();
    EXPECT_EQ(m_app.m_input.GetMouseDevice(), nullptr);
}

TEST_F(InputEvents, PadDevicesFromTheFactory) {
    std::unique_ptr<CInputDevice> pads[CInputDevicePad::kMaxPads];
    for (int i = 0; i < CInputDevicePad::kMaxPads; ++i) {
        pads[i].reset(m_app.m_input.CreateDevice(CInputDeviceInitPad(nullptr, i)));
        ASSERT_NE(pads[i], nullptr);
        EXPECT_TRUE(IsKindOf<CInputDevicePad>(pads[i].get()));
        EXPECT_EQ(pads[i]->GetPadIndex(), i);
        EXPECT_FALSE(IsPadConnected(pads[i].get())); // no controller in the test machine
    }
    EXPECT_EQ(m_app.m_input.CreateDevice(CInputDeviceInitPad(nullptr, 2)), nullptr) << "port taken";
    EXPECT_EQ(m_app.m_input.CreateDevice(CInputDeviceInitPad(nullptr, 4)), nullptr) << "no port 4";
    EXPECT_EQ(m_app.m_input.CreateDevice(CInputDeviceInit()), nullptr) << "unknown record";

    auto* pad1 = static_cast<CInputDevicePad*>(pads[1].get());
    std::vector<int> downs;
    CInputDevicePad::ButtonSlot slot;
    slot.SetFunction([&](const CInputKey& k) { downs.push_back(k); });
    ASSERT_TRUE(pad1->GetButtonDownSignal().Connect(&slot));
    pad1->SetKey(PAD_A, true);
    m_app.m_input.Update(16);
    EXPECT_EQ(downs, std::vector<int>{PAD_A});
    int matched = -1;
    EXPECT_TRUE(m_app.m_input.WasKeyPressed(PAD_A, -1, &matched));
    EXPECT_EQ(matched, 1);
    EXPECT_FALSE(m_app.m_input.IsKeyDown(PAD_A, 0));
    EXPECT_TRUE(m_app.m_input.IsKeyDown(PAD_A, 1));

    m_app.m_input.EnablePads(false);
    EXPECT_FALSE(m_app.m_input.IsKeyDown(PAD_A));
    pad1->SetKey(PAD_B, true);
    EXPECT_FALSE(pad1->IsKeyDown(PAD_B)) << "a disabled pad reports nothing";
    m_app.m_input.EnablePad(1, true);
    EXPECT_TRUE(pad1->IsEnabled());
    EXPECT_FALSE(pad1->IsKeyDown(PAD_A)) << "disabling released the held keys";
}

TEST_F(InputEvents, KeyboardLayoutOption) {
    CInputStateKeyboard* keyboard = m_app.m_input.GetKeyboard();
    EXPECT_EQ(keyboard->GetLayout(), CInputStateKeyboard::LAYOUT_POSITION);
    EXPECT_EQ(keyboard->MapScanCode(0x10), KEY_Q);
    keyboard->SetLayout(CInputStateKeyboard::LAYOUT_SYSTEM);
    // The dummy driver's keymap is the US one: the same keys.
    EXPECT_EQ(keyboard->MapScanCode(0x10), KEY_Q);
    EXPECT_EQ(keyboard->MapScanCode(0xC8), KEY_UP);
    // A key goes up as the key it went down as, even across a layout change.
    keyboard->OnKeyDown(0x10);
    keyboard->SetLayout(CInputStateKeyboard::LAYOUT_POSITION);
    keyboard->OnKeyUp(0x10);
    EXPECT_FALSE(keyboard->IsKeyDown(KEY_Q));
}

TEST(InputManager, WithoutInitNothingIsMade) {
    CInputManager manager;
    EXPECT_EQ(manager.GetKeyboard(), nullptr);
    EXPECT_EQ(manager.CreateDevice(CInputDeviceInitMouse()), nullptr);
    manager.OnKeyDown(0x1E); // ignored
    EXPECT_TRUE(manager.Update(16));
    EXPECT_FALSE(manager.IsKeyDown(KEY_A));
    EXPECT_EQ(CInputManager::MapVirtualKey(0x0D), KEY_RETURN);
}

} // namespace
