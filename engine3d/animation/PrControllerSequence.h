#pragma once
// PrControllerSequence: one named animation clip of a model, a list of
// interpolators each labelled with the scene object, property, controller
// class and identifiers it animates. Bound to a controller manager, it drives
// the blend interpolators of the model's controllers: its state machine turns
// the manager's clock into a weight, an ease factor and a clip time.

#include <cfloat>
#include <string>
#include <vector>

#include "engine3d/animation/PrBlendInterpolator.h"
#include "engine3d/animation/PrTextKeyExtraData.h"

class PrAVObject;
class PrControllerManager;
class PrInterpController;

class PrControllerSequence : public PrObject {
    PrDeclareRTTI(PrControllerSequence)
public:
    enum AnimState : uint32_t {
        STATE_INACTIVE = 0,
        STATE_PLAYING = 1,
        STATE_EASE_IN = 2,
        STATE_EASE_OUT = 3,
        STATE_TRANSITION_OUT = 4,
        STATE_TRANSITION_IN = 5,
        STATE_MORPH_OUT = 6,
    };
    enum CycleType : uint32_t { CYCLE_LOOP = 0, CYCLE_CLAMP = 2 };
    static constexpr float UNSET_TIME = -FLT_MAX;
    static constexpr uint8_t INVALID_INDEX = 255;

    // Five palette offsets (-1: no text).
    struct IDTag {
        int32_t m_iObjectName = -1;
        int32_t m_iPropertyType = -1;
        int32_t m_iControllerType = -1;
        int32_t m_iControllerID = -1;
        int32_t m_iInterpolatorID = -1;
    };
    struct Entry {
        PrPointer<PrInterpolator> m_spInterpolator;
        PrPointer<PrInterpController> m_spController;
        PrBlendInterpolator* m_pkBlendInterp = nullptr;
        uint8_t m_ucBlendIdx = INVALID_INDEX;
    };

    PrControllerSequence() = default;
    PrControllerSequence(const std::string& name, uint32_t capacity = 12, uint32_t growBy = 12,
                         PrStringPalette* palette = nullptr);
    ~PrControllerSequence() override;

