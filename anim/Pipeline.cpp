#include "anim/Pipeline.h"

#include <tinyxml.h>

#include "Sdk/Common/Log.h"
#include "anim/Actor.h"
#include "anim/Controller.h"
#include "anim/RecordStream.h"

namespace Anim {

// ---------------------------------------------------------------------------
// CBlock

void CBlock::SetController(int32_t inputCount, IController* controller) {
    m_kInputs.assign(inputCount > 0 ? static_cast<size_t>(inputCount) : 0, nullptr);
    m_pController = controller;
}

void CBlock::AddLink(CBlock* target, int32_t inputIndex) { m_kLinks.push_back({target, inputIndex}); }

CPose* CBlock::GetInput(int32_t slot) const {
    return slot >= 0 && slot < GetInputCount() ? m_kInputs[static_cast<size_t>(slot)] : nullptr;
}

void CBlock::SetInput(int32_t slot, CPose* pose) {
    if (slot >= 0 && slot < GetInputCount()) m_kInputs[static_cast<size_t>(slot)] = pose;
}

void CBlock::ClearInputs() {
    for (CPose*& input : m_kInputs) input = nullptr;
}

IControllerData* CBlock::GetData(const CActor* actor) const {
    if (actor == nullptr || m_iIndex < 0) return nullptr;
    const CPipelineState& state = actor->m_kPipelineState;
    return static_cast<size_t>(m_iIndex) < state.m_kBlocks.size() ? state.m_kBlocks[m_iIndex].m_pData : nullptr;
}

bool CBlock::IsActive(const CActor* actor) const {
    if (actor == nullptr || m_iIndex < 0 || static_cast<uint32_t>(m_iIndex) >= CPipelineState::kMaxBlocks) return false;
    return (actor->m_kPipelineState.m_uMask >> m_iIndex) & 1u;
}

bool CBlock::Activate(CActor* actor, IControllerInit* init, bool releaseInit) {
    bool result = false;
    IControllerData* data = GetData(actor);
    // A block without controller (an unknown type) or without state for this
    // actor is never activated.
    if (m_pController != nullptr && data != nullptr) {
        if (IsActive(actor)) {
            result = m_pController->Reactivate(actor, data, init);
        } else {
            result = m_pController->Activate(actor, data, init);
            if (result) actor->m_kPipelineState.m_uMask |= 1u << m_iIndex;
        }
    }
    if (releaseInit && init != nullptr) init->Release();
    return result;
}

void CBlock::Deactivate(CActor* actor) {
    if (actor == nullptr || m_iIndex < 0 || static_cast<uint32_t>(m_iIndex) >= CPipelineState::kMaxBlocks) return;
    actor->m_kPipelineState.m_uMask &= ~(1u << m_iIndex);
    if (m_pController != nullptr) m_pController->Deactivate(actor, GetData(actor));
}

void CBlock::Update(CActor* actor, float dt) {
    if (m_pController != nullptr && IsActive(actor)) m_pController->Update(actor, GetData(actor), dt);
}

void CBlock::Evaluate(CActor* actor) {
    if (m_pController != nullptr && IsActive(actor) && GetInput(0) != nullptr)
        m_pController->Compute(actor, GetData(actor), this);
}

void CBlock::Attach(CActor* actor, const CControllerContext* context, CPipelineState& state, int32_t index) {
    m_iIndex = index;
    CBlockState& entry = state.m_kBlocks[static_cast<size_t>(index)];
    entry.m_pData = m_pController != nullptr ? m_pController->CreateData(actor, context) : nullptr;
    entry.m_pKept.reset();
    entry.m_kExtra.clear();
    if (m_kLinks.size() > 1) entry.m_kExtra.assign(m_kLinks.size() - 1, actor->m_kPose);
}

void CBlock::Detach(CActor* actor, CPipelineState& state) {
    if (m_iIndex < 0 || static_cast<size_t>(m_iIndex) >= state.m_kBlocks.size()) return;
    CBlockState& entry = state.m_kBlocks[static_cast<size_t>(m_iIndex)];
    // A block without controller has no data to stop or free.
    if (m_pController != nullptr) m_pController->Deactivate(actor, entry.m_pData);
    entry.m_pKept.reset();
    if (m_pController != nullptr) m_pController->DestroyData(actor, entry.m_pData);
    entry.m_pData = nullptr;
}

IControllerRecordData* CBlock::Record(CActor* actor) {
    return m_pController != nullptr ? m_pController->Record(actor, GetData(actor)) : nullptr;
}

void CBlock::Restore(CActor* actor, IControllerRecordData* a, IControllerRecordData* b, float t) {
    if (m_pController == nullptr) return;
    if (a == nullptr) a = b;
    if (b == nullptr) b = a;
    m_pController->Restore(actor, GetData(actor), a, b, t);
}

// ---------------------------------------------------------------------------
// CPipeline

bool CPipeline::AddBlock(int32_t id, std::unique_ptr<CBlock> block) {
    if (block == nullptr || m_kById.count(id) != 0) return false;
    m_kById[id] = block.get();
    m_kBlocks.push_back(std::move(block));
    m_bSorted = false;
    return true;
}

CBlock* CPipeline::FindBlock(int32_t id) const {
    auto it = m_kById.find(id);
    return it != m_kById.end() ? it->second : nullptr;
}

bool CPipeline::Sort() {
    const size_t count = m_kBlocks.size();
    if (count > CPipelineState::kMaxBlocks) return false;
    for (const auto& block : m_kBlocks)
        if (block->GetInputCount() < 1) return false;

    std::map<const CBlock*, size_t> position;
    for (size_t i = 0; i < count; ++i) position[m_kBlocks[i].get()] = i;
    // marks[i][slot]: the slot is fed.
    std::vector<std::vector<bool>> marks(count);
    auto clearMarks = [&]() {
        for (size_t i = 0; i < count; ++i) marks[i].assign(static_cast<size_t>(m_kBlocks[i]->GetInputCount()), false);
    };
    auto markLinks = [&](const CBlock* block) {
        for (const CBlock::CLink& link : block->GetLinks()) {
            auto it = position.find(link.m_pTarget);
            if (it != position.end() && link.m_iInput >= 0 && link.m_iInput < link.m_pTarget->GetInputCount())
                marks[it->second][static_cast<size_t>(link.m_iInput)] = true;
        }
    };
    auto allMarked = [&](size_t i) {
        for (bool mark : marks[i])
            if (!mark) return false;
        return true;
    };

    clearMarks();
    for (const auto& block : m_kBlocks) markLinks(block.get());
    std::vector<CBlock*> sources;
    for (size_t i = 0; i < count; ++i)
        if (!allMarked(i)) sources.push_back(m_kBlocks[i].get());

    clearMarks();
    std::vector<CBlock*> order(sources);
    std::vector<bool> placed(count, false);
    for (CBlock* source : sources) placed[position[source]] = true;
    std::vector<CBlock*> wave(sources);
    while (order.size() < count) {
        for (CBlock* block : wave) {
            markLinks(block);
            marks[position[block]].assign(marks[position[block]].size(), false);
        }
        wave.clear();
        for (size_t i = 0; i < count; ++i) {
            if (placed[i] || !allMarked(i)) continue;
            placed[i] = true;
            order.push_back(m_kBlocks[i].get());
            wave.push_back(m_kBlocks[i].get());
        }
        // No block became ready: the links make a cycle.
        if (wave.empty()) return false;
    }

    std::vector<std::unique_ptr<CBlock>> sorted;
    sorted.reserve(count);
    for (CBlock* block : order) {
        auto& owner = m_kBlocks[position[block]];
        sorted.push_back(std::move(owner));
    }
    m_kBlocks = std::move(sorted);
    for (size_t i = 0; i < count; ++i) m_kBlocks[i]->SetIndex(static_cast<int32_t>(i));
    m_kSources = std::move(sources);
    m_bSorted = true;
    return true;
}

void CPipeline::Attach(CActor* actor) {
    if (actor == nullptr) return;
    CPipelineState& state = actor->m_kPipelineState;
    state.m_uMask = 0;
    state.m_kBlocks.clear();
    state.m_kBlocks.resize(m_kBlocks.size());
    state.m_kSources.assign(m_kSources.size(), actor->m_kPose);
    for (size_t i = 0; i < m_kBlocks.size(); ++i)
        m_kBlocks[i]->Attach(actor, &actor->m_kContext, state, static_cast<int32_t>(i));
}

void CPipeline::Detach(CActor* actor) {
    if (actor == nullptr) return;
    CPipelineState& state = actor->m_kPipelineState;
    for (const auto& block : m_kBlocks) block->Detach(actor, state);
    state.m_uMask = 0;
    state.m_kBlocks.clear();
    state.m_kSources.clear();
}

void CPipeline::Update(CActor* actor, float dt) {
    if (actor == nullptr || actor->m_kPipelineState.m_kBlocks.size() != m_kBlocks.size()) return;
    for (const auto& block : m_kBlocks) block->Update(actor, dt);
}

void CPipeline::Evaluate(CActor* actor) {
    if (actor == nullptr || m_kBlocks.empty()) return;
    CPipelineState& state = actor->m_kPipelineState;
    if (state.m_kBlocks.size() != m_kBlocks.size() || state.m_kSources.size() != m_kSources.size()) return;
    for (const auto& block : m_kBlocks) block->ClearInputs();
    for (size_t k = 0; k < m_kSources.size(); ++k) {
        state.m_kSources[k] = actor->m_kPose;
        state.m_kSources[k].ClearMask();
        m_kSources[k]->SetInput(0, &state.m_kSources[k]);
    }
    for (size_t i = 0; i < m_kBlocks.size(); ++i) {
        CBlock* block = m_kBlocks[i].get();
        CPose* pose = block->GetInput(0);
        if (pose == nullptr) continue;
        block->Evaluate(actor);
        CBlockState& entry = state.m_kBlocks[i];
        if (block->GetKeepResult()) {
            if (entry.m_pKept == nullptr)
                entry.m_pKept = std::make_unique<CPose>(*pose);
            else
                *entry.m_pKept = *pose;
        }
        const auto& links = block->GetLinks();
        for (size_t n = 0; n < links.size(); ++n) {
            if (n == 0) {
                links[n].m_pTarget->SetInput(links[n].m_iInput, pose);
            } else if (n - 1 < entry.m_kExtra.size()) {
                entry.m_kExtra[n - 1] = *pose;
                links[n].m_pTarget->SetInput(links[n].m_iInput, &entry.m_kExtra[n - 1]);
            }
        }
    }
    if (CPose* result = m_kBlocks.back()->GetInput(0)) actor->m_kPose.CopyFrom(*result);
}

bool CPipeline::ActivateBlock(CActor* actor, int32_t blockId, IControllerInit* init, bool releaseInit) {
    CBlock* block = FindBlock(blockId);
    if (block == nullptr) {
        if (releaseInit && init != nullptr) init->Release();
        return false;
    }
    return block->Activate(actor, init, releaseInit);
}

void CPipeline::DeactivateBlock(CActor* actor, CBlock* block) {
    if (block != nullptr) block->Deactivate(actor);
}

bool CPipeline::IsBlockActive(const CActor* actor, const CBlock* block) const {
    return block != nullptr && block->IsActive(actor);
}

uint32_t CPipeline::RecordState(CActor* actor, IRecordStream& stream) {
    const uint32_t mask = actor != nullptr ? actor->m_kPipelineState.m_uMask : 0;
    const uint8_t maskBytes[3] = {static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8),
                                  static_cast<uint8_t>(mask >> 16)};
    uint32_t bytes = stream.Write(maskBytes, 3);
    if (actor != nullptr) {
        for (const auto& block : m_kBlocks) {
            if (!block->IsActive(actor)) continue;
            IControllerRecordData* record = block->Record(actor);
            if (record == nullptr) continue;
            bytes += record->WriteBinary(stream);
            block->GetController()->ReleaseRecord(actor, record);
        }
    }
    return bytes + Binary::WriteInt(stream, static_cast<int32_t>(bytes));
}

