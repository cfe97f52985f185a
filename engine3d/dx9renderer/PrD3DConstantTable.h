#pragma once
// The constant table of a GLSL program: its live uniforms, reflected by
// glslang, each given registers of its class (floats, integers, booleans) in
// the order the reflection lists them, as a compiled program's constant table
// gives them. Samplers take no registers.

#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/main/PrRefObject.h"

class PrD3DConstantTable : public PrRefObject {
public:
    enum RegisterSet : uint32_t { SET_FLOAT, SET_INT, SET_BOOL };
    struct Constant {
        std::string m_kName;
        RegisterSet m_eSet = SET_FLOAT;
        uint32_t m_uiRegisterIndex = 0;
        uint32_t m_uiRegisterCount = 0;
        uint32_t m_uiElements = 1;   // array size
        uint32_t m_uiGLType = 0;     // the GL type number of the uniform
    };

    // The table of a GLSL text; null (with the compiler's messages in
    // errors) when it does not compile.
    static PrD3DConstantTable* Reflect(const std::string& source, bool pixel, std::string* errors = nullptr);
    // Releases the compiler's process-wide state (renderer library shut-down).
    static void ShutDown();

    const Constant* GetConstantByName(const std::string& name) const;
    uint32_t GetConstantCount() const { return static_cast<uint32_t>(m_kConstants.size()); }
    const Constant& GetConstant(uint32_t index) const { return m_kConstants[index]; }

private:
    std::vector<Constant> m_kConstants;
};

// What a constant setter is given (kept by the constant map that owns it).
struct PrD3DConstantEntry {
    // Attribute types as the setters treat them.
    enum : uint8_t {
        TYPE_BOOL = 1, TYPE_INT = 3, TYPE_FLOAT = 4, TYPE_POINT2 = 5, TYPE_POINT3 = 6, TYPE_POINT4 = 7,
        TYPE_MATRIX3 = 8, TYPE_MATRIX4 = 9, TYPE_COLOR = 10, TYPE_ARRAY = 14,
    };
    std::string m_kKey;
    std::string m_kVariable;  // the key when empty, stored on first use
    uint32_t m_uiPredefined = 0;
    uint8_t m_ucType = 0;
    uint32_t m_uiRegister = 0;
    uint32_t m_uiRegisterCount = 0;
    const void* m_pvData = nullptr;
    bool m_bResolved = false;
};
