#include "game/App/Splash.h"

namespace KR {

CSplash& CSplash::GetInstance() {
    static CSplash s_splash;
    return s_splash;
}

void CSplash::Open(const std::string& path, uint8_t red, uint8_t green, uint8_t blue) {
    if (path.empty()) return;
    m_window.Hide();
    m_strPath = path;
    // A missing or unreadable bitmap shows no splash; the start goes on.
    m_window.Show(path, red, green, blue);
}

void CSplash::Close() {
    m_window.Hide();
    m_strPath.clear();
}

} // namespace KR
