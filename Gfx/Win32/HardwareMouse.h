#pragma once
// Gfx::Win32::CHardwareMouse: the mouse cursor drawn by the window system
// from our own images instead of the system arrow.
//
// A cursor image has two layers: layer 0, the base image, and layer 1, an
// overlay alpha-blended on top of it (a marker over the pointer). Both are
// composed into one image that goes to the platform cursor layer
// (platform/Cursor.h): a real colour cursor with a window system, a cursor
// that keeps its state and draws nothing when headless.
//
// A base image can be animated by frame files next to it: for "arrow.tga"
// every file "arrowXdddd.*" (five characters more, the last four a
// zero-padded start time in milliseconds, e.g. "arrow_0100.tga"). The frame
// with the largest time closes the cycle and is never shown itself.
//
// The graphics renderer creates it in Init, forwards device resets to it
// and deletes it in Release; the game renderer loads and selects cursors by
// name and calls Update every frame. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class PrDX9Renderer;

namespace Gfx::Win32 {

class CTextureD3D;

// One image of an animated cursor: its file and when it starts within the
// cycle (0 for the base image).
struct CursorFrame {
    std::string m_strPath;
    int32_t m_iStart = 0;
};

class CHardwareMouse {
public:
    static constexpr int32_t kLayerCount = 2;

    CHardwareMouse();
    // Gives the system cursor back when this cursor is the one shown.
    virtual ~CHardwareMouse();
    CHardwareMouse(const CHardwareMouse&) = delete;
    CHardwareMouse& operator=(const CHardwareMouse&) = delete;

    // Forgets the renderer, hot spot, composite, animation time, names and
    // key; true.
    virtual bool Init();
    // Deletes every cached image and the composite; resets the renderer, hot
    // spot, animation time, names and key. The registered animations stay.
    virtual void Release();
    // Composes the image of layer 0 and 1 with the given path on the given
    // layer and makes it the cursor. False for a layer above 1, without a
    // device, for an empty path, or when the cursor could not be set; a
    // layer-0 image that does not load is logged and the system cursor is
    // shown instead.
    virtual bool SetCursorImage(PrDX9Renderer* renderer, const std::string& path, int32_t hotX, int32_t hotY,
                                int32_t layer);
    // As SetCursorImage, but true without any change when the layer already
    // shows that path; false for a layer above 1.
    virtual bool SetCursor(PrDX9Renderer* renderer, const std::string& path, int32_t hotX, int32_t hotY,
                           int32_t layer);
    // Gathers the frames of a base image (the base itself at 0, then its
    // frame files, by start time); true.
    virtual bool RegisterAnimatedCursor(const std::string& path);
    // Advances the animation and shows the frame due on layer 0; true.
    virtual bool Update(uint32_t milliseconds);
    // Shows or hides the cursor; false without renderer or device.
    virtual bool Show(bool show);
    virtual void Hide() { Show(false); }
    // True before a reset drops the images; false after it, when the two
    // layers are set again with the kept renderer and hot spot.
    virtual void OnDeviceReset(bool beforeReset);

    // The animation key of a path: its folder joined with its file name
    // without extension, less a trailing "_" and four characters when
    // stripFrame is set.
    static std::string AnimationKey(const std::string& path, bool stripFrame);

    PrDX9Renderer* GetRenderer() const { return m_pRenderer; }
    int32_t GetHotX() const { return m_iHotX; }
    int32_t GetHotY() const { return m_iHotY; }
    const std::string& GetLayerName(int32_t layer) const;
    const std::string& GetAnimationKey() const { return m_strAnimationKey; }
    uint32_t GetAnimationTime() const { return m_uiAnimationTime; }
    // The frames registered under a key (empty when none).
    const std::vector<CursorFrame>& GetFrames(const std::string& key) const;
    const CTextureD3D* GetComposite() const { return m_pComposite.get(); }
    size_t GetCachedImageCount() const { return m_kImages.size(); }

private:
    // The cached image of a path, loaded on first use; null when it does not
    // load (nothing is cached for it; the failure is logged once per path,
    // worded for the layer).
    CTextureD3D* FindOrLoadImage(const std::string& path, int32_t layer);
    void FallBackToSystemCursor();

    PrDX9Renderer* m_pRenderer = nullptr;  // not owned
    int32_t m_iHotX = 0;
    int32_t m_iHotY = 0;
    std::string m_strAnimationKey;
    std::string m_astrLayers[kLayerCount];
    std::map<std::string, std::vector<CursorFrame>> m_kAnimations;
    std::map<std::string, std::unique_ptr<CTextureD3D>> m_kImages;
    std::unique_ptr<CTextureD3D> m_pComposite;
    uint32_t m_uiAnimationTime = 0;
    // An image of ours is the platform's current cursor.
    bool m_bCursorHandedOver = false;
    // Paths whose failure to load was logged.
    std::set<std::string> m_kReportedFailures;
};

} // namespace Gfx::Win32
