// Custom races: the race editor's rules for a player type held in memory
// (characteristic limits, skills allowed, price range). No database.

#include <array>
#include <vector>

#include "Sdk/Common/Output.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Manager/ManagerRace.h"

namespace KR {

namespace {

// The shown movement, strength, agility and armour of a type (index kind - 1).
using TShownCharacteristics = std::array<int, 4>;

constexpr TShownCharacteristics kEditorLowest = {2, 1, 1, 5};
constexpr TShownCharacteristics kEditorHighest = {9, 5, 4, 10};

CDBColumn EditorCharacteristicColumn(size_t index) {
    switch (index) {
    case 0: return DBColumn_Characteristics_fMovementAllowance_7();
    case 1: return DBColumn_Characteristics_fStrength_8();
    case 2: return DBColumn_Characteristics_fAgility_9();
    default: return DBColumn_Characteristics_fArmourValue_10();
    }
}

TShownCharacteristics ReadEditorShownValues(const CDBRow& type) {
    return {RatingToStars(type.GetFloat(EditorCharacteristicColumn(0))),
            ValueToTenScale(type.GetFloat(EditorCharacteristicColumn(1))),
            ConvertValueRulesVersion(type.GetFloat(EditorCharacteristicColumn(2))),
            GetThresholdStep(type.GetFloat(EditorCharacteristicColumn(3)))};
}

float EditorShownToStored(size_t index, int shown) {
    switch (index) {
    case 0: return StarsToRating(shown);
    case 1: return TenScaleToValue(shown);
    case 2: return FacesToPercent(shown);
    default: return ThresholdStepToPercent(shown);
    }
}

bool IsEditorCharacteristicKind(int kind) { return kind >= 1 && kind <= 4; }

int32_t EditorPrice(const TShownCharacteristics& shown, const std::vector<int32_t>& skills) {
    return CManagerRace::ComputePlayerPrice(shown[0], shown[1], shown[2], shown[3], skills);
}

// The shown values after moving one characteristic by delta, and whether the
// limits hold for that characteristic and every later one.
bool MoveWithinEditorLimits(int kind, int delta, TShownCharacteristics& shown) {
    if (!IsEditorCharacteristicKind(kind)) return true;
    const size_t first = static_cast<size_t>(kind - 1);
    shown[first] += delta;
    for (size_t i = first; i < shown.size(); ++i) {
        if (delta > 0 && shown[i] > kEditorHighest[i]) return false;
        if (delta < 0 && shown[i] < kEditorLowest[i]) return false;
    }
    return true;
}

bool ApplyEditorChange(int kind, int delta, CDBRow* type, const std::vector<int32_t>& skills) {
    if (type == nullptr) {
        SDK_WARNING("Null row pointer");
        return false;
    }
    const bool allowed = delta > 0 ? CManagerRace::CanRaiseCharacteristic(kind, *type, skills)
                                   : CManagerRace::CanLowerCharacteristic(kind, *type, skills);
    if (!allowed) return false;
    TShownCharacteristics shown = ReadEditorShownValues(*type);
    if (IsEditorCharacteristicKind(kind)) {
        const size_t index = static_cast<size_t>(kind - 1);
        shown[index] += delta;
        type->SetFloat(EditorCharacteristicColumn(index), EditorShownToStored(index, shown[index]));
    }
    type->SetInt(DBColumn_iPrice_11(), EditorPrice(shown, skills));
    return true;
}

} // namespace

bool CManagerRace::IsPlayerTypePriceInRange(int32_t price) {
    return price >= kPlayerTypeMinPrice && price <= kPlayerTypeMaxPrice;
}

int32_t CManagerRace::PriceToSteps(int32_t price) { return price >= 105000 ? (price - 50000) / 5000 : price / 10000; }

bool CManagerRace::CanRaiseCharacteristic(int kind, const CDBRow& typeRow, const std::vector<int32_t>& skills) {
    TShownCharacteristics shown = ReadEditorShownValues(typeRow);
    if (!MoveWithinEditorLimits(kind, 1, shown)) return false;
    const int ma = shown[0], st = shown[1], ag = shown[2], av = shown[3];
    if ((kind == CHARACTERISTIC_STRENGTH || kind == CHARACTERISTIC_AGILITY) && st + ag > 7) return false;
    // Every chosen skill must stay allowed with the new characteristics.
    for (int32_t skill : skills)
        if (!IsSkillAllowed(ma, st, ag, av, skill)) return false;
    return IsPlayerTypePriceInRange(EditorPrice(shown, skills));
}

bool CManagerRace::CanLowerCharacteristic(int kind, const CDBRow& typeRow, const std::vector<int32_t>& skills) {
    TShownCharacteristics shown = ReadEditorShownValues(typeRow);
    if (!MoveWithinEditorLimits(kind, -1, shown)) return false;
    return IsPlayerTypePriceInRange(EditorPrice(shown, skills));
}

bool CManagerRace::RaiseCharacteristic(int kind, CDBRow* typeRow, const std::vector<int32_t>& skills) {
    return ApplyEditorChange(kind, 1, typeRow, skills);
}

bool CManagerRace::LowerCharacteristic(int kind, CDBRow* typeRow, const std::vector<int32_t>& skills) {
    return ApplyEditorChange(kind, -1, typeRow, skills);
}

bool CManagerRace::UpdatePlayerTypePrice(CDBRow* typeRow, const std::vector<int32_t>& skills) {
    if (typeRow == nullptr) {
        SDK_WARNING("Null row pointer");
        return false;
    }
    typeRow->SetInt(DBColumn_iPrice_11(), EditorPrice(ReadEditorShownValues(*typeRow), skills));
    return true;
}

bool CManagerRace::CanAddSkill(const CDBRow& typeRow, const int& skillId) {
    const TShownCharacteristics shown = ReadEditorShownValues(typeRow);
    return CanAddSkill(shown[0], shown[1], shown[2], shown[3], typeRow.GetInt(DBColumn_iPrice_11()), skillId);
}

bool CManagerRace::CanRemoveSkill(const CDBRow& typeRow, const int& skillId) {
    const TShownCharacteristics shown = ReadEditorShownValues(typeRow);
    const int32_t steps = PriceToSteps(typeRow.GetInt(DBColumn_iPrice_11())) -
                          GetSkillPriceSteps(shown[0], shown[1], shown[2], shown[3], skillId);
    return IsPlayerTypePriceInRange(StepsToPrice(steps));
}

bool CManagerRace::IsPriceInRange(const CDBRow& typeRow) {
    return IsPlayerTypePriceInRange(typeRow.GetInt(DBColumn_iPrice_11()));
}

} // namespace KR
