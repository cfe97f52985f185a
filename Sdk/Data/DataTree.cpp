#include "Sdk/Data/DataTree.h"

#include <algorithm>

namespace Sdk {

namespace {

// ASCII lower-case table: names compare without building folded copies.
struct CFoldTable {
    unsigned char lower[256];
    constexpr CFoldTable() : lower() {
        for (int i = 0; i < 256; ++i) lower[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + 32 : i);
    }
};
constexpr CFoldTable kFold;

// Calls fn(element, isLast) for each non-empty element of a slash path; a
// path that is empty (or only slashes) is one empty element. Stops early when
// fn returns false; returns false then.
template <class Fn>
bool ForEachPathElement(std::string_view path, Fn&& fn) {
    size_t start = 0;
    // Find the last non-empty element so that "a/b/" treats "b" as last.
    size_t end = path.size();
    while (end > 0 && path[end - 1] == '/') --end;
    if (end == 0) return fn(std::string_view(), true);
    while (start < end) {
        while (start < end && path[start] == '/') ++start;
        size_t stop = path.find('/', start);
        if (stop == std::string_view::npos || stop > end) stop = end;
        if (!fn(path.substr(start, stop - start), stop >= end)) return false;
        start = stop + 1;
    }
    return true;
}

// The first (up to two, three or four) items of a list read as floats; a
// value that is no list gives its own number for every component.
template <size_t N>
void ReadFloats(const CAny& value, float (&out)[N]) {
    std::string text;
    value.ToString(text);
    std::vector<std::string> items;
    size_t pos = 0;
    if (!ParseNestedList(text.c_str(), pos, items)) {
        const float f = static_cast<float>(CAny::ParseDouble(text.c_str()));
        for (float& v : out) v = f;
        return;
    }
    for (size_t i = 0; i < N; ++i)
        out[i] = i < items.size() ? static_cast<float>(CAny::ParseDouble(items[i].c_str())) : 0.0f;
}

} // namespace

bool DataNameEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a.data());
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b.data());
    const size_t n = a.size();
    // Sibling names often share a prefix and differ at the end ("Item12",
    // "Item13"): the last byte rejects most of them at once.
    if (n && pa[n - 1] != pb[n - 1] && kFold.lower[pa[n - 1]] != kFold.lower[pb[n - 1]]) return false;
    for (size_t i = 0; i < n; ++i)
        if (pa[i] != pb[i] && kFold.lower[pa[i]] != kFold.lower[pb[i]]) return false;
    return true;
}

// ---------------------------------------------------------------- life

CDataTree::~CDataTree() {
    // Deep trees are taken apart iteratively so that deleting them cannot
    // exhaust the stack.
    std::vector<std::unique_ptr<CDataTree>> pending = std::move(m_children);
    while (!pending.empty()) {
        std::unique_ptr<CDataTree> node = std::move(pending.back());
        pending.pop_back();
        for (std::unique_ptr<CDataTree>& child : node->m_children) pending.push_back(std::move(child));
        node->m_children.clear();
    }
}

CDataTree::CDataTree(const CDataTree& other) : m_strName(other.m_strName), m_value(other.m_value) {
    // Copied level by level with an explicit stack (deep trees stay off the call stack).
    std::vector<std::pair<const CDataTree*, CDataTree*>> pending{{&other, this}};
    while (!pending.empty()) {
        const auto [source, target] = pending.back();
        pending.pop_back();
        target->m_children.reserve(source->m_children.size());
        for (const std::unique_ptr<CDataTree>& child : source->m_children) {
            CDataTree* copy = target->CreateChild(child->m_strName, child->m_value);
            if (child->HasChildren()) pending.emplace_back(child.get(), copy);
        }
    }
}

CDataTree& CDataTree::operator=(const CDataTree& other) {
    if (this != &other) {
        CDataTree copy(other); // other may live inside this tree
        *this = std::move(copy);
    }
    return *this;
}

// ---------------------------------------------------------------- children

CDataTree* CDataTree::AddChild(std::unique_ptr<CDataTree> child) {
    if (!child) return nullptr;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

CDataTree* CDataTree::CreateChild(std::string name) {
    return AddChild(std::make_unique<CDataTree>(std::move(name)));
}

CDataTree* CDataTree::CreateChild(std::string name, const CAny& value) {
    return AddChild(std::make_unique<CDataTree>(std::move(name), value));
}

std::unique_ptr<CDataTree> CDataTree::DetachChild(const CDataTree* child) {
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() == child) {
            std::unique_ptr<CDataTree> out = std::move(*it);
            m_children.erase(it);
            return out;
        }
    }
    return nullptr;
}

bool CDataTree::RemoveChild(std::string_view name, int index) {
    if (index < 0) return false;
    int seen = 0;
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (DataNameEquals((*it)->m_strName, name) && seen++ == index) {
            m_children.erase(it);
            return true;
        }
    }
    return false;
}

bool CDataTree::RemoveChild(const CDataTree* child) {
    if (!child) return false;
    return DetachChild(child) != nullptr;
}

// ---------------------------------------------------------------- lookups