    // Clip properties.
    const std::string& GetName() const { return m_kName; }
    void SetName(const std::string& name) { m_kName = name; }
    const std::string& GetAccumRootName() const { return m_kAccumRootName; }
    void SetAccumRootName(const std::string& name) { m_kAccumRootName = name; }
    PrAVObject* GetAccumRoot() const { return m_pkAccumRoot; }
    PrTextKeyExtraData* GetTextKeys() const { return m_spTextKeys; }
    void SetTextKeys(PrTextKeyExtraData* keys) { m_spTextKeys = keys; }
    CycleType GetCycleType() const { return m_eCycleType; }
    void SetCycleType(CycleType type) { m_eCycleType = type == CYCLE_CLAMP ? CYCLE_CLAMP : CYCLE_LOOP; }
    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float f) { m_fFrequency = f; }
    float GetPhase() const { return m_fPhase; }
    void SetPhase(float p) { m_fPhase = p; }
    float GetBeginKeyTime() const { return m_fBeginKeyTime; }
    float GetEndKeyTime() const { return m_fEndKeyTime; }
    void SetBeginKeyTime(float t) { m_fBeginKeyTime = t; }
    void SetEndKeyTime(float t) { m_fEndKeyTime = t; }
    // The clip length in manager time.
    float GetLength() const { return (m_fEndKeyTime - m_fBeginKeyTime) / m_fFrequency; }
    float GetSequenceWeight() const { return m_fSeqWeight; }
    void SetSequenceWeight(float w) { m_fSeqWeight = w; }

    // State.
    AnimState GetState() const { return m_eState; }
    float GetOffset() const { return m_fOffset; }
    void SetOffset(float offset) { m_fOffset = offset; }
    float GetLastTime() const { return m_fLastTime; }
    float GetLastScaledTime() const { return m_fLastScaledTime; }
    float GetEaseStartTime() const { return m_fStartTime; }
    float GetEaseEndTime() const { return m_fEndTime; }
    float GetDestFrame() const { return m_fDestFrame; }
    PrControllerSequence* GetPartner() const { return m_pkPartner; }
    PrControllerManager* GetOwner() const { return m_pkOwner; }
    void SetOwner(PrControllerManager* owner) { m_pkOwner = owner; }
    PrStringPalette* GetStringPalette() const { return m_spStringPalette; }

    // Entries.
    uint32_t GetArraySize() const { return static_cast<uint32_t>(m_kEntries.size()); }
    const Entry& GetEntry(uint32_t index) const { return m_kEntries[index]; }
    const IDTag& GetIDTag(uint32_t index) const { return m_kTags[index]; }
    // The text of one field of a tag (null for none).
    const char* GetTagString(int32_t offset) const;
    // Stores an entry in the first free slot (growing when allowed); its index or -1.
    int AddInterpolatorEntry(PrInterpolator* interpolator, const char* objectName, const char* propertyType,
                             const char* controllerType, const char* controllerID, const char* interpolatorID);
    // One entry per interpolator of the controller. The ID string is an object
    // name, or "object\nPROP\nproperty class".
    bool AddInterpolatorsFromController(const char* idString, PrInterpController* controller);
    // Plays an existing controller: it takes the sequence's cycle type, frequency and phase.
    bool AddController(const char* idString, PrInterpController* controller);
    bool GrowArrays();
    void ClearEntries();

    // Playing.
    bool Activate(uint8_t priority, bool startOver, float weight, float easeInTime, PrControllerSequence* timeSync,
                  bool transition);
    bool Deactivate(float easeOutTime, bool transition);
    bool StartBlend(PrControllerSequence* destination, float duration, float destFrame, uint8_t priority,
                    float sourceWeight, float destWeight, PrControllerSequence* timeSync);
    bool StartBlendAtTextKey(PrControllerSequence* destination, float duration, const char* destTextKey,
                             uint8_t priority, float sourceWeight, float destWeight, PrControllerSequence* timeSync);
    bool StartMorph(PrControllerSequence* destination, float duration, uint8_t priority, float sourceWeight,
                    float destWeight);
    // Advances the state machine to manager time t; with updateInterpolators,
    // also writes weight, ease and clip time into the bound blend interpolators.
    void Update(float time, bool updateInterpolators);
    // Clip time at input time t (store: remembered as the last time).
    float ComputeScaledTime(float time, bool store);
    float GetTextKeyTime(const char* name) const;
    // Manager time of the next occurrence of the key at or after manager time t.
    float GetNextTextKeyTime(const char* name, float time);
    // This clip's time matching the other's input time (by its "morph:" keys).
    float FindCorrespondingMorphFrame(PrControllerSequence* other, float otherTime);
    bool CanSyncTo(const PrControllerSequence* other) const;

    // Binding.
    bool BindToManager(PrAVObject* root);
    // Objects are looked up by name below `scene`.
    bool BindTransformsToMultiTarget(PrAVObject* root, PrAVObject* scene);

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrControllerSequence)
    void FixUpClone(PrCloneContext& context) override;
    void AfterLink(PrStream& stream) override;
    static PrObject* CreateObject();

private:
    void SetInterpolatorsPriority(uint8_t priority);
    void RemoveInterpolatorsFromBlend();
    void SetInterpolatorsWeightAndTime(float weight, float ease, float time);
    void SortEntriesByBlendInterpolator();
    bool KeyTimeMatch(const char* name, float& time) const;

    std::string m_kName;
    uint32_t m_uiGrowBy = 12;
    std::vector<Entry> m_kEntries;
    std::vector<IDTag> m_kTags;
    float m_fSeqWeight = 1.0f;
    PrPointer<PrTextKeyExtraData> m_spTextKeys;
    CycleType m_eCycleType = CYCLE_LOOP;
    float m_fFrequency = 1.0f;
    float m_fPhase = 0.0f;
    float m_fBeginKeyTime = FLT_MAX;
    float m_fEndKeyTime = -FLT_MAX;
    float m_fLastTime = UNSET_TIME;
    float m_fWeightedLastTime = UNSET_TIME;
    float m_fLastScaledTime = UNSET_TIME;
    PrControllerManager* m_pkOwner = nullptr;
    AnimState m_eState = STATE_INACTIVE;
    float m_fOffset = UNSET_TIME;
    float m_fStartTime = UNSET_TIME;
    float m_fEndTime = UNSET_TIME;
    float m_fDestFrame = UNSET_TIME;
    PrControllerSequence* m_pkPartner = nullptr;
    std::string m_kAccumRootName;
    PrAVObject* m_pkAccumRoot = nullptr;
    PrPointer<PrStringPalette> m_spStringPalette;
    // Files up to 10.1.0.103: the object names of the entries, converted after linking.
    std::vector<std::string> m_kOldNames;
};
