#pragma once
// The actor store: owns every actor of the game and hands out their IDs. An
// ID of an actor that has left the store no longer resolves.
//
// The store may hold a root actor: actors added without a parent become its
// children, so the whole game hangs under one tree (LogActors writes it).
// Actors are destroyed at once (released, unlinked, removed, deleted) or, from
// inside handlers that may still be running, deferred: unlinked and marked at
// once, destroyed by the next DestroyMarkedActors.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Sdk/App/Actor.h"
#include "Sdk/App/ID.h"
#include "Sdk/Common/Signal.h"

namespace Sdk {

class CLog;

class CActorStore {
public:
    using ActorPredicate = std::function<bool(const CActor&)>;

    CActorStore();
    // Destroys every actor still held.
    virtual ~CActorStore();
    CActorStore(const CActorStore&) = delete;
    CActorStore& operator=(const CActorStore&) = delete;

    void SetLog(CLog* log) { m_pLog = log; }
    CLog* GetLog() const { return m_pLog; }
    uint16_t GetStoreId() const { return m_actors.GetListId(); }

    // ---- root
    // Forgets the root (the actor, if any, stays in the store).
    void ClearActorRoot() { m_rootId.Clear(); }
    // Makes the root actor (named "Root") when there is none; true when one exists.
    virtual bool CreateActorRoot();
    // Destroys the root and its whole tree.
    bool ReleaseActorRoot();
    CActor* GetActorRoot() const { return FindActor(m_rootId); }
    // Processes the root's own machine (not its children: each tree below it
    // is driven by its owner), then destroys the marked actors. The result is
    // the root's (true without a root).
    bool StepActorRoot(int32_t dt);

    // ---- adding
    // Registers the actor, links it under the parent (the root when null and
    // a root exists) and runs its Init with the record. On failure the actor
    // is unlinked, released, removed and deleted, and the result is null.
    // Null for a null actor; an actor already in a store is refused (and left
    // alone).
    CActor* AddActor(CActor* actor, const CActorInit* init, CActor* parent = nullptr);
    // The creation hook of the store's owner; AddActor by default.
    virtual CActor* CreateActor(CActor* actor, const CActorInit* init, CActor* parent = nullptr);

    // ---- removing
    // Unlinks the actor from its parent, releases it (its children are
    // destroyed) and removes it from the store; the caller owns the result.
    CActor* RemoveActorById(const ID& id);
    // The same for the first actor with that name.
    CActor* RemoveActorByName(const std::string& name);
    // Removes and deletes the actor; deferred: unlinks and marks it only.
    // False when the actor is not in this store.
    bool DestroyActor(CActor* actor, bool deferred = false);
    bool DestroyActorById(const ID& id, bool deferred = false);
    // Destroys every actor (the root's tree first, then the other trees).
    void DestroyAllActors();
    // Destroys every marked actor still in the store; the number destroyed.
    size_t DestroyMarkedActors();

    // ---- lookups
    CActor* FindActor(const ID& id) const { return m_actors.Lookup(id); }
    CActor* FindActorByName(const std::string& name) const;
    bool Contains(const CActor* actor) const;
    // Every actor of the store, in place order.
    void CollectActors(std::vector<CActor*>& actors) const;
    size_t GetActorCount() const { return m_actors.GetCount(); }
    // First direct child of the parent for which the predicate holds, or null.
    CActor* FindChild(const CActor* parent, const ActorPredicate& predicate) const;
    // First descendant of the parent (depth first) for which it holds.
    CActor* FindDescendant(const CActor* parent, const ActorPredicate& predicate) const;
    // The first actor for which it holds, in place order.
    CActor* FindActorIf(const ActorPredicate& predicate) const;

    // Writes the tree below an actor (null: the root, then every other tree)
    // to the log, one line per actor: name, class and ID, indented by depth.
    void LogActors(CLog* log, const CActor* from = nullptr) const;

private:
    friend class CActor;

    void Detach(CActor* actor);
    // Takes an actor out of the list without running anything (its deletion).
    void Forget(CActor* actor);
    void LogTree(CLog* log, const CActor* actor, int depth) const;

    CIDList<CActor> m_actors;
    ID m_rootId;
    CLog* m_pLog = nullptr;
};

} // namespace Sdk
