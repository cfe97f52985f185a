#pragma once
// Node variants: PrSwitchNode shows one child; PrLODNode picks that child by
// distance (PrRangeLODData) or screen size (PrScreenLODData); PrBSPNode draws
// its two children in the order of the side of a plane the camera is on;
// PrBillboardNode turns itself towards the camera.

#include <vector>

#include "engine3d/main/PrNode.h"

class PrSwitchNode : public PrNode {
    PrDeclareRTTI(PrSwitchNode)
public:
    PrSwitchNode() = default;

    // -1 shows nothing.
    void SetIndex(int32_t index) { m_iIndex = index; }
    int32_t GetIndex() const { return m_iIndex; }
    PrAVObject* GetActiveChild() const { return m_iIndex >= 0 ? GetAt(static_cast<uint32_t>(m_iIndex)) : nullptr; }
    // Update only the active child (bit 0 of the switch flags).
    bool GetUpdateOnlyActiveChild() const { return m_usSwitchFlags & 1; }
    void SetUpdateOnlyActiveChild(bool on) {
        m_usSwitchFlags = static_cast<uint16_t>(on ? m_usSwitchFlags | 1 : m_usSwitchFlags & ~1);
    }
    uint16_t GetSwitchFlags() const { return m_usSwitchFlags; }

    void AttachChild(PrAVObject* child, bool firstEmpty = false) override;
    PrPointer<PrAVObject> DetachChildAt(uint32_t index) override;
    PrPointer<PrAVObject> ReplaceChildAt(uint32_t index, PrAVObject* child) override;

    // With "update only active", brings every child that missed update passes
    // up to date with the time and controller flag of the latest full update.
    void CatchUpChildren();

    void UpdateControllers(float time) override;
    void UpdateModelBound() override;
    void Update(float time, bool updateControllers = true) override;
    void UpdateSelected(float time) override;
    void UpdateRigid(float time) override;
    void PushPropertyState(PrPropertyState* state) override;
    void PushEffectState(PrDynamicEffectState* state) override;
    void UpdateWorldBound() override;
    void OnVisible(PrCamera* camera) override;

    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

protected:
    enum class UpdatePass { FULL, SELECTED, RIGID };

    void CopySwitch(PrSwitchNode* clone, PrCloneContext& context);
    // The stamp of the child position (the stamp list grows as needed).
    uint32_t& StampAt(uint32_t index);
    // Updates the child at the position when it missed update passes.
    void CatchUp(uint32_t index);
    // One update pass in "update only active" mode.
    void UpdateActiveChild(float time, UpdatePass pass);

    uint16_t m_usSwitchFlags = 1;
    int32_t m_iIndex = -1;
    float m_fSavedTime = 0.0f;
    uint32_t m_uiStamp = 1;
    std::vector<uint32_t> m_kChildStamps;
    bool m_bSavedUpdateControllers = true;
};

class PrCamera;

class PrLODData : public PrObject {
    PrDeclareRTTI(PrLODData)
public:
    // The child index for the camera, -1 for none.
    virtual int SelectLevel(const PrCamera* camera, const PrAVObject* node) const = 0;
    // Refreshes the world-space data after the node's world transform changed.
    virtual void UpdateWorldData(PrAVObject* node) = 0;
    virtual PrLODData* Duplicate() const = 0;
    // The child index of a level of detail counted from the finest.
    virtual int LevelToIndex(int level) const = 0;
};

class PrRangeLODData : public PrLODData {
    PrDeclareRTTI(PrRangeLODData)
public:
    struct Range {
        float m_fNear = 0.0f, m_fFar = 0.0f, m_fWorldNear = 0.0f, m_fWorldFar = 0.0f;
    };

    void SetCenter(const PrPoint3& center) { m_kCenter = center; }
    const PrPoint3& GetCenter() const { return m_kCenter; }
    void SetRanges(const std::vector<std::pair<float, float>>& ranges);
    const std::vector<Range>& GetRanges() const { return m_kRanges; }

