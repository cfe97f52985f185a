#include "Sdk/Input/InputKey.h"

#include <SDL2/SDL_scancode.h>

#include <array>
#include <cctype>

namespace Sdk {
namespace {

struct SKeyEntry {
    const char* name;
    int scanCode; // DirectInput numbering; 0 for non-keyboard keys
};

// One entry per code, in code order.
constexpr SKeyEntry kKeys[KEY_COUNT] = {
    {"KEY_0", 0x0B}, {"KEY_1", 0x02}, {"KEY_2", 0x03}, {"KEY_3", 0x04}, {"KEY_4", 0x05},
    {"KEY_5", 0x06}, {"KEY_6", 0x07}, {"KEY_7", 0x08}, {"KEY_8", 0x09}, {"KEY_9", 0x0A},

    {"KEY_A", 0x1E}, {"KEY_B", 0x30}, {"KEY_C", 0x2E}, {"KEY_D", 0x20}, {"KEY_E", 0x12},
    {"KEY_F", 0x21}, {"KEY_G", 0x22}, {"KEY_H", 0x23}, {"KEY_I", 0x17}, {"KEY_J", 0x24},
    {"KEY_K", 0x25}, {"KEY_L", 0x26}, {"KEY_M", 0x32}, {"KEY_N", 0x31}, {"KEY_O", 0x18},
    {"KEY_P", 0x19}, {"KEY_Q", 0x10}, {"KEY_R", 0x13}, {"KEY_S", 0x1F}, {"KEY_T", 0x14},
    {"KEY_U", 0x16}, {"KEY_V", 0x2F}, {"KEY_W", 0x11}, {"KEY_X", 0x2D}, {"KEY_Y", 0x15},
    {"KEY_Z", 0x2C},

    {"KEY_F1", 0x3B}, {"KEY_F2", 0x3C}, {"KEY_F3", 0x3D}, {"KEY_F4", 0x3E}, {"KEY_F5", 0x3F},
    {"KEY_F6", 0x40}, {"KEY_F7", 0x41}, {"KEY_F8", 0x42}, {"KEY_F9", 0x43}, {"KEY_F10", 0x44},
    {"KEY_F11", 0x57}, {"KEY_F12", 0x58}, {"KEY_F13", 0x64}, {"KEY_F14", 0x65}, {"KEY_F15", 0x66},

    {"KEY_NUMPAD0", 0x52}, {"KEY_NUMPAD1", 0x4F}, {"KEY_NUMPAD2", 0x50}, {"KEY_NUMPAD3", 0x51},
    {"KEY_NUMPAD4", 0x4B}, {"KEY_NUMPAD5", 0x4C}, {"KEY_NUMPAD6", 0x4D}, {"KEY_NUMPAD7", 0x47},
    {"KEY_NUMPAD8", 0x48}, {"KEY_NUMPAD9", 0x49},
    {"KEY_NUMPADEQUALS", 0x8D}, {"KEY_NUMPADENTER", 0x9C}, {"KEY_NUMPADCOMMA", 0xB3},

    {"KEY_ESCAPE", 0x01}, {"KEY_GRAVE", 0x29}, {"KEY_MINUS", 0x0C}, {"KEY_EQUALS", 0x0D},
    {"KEY_BACK", 0x0E}, {"KEY_TAB", 0x0F}, {"KEY_LBRACKET", 0x1A}, {"KEY_RBRACKET", 0x1B},
    {"KEY_RETURN", 0x1C}, {"KEY_LCONTROL", 0x1D}, {"KEY_SEMICOLON", 0x27},
    {"KEY_APOSTROPHE", 0x28}, {"KEY_LSHIFT", 0x2A}, {"KEY_BACKSLASH", 0x2B},
    {"KEY_COMMA", 0x33}, {"KEY_PERIOD", 0x34}, {"KEY_SLASH", 0x35}, {"KEY_RSHIFT", 0x36},
    {"KEY_MULTIPLY", 0x37}, {"KEY_LMENU", 0x38}, {"KEY_SPACE", 0x39}, {"KEY_CAPITAL", 0x3A},
    {"KEY_NUMLOCK", 0x45}, {"KEY_SCROLL", 0x46}, {"KEY_SUBTRACT", 0x4A}, {"KEY_ADD", 0x4E},
    {"KEY_DECIMAL", 0x53}, {"KEY_OEM_102", 0x56}, {"KEY_KANA", 0x70}, {"KEY_ABNT_C1", 0x73},
    {"KEY_CONVERT", 0x79}, {"KEY_NOCONVERT", 0x7B}, {"KEY_YEN", 0x7D}, {"KEY_ABNT_C2", 0x7E},
    {"KEY_PREVTRACK", 0x90}, {"KEY_AT", 0x91}, {"KEY_COLON", 0x92}, {"KEY_UNDERLINE", 0x93},
    {"KEY_KANJI", 0x94}, {"KEY_STOP", 0x95}, {"KEY_AX", 0x96}, {"KEY_UNLABELED", 0x97},
    {"KEY_NEXTTRACK", 0x99}, {"KEY_RCONTROL", 0x9D}, {"KEY_MUTE", 0xA0},
    {"KEY_CALCULATOR", 0xA1}, {"KEY_PLAYPAUSE", 0xA2}, {"KEY_MEDIASTOP", 0xA4},
    {"KEY_VOLUMEDOWN", 0xAE}, {"KEY_VOLUMEUP", 0xB0}, {"KEY_WEBHOME", 0xB2},
    {"KEY_DIVIDE", 0xB5}, {"KEY_SYSRQ", 0xB7}, {"KEY_RMENU", 0xB8}, {"KEY_PAUSE", 0xC5},
    {"KEY_HOME", 0xC7}, {"KEY_UP", 0xC8}, {"KEY_PRIOR", 0xC9}, {"KEY_LEFT", 0xCB},
    {"KEY_RIGHT", 0xCD}, {"KEY_END", 0xCF}, {"KEY_DOWN", 0xD0}, {"KEY_NEXT", 0xD1},
    {"KEY_INSERT", 0xD2}, {"KEY_DELETE", 0xD3}, {"KEY_LWIN", 0xDB}, {"KEY_RWIN", 0xDC},
    {"KEY_APPS", 0xDD}, {"KEY_POWER", 0xDE}, {"KEY_SLEEP", 0xDF}, {"KEY_WAKE", 0xE3},
    {"KEY_WEBSEARCH", 0xE5}, {"KEY_WEBFAVORITES", 0xE6}, {"KEY_WEBREFRESH", 0xE7},
    {"KEY_WEBSTOP", 0xE8}, {"KEY_WEBFORWARD", 0xE9}, {"KEY_WEBBACK", 0xEA},
    {"KEY_MYCOMPUTER", 0xEB}, {"KEY_MAIL", 0xEC}, {"KEY_MEDIASELECT", 0xED},

    {"MOUSE_3", 0}, {"MOUSE_4", 0}, {"MOUSE_5", 0}, {"MOUSE_6", 0}, {"MOUSE_7", 0},
    {"MOUSE_0", 0}, {"MOUSE_1", 0}, {"MOUSE_2", 0},

    {"PAD_LEFT", 0}, {"PAD_RIGHT", 0}, {"PAD_UP", 0}, {"PAD_DOWN", 0},
    {"PAD_A", 0}, {"PAD_B", 0}, {"PAD_X", 0}, {"PAD_Y", 0},
    {"PAD_LB", 0}, {"PAD_RB", 0}, {"PAD_LT", 0}, {"PAD_RT", 0},
    {"PAD_BACK", 0}, {"PAD_START", 0}, {"PAD_LTHUMB", 0}, {"PAD_RTHUMB", 0}, {"PAD_GUIDE", 0},
    {"PAD_LSTICK_LEFT", 0}, {"PAD_LSTICK_RIGHT", 0}, {"PAD_LSTICK_UP", 0}, {"PAD_LSTICK_DOWN", 0},
    {"PAD_RSTICK_LEFT", 0}, {"PAD_RSTICK_RIGHT", 0}, {"PAD_RSTICK_UP", 0}, {"PAD_RSTICK_DOWN", 0},
};

struct SAlias {
    const char* name;
    EInputKey key;
};
constexpr SAlias kAliases[] = {
    {"MOUSE_LEFT", MOUSE_LEFT}, {"MOUSE_RIGHT", MOUSE_RIGHT}, {"MOUSE_MIDDLE", MOUSE_MIDDLE}};

// SDL scan code -> scan code (DirectInput numbering).
struct SSdlEntry {
    SDL_Scancode sdl;
    int scanCode;
};
constexpr SSdlEntry kSdlKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04}, {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C}, {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B},
    // The ISO key left of Return sits where the US backslash key is.
    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64}, {SDL_SCANCODE_F14, 0x65}, {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70}, // katakana/hiragana
    {SDL_SCANCODE_INTERNATIONAL1, 0x73}, // ro, Brazilian /?
    {SDL_SCANCODE_INTERNATIONAL4, 0x79}, // henkan
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B}, // muhenkan
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D}, // yen
    {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_AUDIOPREV, 0x90},
    {SDL_SCANCODE_STOP, 0x95},
    {SDL_SCANCODE_AUDIONEXT, 0x99},
    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_MUTE, 0xA0}, {SDL_SCANCODE_AUDIOMUTE, 0xA0},
    {SDL_SCANCODE_CALCULATOR, 0xA1}, {SDL_SCANCODE_AUDIOPLAY, 0xA2}, {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE}, {SDL_SCANCODE_VOLUMEUP, 0xB0},
    {SDL_SCANCODE_AC_HOME, 0xB2}, {SDL_SCANCODE_WWW, 0xB2},
    {SDL_SCANCODE_KP_COMMA, 0xB3}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD}, {SDL_SCANCODE_POWER, 0xDE}, {SDL_SCANCODE_SLEEP, 0xDF},
    {SDL_SCANCODE_AC_SEARCH, 0xE5}, {SDL_SCANCODE_AC_BOOKMARKS, 0xE6},
    {SDL_SCANCODE_AC_REFRESH, 0xE7}, {SDL_SCANCODE_AC_STOP, 0xE8}, {SDL_SCANCODE_AC_FORWARD, 0xE9},
    {SDL_SCANCODE_AC_BACK, 0xEA}, {SDL_SCANCODE_COMPUTER, 0xEB}, {SDL_SCANCODE_MAIL, 0xEC},
    {SDL_SCANCODE_MEDIASELECT, 0xED},
};

