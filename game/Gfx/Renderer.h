#pragma once
// KR::CRenderer: the game's renderer, the one owner of the 3D scene.
//
// The "Renderer" game system constructs it, calls Init once with the node
// "Renderer", the data and user file systems, the user's video mode, the
// window and the game log, calls Update every frame (false stops the frame
// loop) and releases it at shutdown. The GUI system is handed over by the
// "Gui" game system so that the renderer draws it.
//
// Not done yet: this is the null device. Init only checks its configuration
// node; nothing is drawn, no 3D scene, effects, cells, cursor or
// screenshots exist, and Get3DRenderer is null. Update counts frames.

#include <cstdint>

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/NonCopyable.h"

namespace Sdk {
class CDataTree;
class CFileSystem;
class CGuiSystem;
class CLog;
namespace Gb {
class C3DRenderer;
}
} // namespace Sdk

namespace KR {

// The display mode the renderer starts in (for now the user options' own record).
class C3DVideoMode;

class CRenderer : public Sdk::CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(CRenderer)
public:
    CRenderer();
    virtual ~CRenderer();

    // False (with a log line) for a null node. The video mode may be null.
    virtual bool Init(const Sdk::CDataTree* node, Sdk::CFileSystem* dataFileSystem,
                      Sdk::CFileSystem* userFileSystem, C3DVideoMode* videoMode, void* window, Sdk::CLog* log,
                      Sdk::CGuiSystem* guiSystem);
    virtual void Release();
    // The frame: false stops the frame loop (never with the null device).
    virtual bool Update(float frameTime);

    // The device layer's fog switch (off: fog settings are not applied).
    virtual void SetFogEnabled(bool enabled) { m_bFog = enabled; }
    bool IsFogEnabled() const { return m_bFog; }
    // The process-wide switch that makes the device start on the
    // performance-overlay adapter (no such adapter here; kept for the callers).
    static void SetNvPerfHud(bool enabled);
    static bool IsNvPerfHud();

    // The 3D renderer (null: the null device has none).
    Sdk::Gb::C3DRenderer* Get3DRenderer() const { return nullptr; }
    void SetGuiSystem(Sdk::CGuiSystem* guiSystem) { m_pGuiSystem = guiSystem; }
    Sdk::CGuiSystem* GetGuiSystem() const { return m_pGuiSystem; }

    bool IsInitialized() const { return m_bInitialized; }
    bool IsNullDevice() const { return true; }
    uint64_t GetFrameCount() const { return m_uFrameCount; }

private:
    bool m_bInitialized = false;
    bool m_bFog = true;
    Sdk::CGuiSystem* m_pGuiSystem = nullptr;
    Sdk::CLog* m_pLog = nullptr;
    uint64_t m_uFrameCount = 0;
};

} // namespace KR
