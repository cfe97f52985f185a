#pragma once
// KR::CAIParameters: the computer opponent's data for a match, loaded from
// the match configuration's "AI" node for the match's difficulty. The least
// form only requires the node and remembers the difficulty and the set-up's
// name; the tuning the computer teams read comes later.

#include <cstdint>
#include <string>

namespace Sdk {
class CDataTree;
}

namespace KR {

class CAIParameters {
public:
    // False (logged) for a null node.
    bool Load(const Sdk::CDataTree* node, int32_t difficulty, const std::string& name);
    bool IsLoaded() const { return m_bLoaded; }
    int32_t GetDifficulty() const { return m_iDifficulty; }
    const std::string& GetName() const { return m_strName; }

private:
    bool m_bLoaded = false;
    int32_t m_iDifficulty = 0;
    std::string m_strName;
};

} // namespace KR
