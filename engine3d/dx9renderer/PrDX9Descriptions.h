#pragma once
// What the machine offers before a device exists: the device runtime (a
// backend of the device layer), every adapter with its full-screen modes, the
// HAL and reference device descriptions, the display formats usable windowed
// and full screen, and for each the render-target formats and the depth
// formats that fit them. Also the renderer's format vocabulary.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Device/Device.h"

// Back-buffer formats by the index callers name them with.
enum FrameBufferFormat : uint32_t {
    FB_UNKNOWN, FB_R8G8B8, FB_A8R8G8B8, FB_X8R8G8B8, FB_R5G6B5, FB_X1R5G5B5, FB_A1R5G5B5, FB_A4R4G4B4,
    FB_R3G3B2, FB_A8, FB_A8R3G3B2, FB_X4R4G4B4, FB_NUM_FORMATS
};
uint32_t FrameBufferFormatToD3D(uint32_t index);
uint32_t D3DToFrameBufferFormat(uint32_t format);
uint32_t FrameBufferFormatToDisplayFormat(uint32_t index);
// The eleven depth-stencil formats, in the order descriptions keep them.
constexpr uint32_t PR_DX9_DEPTH_FORMATS = 11;
uint32_t GetDepthStencilFormatAt(uint32_t k);
void GetDepthStencilBits(uint32_t format, uint32_t& depth, uint32_t& stencil);
bool IsShallowDepthFormat(uint32_t format);
// Published bits per pixel: 0 for formats without a plain size, -1 for unknown values.
int32_t GetFormatBitsPerPixel(uint32_t format);
const char* GetFormatName(uint32_t format);
const char* GetErrorName(Dev::Result result);

class PrDX9DeviceDesc {
public:
    struct DepthEntry {
        uint8_t m_ucSupported = 0;
        uint8_t m_ucQualityLevels = 0;
        uint16_t m_usMultiSampleMask = 0;
    };
    struct RenderTargetInfo {
        DepthEntry m_akEntries[2][PR_DX9_DEPTH_FORMATS];  // [0] windowed, [1] full screen
    };
    struct DisplayFormatInfo {
        uint32_t m_uiFormat = 0;
        bool m_bWindowed = false;
        bool m_bFullScreen = false;
        std::map<uint32_t, RenderTargetInfo> m_kTargets;
        uint32_t FindDepthStencilFormat(uint32_t backBufferFormat, uint32_t wantDepth, uint32_t wantStencil) const;
        bool IsDepthStencilCompatible(bool windowed, uint32_t backBufferFormat, uint32_t depthFormat) const;
    };

    uint32_t m_uiType = 0;
    Dev::Caps m_kCaps;
    bool m_bValid = false;
    bool m_bWindowedPossible = false;
    std::vector<DisplayFormatInfo> m_kFormats;

    const DisplayFormatInfo* GetFormatInfo(uint32_t displayFormat) const;
    uint32_t GetDefaultFrameBufferFormat(bool windowed, uint32_t colorBits) const;
    uint32_t GetDefaultDepthStencilFormat(uint32_t displayFormat, uint32_t backBufferFormat, uint32_t depthBits,
                                          uint32_t stencilRequest) const;
};

class PrDX9AdapterDesc {
public:
    struct ModeDesc {
        uint32_t m_uiWidth = 0, m_uiHeight = 0, m_uiBitsPerPixel = 0, m_uiFormat = 0;
        std::list<uint32_t> m_kRefreshRates;
        uint32_t FindClosestRefreshRate(uint32_t wanted) const;
    };

    uint32_t m_uiAdapter = 0;
    Dev::AdapterIdentifier m_kIdentifier;
    bool m_bIdentifierRead = false;
    std::vector<ModeDesc> m_kModes;
    PrDX9DeviceDesc m_kHAL;
    PrDX9DeviceDesc m_kREF;

    const PrDX9DeviceDesc* GetDeviceDesc(uint32_t type) const;
    // The mode of that format and size (the last one listed); null when none.
    // The refresh rate is replaced by the closest one the mode offers.
    const ModeDesc* FindClosestMode(uint32_t displayFormat, uint32_t width, uint32_t height,
                                    uint32_t& refreshRate) const;
};

using PrDX9AdapterList = std::vector<std::unique_ptr<PrDX9AdapterDesc>>;

// The device runtime: the backend's factory, made on demand. 0 on success, -1 when
// the chosen backend cannot start.
int LoadDirect3D();
Dev::Factory* GetDirect3D();
const PrDX9AdapterList* GetAdapterList();
void ShutdownDirect3D();
// The display formats the enumeration walks; duplicates are ignored.
void AddDisplayFormat(uint32_t format);
// The device backend the runtime starts ("null", "opengl"); an empty name
// picks "null" when headless, else "opengl". Takes effect at the next load.
void PrDX9SetDeviceBackend(const std::string& name);
