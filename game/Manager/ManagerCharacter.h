#pragma once
// KR::CManagerCharacter: the character (player) manager. It keeps 135 lists
// of rows, one per list kind of its own.

#include <array>
#include <vector>

#include "game/DB/DBRow.h"
#include "game/Manager/ManagerBase.h"

namespace KR {

class CManagerCharacter : public CManagerBase {
public:
    static constexpr size_t kListCount = 135;
    using TRowList = std::vector<CDBRow>;

    CManagerCharacter();
    ~CManagerCharacter() override;

    bool Init(const Sdk::CDataTree* node) override;
    // Empties every list.
    void Release() override;

    // The list of that number (0 .. 134), or null.
    TRowList* GetList(size_t index) { return index < kListCount ? &m_aLists[index] : nullptr; }

private:
    std::array<TRowList, kListCount> m_aLists;
};

} // namespace KR
