#pragma once
// KR::CManagerStatistics: the statistics manager.

#include "game/Manager/ManagerBase.h"

namespace KR {

class CManagerStatistics : public CManagerBase {
public:
    CManagerStatistics();
    ~CManagerStatistics() override;

    // True.
    bool Init(const Sdk::CDataTree* node) override;
    // Nothing to release.
    void Release() override;
};

} // namespace KR
