#pragma once
// KR::CManagerRace: the race manager, with the race rules that several
// managers share: which races may have an apothecary, which skills a player
// may take, and what a player costs.
//
// The characteristics MA, ST, AG and AV that these rules take are the small
// whole values shown to the player, not the stored ones.

#include <cstdint>
#include <vector>

#include "game/Manager/ManagerBase.h"

namespace KR {

class CManagerRace : public CManagerBase {
public:
    CManagerRace();
    ~CManagerRace() override;

    bool Init(const Sdk::CDataTree* node) override;
    void Release() override;

    // False for the races 10, 16, 17 and 18.
    static bool CanHaveApothecary(int raceId);
    // Whether a player of those characteristics may take the skill (MA and AV
    // play no part).
    static bool IsSkillAllowed(int ma, int st, int ag, int av, int skillId);
    // The price steps a skill adds to a player (characteristics play no part).
    static int8_t GetSkillPriceSteps(int ma, int st, int ag, int av, int skillId);
    // The price of a player of those characteristics and skills.
    static int32_t ComputePlayerPrice(int ma, int st, int ag, int av, const std::vector<int32_t>& skillIds);
    // Whether a skill may be added to a player type of those characteristics
    // and price: allowed, and the price with the skill stays within 30000 to
    // 130000.
    static bool CanAddSkill(int ma, int st, int ag, int av, int32_t typePrice, int skillId);

    // Price steps to price: s x 10000 up to 10 steps, (s + 10) x 5000 above.
    static int32_t StepsToPrice(int32_t steps);
};

} // namespace KR
