#pragma once
// Sdk::EInputKey: the kit's input key codes, and the tables between them and
// the keyboard scan codes.
//
// Keyboard keys (0..143) carry the names of the DirectInput key constants with
// KEY in place of DIK; the scan code of a key is the PC scan code (set 1, with
// 0x80 added for the extended keys) that DirectInput uses. Mouse buttons follow
// (144..151), then the keys of a pad (152 on). The window layer reports
// keyboard keys as scan codes (SDL scan code -> scan code here), the input
// manager turns them into kit keys.

#include <cstdint>
#include <string>
#include <string_view>

namespace Sdk {

enum EInputKey : int {
    KEY_INVALID = -1,

    KEY_0 = 0, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9,

    KEY_A = 10, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
    KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,

    KEY_F1 = 36, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10,
    KEY_F11, KEY_F12, KEY_F13, KEY_F14, KEY_F15,

    KEY_NUMPAD0 = 51, KEY_NUMPAD1, KEY_NUMPAD2, KEY_NUMPAD3, KEY_NUMPAD4,
    KEY_NUMPAD5, KEY_NUMPAD6, KEY_NUMPAD7, KEY_NUMPAD8, KEY_NUMPAD9,
    KEY_NUMPADEQUALS, KEY_NUMPADENTER, KEY_NUMPADCOMMA,

    KEY_ESCAPE = 64, KEY_GRAVE, KEY_MINUS, KEY_EQUALS, KEY_BACK, KEY_TAB, KEY_LBRACKET,
    KEY_RBRACKET, KEY_RETURN, KEY_LCONTROL, KEY_SEMICOLON, KEY_APOSTROPHE, KEY_LSHIFT,
    KEY_BACKSLASH, KEY_COMMA, KEY_PERIOD, KEY_SLASH, KEY_RSHIFT, KEY_MULTIPLY, KEY_LMENU,
    KEY_SPACE, KEY_CAPITAL, KEY_NUMLOCK, KEY_SCROLL, KEY_SUBTRACT, KEY_ADD, KEY_DECIMAL,
    KEY_OEM_102, KEY_KANA, KEY_ABNT_C1, KEY_CONVERT, KEY_NOCONVERT, KEY_YEN, KEY_ABNT_C2,
    KEY_PREVTRACK, KEY_AT, KEY_COLON, KEY_UNDERLINE, KEY_KANJI, KEY_STOP, KEY_AX, KEY_UNLABELED,
    KEY_NEXTTRACK, KEY_RCONTROL, KEY_MUTE, KEY_CALCULATOR, KEY_PLAYPAUSE, KEY_MEDIASTOP,
    KEY_VOLUMEDOWN, KEY_VOLUMEUP, KEY_WEBHOME, KEY_DIVIDE, KEY_SYSRQ, KEY_RMENU, KEY_PAUSE,
    KEY_HOME, KEY_UP, KEY_PRIOR, KEY_LEFT, KEY_RIGHT, KEY_END, KEY_DOWN, KEY_NEXT, KEY_INSERT,
    KEY_DELETE, KEY_LWIN, KEY_RWIN, KEY_APPS, KEY_POWER, KEY_SLEEP, KEY_WAKE, KEY_WEBSEARCH,
    KEY_WEBFAVORITES, KEY_WEBREFRESH, KEY_WEBSTOP, KEY_WEBFORWARD, KEY_WEBBACK, KEY_MYCOMPUTER,
    KEY_MAIL, KEY_MEDIASELECT,

    MOUSE_3 = 144, MOUSE_4, MOUSE_5, MOUSE_6, MOUSE_7,
    MOUSE_0 = 149, MOUSE_1, MOUSE_2,
    MOUSE_LEFT = MOUSE_0, MOUSE_RIGHT = MOUSE_1, MOUSE_MIDDLE = MOUSE_2,

    // Pad keys: the same codes for every pad; events tell which pad they come from.
    PAD_LEFT = 152, PAD_RIGHT, PAD_UP, PAD_DOWN,
    PAD_A, PAD_B, PAD_X, PAD_Y,
    PAD_LB, PAD_RB, PAD_LT, PAD_RT,
    PAD_BACK, PAD_START, PAD_LTHUMB, PAD_RTHUMB, PAD_GUIDE,
    PAD_LSTICK_LEFT, PAD_LSTICK_RIGHT, PAD_LSTICK_UP, PAD_LSTICK_DOWN,
    PAD_RSTICK_LEFT, PAD_RSTICK_RIGHT, PAD_RSTICK_UP, PAD_RSTICK_DOWN,

    KEY_COUNT
};

// Ranges of the code space.
constexpr int kFirstKeyboardKey = KEY_0;
constexpr int kLastKeyboardKey = KEY_MEDIASELECT;
constexpr int kFirstMouseKey = MOUSE_3;
constexpr int kLastMouseKey = MOUSE_2;
constexpr int kFirstPadKey = PAD_LEFT;
constexpr int kLastPadKey = KEY_COUNT - 1;

inline bool IsKeyboardKey(int key) { return key >= kFirstKeyboardKey && key <= kLastKeyboardKey; }
inline bool IsMouseKey(int key) { return key >= kFirstMouseKey && key <= kLastMouseKey; }
inline bool IsPadKey(int key) { return key >= kFirstPadKey && key <= kLastPadKey; }
inline bool IsValidInputKey(int key) { return key >= 0 && key < KEY_COUNT; }

// A typed value: the argument type of the key signals (key down, key up,
// mouse button down/up, pad button down/up).
template <class T>
class CType {
public:
    CType() = default;
    CType(T value) : m_value(value) {} // NOLINT: implicit by design
    operator T() const { return m_value; }
    T Get() const { return m_value; }
    void Set(T value) { m_value = value; }
    bool operator==(const CType& other) const { return m_value == other.m_value; }
    bool operator==(T other) const { return m_value == other; }

private:
    T m_value{};
};

using CInputKey = CType<EInputKey>;

// The name of a key ("KEY_A", "MOUSE_0", "PAD_A"); "" for a code outside the table.
const char* GetInputKeyName(int key);
// The key of a name, without case; the aliases "MOUSE_LEFT", "MOUSE_RIGHT",
// "MOUSE_MIDDLE" are accepted. KEY_INVALID for an unknown name.
EInputKey FindInputKey(std::string_view name);

// Scan code (DirectInput numbering) of a keyboard key; 0 for any other code.
int InputKeyToScanCode(int key);
// Keyboard key of a scan code; KEY_INVALID for a scan code without a key.
EInputKey ScanCodeToInputKey(int scanCode);

// Scan code of an SDL scan code (SDL_Scancode value); 0 when the key has none.
int SdlScancodeToScanCode(int sdlScancode);
// SDL scan code of a scan code (the first SDL key giving it); 0 when none.
int ScanCodeToSdlScancode(int scanCode);

// A Windows virtual-key code (as the original window messages carried them:
// 'A'..'Z', '0'..'9', 0x0D Return, 0x08 Backspace, 0x70 F1 ...) to a kit key;
// KEY_INVALID when the code has no key.
EInputKey VirtualKeyToInputKey(unsigned int virtualKey);
// A typed character to the kit key that types it on a US keyboard: letters of
// either case, digits, the control characters 8, 9, 13, 27, the blank and the
// US punctuation keys. KEY_INVALID for anything else.
EInputKey CharToInputKey(unsigned int code);

} // namespace Sdk
