#pragma once
// PrDX9ShaderConstantManager: shadow copies of the device's vertex and pixel
// constant registers (float, integer, boolean). Writes go to memory and widen
// the class's dirty range; Commit sends each non-empty range to the device
// once, before the draw calls.

#include <cstdint>
#include <vector>

#include "engine3d/main/PrRefObject.h"
#include "platform/Device/Device.h"

class PrDX9ShaderConstantManager : public PrRefObject {
public:
    enum Class : uint32_t { VERTEX_FLOAT, PIXEL_FLOAT, VERTEX_BOOL, PIXEL_BOOL, VERTEX_INT, PIXEL_INT, CLASSES };

    // Register counts from the caps; software vertex processing without
    // hardware constants gets 8192 software-only float registers.
    PrDX9ShaderConstantManager(Dev::Device* device, const Dev::Caps& caps, bool softwareVertexProcessing);

    bool SetVertexConstantsF(uint32_t start, const float* data, uint32_t count, bool save = false) {
        return Write(VERTEX_FLOAT, start, data, count, save);
    }
    bool SetVertexConstantsI(uint32_t start, const int32_t* data, uint32_t count, bool save = false) {
        return Write(VERTEX_INT, start, data, count, save);
    }
    bool SetVertexConstantsB(uint32_t start, const int32_t* data, uint32_t count, bool save = false) {
        return Write(VERTEX_BOOL, start, data, count, save);
    }
    bool SetPixelConstantsF(uint32_t start, const float* data, uint32_t count, bool save = false) {
        return Write(PIXEL_FLOAT, start, data, count, save);
    }
    bool SetPixelConstantsI(uint32_t start, const int32_t* data, uint32_t count, bool save = false) {
        return Write(PIXEL_INT, start, data, count, save);
    }
    bool SetPixelConstantsB(uint32_t start, const int32_t* data, uint32_t count, bool save = false) {
        return Write(PIXEL_BOOL, start, data, count, save);
    }
    // Sends the dirty ranges (vertex floats, pixel floats, vertex booleans,
    // pixel booleans, vertex integers, pixel integers) and empties them.
    // softwareProcessingOn: whether the device processes vertices in software now.
    void Commit(bool softwareProcessingOn = false);

    uint32_t GetRegisterCount(Class c) const { return m_akClasses[c].count; }
    bool IsDirty(Class c) const { return m_akClasses[c].first < m_akClasses[c].end; }
    void SetDevice(Dev::Device* device) { m_pkDevice = device; }

private:
    struct Registers {
        uint32_t count = 0;
        uint32_t bytesPerRegister = 16;
        std::vector<uint8_t> values, saved;
        uint32_t first = 0, end = 0;  // empty: first == count, end == 0
    };
    bool Write(Class c, uint32_t start, const void* data, uint32_t count, bool save);
    void Init(Class c, uint32_t count, uint32_t bytesPerRegister);

    Dev::Device* m_pkDevice;
    bool m_bSoftwareConstants = false;
    Registers m_akClasses[CLASSES];
};
