#include "game/Manager/ManagerShared.h"

#include "Sdk/Utility/Random.h"
#include "game/DB/DBRow.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerChampionship.h"

namespace KR {

int32_t InterpolateStep(int32_t from, int32_t to, int32_t step, int32_t steps) {
    const float t = steps == 1 ? 0.0f : static_cast<float>(step - 1) / static_cast<float>(steps - 1);
    return static_cast<int32_t>((1.0f - t) * static_cast<float>(from) + t * static_cast<float>(to));
}

std::string AppendSuffix01(const std::string& text) { return text + "_01"; }

int32_t Draw(Sdk::CRandom& source) { return source.NextInt(); }

int32_t DrawInRange(Sdk::CRandom& source, int8_t low, int8_t high) { return source.RangeInt(low, high); }

void AddInflictedTouchdown(CDBRow& record) { AddToPlayerStatistic(record, DBColumn_Inflicted_iTouchdowns_7(), 1); }

} // namespace KR
