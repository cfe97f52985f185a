#pragma once
// KR::CObjectThrower: the crowd's thrown objects of a match, loaded from the
// match configuration's "ThrownObjects" node. The least form requires the
// node, keeps the names of its children (the kinds of objects) and throws
// nothing: objects fly only in the real-time match's play.

#include <cstdint>
#include <string>
#include <vector>

namespace Sdk {
class CDataTree;
}

namespace KR {

class CObjectThrower {
public:
    // False (logged) for a null node; an empty node is a thrower without
    // objects.
    bool Load(const Sdk::CDataTree* node);
    // The frame of the thrower (nothing to throw yet).
    void Update(int32_t dt);
    void Release();
    bool IsLoaded() const { return m_bLoaded; }
    const std::vector<std::string>& GetObjectKinds() const { return m_kinds; }

private:
    bool m_bLoaded = false;
    std::vector<std::string> m_kinds;
};

} // namespace KR
