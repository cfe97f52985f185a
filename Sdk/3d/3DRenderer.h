#pragma once
// The kit's 3D renderer: Sdk::C3DRenderer keeps the video mode, the window
// and the application's log of its init record; Sdk::Gb::C3DRenderer owns
// the engine's Direct3D 9 renderer, made from the record and the "Gb"
// configuration node ("MultiSampling", "NbBackBuffers", "RendererHint",
// "FBFormat", "DSFormat", "PresentationInterval"), re-created when the video
// mode or window changes or the device is lost, and released again.
//
// The engine's start-up, shut-down and image converter belong to the
// application (it starts the engine once for the process), not to Init and
// Release. The renderer hints are kept but do not change how textures load.
// Nothing here writes a message; callers log.

#include <cstdint>
#include <string>
#include <vector>

#include "Sdk/3d/3DInit.h"
#include "Sdk/3d/VideoMode.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"

namespace Sdk {

class C3DRenderer : public CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(C3DRenderer)
public:
    C3DRenderer() = default;
    virtual ~C3DRenderer();

    // False when the record is not a renderer record; keeps its mode, window and log.
    virtual bool Init(const C3DInit* record);
    virtual void Release();
    // False for a null mode; stores it.
    virtual bool SetVideoMode(C3DVideoMode* mode, bool recreate, const CDataTree* node);
    void* GetWindow() const { return m_pWindow; }
    C3DVideoMode* GetVideoMode() const { return m_pVideoMode; }
    CLog* GetLog() const { return m_pLog; }

    // Another name for Init.
    bool Create(const C3DInit* record) { return Init(record); }

protected:
    C3DVideoMode* m_pVideoMode = nullptr;
    void* m_pWindow = nullptr;
    CLog* m_pLog = nullptr;
};

namespace Gb {

class C3DRenderer : public Sdk::C3DRenderer {
    SDK_DECLARE_CLASS(C3DRenderer)
public:
    // The device settings read from the "Gb" node.
    struct Settings {
        uint32_t m_uiMultiSample = 0;      // 0x80000000: non-maskable
        uint32_t m_uiBackBuffers = 1;
        std::vector<std::string> m_kHints;
        uint32_t m_uiFrameBufferFormat = 2;  // A8R8G8B8
        uint32_t m_uiDepthStencilFormat = 77;  // D24X8
        uint32_t m_uiPresentationInterval = 0;
    };
    // Reads the keys present in the node over the settings (null: nothing).
    static void ReadSettings(const CDataTree* node, Settings& settings);
    // "MultiSampling": "NONMASKABLE" (any case) or a count (2..16; 0 and 1 none).
    static uint32_t ReadMultiSample(const CDataTree* node);

    C3DRenderer() = default;
    ~C3DRenderer() override;

    // Creates the engine renderer for the record's video mode and window
    // (false for another record, no video mode, or a device that cannot be
    // made; a device lost at once keeps the renderer and answers false), and
    // registers for the engine's lost-device and reset notifications.
    bool Init(const C3DInit* record) override;
    void Release() override;
    bool SetVideoMode(C3DVideoMode* mode, bool recreate, const CDataTree* node) override;
    // False for a null window; stores it; with recreate, re-creates the
    // device with the node's "MultiSampling" and "NbBackBuffers".
    virtual bool SetWindow(void* window, bool recreate, const CDataTree* node);
    // Re-creates the device for the current video mode (node may be null).
    virtual bool Recreate(const CDataTree* node);
    // The engine found its device lost: re-create it.
    virtual bool OnDeviceLost();
    // Before (true) and after (false) a device reset.
    virtual bool OnDeviceReset(bool beforeReset);

    PrDX9Renderer* GetRenderer() const { return m_spRenderer; }
    void* GetDeviceWindow() const { return m_pDeviceWindow; }
    const Settings& GetSettings() const { return m_kSettings; }

    // Other names of the notifications and of the window change.
    bool OnLostDevice() { return OnDeviceLost(); }
    bool OnResetNotification(bool beforeReset) { return OnDeviceReset(beforeReset); }

private:
    static bool LostDeviceThunk(void* data);
    static bool ResetThunk(bool beforeReset, void* data);
    void RemoveNotifications();

    PrPointer<PrDX9Renderer> m_spRenderer;
    void* m_pDeviceWindow = nullptr;
    Settings m_kSettings;
    bool m_bNotificationsRegistered = false;
};

} // namespace Gb
} // namespace Sdk
