#pragma once
// Sdk::CDataTree: a node of a configuration tree (parsed XML, spreadsheet and
// configuration files, archive trees). A node has a name, compared without
// regard to case, a value (Sdk::CAny) and an ordered list of owned children.
//
// Lookups take a name or a slash-separated path ("Renderer/Fog/Depth"); the
// index chooses among namesakes of the last element (earlier elements use the
// first namesake). Lookups never create anything; the "OrCreate" forms do.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Sdk/Common/Any.h"

namespace Sdk {

// Three floats (vectors, colours without alpha), written "(x,y,z)".
struct CFloat3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    bool operator==(const CFloat3&) const = default;
};

// Four floats (colours with alpha), written "(x,y,z,w)".
struct CFloat4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    bool operator==(const CFloat4&) const = default;
};

using CIntPair = std::pair<int32_t, int32_t>;
using CFloatPair = std::pair<float, float>;

// Names compare equal ignoring the case of ASCII letters.
bool DataNameEquals(std::string_view a, std::string_view b);

class CDataTree {
public:
    // An empty node: no name, no children, the empty text as value.
    CDataTree() = default;
    explicit CDataTree(std::string name) : m_strName(std::move(name)) {}
    CDataTree(std::string name, const CAny& value) : m_strName(std::move(name)), m_value(value) {}
    ~CDataTree();

    // Copies are deep: name, value and a copy of every descendant.
    CDataTree(const CDataTree& other);
    CDataTree& operator=(const CDataTree& other);
    CDataTree(CDataTree&& other) noexcept = default;
    CDataTree& operator=(CDataTree&& other) noexcept = default;
    std::unique_ptr<CDataTree> Clone() const { return std::make_unique<CDataTree>(*this); }

    // ---------------------------------------------------------------- name and value
    const std::string& GetName() const { return m_strName; }
    void SetName(std::string name) { m_strName = std::move(name); }
    void Rename(std::string name) { m_strName = std::move(name); }
    bool HasName(std::string_view name) const { return DataNameEquals(m_strName, name); }

    CAny& GetValue() { return m_value; }
    const CAny& GetValue() const { return m_value; }
    void SetValue(const CAny& value) { m_value = value; }
    // Replaces this node's value by a copy of another node's value.
    void CopyValueFrom(const CDataTree& other) { m_value = other.m_value; }

    // ---------------------------------------------------------------- children
    size_t GetChildCount() const { return m_children.size(); }
    bool HasChildren() const { return !m_children.empty(); }
    // The child at a position, or null past the end.
    CDataTree* GetChild(size_t position) { return position < m_children.size() ? m_children[position].get() : nullptr; }
    const CDataTree* GetChild(size_t position) const { return position < m_children.size() ? m_children[position].get() : nullptr; }
    const std::vector<std::unique_ptr<CDataTree>>& GetChildren() const { return m_children; }

    // Appends an owned child and returns it (null is ignored and gives null).
    CDataTree* AddChild(std::unique_ptr<CDataTree> child);
    CDataTree* AddChild(CDataTree* child) { return AddChild(std::unique_ptr<CDataTree>(child)); }
    // Appends a new child with that name (and value) and returns it.
    CDataTree* CreateChild(std::string name);
    CDataTree* CreateChild(std::string name, const CAny& value);
    // Takes a direct child out of the list, handing ownership to the caller.
    std::unique_ptr<CDataTree> DetachChild(const CDataTree* child);

    // Deletes every child with its subtree (the node keeps its name and value).
    void Clear() { m_children.clear(); }
    void DeleteChildren() { m_children.clear(); }
    // Removes the index-th direct child of that name (the name is not split at
    // "/") and deletes it with its subtree; false when there is none.
    bool RemoveChild(std::string_view name, int index = 0);
    // Removes and deletes a direct child; false when it is not one.
    bool RemoveChild(const CDataTree* child);

