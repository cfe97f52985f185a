#pragma once
// A player's characteristics and their temporary raises (buffs) and lowerings
// (debuffs).
//
// Kinds: 1 movement allowance (MA), 2 strength (ST), 3 agility (AG), 4 armour
// value (AV). Values are floats in internal units: MA in steps of 100/12, ST in
// steps of 10, AG in steps of one die face (GetFaceStep), AV as a percentage of
// the 2d6 armour table.

#include <cstdint>
#include <string>

#include "Sdk/Common/ClassDesc.h"
#include "game/Game/Match/EffectAttachment.h"

namespace KR {

class IMatchCharacter;

enum ECharacteristicKind : int {
    CHARAC_MA = 1,
    CHARAC_ST = 2,
    CHARAC_AG = 3,
    CHARAC_AV = 4,
};

// Localised text ids of the kinds' names (10 MA, 11 ST, 12 AG, 13 AV).
int32_t GetCharacteristicNameTextId(int kind);

// A player's characteristics record.
struct CCharacteristics {
    std::string m_strName;
    uint8_t m_uNumber = 0;

    // The number as texts and log entries show it: two digits ("07").
    std::string GetNumberText() const { return FormatNumberText(m_uNumber); }
    static std::string FormatNumberText(unsigned number);

    float m_fBaseMA = 0.0f, m_fBaseST = 0.0f, m_fBaseAG = 0.0f, m_fBaseAV = 0.0f;
    float m_fBuffMA = 0.0f, m_fBuffST = 0.0f, m_fBuffAG = 0.0f, m_fBuffAV = 0.0f;
    float m_fDebuffMA = 0.0f, m_fDebuffST = 0.0f, m_fDebuffAG = 0.0f, m_fDebuffAV = 0.0f;
    float m_fExtraMA = 0.0f;

    // The buff of a kind: +8.333333 MA, +10 ST, +one agility step AG, +1 AV
    // when on, 0 when off. Other kinds are ignored.
    void SetBuff(int kind, bool on);
    // The debuff of a kind: the negative of the buff amount when on, 0 when off.
    void SetDebuff(int kind, bool on);
    // The buff or debuff field of a kind (0 for other kinds).
    float GetBuff(int kind) const;
    float GetDebuff(int kind) const;

    float GetTotalMA() const { return m_fBuffMA + m_fBaseMA + m_fDebuffMA + m_fExtraMA; }
    float GetTotalST() const { return m_fBuffST + m_fBaseST + m_fDebuffST; }
    float GetTotalAG() const { return m_fBuffAG + m_fBaseAG + m_fDebuffAG; }
    // The base AV moved along the armour table by the buff and debuff steps.
    float GetTotalAV() const;
    // The current value of a kind as compared and shown: the total truncated
    // toward zero (0 for other kinds).
    int32_t GetCurrentValue(int kind) const;

private:
    float* BuffField(int kind);
    float* DebuffField(int kind);
};

// One per player: forced buffs and debuffs (spells, thrown objects, real-time
// blocks) that stay until switched off, and periodic random draws with a
// percentage chance per kind that last until the next draw.
class CCharacteristicsManager {
    SDK_DECLARE_ROOT_CLASS(CCharacteristicsManager)
public:
    CCharacteristicsManager() = default;
    virtual ~CCharacteristicsManager() = default;
    CCharacteristicsManager(const CCharacteristicsManager&) = delete;
    CCharacteristicsManager& operator=(const CCharacteristicsManager&) = delete;

    // Binds the player and clears its buffs and debuffs, the chances and the
    // forced flags; appends " C%02d:Buff=%02d%%,Debuff=%02d%%" per kind to the
    // log text when one is given. False for a null character.
    virtual bool Init(IMatchCharacter* character, std::string* logText = nullptr);
    // Moves a shown effect with the player.
    virtual bool RefreshEffect();
    // Ends the drawn buffs and debuffs when their time is over.
    virtual bool Update(int32_t& elapsedMs);

    // The periodic draw, when due: per kind, buff then debuff, one roll of the
    // match generator (0..100) each when the chance is above 0 and the buff or
    // debuff is not forced; on when chance >= roll.
    void ApplyDraws();
    // Forces (on) or ends (off) the buff or debuff of a kind (1..4).
    void SetBuff(int kind, bool on);
    void SetDebuff(int kind, bool on);
    // Real time: the player's running speed from its current MA.
    void UpdateSpeed();
    // A buff of at least one kind is forced.
    bool HasForcedBuff() const;

    // Chances in percent of a draw giving a buff or a debuff of a kind.
    void SetBuffChance(int kind, float percent);
    void SetDebuffChance(int kind, float percent);
    float GetBuffChance(int kind) const;
    float GetDebuffChance(int kind) const;
    bool IsBuffForced(int kind) const;
    bool IsDebuffForced(int kind) const;
    int32_t GetNextDraw() const { return m_iNextDraw; }
    void SetLogDraws(bool on) { m_bLogDraws = on; }
    SEffectAttachment& GetEffectAttachment() { return m_effect; }
    IMatchCharacter* GetOwner() const { return m_pOwner; }

private:
    void ShowChange(int kind, bool raised);
    void AnnounceChange();
    void Expire();

    IMatchCharacter* m_pOwner = nullptr;
    float m_afBuffChance[4] = {};
    float m_afDebuffChance[4] = {};
    bool m_abBuffForced[4] = {};
    bool m_abDebuffForced[4] = {};
    int32_t m_iNextDraw = 0;
    SEffectAttachment m_effect;
    bool m_bLogDraws = false;
};

} // namespace KR
