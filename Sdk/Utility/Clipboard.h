#pragma once
// Sdk::CClipboard: plain text on the system clipboard (through SDL). It is made
// with the game window's handle; without a window handle, or while SDL's video
// is not initialised, nothing can be exchanged.

#include <string>

namespace Sdk {

class CClipboard {
public:
    explicit CClipboard(void* windowHandle) : m_pWindow(windowHandle) {}

    // The text becomes the clipboard's content. False without a window handle,
    // without SDL video, or when the clipboard refuses it.
    bool SetText(const std::string& text);
    // The clipboard's text. False (out emptied) without a window handle,
    // without SDL video, or when the clipboard holds no text.
    bool GetText(std::string& out);

    void* GetWindowHandle() const { return m_pWindow; }

private:
    void* m_pWindow;
};

} // namespace Sdk
