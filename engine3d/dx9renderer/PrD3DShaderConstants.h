#pragma once
// Shader constants shared by every shader: named global constants (blocks of
// data with a type, kept while anyone holds them, owned by the shader
// factory) and the predefined-mapping names through which a shader asks for
// engine-supplied values (matrices, bones, texture transforms, lights,
// material colours, time).

#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/main/PrRefObject.h"

class PrD3DGlobalConstantEntry : public PrRefObject {
public:
    PrD3DGlobalConstantEntry(std::string name, uint32_t type) : m_kName(std::move(name)), m_uiType(type) {}
    const std::string& GetName() const { return m_kName; }
    uint32_t GetType() const { return m_uiType; }
    uint32_t GetDataSize() const { return static_cast<uint32_t>(m_kData.size()); }
    const void* GetData() const { return m_kData.data(); }
    // Grows to size (never shrinks) and copies size bytes when data is given.
    void SetData(uint32_t size, const void* data);
    // Registrations not yet released.
    uint32_t m_uiAdds = 0;

private:
    std::string m_kName;
    uint32_t m_uiType;
    std::vector<uint8_t> m_kData;
};

// The registry works only while the shader factory exists (false otherwise).
class PrD3DGlobalConstants {
public:
    // Another add of the same name and type takes one more reference; another
    // type is refused.
    static bool AddGlobalConstant(const std::string& name, uint32_t type, uint32_t size, const void* data);
    // Drops one reference; the entry leaves the registry with its last one.
    static bool ReleaseGlobalConstant(const std::string& name);
    static bool GetGlobalConstant(const std::string& name, uint32_t& size, const void*& data);
    static bool SetGlobalConstant(const std::string& name, uint32_t size, const void* data);
    static PrD3DGlobalConstantEntry* FindGlobalConstant(const std::string& name);
    // Every entry released (the shader factory going away).
    static void ReleaseAll();

    // The id of a predefined name (case-insensitive); "<name>_<digit>" looks
    // up the name and gives the digit as index. False when unknown.
    static bool LookUpPredefinedMapping(const std::string& name, uint32_t& id, uint32_t& index);
};