CRecordedFrame* CPipeline::RecordFrame(CActor* actor) {
    auto* frame = new CRecordedFrame;
    if (actor == nullptr) return frame;
    frame->m_uMask = actor->m_kPipelineState.m_uMask;
    for (const auto& block : m_kBlocks)
        if (block->IsActive(actor)) frame->m_kRecords.push_back(block->Record(actor));
    return frame;
}

void CPipeline::RestoreState(CActor* actor, const CRecordedFrame* a, const CRecordedFrame* b, float t) {
    if (actor == nullptr || (a == nullptr && b == nullptr)) return;
    if (a == nullptr) a = b;
    if (b == nullptr) b = a;
    actor->m_kPipelineState.m_uMask = b->m_uMask;
    if (a->m_kRecords.size() != b->m_kRecords.size()) return;
    size_t next = 0;
    for (const auto& block : m_kBlocks) {
        if (next >= a->m_kRecords.size()) break;
        if (!block->IsActive(actor)) continue;
        block->Restore(actor, a->m_kRecords[next], b->m_kRecords[next], t);
        ++next;
    }
}

void CPipeline::ReleaseFrame(CActor* actor, CRecordedFrame* frame) {
    (void)actor;
    if (frame == nullptr) return;
    for (IControllerRecordData* record : frame->m_kRecords)
        if (record != nullptr) record->Release();
    delete frame;
}

