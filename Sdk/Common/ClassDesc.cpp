#include "Sdk/Common/ClassDesc.h"

namespace Sdk {

CClassDesc::CClassDesc(const char* name, const CClassDesc* b1, const CClassDesc* b2,
                       const CClassDesc* b3, const CClassDesc* b4, const CClassDesc* b5,
                       const CClassDesc* b6, const CClassDesc* b7, const CClassDesc* b8,
                       const CClassDesc* b9) {
    Init(name, b1, b2, b3, b4, b5, b6, b7, b8, b9);
}

CClassDesc::CClassDesc(const char* name, std::initializer_list<const CClassDesc*> bases) {
    int i = 0;
    for (const CClassDesc* base : bases) {
        if (i == kMaxBases) break;
        m_pBases[i++] = base;
    }
    SetName(name);
}

void CClassDesc::Init(const char* name, const CClassDesc* b1, const CClassDesc* b2,
                      const CClassDesc* b3, const CClassDesc* b4, const CClassDesc* b5,
                      const CClassDesc* b6, const CClassDesc* b7, const CClassDesc* b8,
                      const CClassDesc* b9) {
    const CClassDesc* bases[kMaxBases] = {b1, b2, b3, b4, b5, b6, b7, b8, b9};
    for (int i = 0; i < kMaxBases; ++i) m_pBases[i] = bases[i];
    SetName(name);
}

void CClassDesc::InitMenuMachineDesc(const char* name, const CClassDesc* menu,
                                     const CClassDesc* machine) {
    Init(name, menu, machine);
}

void CClassDesc::SetName(const char* name) {
    m_strName.assign(name ? name : "");
    if (m_strName.size() > kMaxNameLength) m_strName.resize(kMaxNameLength);
}

bool CClassDesc::IsKindOf(const CClassDesc& target) const {
    if (this == &target) return true;
    for (int i = 0; i < kMaxBases && m_pBases[i] != nullptr; ++i) {
        if (m_pBases[i]->IsKindOf(target)) return true;
    }
    return false;
}

} // namespace Sdk
