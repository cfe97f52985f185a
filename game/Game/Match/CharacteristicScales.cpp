#include "game/Game/Match/CharacteristicScales.h"

#include <algorithm>
#include <cmath>

#include "game/Game/Match/RulesVersion.h"

namespace KR {

namespace {

constexpr float kSixtieth = 0.06f;

// The table the scaled rolls and the armour scale use.
constexpr float kArmourTable[ARMOUR_TABLE_SIZE] = {
    0.0f, 1.0f, 2.7777777f, 8.333333f, 16.666666f, 27.777779f, 41.666668f,
    58.333332f, 72.22222f, 83.333336f, 91.666664f, 97.22222f, 100.0f,
};

// The table the characteristic buffs step armour values through.
constexpr float kArmourStepTable[ARMOUR_TABLE_SIZE] = {
    0.0f, 1.0f, 2.777778f, 8.333333f, 16.666666f, 27.777779f, 41.666668f,
    58.333332f, 72.222221f, 83.333336f, 91.666664f, 97.222221f, 100.0f,
};

} // namespace

float GetFaceStep() {
    return IsRulesAbove_1_0_1_7() ? 16.667f : 16.666666f;
}

int ConvertValueRulesVersion(float x) {
    if (IsRulesAbove_1_0_1_7()) return static_cast<int>(std::floor(x * kSixtieth + 0.5f));
    return std::clamp(static_cast<int>(std::ceil(x * kSixtieth)), 0, 6);
}

int PercentToFacesAwayFromZero(float x) {
    const float faces = x * kSixtieth;
    return static_cast<int>(x >= 0.0f ? std::ceil(faces) : std::floor(faces));
}

int AgilityToPoints(float x) {
    if (IsRulesAbove_1_0_1_7()) return ConvertValueRulesVersion(x);
    return std::clamp(static_cast<int>(std::floor(std::fabs(x) * kSixtieth + 0.5f)), 0, 6);
}

float FacesToPercent(int n) {
    if (IsRulesAbove_1_0_1_7()) return static_cast<float>(n) * 16.667f;
    return std::clamp(static_cast<float>(n) * 16.666666f, 1.0f, 100.0f);
}

int RatingToStars(float x) {
    return std::clamp(static_cast<int>(std::floor((x - 50.0f) * 0.04f * 3.0f + 0.5f)) + 6, 0, 12);
}

float StarsToRating(int p) {
    return std::clamp(static_cast<float>(p - 6) * 25.0f / 3.0f + 50.0f, 1.0f, 100.0f);
}

int ValueToTenScale(float x) {
    return std::clamp(static_cast<int>(std::floor((x - 20.0f) * 0.1f + 0.5f)), 0, 10);
}

float TenScaleToValue(int p) {
    return std::clamp(static_cast<float>(p) * 10.0f + 20.0f, 1.0f, 120.0f);
}

const float* GetArmourTable() {
    return kArmourTable;
}

int GetThresholdStep(float x) {
    for (int i = 1; i <= 12; ++i) {
        if (kArmourTable[i] > x + 0.01f) return i - 1;
    }
    return 12;
}

float ThresholdStepToPercent(int i) {
    return kArmourTable[std::clamp(i, 2, 12)];
}

float StepArmourValue(float x, int8_t m) {
    if (x < kArmourStepTable[2]) return kArmourStepTable[2];
    if (x > 100.0f) return 100.0f;
    int e = ARMOUR_TABLE_SIZE - 1;
    for (int i = 0; i < ARMOUR_TABLE_SIZE; ++i) {
        if (!(kArmourStepTable[i] < x - 0.01f)) {
            e = i;
            break;
        }
    }
    return kArmourStepTable[std::clamp(e + m, 2, 12)];
}

} // namespace KR
