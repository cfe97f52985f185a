#pragma once
// The lockstep's per-turn data: the seven synchronisation checksums, a
// command list, one player's batch of one turn as the receiver holds it, and
// a locally stored turn with its 48-byte wire header.

#include <array>
#include <cstdint>
#include <vector>

#include "game/Net/NetCommand.h"

namespace KR {

// Rand, Ball, Pos, Status, Caracs, TCell, TChar (in this order on the wire).
struct CNetSyncChecksums {
    static constexpr size_t kCount = 7;
    std::array<int32_t, kCount> aiValues{};

    int32_t& Rand() { return aiValues[0]; }
    int32_t& Ball() { return aiValues[1]; }
    int32_t& Pos() { return aiValues[2]; }
    int32_t& Status() { return aiValues[3]; }
    int32_t& Caracs() { return aiValues[4]; }
    int32_t& TCell() { return aiValues[5]; }
    int32_t& TChar() { return aiValues[6]; }
    bool operator==(const CNetSyncChecksums&) const = default;
};

// Records lent by the record pool, in the order they were appended.
using CCommandList = std::vector<CNetCommand*>;

// One player's batch of one turn.
struct CTurnBatch {
    uint32_t uSenderLow = 0;
    uint32_t uSenderHigh = 0;
    int32_t iSession = 0;
    uint32_t uTurn = 0;
    CNetSyncChecksums checksums;
    CCommandList commands;

    uint64_t GetSenderId() const { return (static_cast<uint64_t>(uSenderHigh) << 32) | uSenderLow; }
};

// A batch built outside the pipeline (the replay's), copied in by
// AddReceivedBatch.
struct CTurnBatchData {
    uint32_t uSenderLow = 0;
    uint32_t uSenderHigh = 0;
    int32_t iSession = 0;
    uint32_t uTurn = 0;
    CNetSyncChecksums checksums;
    std::vector<CNetCommand> commands;
};

// The wire header of a turn batch (48 bytes, little-endian).
struct STurnHeader {
    static constexpr size_t kSize = 48;
    uint32_t uSenderLow = 0;
    uint32_t uSenderHigh = 0;
    int32_t iSession = 0;
    uint32_t uTurn = 0;
    CNetSyncChecksums checksums;

    void Write(uint8_t* out) const;
    static STurnHeader Read(const uint8_t* in);
};

// A locally stored turn: its list (null for a slot that only fills a gap)
// and its header.
struct CPendingTurn {
    CCommandList* pCommands = nullptr;
    STurnHeader header;
};

} // namespace KR
