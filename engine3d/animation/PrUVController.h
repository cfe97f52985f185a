#pragma once
// PrUVController: scrolls and tiles one texture-coordinate set of a geometry
// object. The coordinates are rewritten in place right before the object is
// drawn: each change undoes the offsets and tilings applied before it.

#include "engine3d/animation/PrKeyData.h"
#include "engine3d/main/PrTimeController.h"

class PrUVController : public PrTimeController {
    PrDeclareRTTI(PrUVController)
public:
    PrUVController() = default;
    PrUVController(PrUVData* data, uint16_t textureSet);

    void Update(float time) override;
    void BeforeDisplay() override;
    void SetTarget(PrObjectNET* target) override;
    bool ChangesVertexData() const override { return true; }
    bool AcceptsTarget(const PrObjectNET* target) const override;

    PrUVData* GetUVData() const { return m_spData; }
    void SetUVData(PrUVData* data);
    // Begin and end key times from the four key groups.
    void RefreshKeyTimes();
    uint16_t GetTextureSet() const { return m_usTextureSet; }
    bool IsPending() const { return m_bPending; }

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrUVController)
    static PrObject* CreateObject();

private:
    uint32_t m_auiLastIndex[4] = {};
    uint16_t m_usTextureSet = 0;
    PrPointer<PrUVData> m_spData;
    bool m_bPending = false;
};