struct STables {
    std::array<int, 256> scanToKey;        // scan code -> kit key (or -1)
    std::array<int, SDL_NUM_SCANCODES> sdlToScan{};
    std::array<int, 256> scanToSdl{};

    STables() {
        scanToKey.fill(KEY_INVALID);
        for (int key = kFirstKeyboardKey; key <= kLastKeyboardKey; ++key)
            scanToKey[static_cast<size_t>(kKeys[key].scanCode)] = key;
        for (const SSdlEntry& entry : kSdlKeys) {
            sdlToScan[entry.sdl] = entry.scanCode;
            if (scanToSdl[static_cast<size_t>(entry.scanCode)] == 0)
                scanToSdl[static_cast<size_t>(entry.scanCode)] = entry.sdl;
        }
    }
};

const STables& Tables() {
    static const STables s_tables;
    return s_tables;
}

bool EqualNoCase(std::string_view a, const char* b) {
    size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == '\0') return false;
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return b[i] == '\0';
}

} // namespace

const char* GetInputKeyName(int key) {
    return IsValidInputKey(key) ? kKeys[key].name : "";
}

EInputKey FindInputKey(std::string_view name) {
    for (int key = 0; key < KEY_COUNT; ++key)
        if (EqualNoCase(name, kKeys[key].name)) return static_cast<EInputKey>(key);
    for (const SAlias& alias : kAliases)
        if (EqualNoCase(name, alias.name)) return alias.key;
    return KEY_INVALID;
}

