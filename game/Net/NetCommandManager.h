#pragma once
// KR::CNetCommandManager: the network manager instance the game keeps, with
// the lockstep command layer on top of KR::CNetManager.
//
// The "Net" game system creates it and calls InitPlain (local session) or,
// when the command line asks to host or join, InitHostOrJoin and Connect;
// Update and Step run every frame; Release ends it.
//
// Not done yet: the command records, their execution, the synchronisation
// checksums and the LAN game description.

#include "game/Net/NetCommand.h"
#include "game/Net/NetManager.h"

namespace KR {

class CNetCommandManager : public CNetManager {
    SDK_DECLARE_CLASS(CNetCommandManager)
public:
    CNetCommandManager();
    ~CNetCommandManager() override;

    // Init with the connection settings (port -1: from the node).
    bool InitHostOrJoin(const Sdk::CDataTree* node, bool host, const Sdk::CNetAddress& address,
                        const std::string& name, int port, int maxConnections) {
        return Init(node, host, address, name, port, maxConnections);
    }
    // InitLocal; true.
    bool InitPlain(const Sdk::CDataTree* node) { return InitLocal(node); }

    // Runs one command record; deferred is 1 for a character's queued order.
    virtual bool ExecuteCommand(const CNetCommand* record, uint8_t deferred);
};

} // namespace KR
