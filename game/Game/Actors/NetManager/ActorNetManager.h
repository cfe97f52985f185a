#pragma once
// KR::CActorNetManager: the net-manager actor (least form): its mode, of
// which 2 and 3 are the network-match modes. In those modes the pre-match
// petty-cash choice reaches it as well as the GUI.

#include <cstdint>

#include "game/Game/Actors/Game/Actor.h"

namespace KR {

class CActorNetManager : public CActor {
    SDK_DECLARE_CLASS(CActorNetManager)
public:
    static constexpr int32_t kModeNetworkMatch = 2;
    static constexpr int32_t kModeNetworkMatchLaunched = 3;

    CActorNetManager();
    ~CActorNetManager() override;

    int32_t GetMode() const { return m_iMode; }
    void SetMode(int32_t mode) { m_iMode = mode; }
    // The mode is 2 or 3.
    bool IsInNetworkMatch() const { return m_iMode == kModeNetworkMatch || m_iMode == kModeNetworkMatchLaunched; }

private:
    int32_t m_iMode = 0;
};

} // namespace KR