    // ---------------------------------------------------------------- lookups
    // The index-th child of that name (or the node at that path); null when absent.
    CDataTree* FindChild(std::string_view path, int index = 0);
    const CDataTree* FindChild(std::string_view path, int index = 0) const;
    // Null-safe form: null for a null node.
    static const CDataTree* FindChildOf(const CDataTree* node, std::string_view path, int index = 0) {
        return node ? node->FindChild(path, index) : nullptr;
    }
    static CDataTree* FindChildOf(CDataTree* node, std::string_view path, int index = 0) {
        return node ? node->FindChild(path, index) : nullptr;
    }

    // The lookup of FindChild; with create, missing elements are created and
    // appended (see FindOrCreateChildPath).
    CDataTree* FindChildPath(std::string_view path, int index = 0, bool create = false);
    const CDataTree* FindChildPath(std::string_view path, int index = 0) const { return FindChild(path, index); }
    // As FindChild, but every missing element is created empty and appended
    // after the existing children; for the last element, namesakes are added
    // until the index-th exists. Null only for a negative index.
    CDataTree* FindOrCreateChildPath(std::string_view path, int index = 0);
    CDataTree* GetOrCreateChild(std::string_view path, int index = 0) { return FindOrCreateChildPath(path, index); }
    CDataTree* GetOrCreateChild(std::string_view name1, std::string_view name2);
    CDataTree* GetOrCreateChild(std::string_view name1, std::string_view name2, std::string_view name3);
    CDataTree* GetOrCreateChild(std::string_view name1, std::string_view name2, std::string_view name3,
                                std::string_view name4);

    // As FindChild, but a shared empty node instead of null, so that lookups chain.
    const CDataTree* FindChildOrEmpty(std::string_view path, int index = 0) const;
    // The shared empty node (no name, value or children).
    static const CDataTree& GetEmpty();

    // The first child named name1, then its index-th child named name2 (a path allowed).
    CDataTree* FindGrandChild(std::string_view name1, std::string_view name2, int index = 0);
    const CDataTree* FindGrandChild(std::string_view name1, std::string_view name2, int index = 0) const;
    // Three or four nested names, the index on the last; null at the first missing level.
    CDataTree* FindChildAtDepth3(std::string_view name1, std::string_view name2, std::string_view name3,
                                 int index = 0);
    const CDataTree* FindChildAtDepth3(std::string_view name1, std::string_view name2, std::string_view name3,
                                       int index = 0) const;
    CDataTree* FindChildAtDepth4(std::string_view name1, std::string_view name2, std::string_view name3,
                                 std::string_view name4, int index = 0);
    const CDataTree* FindChildAtDepth4(std::string_view name1, std::string_view name2, std::string_view name3,
                                       std::string_view name4, int index = 0) const;

    // FindChild first; when it finds nothing, the same search in each child's
    // subtree in order, depth first.
    CDataTree* FindDescendant(std::string_view path, int index = 0);
    const CDataTree* FindDescendant(std::string_view path, int index = 0) const;

    // The children of that name (the last element of a path), in order; out is
    // replaced. Returns their count.
    size_t FindChildren(std::string_view path, std::vector<CDataTree*>& out);
    size_t FindChildren(std::string_view path, std::vector<const CDataTree*>& out) const;
    size_t CountChildren(std::string_view path) const;
    bool HasChild(std::string_view path) const { return FindChild(path, 0) != nullptr; }

    // ---------------------------------------------------------------- value reads
    std::string GetValueString() const { return m_value.GetAsString(); }
    bool GetValueBool() const { return m_value.GetBool(); }
    float GetValueFloat() const { return m_value.GetFloat(); }
    int32_t GetValueInt32() const { return m_value.GetInt32(); }
    uint32_t GetValueUInt32() const { return m_value.GetUInt32(); }
    // The three components of "(x,y,z)"; a plain number gives it three times.
    CFloat3 GetValueVector3() const;
    CFloat4 GetValueFloat4() const;
    // The top-level items of the value's parenthesised list (out replaced; left
    // alone when the value is no list).
    void GetValueList(std::vector<std::string>& out) const { m_value.ToList(out); }
    // As GetValueList, but a value that is no list gives one item (none when empty).
    std::vector<std::string> GetValueStringList() const;