// ---------------------------------------------------------------------------
// CPipelineLibrary

CPipelineLibrary::~CPipelineLibrary() { ReleaseAll(); }

void CPipelineLibrary::AddDefault(CControllerFactory& factory) {
    if (Find("") != nullptr) return;
    auto pipeline = std::make_unique<CPipeline>("");
    auto block = std::make_unique<CBlock>(0, "KeyFrame");
    block->SetController(1, factory.Find("KeyFrame"));
    pipeline->AddBlock(0, std::move(block));
    pipeline->Sort();
    Add("", std::move(pipeline));
}

bool CPipelineLibrary::LoadFile(const std::string& path, CControllerFactory& factory) {
    AddDefault(factory);
    std::string text;
    if (!ReadWholeFile(path, 32768, text)) {
        SDK_LOG_CURRENT().WriteLine("Animation: cannot open the pipelines file \"" + path + "\"");
        return false;
    }
    return LoadText(text, factory);
}

bool CPipelineLibrary::LoadText(const std::string& text, CControllerFactory& factory) {
    AddDefault(factory);
    TiXmlDocument document;
    document.Parse(text.c_str());
    if (document.Error()) {
        SDK_LOG_CURRENT().Printf("Animation: the pipelines file cannot be parsed (%s, line %d)",
                                 document.ErrorDesc(), document.ErrorRow());
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || std::string(root->Value()) != "pipelines") {
        SDK_LOG_CURRENT().WriteLine("Animation: the pipelines file has no \"pipelines\" root");
        return false;
    }
    for (const TiXmlElement* element = root->FirstChildElement("pipeline"); element != nullptr;
         element = element->NextSiblingElement("pipeline")) {
        const char* name = element->Attribute("id");
        if (name == nullptr) {
            SDK_LOG_CURRENT().WriteLine("Animation: a pipeline without \"id\" is skipped");
            continue;
        }
        auto pipeline = std::make_unique<CPipeline>(name);
        for (const TiXmlElement* blockElement = element->FirstChildElement("block"); blockElement != nullptr;
             blockElement = blockElement->NextSiblingElement("block")) {
            const char* type = blockElement->Attribute("type");
            int id = 0, inputCount = 0;
            if (type == nullptr || blockElement->QueryIntAttribute("id", &id) != TIXML_SUCCESS ||
                blockElement->QueryIntAttribute("input_count", &inputCount) != TIXML_SUCCESS) {
                SDK_LOG_CURRENT().Printf("Animation: pipeline \"%s\": a block without type, id or input_count is "
                                         "skipped",
                                         name);
                continue;
            }
            auto block = std::make_unique<CBlock>(id, type);
            block->SetController(inputCount, factory.Find(type));
            if (block->GetController() == nullptr)
                SDK_LOG_CURRENT().Printf("Animation: pipeline \"%s\": block %d has the unknown type \"%s\"", name, id,
                                         type);
            if (!pipeline->AddBlock(id, std::move(block)))
                SDK_LOG_CURRENT().Printf("Animation: pipeline \"%s\": block id %d is used twice", name, id);
        }
        for (const TiXmlElement* link = element->FirstChildElement("link"); link != nullptr;
             link = link->NextSiblingElement("link")) {
            int parent = 0, child = 0, input = 0;
            if (link->QueryIntAttribute("parent", &parent) != TIXML_SUCCESS ||
                link->QueryIntAttribute("child", &child) != TIXML_SUCCESS ||
                link->QueryIntAttribute("input_index", &input) != TIXML_SUCCESS)
                continue;
            CBlock* from = pipeline->FindBlock(parent);
            CBlock* to = pipeline->FindBlock(child);
            if (from == nullptr || to == nullptr || input < 0 || input >= to->GetInputCount()) continue;
            from->AddLink(to, input);
        }
        if (!pipeline->Sort()) {
            SDK_LOG_CURRENT().Printf("Animation: pipeline \"%s\" is refused (a link cycle, a block without inputs "
                                     "or more than 24 blocks)",
                                     name);
            continue;
        }
        Add(name, std::move(pipeline));
    }
    return true;
}

bool CPipelineLibrary::Add(const std::string& name, std::unique_ptr<CPipeline> pipeline) {
    if (pipeline == nullptr) return false;
    return m_kPipelines.emplace(name, std::move(pipeline)).second;
}

CPipeline* CPipelineLibrary::Find(const std::string& name) const {
    auto it = m_kPipelines.find(name);
    return it != m_kPipelines.end() ? it->second.get() : nullptr;
}

void CPipelineLibrary::SetActorPipeline(const std::string& name, CActor* actor) {
    if (actor == nullptr) return;
    CPipeline* pipeline = Find(name);
    if (pipeline == nullptr && !name.empty()) pipeline = Find("");
    if (pipeline == nullptr) return;
    if (actor->m_pPipeline != nullptr) actor->m_pPipeline->Detach(actor);
    pipeline->Attach(actor);
    actor->m_pPipeline = pipeline;
}

void CPipelineLibrary::ReleaseAll() { m_kPipelines.clear(); }

} // namespace Anim
