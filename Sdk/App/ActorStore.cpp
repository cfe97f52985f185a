#include "Sdk/App/ActorStore.h"

#include <algorithm>

#include "Sdk/Common/Log.h"

namespace Sdk {

namespace {
// Deeper trees are cut in log output (a safety net; links cannot form cycles).
constexpr int kMaxLogDepth = 256;
} // namespace

CActorStore::CActorStore() = default;

CActorStore::~CActorStore() {
    DestroyAllActors();
}

// ------------------------------------------------------------------ root

bool CActorStore::CreateActorRoot() {
    if (GetActorRoot() != nullptr) return true;
    m_rootId.Clear();
    auto* root = new CActor();
    root->SetName("Root");
    if (AddActor(root, nullptr, nullptr) == nullptr) return false;
    m_rootId = root->GetID();
    return true;
}

bool CActorStore::ReleaseActorRoot() {
    bool ok = true;
    if (CActor* root = GetActorRoot()) ok = DestroyActor(root);
    m_rootId.Clear();
    return ok;
}

bool CActorStore::StepActorRoot(int32_t dt) {
    bool ok = true;
    if (CActor* root = GetActorRoot()) ok = root->CStateMachine::Process(dt);
    DestroyMarkedActors();
    return ok;
}

// ------------------------------------------------------------------ adding

CActor* CActorStore::CreateActor(CActor* actor, const CActorInit* init, CActor* parent) {
    return AddActor(actor, init, parent);
}

CActor* CActorStore::AddActor(CActor* actor, const CActorInit* init, CActor* parent) {
    if (actor == nullptr) return nullptr;
    if (actor->m_pStore != nullptr) {
        SDK_LOG(m_pLog).WriteLine("Actor " + actor->GetName() + " is already in an actor store");
        return nullptr;
    }
    const std::string name = actor->GetName();
    if (parent != nullptr && !Contains(parent)) {
        SDK_LOG(m_pLog).WriteLine("Could not add actor " + name + ": its parent is not in the store");
        delete actor;
        return nullptr;
    }
    const ID id = m_actors.Add(actor);
    if (!id) {
        SDK_LOG(m_pLog).WriteLine("Could not add actor " + name + ": the actor store is full");
        delete actor;
        return nullptr;
    }
    actor->SetID(id);
    actor->m_pStore = this;

    CActor* linkTo = parent;
    if (linkTo == nullptr && m_rootId != id) linkTo = GetActorRoot();
    bool ok = linkTo == nullptr || linkTo->AddChild(actor);
    ok = ok && actor->Init(init);
    if (!ok) {
        SDK_LOG(m_pLog).WriteLine("Could not add actor " + name);
        delete RemoveActorById(id);
        return nullptr;
    }
    return actor;
}

// ------------------------------------------------------------------ removing

void CActorStore::Detach(CActor* actor) {
    CActor* parent = FindActor(actor->m_parentId);
    if (parent != nullptr && !parent->RemoveChild(actor)) {
        auto it = std::find(parent->m_children.begin(), parent->m_children.end(), actor->GetID());
        if (it != parent->m_children.end()) parent->m_children.erase(it);
    }
    actor->m_parentId.Clear();
}

void CActorStore::Forget(CActor* actor) {
    if (Contains(actor)) {
        const ID id = actor->GetID();
        Detach(actor);
        m_actors.Remove(id);
        if (m_rootId == id) m_rootId.Clear();
    }
    actor->m_pStore = nullptr;
}

CActor* CActorStore::RemoveActorById(const ID& id) {
    CActor* actor = FindActor(id);
    if (actor == nullptr) return nullptr;
    Detach(actor);
    actor->Release();
    if (FindActor(id) == actor) m_actors.Remove(id);
    if (m_rootId == id) m_rootId.Clear();
    actor->SetID(ID());
    actor->m_pStore = nullptr;
    return actor;
}

CActor* CActorStore::RemoveActorByName(const std::string& name) {
    CActor* actor = FindActorByName(name);
    return actor ? RemoveActorById(actor->GetID()) : nullptr;
}

bool CActorStore::DestroyActor(CActor* actor, bool deferred) {
    if (!Contains(actor)) return false;
    if (deferred) {
        Detach(actor);
        actor->MarkForDestroy();
        return true;
    }
    CActor* removed = RemoveActorById(actor->GetID());
    delete removed;
    return removed != nullptr;
}

bool CActorStore::DestroyActorById(const ID& id, bool deferred) {
    return DestroyActor(FindActor(id), deferred);
}

void CActorStore::DestroyAllActors() {
    if (CActor* root = GetActorRoot()) DestroyActor(root);
    while (!m_actors.IsEmpty()) {
        // The top of a tree first, so children go with their parents.
        CActor* top = nullptr;
        ID cursor;
        while (m_actors.NextValidID(cursor)) {
            CActor* actor = m_actors.Lookup(cursor);
            if (top == nullptr) top = actor;
            if (actor->GetParent() == nullptr) {
                top = actor;
                break;
            }
        }
        if (top == nullptr || !DestroyActor(top)) break;
    }
    m_rootId.Clear();
}

size_t CActorStore::DestroyMarkedActors() {
    std::vector<ID> marked;
    ID cursor;
    while (m_actors.NextValidID(cursor)) {
        if (m_actors.Lookup(cursor)->IsMarkedForDestroy()) marked.push_back(cursor);
    }
    size_t destroyed = 0;
    for (const ID& id : marked) {
        // Destroying one may already have taken others (its children) with it.
        if (CActor* actor = FindActor(id); actor != nullptr && DestroyActor(actor)) ++destroyed;
    }
    return destroyed;
}

// ------------------------------------------------------------------ lookups

bool CActorStore::Contains(const CActor* actor) const {
    return actor != nullptr && actor->m_pStore == this && FindActor(actor->GetID()) == actor;
}

CActor* CActorStore::FindActorByName(const std::string& name) const {
    return FindActorIf([&name](const CActor& actor) { return actor.GetName() == name; });
}

CActor* CActorStore::FindActorIf(const ActorPredicate& predicate) const {
    if (!predicate) return nullptr;
    ID cursor;
    while (m_actors.NextValidID(cursor)) {
        CActor* actor = m_actors.Lookup(cursor);
        if (predicate(*actor)) return actor;
    }
    return nullptr;
}

void CActorStore::CollectActors(std::vector<CActor*>& actors) const {
    ID cursor;
    while (m_actors.NextValidID(cursor)) actors.push_back(m_actors.Lookup(cursor));
}

CActor* CActorStore::FindChild(const CActor* parent, const ActorPredicate& predicate) const {
    if (parent == nullptr || !predicate) return nullptr;
    for (const ID& id : parent->m_children) {
        CActor* child = FindActor(id);
        if (child != nullptr && predicate(*child)) return child;
    }
    return nullptr;
}

CActor* CActorStore::FindDescendant(const CActor* parent, const ActorPredicate& predicate) const {
    if (parent == nullptr || !predicate) return nullptr;
    for (const ID& id : parent->m_children) {
        CActor* child = FindActor(id);
        if (child == nullptr) continue;
        if (predicate(*child)) return child;
        if (CActor* found = FindDescendant(child, predicate)) return found;
    }
    return nullptr;
}

// ------------------------------------------------------------------ log

void CActorStore::LogTree(CLog* log, const CActor* actor, int depth) const {
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    SDK_LOG(log).WriteLine(indent + actor->GetName() + " (" + actor->GetType().GetName() + ") " +
                           actor->GetID().ToString());
    if (depth >= kMaxLogDepth) return;
    for (const ID& id : actor->m_children) {
        const CActor* child = FindActor(id);
        if (child != nullptr)
            LogTree(log, child, depth + 1);
        else
            SDK_LOG(log).WriteLine(indent + "  ? " + id.ToString());
    }
}

void CActorStore::LogActors(CLog* log, const CActor* from) const {
    if (log == nullptr) return;
    if (from != nullptr) {
        LogTree(log, from, 0);
        return;
    }
    const CActor* root = GetActorRoot();
    if (root != nullptr) LogTree(log, root, 0);
    ID cursor;
    while (m_actors.NextValidID(cursor)) {
        const CActor* actor = m_actors.Lookup(cursor);
        if (actor != root && actor->GetParent() == nullptr) LogTree(log, actor, 0);
    }
}

} // namespace Sdk
