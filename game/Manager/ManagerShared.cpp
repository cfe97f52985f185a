#include "game/Manager/ManagerShared.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Sdk/Utility/Random.h"
#include "game/DB/DBRow.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerChampionship.h"

namespace KR {

int32_t InterpolateStep(int32_t from, int32_t to, int32_t step, int32_t steps) {
    const float t = steps == 1 ? 0.0f : static_cast<float>(step - 1) / static_cast<float>(steps - 1);
    return static_cast<int32_t>((1.0f - t) * static_cast<float>(from) + t * static_cast<float>(to));
}

uint8_t GetLowestFreeNumber(std::vector<uint8_t> numbers) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    numbers.erase(std::remove(numbers.begin(), numbers.end(), uint8_t{0}), numbers.end());
    for (size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] != i + 1) return static_cast<uint8_t>(i + 1);
    return static_cast<uint8_t>(numbers.size() + 1);  // 256 (all worn) reads 0
}

std::string AppendSuffix01(const std::string& text) { return text + "_01"; }

int32_t Draw(Sdk::CRandom& source) { return source.NextInt(); }

int32_t DrawInRange(Sdk::CRandom& source, int8_t low, int8_t high) { return source.RangeInt(low, high); }

void AddInflictedTouchdown(CDBRow& record) { AddToPlayerStatistic(record, DBColumn_Inflicted_iTouchdowns_7(), 1); }

uint32_t MakeSaveDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof(text), "%02d%02d%02d%02d", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min);
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
}

} // namespace KR
