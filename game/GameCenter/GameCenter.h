#pragma once
// KR::CGameCenter: the online lobby front end.
//
// The "Game-Center" game system constructs it and calls Init with the
// start-up configuration's "Net" node (not its own "GameCenter" node), the
// current language of the text service and the game log; Update and Step
// run every frame.
//
// Not done yet: there is no lobby server connection. Init keeps its
// arguments and succeeds, the lobby stays disconnected, and NAT probes
// asked for by the network manager are dropped.

#include <cstdint>
#include <string>

#include "Sdk/Common/NonCopyable.h"

namespace Sdk {
class CDataTree;
class CLog;
} // namespace Sdk

namespace KR {

struct CLocalizeLanguage;

class CGameCenter : public Sdk::CNonCopyable {
public:
    CGameCenter();
    virtual ~CGameCenter();

    virtual bool Init(const Sdk::CDataTree* netNode, const CLocalizeLanguage* language, Sdk::CLog* log);
    virtual void Release();
    virtual bool Update(float frameTime);
    // True.
    virtual bool Step(float frameTime);

    // A NAT probe towards a peer (station URL and three values).
    virtual void SendNatProbe(const std::string& station, uint32_t value1, uint32_t value2, uint32_t value3);

    bool IsInitialized() const { return m_bInitialized; }
    bool IsConnected() const { return false; }
    const Sdk::CDataTree* GetNetNode() const { return m_pNetNode; }
    const CLocalizeLanguage* GetLanguage() const { return m_pLanguage; }

private:
    bool m_bInitialized = false;
    const Sdk::CDataTree* m_pNetNode = nullptr;
    const CLocalizeLanguage* m_pLanguage = nullptr;
    Sdk::CLog* m_pLog = nullptr;
};

} // namespace KR
