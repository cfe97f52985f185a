#pragma once
// KR::CSoundManagerDummy: the silent sound manager. It creates no tickets,
// plays nothing, and answers every play, stop and load with success, so the
// game runs unchanged without sound. Its Init is never called.
//
// The operations it keeps from KR::CSoundManager (SoundPlay and the plays
// with a callback or an item) refuse the null ticket it hands out: the
// callback gets (null, 0) and the result is false. Everything that would
// load or create something answers empty, never reaching a sound system.

#include "game/Sound/SoundManager.h"

namespace KR {

class CSoundManagerDummy : public CSoundManager {
    SDK_DECLARE_CLASS(CSoundManagerDummy)
public:
    CSoundManagerDummy();
    ~CSoundManagerDummy() override;

    void Release() override {}
    bool Update(float) override { return true; }
    CSoundTicket* CreateTicketFor(const std::string&, int) override { return nullptr; }
    CSoundTicket* CreateTicket(const std::string&) override { return nullptr; }
    void DeleteTicket(CSoundTicket*) override {}
    bool Play(CSoundTicket*) override { return true; }
    bool Stop(CSoundTicket*) override { return true; }
    bool LoadSounds(const Sdk::CDataTree*, bool) override { return true; }
    bool UnloadSounds(const Sdk::CDataTree*) override { return true; }
    bool IsFading() const override { return false; }
    bool PlayAt(CSoundTicket*, const float[3]) override { return true; }
    bool PlayOn(CSoundTicket*, Sdk::CActor*) override { return true; }
    bool StopTicket(CSoundTicket*, bool) override { return true; }
    bool StopNow(CSoundTicket*) override { return true; }
    bool SetGroupVolume(int, float) override { return true; }
    float GetGroupVolume(int) const override { return 0.0f; }
    void SetListener(const float[3], const float[3]) override {}
    bool LoadPublicPositions(const Sdk::CDataTree*, std::vector<Sdk::CFloat3>*) override { return true; }
    // Kept slots made safe without a sound system.
    bool LoadChannelGroupTypes() override { return false; }
    bool LoadGroups(const Sdk::CDataTree*, bool) override { return true; }
    bool UnloadGroups(const Sdk::CDataTree*) override { return true; }
    Sdk::CSound* LoadSound(const std::string&, uint32_t*, bool, Sdk::CFileDisk*) override { return nullptr; }
    CSoundGroupInfo* FindGroup(const std::string&) const override { return nullptr; }
    CSoundGroupInfo* CreateGroup(const Sdk::CDataTree*, const Sdk::CDataTree*) override { return nullptr; }
    bool LoadEntry(const Sdk::CDataTree*, Sdk::CSound**, CSoundParams**, std::string*, CSoundGroupInfo*, int) override {
        return false;
    }
    Sdk::CSoundChannelGroup* FindChannelGroupByType(int) override { return nullptr; }
    // The silent manager's own extra slot.
    virtual bool Accept(int, int) { return true; }
};

} // namespace KR
