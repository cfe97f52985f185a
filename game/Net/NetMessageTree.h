#pragma once
// KR::CNetMessageTree: the holder of an XML message between peers (NMSG): a
// data tree and whether the holder owns (and frees) it.
//
// The message text is the tree's own element as the kit's XML writer gives
// it (no header line). The receiver wraps the text in "<Root>...</Root>" and
// keeps a copy of the first child: the tree the sender passed.

#include <memory>
#include <string>
#include <string_view>

namespace Sdk {
class CDataTree;
}

namespace KR {

class CNetMessageTree {
public:
    // Owns an empty tree with an empty name.
    CNetMessageTree();
    // Owns a new tree whose root carries that name.
    explicit CNetMessageTree(const std::string& name);
    // Holds a tree built elsewhere; owned: freed with the holder.
    CNetMessageTree(Sdk::CDataTree* tree, bool owned);
    ~CNetMessageTree();
    CNetMessageTree(const CNetMessageTree&) = delete;
    CNetMessageTree& operator=(const CNetMessageTree&) = delete;

    Sdk::CDataTree* GetTree() const { return m_pTree; }
    bool IsOwner() const { return m_pOwned != nullptr; }
    // Replaces the tree (the one owned before is freed).
    void SetTree(Sdk::CDataTree* tree, bool owned);

    // The message text; false without a tree.
    bool WriteText(std::string& out) const;
    // Takes a copy of the first element of the text as its (owned) tree;
    // false, with an empty tree kept, when the text does not parse or holds
    // no element.
    bool ReadText(std::string_view text);

private:
    Sdk::CDataTree* m_pTree = nullptr;
    std::unique_ptr<Sdk::CDataTree> m_pOwned;
};

} // namespace KR