const CDataTree* CDataTree::FindDirect(std::string_view name, int index) const {
    if (index < 0) return nullptr;
    for (const std::unique_ptr<CDataTree>& child : m_children) {
        if (DataNameEquals(child->m_strName, name) && index-- == 0) return child.get();
    }
    return nullptr;
}

const CDataTree* CDataTree::FindChild(std::string_view path, int index) const {
    const CDataTree* node = this;
    ForEachPathElement(path, [&](std::string_view element, bool last) {
        node = node->FindDirect(element, last ? index : 0);
        return node != nullptr;
    });
    return node;
}

CDataTree* CDataTree::FindChild(std::string_view path, int index) {
    return const_cast<CDataTree*>(static_cast<const CDataTree*>(this)->FindChild(path, index));
}

CDataTree* CDataTree::FindChildPath(std::string_view path, int index, bool create) {
    return create ? FindOrCreateChildPath(path, index) : FindChild(path, index);
}

CDataTree* CDataTree::FindOrCreateChildPath(std::string_view path, int index) {
    if (index < 0) return nullptr;
    CDataTree* node = this;
    ForEachPathElement(path, [&](std::string_view element, bool last) {
        const int wanted = last ? index : 0;
        int found = 0;
        CDataTree* match = nullptr;
        for (const std::unique_ptr<CDataTree>& child : node->m_children) {
            if (DataNameEquals(child->m_strName, element) && found++ == wanted) {
                match = child.get();
                break;
            }
        }
        while (!match) {
            CDataTree* created = node->CreateChild(std::string(element));
            if (found++ == wanted) match = created;
        }
        node = match;
        return true;
    });
    return node;
}

CDataTree* CDataTree::GetOrCreateChild(std::string_view name1, std::string_view name2) {
    return GetOrCreateChild(name1)->GetOrCreateChild(name2);
}

CDataTree* CDataTree::GetOrCreateChild(std::string_view name1, std::string_view name2, std::string_view name3) {
    return GetOrCreateChild(name1, name2)->GetOrCreateChild(name3);
}

CDataTree* CDataTree::GetOrCreateChild(std::string_view name1, std::string_view name2, std::string_view name3,
                                       std::string_view name4) {
    return GetOrCreateChild(name1, name2, name3)->GetOrCreateChild(name4);
}

const CDataTree& CDataTree::GetEmpty() {
    static const CDataTree s_empty;
    return s_empty;
}

const CDataTree* CDataTree::FindChildOrEmpty(std::string_view path, int index) const {
    const CDataTree* node = FindChild(path, index);
    return node ? node : &GetEmpty();
}

const CDataTree* CDataTree::FindGrandChild(std::string_view name1, std::string_view name2, int index) const {
    const CDataTree* first = FindChild(name1, 0);
    return first ? first->FindChild(name2, index) : nullptr;
}

CDataTree* CDataTree::FindGrandChild(std::string_view name1, std::string_view name2, int index) {
    return const_cast<CDataTree*>(static_cast<const CDataTree*>(this)->FindGrandChild(name1, name2, index));
}

const CDataTree* CDataTree::FindChildAtDepth3(std::string_view name1, std::string_view name2,
                                              std::string_view name3, int index) const {
    const CDataTree* second = FindGrandChild(name1, name2, 0);
    return second ? second->FindChild(name3, index) : nullptr;
}

CDataTree* CDataTree::FindChildAtDepth3(std::string_view name1, std::string_view name2, std::string_view name3,
                                        int index) {
    return const_cast<CDataTree*>(static_cast<const CDataTree*>(this)->FindChildAtDepth3(name1, name2, name3, index));
}

const CDataTree* CDataTree::FindChildAtDepth4(std::string_view name1, std::string_view name2,
                                              std::string_view name3, std::string_view name4, int index) const {
    const CDataTree* third = FindChildAtDepth3(name1, name2, name3, 0);
    return third ? third->FindChild(name4, index) : nullptr;
}

CDataTree* CDataTree::FindChildAtDepth4(std::string_view name1, std::string_view name2, std::string_view name3,
                                        std::string_view name4, int index) {
    return const_cast<CDataTree*>(
        static_cast<const CDataTree*>(this)->FindChildAtDepth4(name1, name2, name3, name4, index));
}

