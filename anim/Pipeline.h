#pragma once
// Pipelines: small directed graphs of controller blocks that turn an actor's
// pose into its final pose once per frame. A pipeline is read once from the
// pipelines file (root "pipelines"), sorted into an evaluation order and
// shared by every actor on it; each actor keeps its per-block state in its
// CPipelineState (active-block mask of 24 bits, one data record per block,
// kept and extra poses, one source pose per source block).
//
// Loading refuses a pipeline with a link cycle, a block without inputs or
// more than 24 blocks; a block of an unknown type has no controller, is never
// activated and passes its input pose through.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Utility/String.h"
#include "anim/Pose.h"

namespace Anim {

class CActor;
class CControllerFactory;
class IController;
class IControllerData;
class IControllerInit;
class IControllerRecordData;
class IRecordStream;
class CPipeline;

// One block's state for one actor.
struct CBlockState {
    IControllerData* m_pData = nullptr;  // owned through the controller
    std::unique_ptr<CPose> m_pKept;      // when the block keeps its result
    std::vector<CPose> m_kExtra;         // for its second and later links
};

// The per-actor state of the actor's current pipeline.
class CPipelineState {
public:
    static constexpr uint32_t kMaxBlocks = 24;
    uint32_t m_uMask = 0;  // bits 0..23
    std::vector<CBlockState> m_kBlocks;
    std::vector<CPose> m_kSources;
};

// A recorded frame: the mask and one recorded-data record per active block
// in evaluation order (owned; released with ReleaseFrame).
struct CRecordedFrame {
    uint32_t m_uMask = 0;
    std::vector<IControllerRecordData*> m_kRecords;
};

class CBlock {
public:
    CBlock(int32_t id, std::string type) : m_iId(id), m_strType(std::move(type)) {}

    // The input count and the shared controller (null: unknown type).
    void SetController(int32_t inputCount, IController* controller);
    // Feeds this block's result into input slot inputIndex of target.
    void AddLink(CBlock* target, int32_t inputIndex);

    int32_t GetId() const { return m_iId; }
    const std::string& GetTypeName() const { return m_strType; }
    IController* GetController() const { return m_pController; }
    int32_t GetInputCount() const { return static_cast<int32_t>(m_kInputs.size()); }
    // The pose in an input slot during evaluation (null when empty).
    CPose* GetInput(int32_t slot) const;
    void SetInput(int32_t slot, CPose* pose);
    void ClearInputs();
    int32_t GetIndex() const { return m_iIndex; }
    void SetIndex(int32_t index) { m_iIndex = index; }
    bool GetKeepResult() const { return m_bKeepResult; }
    void SetKeepResult(bool keep) { m_bKeepResult = keep; }
    struct CLink {
        CBlock* m_pTarget;
        int32_t m_iInput;
    };
    const std::vector<CLink>& GetLinks() const { return m_kLinks; }

    // The actor's state of this block (null before the actor attached).
    IControllerData* GetData(const CActor* actor) const;
    bool IsActive(const CActor* actor) const;
    // Reactivates when active, else activates (active when that returns
    // true); refused without a controller. With releaseInit the record is
    // released afterwards in every case.
    bool Activate(CActor* actor, IControllerInit* init, bool releaseInit);
    // Clears the bit, then the controller's Deactivate.
    void Deactivate(CActor* actor);
    void Update(CActor* actor, float dt);
    // The controller's Compute when active (an inactive block passes its
    // input 0 on).
    void Evaluate(CActor* actor);
    // Creates the data record into the state entry (index = this block's).
    void Attach(CActor* actor, const struct CControllerContext* context, CPipelineState& state, int32_t index);
    void Detach(CActor* actor, CPipelineState& state);
    IControllerRecordData* Record(CActor* actor);
    void Restore(CActor* actor, IControllerRecordData* a, IControllerRecordData* b, float t);

private:
    int32_t m_iId;
    std::string m_strType;
    IController* m_pController = nullptr;
    std::vector<CPose*> m_kInputs;
    std::vector<CLink> m_kLinks;
    int32_t m_iIndex = -1;
    bool m_bKeepResult = false;
};

class CPipeline {
public:
    explicit CPipeline(std::string name) : m_strName(std::move(name)) {}
    CPipeline(const CPipeline&) = delete;
    CPipeline& operator=(const CPipeline&) = delete;

    const std::string& GetName() const { return m_strName; }
    // Takes the block; false (block deleted) when its id is already used.
    bool AddBlock(int32_t id, std::unique_ptr<CBlock> block);
    CBlock* FindBlock(int32_t id) const;
    uint32_t GetBlockCount() const { return static_cast<uint32_t>(m_kBlocks.size()); }
    // In evaluation order once sorted (file order before).
    CBlock* GetBlock(uint32_t index) const { return m_kBlocks[index].get(); }
    const std::vector<CBlock*>& GetSources() const { return m_kSources; }
    bool IsSorted() const { return m_bSorted; }
    // Computes the evaluation order; false (nothing changed) for a cycle, a
    // block without inputs or more than 24 blocks.
    bool Sort();

    void Attach(CActor* actor);
    void Detach(CActor* actor);
    void Update(CActor* actor, float dt);
    void Evaluate(CActor* actor);
    // False when there is no such block or it was refused.
    bool ActivateBlock(CActor* actor, int32_t blockId, IControllerInit* init, bool releaseInit);
    void DeactivateBlock(CActor* actor, CBlock* block);
    bool IsBlockActive(const CActor* actor, const CBlock* block) const;

    // Mask (3 bytes), active blocks' records, the 4-byte count of the bytes
    // before it; returns the total.
    uint32_t RecordState(CActor* actor, IRecordStream& stream);
    CRecordedFrame* RecordFrame(CActor* actor);
    void RestoreState(CActor* actor, const CRecordedFrame* a, const CRecordedFrame* b, float t);
    void ReleaseFrame(CActor* actor, CRecordedFrame* frame);

private:
    std::string m_strName;
    std::vector<std::unique_ptr<CBlock>> m_kBlocks;
    std::vector<CBlock*> m_kSources;
    std::map<int32_t, CBlock*> m_kById;
    bool m_bSorted = false;
};

// The pipelines by name (compared without case); the default pipeline has
// the empty name and one "KeyFrame" block (id 0, one input).
class CPipelineLibrary {
public:
    CPipelineLibrary() = default;
    ~CPipelineLibrary();
    CPipelineLibrary(const CPipelineLibrary&) = delete;
    CPipelineLibrary& operator=(const CPipelineLibrary&) = delete;

    // Adds the default pipeline, then reads the file (binary in blocks of
    // 32768 bytes). A file that cannot be opened or parsed adds nothing
    // (logged); false then.
    bool LoadFile(const std::string& path, CControllerFactory& factory);
    // The same from text already in memory.
    bool LoadText(const std::string& text, CControllerFactory& factory);
    // Adds the default pipeline when missing.
    void AddDefault(CControllerFactory& factory);
    // Takes the pipeline; false (dropped) when the name is known.
    bool Add(const std::string& name, std::unique_ptr<CPipeline> pipeline);
    CPipeline* Find(const std::string& name) const;
    // An unknown name falls back to the default pipeline (nothing changes
    // when that is missing too). Detaches from the current pipeline, then
    // attaches to the new one.
    void SetActorPipeline(const std::string& name, CActor* actor);
    void ReleaseAll();
    size_t GetCount() const { return m_kPipelines.size(); }

private:
    std::map<std::string, std::unique_ptr<CPipeline>, Sdk::CLessNoCase> m_kPipelines;
};

} // namespace Anim
