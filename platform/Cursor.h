#pragma once
// The mouse pointer: its position on the desktop, and the program's own
// colour cursor.

#include <cstdint>
#include <vector>

namespace Platform {

// Desktop coordinates of the mouse pointer. True when SDL video is running and
// gave a position; otherwise x and y are 0 and the result is false.
bool GetCursorPosition(int& x, int& y);

// The colour cursor: one 32-bit image (bytes blue, green, red, alpha per
// pixel, rows top first, no padding) with its hot spot. With a window system
// (SDL video running on a driver that draws cursors) it becomes SDL's current
// cursor. Headless (no SDL video, or the dummy or off-screen driver) the
// cursor keeps its state and draws nothing. Main thread only.
struct SColorCursorState {
    // A colour cursor is in use (false: the system cursor).
    bool m_bHasImage = false;
    // The window system draws it (false when headless).
    bool m_bDrawn = false;
    // Shown or hidden (ShowColorCursor).
    bool m_bShown = true;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    int32_t m_iHotX = 0;
    int32_t m_iHotY = 0;
    // Changes every time an image is handed over.
    uint32_t m_uiSerial = 0;
    // The image handed over last (width x height x 4 bytes).
    std::vector<uint8_t> m_kPixels;
};

// Makes the image the current cursor. False, the previous cursor kept, for
// no pixels, a size of 0, a hot spot outside the image, or when the window
// system refuses the image.
bool SetColorCursor(const uint8_t* pixels, int32_t width, int32_t height, int32_t hotX, int32_t hotY);
// Shows or hides the cursor; true (headless the flag is only kept).
bool ShowColorCursor(bool show);
// Drops the colour cursor: the system cursor is shown again.
void UseSystemCursor();
const SColorCursorState& GetColorCursorState();

} // namespace Platform