const CDataTree* CDataTree::FindDescendant(std::string_view path, int index) const {
    // Each node's own children are tried (FindChild) before its subtrees, in
    // order; an explicit stack keeps deep trees off the call stack.
    std::vector<const CDataTree*> stack{this};
    while (!stack.empty()) {
        const CDataTree* node = stack.back();
        stack.pop_back();
        if (const CDataTree* found = node->FindChild(path, index)) return found;
        for (auto it = node->m_children.rbegin(); it != node->m_children.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

CDataTree* CDataTree::FindDescendant(std::string_view path, int index) {
    return const_cast<CDataTree*>(static_cast<const CDataTree*>(this)->FindDescendant(path, index));
}

namespace {

// Splits a path into its parent part and its last element.
std::pair<std::string_view, std::string_view> SplitLast(std::string_view path) {
    size_t end = path.size();
    while (end > 0 && path[end - 1] == '/') --end;
    const size_t slash = path.rfind('/', end == 0 ? 0 : end - 1);
    if (end == 0 || slash == std::string_view::npos) return {std::string_view(), path.substr(0, end)};
    return {path.substr(0, slash), path.substr(slash + 1, end - slash - 1)};
}

} // namespace

size_t CDataTree::FindChildren(std::string_view path, std::vector<const CDataTree*>& out) const {
    out.clear();
    const auto [parentPath, name] = SplitLast(path);
    const CDataTree* parent = parentPath.empty() ? this : FindChild(parentPath, 0);
    if (!parent) return 0;
    for (const std::unique_ptr<CDataTree>& child : parent->m_children)
        if (DataNameEquals(child->m_strName, name)) out.push_back(child.get());
    return out.size();
}

size_t CDataTree::FindChildren(std::string_view path, std::vector<CDataTree*>& out) {
    std::vector<const CDataTree*> found;
    static_cast<const CDataTree*>(this)->FindChildren(path, found);
    out.clear();
    out.reserve(found.size());
    for (const CDataTree* node : found) out.push_back(const_cast<CDataTree*>(node));
    return out.size();
}

size_t CDataTree::CountChildren(std::string_view path) const {
    const auto [parentPath, name] = SplitLast(path);
    const CDataTree* parent = parentPath.empty() ? this : FindChild(parentPath, 0);
    if (!parent) return 0;
    size_t count = 0;
    for (const std::unique_ptr<CDataTree>& child : parent->m_children)
        if (DataNameEquals(child->m_strName, name)) ++count;
    return count;
}

// ---------------------------------------------------------------- value reads

CFloat3 CDataTree::GetValueVector3() const {
    float v[3];
    ReadFloats(m_value, v);
    return {v[0], v[1], v[2]};
}

CFloat4 CDataTree::GetValueFloat4() const {
    float v[4];
    ReadFloats(m_value, v);
    return {v[0], v[1], v[2], v[3]};
}

std::vector<std::string> CDataTree::GetValueStringList() const {
    std::string text;
    m_value.ToString(text);
    std::vector<std::string> items;
    size_t pos = 0;
    if (ParseNestedList(text.c_str(), pos, items)) return items;
    if (!text.empty()) items.push_back(std::move(text));
    return items;
}

// ---------------------------------------------------------------- child reads

std::string CDataTree::GetChildString(std::string_view path, const std::string& def) const {
    const CDataTree* child = FindChild(path, 0);
    return child ? child->GetValueString() : def;
}

bool CDataTree::GetChildBool(std::string_view path, bool def) const {
    const CDataTree* child = FindChild(path, 0);
    return child ? child->m_value.GetBool() : def;
}

int32_t CDataTree::GetChildInt(std::string_view path, int32_t def) const {
    const CDataTree* child = FindChild(path, 0);
    return child ? child->m_value.GetInt32() : def;
}

uint32_t CDataTree::GetChildUInt(std::string_view path, uint32_t def) const {
    const CDataTree* child = FindChild(path, 0);
    return child ? child->m_value.GetUInt32() : def;
}

uint16_t CDataTree::GetChildUInt16(std::string_view path, uint16_t def) const {
    const CDataTree* child = FindChild(path, 0);
    if (!child) return def;
    uint16_t v = 0;
    child->m_value.GetUInt16(v);
    return v;
}

float CDataTree::GetChildFloat(std::string_view path, float def) const {
    const CDataTree* child = FindChild(path, 0);
    return child ? child->m_value.GetFloat() : def;
}

CFloat3 CDataTree::GetChildVector3(std::string_view path, const CFloat3& def) const {
    const CDataTree* child = FindChild(path, 0);
    return child ? child->GetValueVector3() : def;
}

CFloat4 CDataTree::GetChildFloat4(std::string_view path, const CFloat4& def) const {
    const CDataTree* child = FindChild(path, 0);
    return child ? child->GetValueFloat4() : def;
}

CFloatPair CDataTree::GetChildFloatPair(std::string_view path, const CFloatPair& def) const {
    const CDataTree* child = FindChild(path, 0);
    return child ? child->m_value.GetFloatPair() : def;
}

CIntPair CDataTree::GetChildIntPair(std::string_view path, const CIntPair& def) const {
    const CDataTree* child = FindChild(path, 0);
    if (!child) return def;
    std::vector<int32_t> items;
    child->m_value.GetIntList(items);
    return {items.size() > 0 ? items[0] : 0, items.size() > 1 ? items[1] : 0};
}

CIntPair CDataTree::GetChildRange(std::string_view path, const CIntPair& def) const {
    const CDataTree* child = FindChild(path, 0);
    return child ? child->m_value.GetIntPair() : def;
}

std::vector<int32_t> CDataTree::GetChildIntList(std::string_view path) const {
    std::vector<int32_t> out;
    if (const CDataTree* child = FindChild(path, 0)) child->m_value.GetIntList(out);
    return out;
}

} // namespace Sdk