    int SelectLevel(const PrCamera* camera, const PrAVObject* node) const override;
    void UpdateWorldData(PrAVObject* node) override;
    PrLODData* Duplicate() const override { return new PrRangeLODData(*this); }
    // Levels are counted by ascending near distance (of equal ones the last in
    // the array); the level is clamped to the range count.
    int LevelToIndex(int level) const override;

    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    friend class PrLODNode;
    // The centre, the range count and the near and far of each range.
    void ReadRule(PrStream& stream);

    PrPoint3 m_kCenter;
    PrPoint3 m_kWorldCenter;
    std::vector<Range> m_kRanges;
};

class PrScreenLODData : public PrLODData {
    PrDeclareRTTI(PrScreenLODData)
public:
    void SetBound(const PrBound& bound) { m_kBound = bound; }
    const PrBound& GetBound() const { return m_kBound; }
    // Highest detail first.
    void SetProportions(std::vector<float> proportions) { m_kProportions = std::move(proportions); }
    const std::vector<float>& GetProportions() const { return m_kProportions; }

    int SelectLevel(const PrCamera* camera, const PrAVObject* node) const override;
    // With a zero bound, the bound is taken once from the node's children.
    void UpdateWorldData(PrAVObject* node) override;
    // The bound and the proportions (not the world bound).
    PrLODData* Duplicate() const override;
    int LevelToIndex(int level) const override;
    const PrBound& GetWorldBound() const { return m_kWorldBound; }

    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    PrBound m_kBound;
    PrBound m_kWorldBound;
    std::vector<float> m_kProportions;
};

class PrLODNode : public PrSwitchNode {
    PrDeclareRTTI(PrLODNode)
public:
    PrLODNode() { m_iIndex = 0; }

    PrLODData* GetLODData() const { return m_spLODData; }
    void SetLODData(PrLODData* data) { m_spLODData = data; }
    bool GetLODActive() const { return m_bLODActive; }
    void SetLODActive(bool on) { m_bLODActive = on; }

    void UpdateWorldData() override;
    void OnVisible(PrCamera* camera) override;

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrLODNode)
    static PrObject* CreateObject();

private:
    PrPointer<PrLODData> m_spLODData;
    bool m_bLODActive = true;
};

class PrBSPNode : public PrNode {
    PrDeclareRTTI(PrBSPNode)
public:
    PrBSPNode();

    const PrPlane& GetModelPlane() const { return m_kModelPlane; }
    void SetModelPlane(const PrPlane& plane) { m_kModelPlane = plane; }
    const PrPlane& GetWorldPlane() const { return m_kWorldPlane; }

    void UpdateWorldData() override;
    void OnVisible(PrCamera* camera) override;
    void ApplyTransform(const PrMatrix3& rotation, const PrPoint3& translation, bool onLeft) override;

    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    PrPlane m_kModelPlane{PrPoint3::ZERO, 0.0f};
    PrPlane m_kWorldPlane{PrPoint3::ZERO, 0.0f};
};

class PrBillboardNode : public PrNode {
    PrDeclareRTTI(PrBillboardNode)
public:
    enum FaceMode : uint16_t {
        ALWAYS_FACE_CAMERA, ROTATE_ABOUT_UP, RIGID_FACE_CAMERA, ALWAYS_FACE_CENTER, RIGID_FACE_CENTER
    };

    PrBillboardNode() = default;
    FaceMode GetMode() const { return static_cast<FaceMode>(m_usBillboardFlags & 7); }
    void SetMode(FaceMode mode) { m_usBillboardFlags = static_cast<uint16_t>((m_usBillboardFlags & ~7) | mode); }

    void Update(float time, bool updateControllers = true) override;
    void UpdateSelected(float time) override;
    void UpdateRigid(float time) override;
    // With children: their merged bound, grown to hold the subtree in every
    // orientation about the node's origin. Without children the bound is kept.
    void UpdateWorldBound() override;
    void OnVisible(PrCamera* camera) override;
    // The local rotation facing the camera, in the parent's frame.
    PrMatrix3 ComputeFacing(const PrCamera* camera) const;

    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    void GrowBoundToOrigin();

    uint16_t m_usBillboardFlags = 1;
    float m_fSavedTime = 0.0f;
    bool m_bSavedUpdateControllers = true;
};
