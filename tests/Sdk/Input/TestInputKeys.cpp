// Key codes, key names and the scan-code tables.

#include <gtest/gtest.h>

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_scancode.h>

#include <set>
#include <string>

#include "Sdk/Input/InputKey.h"

namespace {

using namespace Sdk;

TEST(InputKeys, NamesAndCodes) {
    struct SCase {
        const char* name;
        int code;
    } cases[] = {
        {"KEY_0", 0},         {"KEY_9", 9},           {"KEY_A", 10},        {"KEY_J", 19},
        {"KEY_Z", 35},        {"KEY_F1", 36},         {"KEY_F15", 50},      {"KEY_NUMPAD0", 51},
        {"KEY_ESCAPE", 64},   {"KEY_RETURN", 72},     {"KEY_MEDIASELECT", 143},
        {"MOUSE_3", 144},     {"MOUSE_7", 148},       {"MOUSE_0", 149},     {"MOUSE_1", 150},
        {"MOUSE_2", 151},     {"PAD_LEFT", 152},      {"PAD_RIGHT", 153},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(FindInputKey(c.name), c.code) << c.name;
        EXPECT_STREQ(GetInputKeyName(c.code), c.name) << c.code;
    }
    EXPECT_EQ(FindInputKey("MOUSE_LEFT"), 149);
    EXPECT_EQ(FindInputKey("mouse_right"), 150);
    EXPECT_EQ(FindInputKey("Mouse_Middle"), 151);
    EXPECT_EQ(FindInputKey("key_return"), KEY_RETURN);
    EXPECT_EQ(FindInputKey("KEY_"), KEY_INVALID);
    EXPECT_EQ(FindInputKey("KEY_RETURNX"), KEY_INVALID);
    EXPECT_EQ(FindInputKey(""), KEY_INVALID);
    EXPECT_STREQ(GetInputKeyName(-1), "");
    EXPECT_STREQ(GetInputKeyName(KEY_COUNT), "");

    // Every code has its own name, and the name finds the code again.
    std::set<std::string> names;
    for (int key = 0; key < KEY_COUNT; ++key) {
        const std::string name = GetInputKeyName(key);
        ASSERT_FALSE(name.empty()) << key;
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(FindInputKey(name), key) << name;
        // Keyboard key names are the DirectInput names with KEY for DIK.
        EXPECT_EQ(name.rfind(IsKeyboardKey(key) ? "KEY_" : IsMouseKey(key) ? "MOUSE_" : "PAD_", 0), 0u) << name;
    }
}

TEST(InputKeys, ScanCodesOfKitKeys) {
    struct SCase {
        EInputKey key;
        int scanCode;
    } cases[] = {
        {KEY_ESCAPE, 0x01},  {KEY_1, 0x02},        {KEY_0, 0x0B},       {KEY_A, 30},
        {KEY_RETURN, 28},    {KEY_LMENU, 56},      {KEY_NUMPADENTER, 156}, {KEY_PRIOR, 201},
        {KEY_NEXT, 209},     {KEY_SYSRQ, 0xB7},    {KEY_RCONTROL, 0x9D}, {KEY_F11, 0x57},
        {KEY_F15, 0x66},     {KEY_NUMPAD7, 0x47},  {KEY_DECIMAL, 0x53},  {KEY_MEDIASELECT, 0xED},
        {KEY_GRAVE, 0x29},   {KEY_DIVIDE, 0xB5},   {KEY_OEM_102, 0x56},  {KEY_WAKE, 0xE3},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(InputKeyToScanCode(c.key), c.scanCode) << GetInputKeyName(c.key);
        EXPECT_EQ(ScanCodeToInputKey(c.scanCode), c.key) << c.scanCode;
    }
    // Every keyboard key has its own scan code.
    std::set<int> seen;
    for (int key = kFirstKeyboardKey; key <= kLastKeyboardKey; ++key) {
        const int scan = InputKeyToScanCode(key);
        ASSERT_GT(scan, 0) << GetInputKeyName(key);
        EXPECT_TRUE(seen.insert(scan).second) << GetInputKeyName(key);
        EXPECT_EQ(ScanCodeToInputKey(scan), key);
    }
    EXPECT_EQ(InputKeyToScanCode(MOUSE_LEFT), 0);
    EXPECT_EQ(InputKeyToScanCode(PAD_A), 0);
    EXPECT_EQ(ScanCodeToInputKey(0), KEY_INVALID);
    EXPECT_EQ(ScanCodeToInputKey(0x54), KEY_INVALID); // no key there
    EXPECT_EQ(ScanCodeToInputKey(300), KEY_INVALID);
}

TEST(InputKeys, SdlScancodesToScanCodes) {
    struct SCase {
        SDL_Scancode sdl;
        int scanCode;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},   {SDL_SCANCODE_A, 0x1E},       {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_Z, 0x2C},        {SDL_SCANCODE_0, 0x0B},       {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_LCTRL, 0x1D},   {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_LALT, 0x38},     {SDL_SCANCODE_RALT, 0xB8},    {SDL_SCANCODE_UP, 0xC8},
        {SDL_SCANCODE_PAGEUP, 0xC9},   {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_PAUSE, 0xC5},
        {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_NONUSHASH, 0x2B}, {SDL_SCANCODE_LGUI, 0xDB},
        {SDL_SCANCODE_F12, 0x58},      {SDL_SCANCODE_F13, 0x64},     {SDL_SCANCODE_KP_5, 0x4C},
        {SDL_SCANCODE_AUDIOMUTE, 0xA0}, {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
        {SDL_SCANCODE_F16, 0},         {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const SCase& c : cases) EXPECT_EQ(SdlScancodeToScanCode(c.sdl), c.scanCode) << SDL_GetScancodeName(c.sdl);
    EXPECT_EQ(SdlScancodeToScanCode(-1), 0);
    EXPECT_EQ(SdlScancodeToScanCode(SDL_NUM_SCANCODES), 0);

    // Every SDL key the table knows lands on a kit key, and going back gives
    // an SDL key of the same scan code.
    for (int sdl = 1; sdl < SDL_NUM_SCANCODES; ++sdl) {
        const int scan = SdlScancodeToScanCode(sdl);
        if (scan == 0) continue;
        EXPECT_NE(ScanCodeToInputKey(scan), KEY_INVALID) << SDL_GetScancodeName(static_cast<SDL_Scancode>(sdl));
        EXPECT_EQ(SdlScancodeToScanCode(ScanCodeToSdlScancode(scan)), scan);
    }
}

TEST(InputKeys, VirtualKeysAndCharacters) {
    struct SCase {
        unsigned int code;
        EInputKey vk;
        EInputKey ch;
    } cases[] = {
        {'A', KEY_A, KEY_A},          {'a', KEY_NUMPAD1, KEY_A},   {'7', KEY_7, KEY_7},
        {0x0D, KEY_RETURN, KEY_RETURN}, {0x08, KEY_BACK, KEY_BACK}, {0x1B, KEY_ESCAPE, KEY_ESCAPE},
        {0x20, KEY_SPACE, KEY_SPACE}, {0x70, KEY_F1, KEY_P}, {0x2C, KEY_SYSRQ, KEY_COMMA},
        {0x25, KEY_LEFT, KEY_5},      {0xBE, KEY_PERIOD, KEY_INVALID}, {0xFF, KEY_INVALID, KEY_INVALID},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(VirtualKeyToInputKey(c.code), c.vk) << c.code;
        EXPECT_EQ(CharToInputKey(c.code), c.ch) << c.code;
    }
}

TEST(InputKeys, TypedValue) {
    const CInputKey key(KEY_F3);
    EXPECT_EQ(key.Get(), KEY_F3);
    EXPECT_TRUE(key == KEY_F3);
    const EInputKey back = key;
    EXPECT_EQ(back, 38);
}

} // namespace
