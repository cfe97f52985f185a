#pragma once
// KR::CManagerRanking: the ranking manager.

#include "game/Manager/ManagerBase.h"

namespace KR {

class CManagerRanking : public CManagerBase {
public:
    CManagerRanking();
    ~CManagerRanking() override;

    // True.
    bool Init(const Sdk::CDataTree* node) override;
    // Nothing to release.
    void Release() override;
};

} // namespace KR
