#include "Sdk/Serialize/ArchiveData.h"

#include "Sdk/Data/DataTree.h"

namespace Sdk {

SDK_IMPLEMENT_CLASS(CArchiveData, "CArchiveData", &CArchiveTxt::GetClassDesc())

CArchiveData::~CArchiveData() = default;

bool CArchiveData::PushNode(CDataTree* node) {
    m_nodes.push_back(node);
    return true;
}

bool CArchiveData::BeginSection(const std::string& name) {
    CArchive::BeginSection(name);
    CDataTree* child = nullptr;
    if (CDataTree* top = GetCurrentNode())
        child = m_bStoring ? top->FindOrCreateChildPath(name) : top->FindChild(name);
    m_nodes.push_back(child);
    return child != nullptr;
}

bool CArchiveData::EndSection(const std::string& name) {
    if (!m_nodes.empty()) m_nodes.pop_back();
    return CArchive::EndSection(name);
}

bool CArchiveData::SerializeText(const std::string& name, std::string& value) {
    if (m_nodes.empty()) return CArchiveTxt::SerializeText(name, value);
    CDataTree* top = m_nodes.back();
    if (!top) return false;
    if (m_bStoring) {
        if (m_pStream && !CArchiveTxt::SerializeText(name, value)) return false;
        CDataTree* child = top->FindOrCreateChildPath(name);
        if (!child) return false;
        child->GetValue().SetString(value);
        if (!m_pStream) TraceValue(name, value);
        return true;
    }
    const CDataTree* child = top->FindChild(name);
    if (!child) return false;
    value = child->GetValueString();
    TraceValue(name, value);
    return true;
}

} // namespace Sdk
