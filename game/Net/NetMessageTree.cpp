#include "game/Net/NetMessageTree.h"

#include "Sdk/Data/DataTree.h"

namespace KR {

CNetMessageTree::CNetMessageTree() : CNetMessageTree(std::string()) {}

CNetMessageTree::CNetMessageTree(const std::string& name)
    : m_pOwned(std::make_unique<Sdk::CDataTree>(name)) {
    m_pTree = m_pOwned.get();
}

CNetMessageTree::CNetMessageTree(Sdk::CDataTree* tree, bool owned) { SetTree(tree, owned); }

CNetMessageTree::~CNetMessageTree() = default;

void CNetMessageTree::SetTree(Sdk::CDataTree* tree, bool owned) {
    if (tree != m_pOwned.get()) m_pOwned.reset(owned ? tree : nullptr);
    else if (!owned) (void)m_pOwned.release();
    m_pTree = tree;
}

bool CNetMessageTree::WriteText(std::string& out) const {
    out.clear();
    if (m_pTree == nullptr) return false;
    return Sdk::CDataTree::WriteXml(m_pTree, m_pTree->GetName(), out);
}

bool CNetMessageTree::ReadText(std::string_view text) {
    SetTree(new Sdk::CDataTree(), true);
    std::string wrapped = "<Root>";
    wrapped.append(text);
    wrapped += "</Root>";
    std::unique_ptr<Sdk::CDataTree> root = Sdk::CDataTree::ParseText(wrapped);
    if (!root || root->GetChildren().empty()) return false;
    SetTree(root->GetChildren().front()->Clone().release(), true);
    return true;
}

} // namespace KR
