#include "anim/Behavior.h"

#include <tinyxml.h>

#include "Sdk/Common/Log.h"
#include "anim/Actor.h"
#include "anim/DiagnosticChannel.h"
#include "anim/Pipeline.h"

namespace Anim {

ANIM_DEFINE_TYPE(IBehavior, "IBehavior")

// ---------------------------------------------------------------------------
// CBlockRefList

CBlockCell* CBlockRefList::Add(const std::string& name, const CTypeRecord* controllerType) {
    m_kEntries.push_back({name, controllerType, -1, std::make_unique<CBlockCell>()});
    return m_kEntries.back().m_pCell.get();
}

void CBlockRefList::SetBlockId(const std::string& name, int32_t blockId) {
    for (CEntry& entry : m_kEntries)
        if (entry.m_strName == name) entry.m_iBlockId = blockId;
}

void CBlockRefList::Resolve(const CPipeline* pipeline) {
    for (CEntry& entry : m_kEntries) entry.m_pCell->m_pBlock = nullptr;
    if (pipeline == nullptr) return;
    auto typeOf = [](const CBlock* block) -> const CTypeRecord* {
        return block->GetController() != nullptr ? block->GetController()->GetType() : nullptr;
    };
    for (CEntry& entry : m_kEntries) {
        if (entry.m_iBlockId < 0) continue;
        CBlock* block = pipeline->FindBlock(entry.m_iBlockId);
        if (block != nullptr && typeOf(block) == entry.m_pType) entry.m_pCell->m_pBlock = block;
    }
    auto held = [this](const CBlock* block) {
        for (const CEntry& entry : m_kEntries)
            if (entry.m_pCell->m_pBlock == block) return true;
        return false;
    };
    for (CEntry& entry : m_kEntries) {
        if (entry.m_pCell->m_pBlock != nullptr) continue;
        for (uint32_t i = 0; i < pipeline->GetBlockCount(); ++i) {
            CBlock* block = pipeline->GetBlock(i);
            if (typeOf(block) == entry.m_pType && !held(block)) {
                entry.m_pCell->m_pBlock = block;
                break;
            }
        }
    }
}

void CBlockRefList::Clear() { m_kEntries.clear(); }

// ---------------------------------------------------------------------------
// CBehaviorLibrary

const char* const CBehaviorLibrary::kClassNames[11] = {
    "CCatchBehavior",   "CKeyFrameBehavior", "CTestExportBehavior", "CPhysicBehavior",
    "CFallBehavior",    "CMographBehavior",  "CIdleBehavior",       "CMoCatchBehavior",
    "CMoThrowBehavior", "CLookAtBehavior",   "CBlendWorldDependentBehavior"};

CBehaviorLibrary::~CBehaviorLibrary() { ReleaseAll(); }

void CBehaviorLibrary::RegisterClass(const std::string& className, Creator creator) {
    std::lock_guard<std::recursive_mutex> lock(m_kLock);
    if (creator) m_kFactory[className] = std::move(creator);
}

IBehavior* CBehaviorLibrary::Create(const std::string& className, const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(m_kLock);
    auto creator = m_kFactory.find(className);
    if (creator == m_kFactory.end() || m_kBehaviors.count(name) != 0) return nullptr;
    std::unique_ptr<IBehavior> behavior = creator->second();
    if (behavior == nullptr) return nullptr;
    IBehavior* result = behavior.get();
    m_kBehaviors.emplace(name, std::move(behavior));
    return result;
}

void CBehaviorLibrary::CreateDefault() {
    std::lock_guard<std::recursive_mutex> lock(m_kLock);
    if (m_kBehaviors.count("Default") != 0) return;
    IBehavior* behavior = Create("CKeyFrameBehavior", "Default");
    if (behavior == nullptr) return;
    behavior->SetExclusive(true);
    if (IBehaviorInit* init = behavior->CreateInitRecord()) {
        TiXmlElement element("behavior");
        ParamXml::WriteInt(&element, "KeyFrameBlockId", 0);
        init->ReadParams(&element);
        behavior->SetInit(init);
        init->Release();
    }
}

bool CBehaviorLibrary::LoadFile(const std::string& path) {
    CreateDefault();
    std::string text;
    if (!ReadWholeFile(path, 32768, text)) {
        SDK_LOG_CURRENT().WriteLine("Animation: cannot open the behaviours file \"" + path + "\"");
        return false;
    }
    return LoadText(text);
}

bool CBehaviorLibrary::LoadText(const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(m_kLock);
    CreateDefault();
    TiXmlDocument document;
    document.Parse(text.c_str());
    if (document.Error()) {
        SDK_LOG_CURRENT().Printf("Animation: the behaviours file cannot be parsed (%s, line %d)",
                                 document.ErrorDesc(), document.ErrorRow());
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || std::string(root->Value()) != "behaviors") {
        SDK_LOG_CURRENT().WriteLine("Animation: the behaviours file has no \"behaviors\" root");
        return false;
    }
    for (const TiXmlElement* element = root->FirstChildElement("behavior"); element != nullptr;
         element = element->NextSiblingElement("behavior")) {
        const char* type = element->Attribute("type");
        const char* id = element->Attribute("id");
        if (type == nullptr || id == nullptr) {
            SDK_LOG_CURRENT().WriteLine("Animation: a behaviour without \"type\" or \"id\" is skipped");
            continue;
        }
        int exclusive = 1;
        element->QueryIntAttribute("exclusive", &exclusive);
        if (m_kBehaviors.count(id) != 0) {
            SDK_LOG_CURRENT().Printf("Animation: behaviour \"%s\" is defined twice; the first stays", id);
            continue;
        }
        IBehavior* behavior = Create(type, id);
        if (behavior == nullptr) {
            SDK_LOG_CURRENT().Printf("Animation: behaviour \"%s\" has the unknown class \"%s\"", id, type);
            continue;
        }
        if (IBehaviorInit* init = behavior->CreateInitRecord()) {
            init->ReadParams(element);
            behavior->SetExclusive(exclusive > 0);
            behavior->SetInit(init);
            init->Release();
        } else {
            behavior->SetExclusive(exclusive > 0);
        }
    }
    return true;
}

IBehavior* CBehaviorLibrary::Find(const std::string& name) const {
    std::lock_guard<std::recursive_mutex> lock(m_kLock);
    auto it = m_kBehaviors.find(name);
    return it != m_kBehaviors.end() ? it->second.get() : nullptr;
}

void CBehaviorLibrary::Activate(const std::string& name, CActor* actor, CPipeline* pipeline,
                                IBehaviorActivate* activation) {
    std::lock_guard<std::recursive_mutex> lock(m_kLock);
    auto it = m_kBehaviors.find(name);
    if (it != m_kBehaviors.end() && actor != nullptr) {
        IBehavior* behavior = it->second.get();
        CActorBehaviors& state = actor->m_kBehaviors;
        if (behavior->IsExclusive()) {
            if (state.m_pExclusive == behavior) {
                behavior->Activate(actor, pipeline, activation, state.m_pExclusiveData, true);
            } else {
                bool accepted = true;
                if (IBehavior* current = state.m_pExclusive) {
                    if (!current->CanDeactivate(actor, pipeline, state.m_pExclusiveData)) {
                        GetDiagnosticChannel().Message(
                            "Warning: Could not desactivate the current behavior, activate command is ignored");
                        accepted = false;
                    } else {
                        IBehaviorData* data = state.m_pExclusiveData;
                        state.m_pExclusive = nullptr;
                        state.m_pExclusiveData = nullptr;
                        current->Deactivate(actor, pipeline, data);
                        delete data;
                    }
                }
                if (accepted) {
                    state.m_pExclusiveData = behavior->Activate(actor, pipeline, activation, nullptr, false);
                    state.m_pExclusive = behavior;
                    state.m_strExclusiveName = name;
                }
            }
        } else {
            auto entry = state.m_kFree.find(name);
            if (entry == state.m_kFree.end()) {
                IBehaviorData* data = behavior->Activate(actor, pipeline, activation, nullptr, false);
                state.m_kFree[name] = {behavior, data};
            } else {
                behavior->Activate(actor, pipeline, activation, entry->second.m_pData, true);
            }
        }
    }
    if (activation != nullptr) activation->Release();
}

void CBehaviorLibrary::Deactivate(const std::string& name, CActor* actor, CPipeline* pipeline) {
    std::lock_guard<std::recursive_mutex> lock(m_kLock);
    auto it = m_kBehaviors.find(name);
    if (it == m_kBehaviors.end() || actor == nullptr) return;
    IBehavior* behavior = it->second.get();
    CActorBehaviors& state = actor->m_kBehaviors;
    if (behavior->IsExclusive()) {
        if (state.m_pExclusive != behavior) return;
        IBehaviorData* data = state.m_pExclusiveData;
        state.m_pExclusive = nullptr;
        state.m_pExclusiveData = nullptr;
        behavior->Deactivate(actor, pipeline, data);
        delete data;
    } else {
        auto entry = state.m_kFree.find(name);
        if (entry == state.m_kFree.end()) return;
        IBehaviorData* data = entry->second.m_pData;
        state.m_kFree.erase(entry);
        behavior->Deactivate(actor, pipeline, data);
        delete data;
    }
}

void CBehaviorLibrary::DeactivateAll(CActor* actor, CPipeline* pipeline) {
    std::vector<std::string> names;
    {
        std::lock_guard<std::recursive_mutex> lock(m_kLock);
        for (const auto& entry : m_kBehaviors) names.push_back(entry.first);
    }
    for (const std::string& name : names) Deactivate(name, actor, pipeline);
}

void CBehaviorLibrary::Update(CActor* actor, float dt) {
    if (actor == nullptr) return;
    std::lock_guard<std::recursive_mutex> lock(m_kLock);
    CActorBehaviors& state = actor->m_kBehaviors;
    std::vector<CActorBehaviors::CFree> running;
    for (const auto& entry : state.m_kFree) running.push_back(entry.second);
    for (const CActorBehaviors::CFree& free : running) free.m_pBehavior->Update(actor, free.m_pData, dt);
    if (state.m_pExclusive != nullptr) state.m_pExclusive->Update(actor, state.m_pExclusiveData, dt);
}

bool CBehaviorLibrary::IsActive(const std::string& name, const CActor* actor) const {
    if (actor == nullptr) return false;
    const CActorBehaviors& state = actor->m_kBehaviors;
    if (state.m_kFree.count(name) != 0) return true;
    return state.m_pExclusive != nullptr && Sdk::StrEqualNoCase(state.m_strExclusiveName, name);
}

void CBehaviorLibrary::ReleaseAll() {
    std::lock_guard<std::recursive_mutex> lock(m_kLock);
    m_kBehaviors.clear();
    m_kFactory.clear();
}

} // namespace Anim
