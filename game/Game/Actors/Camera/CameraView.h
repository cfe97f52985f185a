#pragma once
// KR::CCameraView: a saved view of the match camera, eight floats in order:
// a first pair, a second pair, a single value and a triple. A new record
// holds 0, 0, 0, 0, -1, 0, 0, 0: a negative fifth value marks a record that
// holds no view. What the values mean belongs to the camera controller.
//
// KR::CCameraController: the controller a camera state holds once it is set
// up (least form): it keeps the values a view records and its travel
// direction (-1, 0 or +1).

#include <array>
#include <cstdint>

namespace KR {

struct CCameraView {
    std::array<float, 8> m_afValues{0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f};

    float Get(size_t index) const { return index < m_afValues.size() ? m_afValues[index] : 0.0f; }
    void Set(size_t index, float value) {
        if (index < m_afValues.size()) m_afValues[index] = value;
    }
    // The record holds a view (its fifth value is 0 or more).
    bool HoldsView() const { return m_afValues[4] >= 0.0f; }
};

class CCameraController {
public:
    // Writes its first pair, second pair, single value and triple into the
    // record, in that order; true.
    bool SaveView(CCameraView& view) const;
    // With a record that holds a view: takes the values back and adds the
    // sign of (second pair's first - first pair's first) to its travel
    // direction, kept within -1..1. A record without a view changes nothing.
    void RestoreView(const CCameraView& view);

    float GetValue(size_t index) const { return index < m_afValues.size() ? m_afValues[index] : 0.0f; }
    void SetValue(size_t index, float value) {
        if (index < m_afValues.size()) m_afValues[index] = value;
    }
    int32_t GetDirection() const { return m_iDirection; }

private:
    std::array<float, 8> m_afValues{};
    int32_t m_iDirection = 0;
};

} // namespace KR
