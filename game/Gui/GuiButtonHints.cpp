#include "game/Gui/GuiButtonHints.h"

#include <iterator>

#include "Sdk/Gui/GuiWindow.h"
#include "Sdk/Utility/String.h"

namespace KR {

int32_t CGuiButtonHints::GetHintIndex(const std::string& name) {
    static const char* const kHints[] = {"Ok", "Cancel", "Action", "Info", "Prev", "Next", "Start", "Select"};
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kHints)); ++i)
        if (Sdk::StrEqualNoCase(name, kHints[i])) return i;
    return -1;
}

Sdk::CGuiWindow* GetGuiWindow(const std::string& name) {
    return Sdk::CGuiWindow::Find(name);
}

} // namespace KR
