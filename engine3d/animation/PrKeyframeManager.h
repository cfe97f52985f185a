#pragma once
// Old-style sequences: PrSequence (a named list of target names and
// transform controllers with text keys), the stream helper root of the
// oldest files, and PrKeyframeManager, the old time controller that keeps
// such sequences by name. PrConvertOldSequence turns one into a controller
// sequence.

#include <map>
#include <string>
#include <vector>

#include "engine3d/animation/PrControllerSequence.h"
#include "engine3d/animation/PrKeyData.h"
#include "engine3d/animation/PrTextKeyExtraData.h"
#include "engine3d/main/PrObjectNET.h"
#include "engine3d/main/PrTimeController.h"

class PrSequence : public PrObject {
    PrDeclareRTTI(PrSequence)
public:
    PrSequence() = default;
    explicit PrSequence(const std::string& name) : m_kName(name) {}

    const std::string& GetName() const { return m_kName; }
    void SetName(const std::string& name) { m_kName = name; }
    // Appends the pair; answers its index.
    uint32_t Add(const std::string& targetName, PrTimeController* controller);
    uint32_t GetCount() const { return static_cast<uint32_t>(m_kNames.size()); }
    const std::string& GetTargetName(uint32_t index) const { return m_kNames[index]; }
    PrTimeController* GetController(uint32_t index) const { return m_kControllers[index]; }
    PrTextKeyExtraData* GetTextKeys() const { return m_spTextKeys; }
    void SetTextKeys(PrTextKeyExtraData* keys) { m_spTextKeys = keys; }

    // Shared, not copied.
    PR_SHARED_CLONE
    PrDeclareStreamable(PrSequence)
    static PrObject* CreateObject();

private:
    std::string m_kName;
    std::vector<std::string> m_kNames;
    std::vector<PrPointer<PrTimeController>> m_kControllers;
    PrPointer<PrTextKeyExtraData> m_spTextKeys;
    uint32_t m_uiUnused = 0;
    uint32_t m_uiLoadCount = 0;
};

// The root object of the oldest animation files: its extra data names the
// targets (and holds the text keys), its controllers animate them.
class PrSequenceStreamHelper : public PrObjectNET {
    PrDeclareRTTI(PrSequenceStreamHelper)
public:
    PR_SHARED_CLONE
    static PrObject* CreateObject();
};

// The old sequence at the top-level index of a loaded stream (files after
// 4.1.0.2), or converted from its stream helper (older files); named `name`
// when one is given. Null when there is none.
PrPointer<PrSequence> PrGetOldSequenceFromStream(PrStream& stream, uint32_t index, const char* name = nullptr);
PrPointer<PrSequence> PrGetOldSequenceFromFile(const char* fileName, uint32_t index, const char* name = nullptr);
PrControllerSequence* PrConvertOldSequence(PrSequence* sequence);

class PrKeyframeManager : public PrTimeController {
    PrDeclareRTTI(PrKeyframeManager)
public:
    PrKeyframeManager() = default;
    void Update(float) override {}
    bool AcceptsTarget(const PrObjectNET* target) const override { return target != nullptr; }

    bool AddSequenceFromFile(const char* fileName, const char* name, uint32_t index);
    void AddSequence(PrSequence* sequence);
    PrSequence* GetSequence(const std::string& name) const;
    uint32_t GetSequenceCount() const { return static_cast<uint32_t>(m_kSequences.size()); }

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrKeyframeManager)
    static PrObject* CreateObject();

private:
    struct Stored {
        bool m_bInFile = false;
        std::string m_kName, m_kFile;
        int32_t m_iIndex = 0;
    };
    std::map<std::string, PrPointer<PrSequence>> m_kSequences;
    std::map<std::string, Stored> m_kFiles;  // where sequences loaded from files came from
    std::vector<Stored> m_kLoading;
};
