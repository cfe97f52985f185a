#pragma once
// KR::CMatchSimulator: plays the matches of the computer teams without a
// match scene. It is configured by the match manager's node ("Match").

#include <memory>

#include "game/Manager/ManagerBase.h"

namespace KR {

class CMatchSimulator : public CManagerBase {
public:
    CMatchSimulator();
    ~CMatchSimulator() override;

    // Keeps a copy of the node's settings (none for a null node). True.
    bool Init(const Sdk::CDataTree* node) override;
    void Release() override;

    const Sdk::CDataTree* GetSettings() const { return m_pSettings.get(); }

private:
    std::unique_ptr<Sdk::CDataTree> m_pSettings;
};

} // namespace KR
