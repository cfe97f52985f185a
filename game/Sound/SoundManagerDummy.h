#pragma once
// KR::CSoundManagerDummy: the silent sound manager. It creates no tickets,
// plays nothing, and answers every play, stop and load with success, so the
// game runs unchanged without sound. Its Init is never called.

#include "game/Sound/SoundManager.h"

namespace KR {

class CSoundManagerDummy : public CSoundManager {
    SDK_DECLARE_CLASS(CSoundManagerDummy)
public:
    CSoundManagerDummy();
    ~CSoundManagerDummy() override;

    void Release() override {}
    bool Update(float) override { return true; }
    CSoundTicket* CreateTicket(const std::string&) override { return nullptr; }
    void DeleteTicket(CSoundTicket*) override {}
    bool Play(CSoundTicket*) override { return true; }
    bool PlayAt(CSoundTicket*, const float[3]) override { return true; }
    bool PlayOn(CSoundTicket*, Sdk::CActor*) override { return true; }
    bool Stop(CSoundTicket*) override { return true; }
    bool StopNow(CSoundTicket*) override { return true; }
    bool LoadSounds(const Sdk::CDataTree*) override { return true; }
    bool UnloadSounds(const Sdk::CDataTree*) override { return true; }
    bool IsFading() const override { return false; }
    bool SetGroupVolume(int, float) override { return true; }
    float GetGroupVolume(int) const override { return 0.0f; }
    void SetListener(const float[3], const float[3]) override {}
};

} // namespace KR