    // ---------------------------------------------------------------- child reads
    // Each reads the first child at the path; the default when there is none.
    std::string GetChildString(std::string_view path, const std::string& def) const;
    std::string GetChildStringOrEmpty(std::string_view path) const { return GetChildString(path, std::string()); }
    std::string GetChildValueString(std::string_view path) const { return GetChildStringOrEmpty(path); }
    bool GetChildBool(std::string_view path, bool def = false) const;
    int32_t GetChildInt(std::string_view path, int32_t def) const;
    int32_t GetChildIntOrZero(std::string_view path) const { return GetChildInt(path, 0); }
    uint32_t GetChildUInt(std::string_view path, uint32_t def = 0) const;
    uint32_t GetUInt32At(std::string_view path) const { return GetChildUInt(path, 0); }
    uint16_t GetChildUInt16(std::string_view path, uint16_t def = 0) const;
    float GetChildFloat(std::string_view path, float def) const;
    float GetChildFloatOrZero(std::string_view path) const { return GetChildFloat(path, 0.0f); }
    float GetFloatAt(std::string_view path) const { return GetChildFloat(path, 0.0f); }
    CFloat3 GetChildVector3(std::string_view path, const CFloat3& def = {}) const;
    CFloat3 GetColor(std::string_view path, const CFloat3& def) const { return GetChildVector3(path, def); }
    CFloat4 GetChildFloat4(std::string_view path, const CFloat4& def = {}) const;
    CFloat4 GetColorA(std::string_view path, const CFloat4& def) const { return GetChildFloat4(path, def); }
    // "(a,b)" read as the value's pair ("7" gives 7 twice).
    CFloatPair GetChildFloatPair(std::string_view path, const CFloatPair& def = {}) const;
    CFloatPair GetChildVector2(std::string_view path, const CFloatPair& def = {}) const {
        return GetChildFloatPair(path, def);
    }
    // The first two integers of the child's parenthesised list; a value that is
    // no list gives (0,0).
    CIntPair GetChildIntPair(std::string_view path, const CIntPair& def = {}) const;
    // A range, minimum first: "(1, 18)" gives 1 and 18, a plain 5 gives 5 and 5.
    CIntPair GetChildRange(std::string_view path, const CIntPair& def = {}) const;
    CIntPair GetRange(std::string_view path, const CIntPair& def = {}) const { return GetChildRange(path, def); }
    CFloatPair GetFloatRange(std::string_view path, const CFloatPair& def = {}) const {
        return GetChildFloatPair(path, def);
    }
    // The integers of the child's parenthesised list (each item a leading
    // decimal); empty when the child is missing or holds no list.
    std::vector<int32_t> GetChildIntList(std::string_view path) const;
    void GetChildList(std::string_view path, std::vector<int32_t>& out) const { out = GetChildIntList(path); }

    // ---------------------------------------------------------------- text form (see DataParser.h)
    // A new tree from XML text (the root is the text's root element); null when it does not parse.
    static std::unique_ptr<CDataTree> ParseText(std::string_view text, uint32_t flags = 0);
    // The tree as XML under a root element of that name (indented, "\n" line ends).
    static bool WriteXml(const CDataTree* tree, const std::string& rootName, std::string& out);
    // prefix + the tree as XML under rootName; false for a null tree or output.
    static bool WriteText(const CDataTree* tree, const std::string& prefix, const std::string& rootName,
                          std::string* out);
    // Writes the node as an XML file at a plain path; false when it cannot be written.
    static bool SaveToFile(const CDataTree* node, const std::string& rootName, const std::string& path);

private:
    const CDataTree* FindDirect(std::string_view name, int index) const;

    std::string m_strName;
    CAny m_value{""}; // a new node holds the empty text
    std::vector<std::unique_ptr<CDataTree>> m_children;
};

} // namespace Sdk
