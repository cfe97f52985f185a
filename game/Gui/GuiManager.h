#pragma once
// KR::CGuiManager: the one owner of the game's GUI.
//
// The "Gui" game system constructs it and calls Init with the node "Gui",
// the renderer's 3D renderer, the data and user file systems, the text
// service, the product, the input manager, the pointing device (the mouse,
// else the first input device, else none) and the game log; on success the
// renderer is given the GUI system to draw. Update runs every frame with a
// pointer to the frame duration in milliseconds.
//
// Not done yet: there is no GUI system. Init only checks its configuration
// node (a null node fails, as the GUI cannot start without it); no layouts,
// windows, fonts, transitions or button hints exist, and GetGuiSystem is null.

#include <cstdint>

#include "Sdk/Common/NonCopyable.h"

namespace Sdk {
class CDataTree;
class CFileSystem;
class CGuiSystem;
class CInputDevice;
class CInputManager;
class CLog;
namespace Gb {
class C3DRenderer;
}
} // namespace Sdk

namespace KR {

class CLocalize;
class CProduct;

class CGuiManager : public Sdk::CNonCopyable {
public:
    CGuiManager();
    virtual ~CGuiManager();

    virtual bool Init(const Sdk::CDataTree* node, Sdk::Gb::C3DRenderer* renderer, Sdk::CFileSystem* dataFileSystem,
                      Sdk::CFileSystem* userFileSystem, CLocalize* localize, const CProduct* product,
                      Sdk::CInputManager* inputManager, Sdk::CInputDevice* pointerDevice, Sdk::CLog* log);
    virtual void Release();
    // frameMs: the frame duration in whole milliseconds (may be null).
    virtual bool Update(const uint32_t* frameMs);

    Sdk::CGuiSystem* GetGuiSystem() const { return nullptr; }
    Sdk::CInputManager* GetInputManager() const { return m_pInputManager; }
    Sdk::CInputDevice* GetPointerDevice() const { return m_pPointerDevice; }
    bool IsSystemStarted() const { return m_bStarted; }

    // The full-screen black layout ("Gui/Layouts/Black.layout") that hides
    // the picture while the game runs unseen. Without a GUI system only the
    // loaded flag is kept; loading twice or unloading when not loaded does
    // nothing. True.
    static constexpr const char* kBlackLayout = "Gui/Layouts/Black.layout";
    bool LoadBlackLayout();
    bool UnloadBlackLayout();
    bool IsBlackLayoutLoaded() const { return m_bBlackLayout; }
    // A screen transition (fade) is running: never without a GUI system.
    bool IsTransitionRunning() const { return false; }

private:
    bool m_bStarted = false;
    Sdk::CInputManager* m_pInputManager = nullptr;
    Sdk::CInputDevice* m_pPointerDevice = nullptr;
    Sdk::CLog* m_pLog = nullptr;
    bool m_bBlackLayout = false;
};

} // namespace KR
