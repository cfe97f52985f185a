#include "tools/modelgen/FxModels.h"

#include <numbers>
#include <vector>

#include "engine3d/animation/PrInterpController.h"
#include "engine3d/animation/PrInterpolator.h"
#include "engine3d/animation/PrKeyData.h"
#include "engine3d/main/PrStream.h"
#include "tools/modelgen/ModelGen.h"

namespace ModelGen {

PrNode* BuildFxPhase(const char* name, float size, float period, bool loop) {
    auto* root = new PrNode;
    root->SetName(name);
    PrTriShape* quad = MakeQuad((std::string(name) + "_Quad").c_str(), size, size);
    ApplyTexture(quad, MakeCheckerTexture(16, 2, {255, 200, 40}, {255, 120, 0}));
    root->AttachChild(quad);
    if (period > 0.0f) {
        std::vector<PrRotKey> keys;
        for (int i = 0; i <= 4; ++i) {
            PrRotKey key;
            key.m_fTime = period * static_cast<float>(i) / 4.0f;
            key.m_kValue.FromAngleAxis(std::numbers::pi_v<float> * static_cast<float>(i) / 2.0f, PrPoint3(0, 0, 1));
            keys.push_back(key);
        }
        auto* data = new PrTransformData;
        data->ReplaceRotKeys(std::move(keys), KEY_LINEAR);
        auto* controller = new PrTransformController(new PrTransformInterpolator(data));
        controller->SetCycleType(loop ? PrTimeController::LOOP : PrTimeController::CLAMP);
        controller->SetBeginKeyTime(0.0f);
        controller->SetEndKeyTime(period);
        controller->SetTarget(quad);
    }
    return root;
}

bool GenerateFxModels(const std::string& dataDir) {
    struct Item {
        const char* path;
        const char* name;
        float size;
        float period;
        bool loop;
    };
    // Sizes in scene units (centimetres); lengths in seconds.
    const Item items[] = {
        {"3d/Fx/Burst/Burst_Start.pmf", "Burst_Start", 60.0f, 0.25f, false},
        {"3d/Fx/Burst/Burst_Life.pmf", "Burst_Life", 80.0f, 2.0f, true},
        {"3d/Fx/Burst/Burst_End.pmf", "Burst_End", 60.0f, 0.5f, false},
        {"3d/Fx/Impact/Impact.pmf", "Impact", 100.0f, 1.0f, false},
        {"3d/Fx/Aura/Aura.pmf", "Aura", 120.0f, 1.5f, true},
        {"3d/Fx/Marker/Marker.pmf", "Marker", 100.0f, 0.0f, false},
    };
    for (const Item& item : items) {
        PrPointer<PrNode> root = BuildFxPhase(item.name, item.size, item.period, item.loop);
        if (!SaveModel(root, PrJoinPath(dataDir, item.path))) return false;
    }
    return true;
}

} // namespace ModelGen
