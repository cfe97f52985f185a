#pragma once
// Sdk::CArchiveData: an archive over a tree of Sdk::CDataTree nodes. A stack
// of current nodes follows the sections: opening a section moves into the
// current node's child of that name (created when storing), closing it moves
// back. A value is the text of the current node's child named after it.
//
// The tree is not owned. Archives bound to a store (a database column, a
// file) derive from this class: they push their root with PushNode, let the
// serialising routines fill or read the tree, and write or read the tree's
// text themselves (WriteDataTreeText / ParseDataTreeText).

#include <string>
#include <vector>

#include "Sdk/Serialize/ArchiveTxt.h"

namespace Sdk {

class CDataTree;

class CArchiveData : public CArchiveTxt {
    SDK_DECLARE_CLASS(CArchiveData)
public:
    CArchiveData() = default;
    ~CArchiveData() override;

    // Pushes the current node's child of that name: found (first namesake)
    // or, when storing, created; null when loading and it is absent, or when
    // there is no current node. Values inside a null section fail until its
    // EndSection. True when a node was entered.
    bool BeginSection(const std::string& name) override;
    // Pops the current node. True.
    bool EndSection(const std::string& name) override;
    // Storing: the current node's child of that name (created when missing)
    // gets the text, which also goes to the stream when one is set. Loading:
    // the text of that child; false when it is absent or there is no current
    // node. With an empty node stack: the text archive's behaviour.
    bool SerializeText(const std::string& name, std::string& value) override;

    // Pushes a node (the root, usually) as the current node. True.
    virtual bool PushNode(CDataTree* node);

    // The current node (null when the stack is empty or its top is null).
    CDataTree* GetCurrentNode() const { return m_nodes.empty() ? nullptr : m_nodes.back(); }
    // The bottom node (the root pushed first), or null.
    CDataTree* GetRootNode() const { return m_nodes.empty() ? nullptr : m_nodes.front(); }
    size_t GetNodeDepth() const { return m_nodes.size(); }

protected:
    // Forgets every node (for archives that rebind to another tree).
    void ClearNodes() { m_nodes.clear(); }

private:
    std::vector<CDataTree*> m_nodes;
};

} // namespace Sdk
