#include "engine3d/dx9renderer/PrD3DConstantTable.h"

#include "platform/Device/GlslReflection.h"

PrD3DConstantTable* PrD3DConstantTable::Reflect(const std::string& source, bool pixel, std::string* errors) {
    Dev::GlslReflection reflection;
    if (!Dev::ReflectGlsl(source, pixel, &reflection, errors)) return nullptr;
    auto* table = new PrD3DConstantTable;
    for (const Dev::GlslUniform& u : reflection.Uniforms) {
        if (u.Set == Dev::GLSL_SET_NONE) continue;
        Constant c;
        c.m_kName = u.Name;
        c.m_eSet = static_cast<RegisterSet>(u.Set);
        c.m_uiRegisterIndex = u.Register;
        c.m_uiRegisterCount = u.Count;
        c.m_uiElements = u.Elements;
        c.m_uiGLType = u.GLType;
        table->m_kConstants.push_back(std::move(c));
    }
    return table;
}

void PrD3DConstantTable::ShutDown() { Dev::ShutDownGlslReflection(); }

const PrD3DConstantTable::Constant* PrD3DConstantTable::GetConstantByName(const std::string& name) const {
    for (const Constant& c : m_kConstants)
        if (c.m_kName == name) return &c;
    return nullptr;
}