int InputKeyToScanCode(int key) {
    return IsKeyboardKey(key) ? kKeys[key].scanCode : 0;
}

EInputKey ScanCodeToInputKey(int scanCode) {
    if (scanCode <= 0 || scanCode > 255) return KEY_INVALID;
    return static_cast<EInputKey>(Tables().scanToKey[static_cast<size_t>(scanCode)]);
}

int SdlScancodeToScanCode(int sdlScancode) {
    if (sdlScancode <= 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
    return Tables().sdlToScan[static_cast<size_t>(sdlScancode)];
}

int ScanCodeToSdlScancode(int scanCode) {
    if (scanCode <= 0 || scanCode > 255) return 0;
    return Tables().scanToSdl[static_cast<size_t>(scanCode)];
}

EInputKey VirtualKeyToInputKey(unsigned int vk) {
    if (vk >= '0' && vk <= '9') return static_cast<EInputKey>(KEY_0 + static_cast<int>(vk - '0'));
    if (vk >= 'A' && vk <= 'Z') return static_cast<EInputKey>(KEY_A + static_cast<int>(vk - 'A'));
    if (vk >= 0x60 && vk <= 0x69) return static_cast<EInputKey>(KEY_NUMPAD0 + static_cast<int>(vk - 0x60));
    if (vk >= 0x70 && vk <= 0x7E) return static_cast<EInputKey>(KEY_F1 + static_cast<int>(vk - 0x70));
    switch (vk) {
    case 0x08: return KEY_BACK;
    case 0x09: return KEY_TAB;
    case 0x0D: return KEY_RETURN;
    case 0x10: return KEY_LSHIFT;
    case 0x11: return KEY_LCONTROL;
    case 0x12: return KEY_LMENU;
    case 0x13: return KEY_PAUSE;
    case 0x14: return KEY_CAPITAL;
    case 0x15: return KEY_KANA;
    case 0x19: return KEY_KANJI;
    case 0x1B: return KEY_ESCAPE;
    case 0x1C: return KEY_CONVERT;
    case 0x1D: return KEY_NOCONVERT;
    case 0x20: return KEY_SPACE;
    case 0x21: return KEY_PRIOR;
    case 0x22: return KEY_NEXT;
    case 0x23: return KEY_END;
    case 0x24: return KEY_HOME;
    case 0x25: return KEY_LEFT;
    case 0x26: return KEY_UP;
    case 0x27: return KEY_RIGHT;
    case 0x28: return KEY_DOWN;
    case 0x2C: return KEY_SYSRQ;
    case 0x2D: return KEY_INSERT;
    case 0x2E: return KEY_DELETE;
    case 0x5B: return KEY_LWIN;
    case 0x5C: return KEY_RWIN;
    case 0x5D: return KEY_APPS;
    case 0x5F: return KEY_SLEEP;
    case 0x6A: return KEY_MULTIPLY;
    case 0x6B: return KEY_ADD;
    case 0x6C: return KEY_NUMPADCOMMA;
    case 0x6D: return KEY_SUBTRACT;
    case 0x6E: return KEY_DECIMAL;
    case 0x6F: return KEY_DIVIDE;
    case 0x90: return KEY_NUMLOCK;
    case 0x91: return KEY_SCROLL;
    case 0xA0: return KEY_LSHIFT;
    case 0xA1: return KEY_RSHIFT;
    case 0xA2: return KEY_LCONTROL;
    case 0xA3: return KEY_RCONTROL;
    case 0xA4: return KEY_LMENU;
    case 0xA5: return KEY_RMENU;
    case 0xA6: return KEY_WEBBACK;
    case 0xA7: return KEY_WEBFORWARD;
    case 0xA8: return KEY_WEBREFRESH;
    case 0xA9: return KEY_WEBSTOP;
    case 0xAA: return KEY_WEBSEARCH;
    case 0xAB: return KEY_WEBFAVORITES;
    case 0xAC: return KEY_WEBHOME;
    case 0xAD: return KEY_MUTE;
    case 0xAE: return KEY_VOLUMEDOWN;
    case 0xAF: return KEY_VOLUMEUP;
    case 0xB0: return KEY_NEXTTRACK;
    case 0xB1: return KEY_PREVTRACK;
    case 0xB2: return KEY_MEDIASTOP;
    case 0xB3: return KEY_PLAYPAUSE;
    case 0xB4: return KEY_MAIL;
    case 0xB5: return KEY_MEDIASELECT;
    case 0xB6: return KEY_MYCOMPUTER;
    case 0xB7: return KEY_CALCULATOR;
    case 0xBA: return KEY_SEMICOLON;
    case 0xBB: return KEY_EQUALS;
    case 0xBC: return KEY_COMMA;
    case 0xBD: return KEY_MINUS;
    case 0xBE: return KEY_PERIOD;
    case 0xBF: return KEY_SLASH;
    case 0xC0: return KEY_GRAVE;
    case 0xDB: return KEY_LBRACKET;
    case 0xDC: return KEY_BACKSLASH;
    case 0xDD: return KEY_RBRACKET;
    case 0xDE: return KEY_APOSTROPHE;
    case 0xE2: return KEY_OEM_102;
    default: return KEY_INVALID;
    }
}

EInputKey CharToInputKey(unsigned int code) {
    if (code >= 'a' && code <= 'z') return static_cast<EInputKey>(KEY_A + static_cast<int>(code - 'a'));
    if (code >= 'A' && code <= 'Z') return static_cast<EInputKey>(KEY_A + static_cast<int>(code - 'A'));
    if (code >= '0' && code <= '9') return static_cast<EInputKey>(KEY_0 + static_cast<int>(code - '0'));
    switch (code) {
    case 8: return KEY_BACK;
    case 9: return KEY_TAB;
    case 10:
    case 13: return KEY_RETURN;
    case 27: return KEY_ESCAPE;
    case ' ': return KEY_SPACE;
    case '-': case '_': return KEY_MINUS;
    case '=': case '+': return KEY_EQUALS;
    case '[': case '{': return KEY_LBRACKET;
    case ']': case '}': return KEY_RBRACKET;
    case ';': case ':': return KEY_SEMICOLON;
    case '\'': case '"': return KEY_APOSTROPHE;
    case '`': case '~': return KEY_GRAVE;
    case '\\': case '|': return KEY_BACKSLASH;
    case ',': case '<': return KEY_COMMA;
    case '.': case '>': return KEY_PERIOD;
    case '/': case '?': return KEY_SLASH;
    case '!': return KEY_1;
    case '@': return KEY_2;
    case '#': return KEY_3;
    case '$': return KEY_4;
    case '%': return KEY_5;
    case '^': return KEY_6;
    case '&': return KEY_7;
    case '*': return KEY_8;
    case '(': return KEY_9;
    case ')': return KEY_0;
    case 127: return KEY_DELETE;
    default: return KEY_INVALID;
    }
}

} // namespace Sdk
