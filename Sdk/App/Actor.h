#pragma once
// Actors: everything that lives in the game is an actor, an identified object
// and a state machine at once. Actors are owned by an actor store and refer
// to each other only by ID: an actor keeps its parent's ID and its children's
// IDs in insertion order, and resolves them through its store.
//
// Per frame an actor updates its own machine then its children (Update), and
// processes its own machine then its children (Process). A message handed to
// an actor with forwarding goes on to every child, depth first.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Sdk/App/ID.h"
#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/ClassDesc.h"

namespace Sdk {

class CActorStore;
class CDataTree;
class CLog;

// An actor's init record: handed to the actor's Init when it is created. The
// kit's record carries the actor's configuration node.
class CActorInit {
    SDK_DECLARE_ROOT_CLASS(CActorInit)
public:
    explicit CActorInit(CDataTree* config = nullptr) : m_pConfig(config) {}
    virtual ~CActorInit();
    CActorInit(const CActorInit&) = default;
    CActorInit& operator=(const CActorInit&) = default;

    CDataTree* GetConfig() const { return m_pConfig; }
    void SetConfig(CDataTree* config) { m_pConfig = config; }

protected:
    CDataTree* m_pConfig = nullptr;
};

class CActor : public CIDObject, public CStateMachine {
    SDK_DECLARE_CLASS(CActor)
public:
    using ChildPredicate = std::function<bool(const CActor&)>;

    CActor();
    // An actor deleted while still in its store leaves it (and its parent's
    // child list); its children stay in the store without a parent.
    ~CActor() override;

    using CStateMachine::Init;
    // Resets the machine, calls OnInit and logs the type name + " initialized";
    // false when OnInit fails.
    virtual bool Init(const CActorInit* init);
    // The actor's own initialisation; true by default.
    virtual bool OnInit(const CActorInit* init);

    // The own machine's Update, then UpdateChildren.
    bool Update(int32_t dt) override;
    // The own machine's Process, then ProcessChildren.
    bool Process(int32_t dt) override;
    // Releases the own machine (states popped and deleted), then the children.
    bool Release() override;
    // Forwarded messages go to every child in turn (each forwarding further).
    bool OnPostMessage(const CStateMsg& msg) override;

    // Update (Process) of each child in insertion order, resolved through the
    // store. A child that cannot be found ("Could not find child actor " + id)
    // or fails ("Could not update child " + name) ends the walk with false.
    // Children removed during the walk are skipped.
    virtual bool UpdateChildren(int32_t dt);
    virtual bool ProcessChildren(int32_t dt);
    // Destroys the children (last added first), logging each one's name +
    // " released"; "Remaining children" when some could not be destroyed.
    virtual bool ReleaseChildren();

    // Links a child: refused for null, this actor, an actor of another store,
    // an actor without an ID, one already a child, or an ancestor. A child
    // with another parent leaves that parent first.
    virtual bool AddChild(CActor* child);
    // Unlinks a child; false when it is not one.
    virtual bool RemoveChild(CActor* child);
    // Removes the child and, when this actor is its parent, destroys it
    // through the store (deferred: marked and destroyed by the store's next
    // DestroyMarkedActors, but unlinked at once). False when not a child.
    bool DestroyChild(CActor* child, bool deferred = false);
    // Destroys every child; true when at least one was destroyed.
    bool DestroyAllChildren(bool deferred = false);

    bool HasChildren() const { return !m_children.empty(); }
    size_t GetChildCount() const { return m_children.size(); }
    const std::vector<ID>& GetChildIDs() const { return m_children; }
    bool IsChild(const ID& id) const;
    // The child at that place (null when out of range or gone).
    CActor* GetChild(size_t index) const;
    // First direct child for which the predicate holds, or null.
    CActor* FindChild(const ChildPredicate& predicate) const;
    // First descendant (depth first, children in order) for which it holds.
    CActor* FindDescendant(const ChildPredicate& predicate) const;

    const ID& GetParentID() const { return m_parentId; }
    CActor* GetParent() const;
    CActorStore* GetStore() const { return m_pStore; }

    // The actor's name: the one set, else its class name.
    const std::string& GetName() const;
    void SetName(const std::string& name) { m_strName = name; }

    // Marked actors are destroyed by the store's DestroyMarkedActors.
    void MarkForDestroy() { m_bMarkedForDestroy = true; }
    bool IsMarkedForDestroy() const { return m_bMarkedForDestroy; }

    const std::string& GetMachineName() const override { return GetName(); }
    // The log set on the actor, else its store's, else the process log.
    CLog* GetLog() const override;

private:
    friend class CActorStore;

    bool WalkChildren(int32_t dt, bool (CActor::*stage)(int32_t));

    CActorStore* m_pStore = nullptr;
    ID m_parentId;
    std::vector<ID> m_children;
    std::string m_strName;
    bool m_bMarkedForDestroy = false;
};

} // namespace Sdk
