#pragma once
// KR::CGuiButtonHints: the button hints of the GUI (least form: the hint
// slots by name), and KR::GetGuiWindow, the window look-up of the GUI data
// functions.
//
// Hint slots, names compared without case: "Ok" 0, "Cancel" 1, "Action" 2,
// "Info" 3, "Prev" 4, "Next" 5, "Start" 6, "Select" 7; -1 for any other
// name. They are also the action codes 0..7 of KR::CGuiNavigationMsg.

#include <cstdint>
#include <string>

namespace Sdk {
class CGuiWindow;
}

namespace KR {

class CGuiButtonHints {
public:
    static int32_t GetHintIndex(const std::string& name);
};

// The window of that name, or null.
Sdk::CGuiWindow* GetGuiWindow(const std::string& name);

} // namespace KR
