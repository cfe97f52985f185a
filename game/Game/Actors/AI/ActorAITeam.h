#pragma once
// The computer teams (least forms): KR::CActorAITeam with its enable byte and
// behaviour mode, and KR::CActorAITeamRT, the real-time kind, with one
// computer-character record per character number and two target characters.

#include <cstdint>
#include <vector>

#include "game/Game/Actors/Game/Actor.h"

namespace Sdk {
class CState;
}

namespace KR {

class CActorCharacter;
class CCell;

class CActorAITeam : public CActor {
    SDK_DECLARE_CLASS(CActorAITeam)
public:
    CActorAITeam();
    ~CActorAITeam() override;

    uint8_t GetEnabled() const { return m_uEnabled; }
    void SetEnabled(uint8_t value) { m_uEnabled = value; }
    // 0 stops the current behaviour, 1 to 8 start one of the team behaviours.
    uint8_t GetMode() const { return m_uMode; }
    void SetMode(uint8_t mode) { m_uMode = mode; }

private:
    uint8_t m_uEnabled = 0;
    uint8_t m_uMode = 0;
};

// One computer character of the real-time computer team.
struct SAICharacterRecord {
    CActorCharacter* pCharacter = nullptr;
    CActorCharacter* pProtected = nullptr;
    CActorCharacter* pFought = nullptr;
    CCell* pTargetCell = nullptr;
    int32_t iRole = 14;
    int32_t aiValues[4] = {0, 0, 0, 0};
    int32_t iRoleType = 0;
    // Milliseconds before the record acts again.
    int32_t iDelay = 0;
    Sdk::CState* pState = nullptr;
};

class CActorAITeamRT : public CActorAITeam {
    SDK_DECLARE_CLASS(CActorAITeamRT)
public:
    static constexpr int32_t kRoleStop = 14;

    std::vector<SAICharacterRecord>& GetRecords() { return m_records; }
    const std::vector<SAICharacterRecord>& GetRecords() const { return m_records; }
    // The record at that character number, or null.
    SAICharacterRecord* GetRecord(size_t number);

    void AssignRole(uint8_t number, uint8_t role, uint8_t flag);
    void SetCharacterDelay(uint8_t slot, uint8_t seconds);
    void SetRoleType(uint8_t number, int32_t kind);

    CActorCharacter* GetTarget(size_t index) const { return index < 2 ? m_apTargets[index] : nullptr; }
    void SetTarget(size_t index, CActorCharacter* character) {
        if (index < 2) m_apTargets[index] = character;
    }

private:
    std::vector<SAICharacterRecord> m_records;
    CActorCharacter* m_apTargets[2] = {nullptr, nullptr};
};

} // namespace KR
