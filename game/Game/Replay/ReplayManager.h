#pragma once
// KR::CReplayManager: records the commands of a match into a replay database
// and plays them back through the lockstep pipeline.
//
// Recording (mode 1): at match loading Open(1, name) creates the replay file
// in save slot 8 (the replays folder) from the game database through the
// replay table filter, writes the "SavedGameInfo" header row, and archives
// the match set-up with the turn settings into its Match_strSave column;
// then every executed turn batch writes one "Replay_NetCommands" row per
// command (turn, sender's low word, type, the twelve argument bytes).
//
// Playback (mode 0): from the menus Open(0, name) loads the file, reads the
// header back (refusing a replay whose set-up cannot be read or whose turn
// settings differ from this machine's), queues the game actor's change to
// the match-loading state and the pop of the GUI's menu state, and ReadAll
// hands every recorded turn to the pipeline as a
// received batch, with factor records filling long gaps and an end record
// after the last turn. A replay whose name begins with "[LIVE]" is a stream
// still being written: ReadLive hands over only the new turns.
//
// The game actor owns the one instance.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/Net/TurnBatch.h"

namespace Sdk {
class CArchiveDatabase;
class CDataTree;
class CDatabase;
class CLog;
} // namespace Sdk

namespace KR {

class CActorGame;
class CManagerMatch;
class CNetManager;
class CSaves;

class CReplayManager {
public:
    enum EMode : int32_t { MODE_PLAYBACK = 0, MODE_RECORDING = 1 };
    static constexpr int kSaveSlot = 8;
    static constexpr uint32_t kLiveInterval = 2000;
    static constexpr uint32_t kIdleInterval = 86400000;
    static constexpr uint32_t kRealTimeEndDelay = 2000;
    static constexpr uint32_t kTurnBasedEndDelay = 240000;

    // The services it works with (the game sets them when it creates the
    // game actor): without saves nothing opens, without a match manager the
    // set-up is not archived, without a net manager no batch is handed over.
    struct SServices {
        CSaves* pSaves = nullptr;
        CManagerMatch* pMatchManager = nullptr;
        CNetManager* pNetManager = nullptr;
        Sdk::CLog* pLog = nullptr;
    };

    explicit CReplayManager(CActorGame* owner = nullptr);
    ~CReplayManager();
    CReplayManager(const CReplayManager&) = delete;
    CReplayManager& operator=(const CReplayManager&) = delete;

    void SetServices(const SServices& services) { m_services = services; }

    // Opens a replay for recording (1) or playback (0). Nothing changes
    // unless it succeeds; a failure is logged and gives false.
    bool Open(int32_t mode, const std::string& name);
    // Closes the open replay (if any): mode 1, nothing read, no end request.
    void Close();
    bool WriteHeader(const std::string& name);
    // Writes (recording) or reads (playback) the set-up and the turn settings.
    // False when the stored settings differ from this machine's.
    bool ArchiveHeader();
    // One row per record of an executed batch (nothing when no replay is open).
    void WriteTurn(const CTurnBatch& batch);
    void ReadAll();
    void ReadLive();
    void FillGap(uint32_t previous, uint32_t next);

    bool IsOpen() const { return m_pArchive != nullptr; }
    int32_t GetMode() const { return m_iMode; }
    bool IsPlayback() const { return m_iMode == MODE_PLAYBACK; }
    bool IsRecording() const { return m_iMode == MODE_RECORDING; }
    bool IsLive() const { return m_bLive; }
    uint32_t GetLastTurnRead() const { return m_uLastTurnRead; }
    bool IsEndRequested() const { return m_bEndRequested; }
    void SetEndRequested(bool requested) { m_bEndRequested = requested; }
    const std::string& GetFileName() const { return m_strFileName; }

    static const char* DBTable_Replay_NetCommands() { return "Replay_NetCommands"; }

private:
    struct SRow {
        uint32_t uTurn = 0;
        uint32_t uSender = 0;
        CNetCommand command;
    };
    CSaves* GetSaves() const;
    CManagerMatch* GetMatchManager() const;
    CNetManager* GetNetManager() const;
    Sdk::CLog* GetLog() const;
    Sdk::CDatabase* GetDatabase() const;
    bool ReadRows(std::map<uint32_t, std::vector<SRow>>& turns) const;
    // The batch of a recorded turn, pauses removed; stop is set by a type 59.
    static CTurnBatchData MakeBatch(uint32_t turn, const std::vector<SRow>& rows, bool& stop);
    void HandOver(const CTurnBatchData& batch) const;
    bool IsRealTimeMatch() const;
    void Reset();

    CActorGame* m_pOwner;
    SServices m_services;
    std::unique_ptr<Sdk::CArchiveDatabase> m_pArchive;
    std::unique_ptr<Sdk::CDataTree> m_pSetup;
    int32_t m_iMode = MODE_RECORDING;
    bool m_bEndRequested = false;
    std::string m_strFileName;
    uint32_t m_uLastTurnRead = 0;
    bool m_bLive = false;
};

} // namespace KR
