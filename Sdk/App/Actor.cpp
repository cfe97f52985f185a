#include "Sdk/App/Actor.h"

#include <algorithm>

#include "Sdk/App/ActorStore.h"
#include "Sdk/Common/Log.h"

namespace Sdk {

SDK_IMPLEMENT_CLASS(CActorInit, "CActorInit")
SDK_IMPLEMENT_CLASS(CActor, "CActor", &CStateMachine::GetClassDesc())

CActorInit::~CActorInit() = default;

CActor::CActor() = default;

CActor::~CActor() {
    if (m_pStore != nullptr) m_pStore->Forget(this);
}

CLog* CActor::GetLog() const {
    if (m_pLog) return m_pLog;
    if (m_pStore && m_pStore->GetLog()) return m_pStore->GetLog();
    return CLog::GetCurrent();
}

const std::string& CActor::GetName() const {
    return m_strName.empty() ? GetType().GetName() : m_strName;
}

// ------------------------------------------------------------------ life cycle

bool CActor::Init(const CActorInit* init) {
    CStateMachine::Init();
    if (!OnInit(init)) return false;
    SDK_LOG(GetLog()).WriteLine(GetType().GetName() + " initialized");
    return true;
}

bool CActor::OnInit(const CActorInit* /*init*/) { return true; }

bool CActor::Update(int32_t dt) {
    if (!CStateMachine::Update(dt)) return false;
    return UpdateChildren(dt);
}

bool CActor::Process(int32_t dt) {
    if (!CStateMachine::Process(dt)) return false;
    return ProcessChildren(dt);
}

bool CActor::Release() {
    bool ok = CStateMachine::Release();
    ok = ReleaseChildren() && ok;
    return ok;
}

// ------------------------------------------------------------------ children

bool CActor::IsChild(const ID& id) const {
    return std::find(m_children.begin(), m_children.end(), id) != m_children.end();
}

CActor* CActor::GetChild(size_t index) const {
    if (index >= m_children.size() || m_pStore == nullptr) return nullptr;
    return m_pStore->FindActor(m_children[index]);
}

CActor* CActor::GetParent() const {
    return m_pStore ? m_pStore->FindActor(m_parentId) : nullptr;
}

bool CActor::WalkChildren(int32_t dt, bool (CActor::*stage)(int32_t)) {
    if (m_children.empty()) return true;
    // A child may add or remove siblings while it runs: walk a copy and skip
    // the children that have left meanwhile.
    const std::vector<ID> children = m_children;
    for (const ID& id : children) {
        if (!IsChild(id)) continue;
        CActor* child = m_pStore ? m_pStore->FindActor(id) : nullptr;
        if (child == nullptr) {
            SDK_LOG(GetLog()).WriteLine("Could not find child actor " + id.ToString());
            return false;
        }
        if (!(child->*stage)(dt)) {
            SDK_LOG(GetLog()).WriteLine("Could not update child " + child->GetName());
            return false;
        }
    }
    return true;
}

bool CActor::UpdateChildren(int32_t dt) { return WalkChildren(dt, &CActor::Update); }

bool CActor::ProcessChildren(int32_t dt) { return WalkChildren(dt, &CActor::Process); }

bool CActor::OnPostMessage(const CStateMsg& msg) {
    bool handled = false;
    const std::vector<ID> children = m_children;
    for (const ID& id : children) {
        if (!IsChild(id)) continue;
        CActor* child = m_pStore ? m_pStore->FindActor(id) : nullptr;
        if (child != nullptr) handled = child->HandleMessage(msg, true) || handled;
    }
    return handled;
}

bool CActor::ReleaseChildren() {
    bool ok = true;
    const std::vector<ID> children = m_children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!IsChild(*it)) continue;
        CActor* child = m_pStore ? m_pStore->FindActor(*it) : nullptr;
        if (child == nullptr) {
            // Nothing left to release behind a stale handle.
            m_children.erase(std::find(m_children.begin(), m_children.end(), *it));
            continue;
        }
        const std::string name = child->GetName();
        if (child->m_parentId == m_id ? m_pStore->DestroyActor(child) : RemoveChild(child))
            SDK_LOG(GetLog()).WriteLine(name + " released");
        else
            ok = false;
    }
    if (!m_children.empty()) {
        CLogStream entry = SDK_LOG(GetLog());
        entry.WriteLine("Remaining children");
        for (const ID& id : m_children) {
            const CActor* child = m_pStore ? m_pStore->FindActor(id) : nullptr;
            entry.WriteLine("  " + (child ? child->GetName() + " " : std::string()) + id.ToString());
        }
        ok = false;
    }
    return ok;
}

bool CActor::AddChild(CActor* child) {
    if (child == nullptr || child == this || !child->GetID().IsValid() || !m_id.IsValid()) return false;
    if (child->m_pStore != m_pStore) return false;
    if (IsChild(child->GetID())) return false;
    // Refuse a cycle: the child may not be this actor's ancestor.
    for (const CActor* up = GetParent(); up != nullptr; up = up->GetParent()) {
        if (up == child) return false;
    }
    if (CActor* oldParent = child->GetParent()) oldParent->RemoveChild(child);
    m_children.push_back(child->GetID());
    child->m_parentId = m_id;
    return true;
}

bool CActor::RemoveChild(CActor* child) {
    if (child == nullptr) return false;
    auto it = std::find(m_children.begin(), m_children.end(), child->GetID());
    if (it == m_children.end()) return false;
    m_children.erase(it);
    if (child->m_parentId == m_id) child->m_parentId.Clear();
    return true;
}

bool CActor::DestroyChild(CActor* child, bool deferred) {
    if (child == nullptr || !IsChild(child->GetID())) return false;
    if (child->m_parentId == m_id && m_pStore != nullptr) return m_pStore->DestroyActor(child, deferred);
    return RemoveChild(child);
}

bool CActor::DestroyAllChildren(bool deferred) {
    bool any = false;
    const std::vector<ID> children = m_children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CActor* child = m_pStore ? m_pStore->FindActor(*it) : nullptr;
        if (child != nullptr && DestroyChild(child, deferred)) any = true;
    }
    return any;
}

CActor* CActor::FindChild(const ChildPredicate& predicate) const {
    return m_pStore ? m_pStore->FindChild(this, predicate) : nullptr;
}

CActor* CActor::FindDescendant(const ChildPredicate& predicate) const {
    return m_pStore ? m_pStore->FindDescendant(this, predicate) : nullptr;
}

} // namespace Sdk
