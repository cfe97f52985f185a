#pragma once
// KR::CNameGenerator: makes the names of generated players from the name
// parts of the main database.

#include "game/Manager/ManagerBase.h"

namespace KR {

class CNameGenerator : public CManagerBase {
public:
    CNameGenerator();
    ~CNameGenerator() override;

    // Fails ("Main DB is not loaded!" in the game log) when the main database
    // is not open.
    bool Init(const Sdk::CDataTree* node) override;
    void Release() override;
};

} // namespace KR
