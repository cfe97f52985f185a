#pragma once
// PrControllerManager: the time controller that plays the controller
// sequences of one model. It sits in the controller chain of the model's
// root object, owns the sequences (by index and by name), resolves the scene
// objects they animate through an object palette, updates them every frame
// and switches between them (cross-fade, morph, blend).

#include <string>
#include <unordered_map>
#include <vector>

#include "engine3d/animation/PrControllerSequence.h"
#include "engine3d/main/PrObjectPalette.h"
#include "engine3d/main/PrTimeController.h"

class PrControllerManager : public PrTimeController {
    PrDeclareRTTI(PrControllerManager)
public:
    PrControllerManager() = default;
    PrControllerManager(PrAVObject* target, bool cumulative);
    ~PrControllerManager() override;

    void Update(float time) override;
    // A manager's target is set only by its constructor.
    void SetTarget(PrObjectNET*) override {}
    bool AcceptsTarget(const PrObjectNET* target) const override;

    // The manager keeps no object palette: a palette holds its root and the
    // objects it names, and the target holds the manager, so a kept palette
    // would keep the whole model alive. Sequences find their objects by name
    // below the target.
    bool GetCumulative() const { return m_bCumulative; }

    uint32_t GetSequenceCount() const;
    PrControllerSequence* GetSequenceAt(uint32_t index) const {
        return index < m_kSequences.size() ? m_kSequences[index].Get() : nullptr;
    }
    PrControllerSequence* GetSequenceByName(const std::string& name) const;
    // Adds an unowned sequence: it is adopted, bound to the target, stored and
    // named (when a name is given). False when it has an owner or binds nothing.
    bool AddSequence(PrControllerSequence* sequence, const char* name = nullptr, bool bind = true);
    PrControllerSequence* AddSequenceFromStream(PrStream& stream, uint32_t index, const char* name = nullptr);
    PrPointer<PrControllerSequence> RemoveSequence(PrControllerSequence* sequence);

    bool CrossFade(PrControllerSequence* source, PrControllerSequence* destination, float duration, uint8_t priority,
                   bool startOver, float destWeight, PrControllerSequence* timeSync);
    bool Morph(PrControllerSequence* source, PrControllerSequence* destination, float duration, uint8_t priority,
               float sourceWeight, float destWeight);
    bool BlendFromSequence(PrControllerSequence* source, PrControllerSequence* destination, float duration,
                           const char* destTextKey, uint8_t priority, float sourceWeight, float destWeight,
                           PrControllerSequence* timeSync);
    void DeactivateAll(float easeOutTime);

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrControllerManager)
    void FixUpClone(PrCloneContext& context) override;
    void AfterLink(PrStream& stream) override;
    static PrObject* CreateObject();

private:
    void Store(PrControllerSequence* sequence);

    std::vector<PrPointer<PrControllerSequence>> m_kSequences;
    std::unordered_map<std::string, uint32_t> m_kNameMap;
    bool m_bCumulative = false;
};

// The sequence at the top-level index of a loaded stream (none when there
// is no sequence there).
PrControllerSequence* PrGetSequenceFromStream(PrStream& stream, uint32_t index);
