#pragma once
// Behaviours: named pieces of animation logic ("Idle", "Catch", "Fall",
// "Default", ...) that the game switches on for an actor with an activation
// record. One behaviour object exists per entry of the behaviours file (root
// "behaviors"); per-actor state lives in the data record its activation
// returns. Exclusive behaviours replace each other (the current one is asked
// to let go); free ones run side by side, keyed by name.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Sdk/Utility/String.h"
#include "anim/Records.h"

namespace Anim {

class CActor;
class CBlock;
class CPipeline;

class IBehavior : public CRTTIObject {
    ANIM_DECLARE_TYPE()
public:
    // Copies the parameters when init is of the class's initialisation
    // record, then OnInit; otherwise nothing.
    virtual void SetInit(IBehaviorInit* init) = 0;
    virtual IBehaviorInit* GetInit() = 0;
    // Data of a fresh activation (data null, reactivate false) or the given
    // data updated (reactivate true); null for a record of another class.
    virtual IBehaviorData* Activate(CActor* actor, CPipeline* pipeline, IBehaviorActivate* activation,
                                    IBehaviorData* data, bool reactivate) = 0;
    virtual void Deactivate(CActor* actor, CPipeline* pipeline, IBehaviorData* data) = 0;
    // True for data of another class.
    virtual bool CanDeactivate(CActor* actor, CPipeline* pipeline, IBehaviorData* data) = 0;
    virtual void Update(CActor* actor, IBehaviorData* data, float dt) = 0;
    // A pooled copy of the behaviour's parameters.
    virtual IBehaviorInit* CreateInitRecord() = 0;
    // A pooled activation record with the class defaults.
    virtual IBehaviorActivate* CreateActivateRecord() = 0;

    bool IsExclusive() const { return m_bExclusive; }
    void SetExclusive(bool exclusive) { m_bExclusive = exclusive; }

private:
    bool m_bExclusive = true;
};

// The cell of a block reference: the block found by the last Resolve.
struct CBlockCell {
    CBlock* m_pBlock = nullptr;
};

// A behaviour's named references to blocks of the actor's pipeline, by
// controller type and optionally by block id.
class CBlockRefList {
public:
    // Appends an entry (block id -1) and returns its cell.
    CBlockCell* Add(const std::string& name, const CTypeRecord* controllerType);
    // Sets the block id of the entry of that name (-1: by type only).
    void SetBlockId(const std::string& name, int32_t blockId);
    // Empties every cell, fills those with a matching block id, then gives
    // every empty cell the first block in evaluation order whose controller
    // has the entry's type and that no cell holds yet.
    void Resolve(const CPipeline* pipeline);
    void Clear();
    size_t GetCount() const { return m_kEntries.size(); }

private:
    struct CEntry {
        std::string m_strName;
        const CTypeRecord* m_pType;
        int32_t m_iBlockId;
        std::unique_ptr<CBlockCell> m_pCell;
    };
    std::vector<CEntry> m_kEntries;
};

// The typed base of a behaviour with its initialisation record Init,
// activation record Activation and data record Data (a heap object with a
// default constructor). The behaviour holds its own Init (pooled).
template <class Init, class Activation, class Data>
class TBehavior : public IBehavior {
public:
    TBehavior() : m_pInit(Init::Create()) {}
    ~TBehavior() override {
        if (m_pInit != nullptr) m_pInit->Release();
    }
    TBehavior(const TBehavior&) = delete;
    TBehavior& operator=(const TBehavior&) = delete;

    void SetInit(IBehaviorInit* init) final {
        Init* typed = CheckedCast<Init>(init);
        if (typed == nullptr || m_pInit == nullptr) return;
        *m_pInit = *typed;
        OnInit(*m_pInit);
    }
    IBehaviorInit* GetInit() final { return m_pInit; }
    Init* GetTypedInit() const { return m_pInit; }
    IBehaviorData* Activate(CActor* actor, CPipeline* pipeline, IBehaviorActivate* activation, IBehaviorData* data,
                            bool reactivate) final {
        Activation* typed = CheckedCast<Activation>(activation);
        if (typed == nullptr) return nullptr;
        Data* typedData = nullptr;
        if (reactivate) {
            typedData = CheckedCast<Data>(data);
            if (typedData == nullptr) return nullptr;
        }
        return TypedActivate(actor, pipeline, *typed, typedData);
    }
    void Deactivate(CActor* actor, CPipeline* pipeline, IBehaviorData* data) final {
        if (Data* typed = CheckedCast<Data>(data)) TypedDeactivate(actor, pipeline, *typed);
    }
    bool CanDeactivate(CActor* actor, CPipeline* pipeline, IBehaviorData* data) final {
        Data* typed = CheckedCast<Data>(data);
        return typed == nullptr || TypedCanDeactivate(actor, pipeline, *typed);
    }
    void Update(CActor* actor, IBehaviorData* data, float dt) final {
        if (Data* typed = CheckedCast<Data>(data)) TypedUpdate(actor, *typed, dt);
    }
    IBehaviorInit* CreateInitRecord() final {
        return m_pInit != nullptr ? static_cast<IBehaviorInit*>(m_pInit->Clone()) : Init::Create();
    }
    IBehaviorActivate* CreateActivateRecord() final { return Activation::Create(); }

protected:
    virtual void OnInit(Init& init) { (void)init; }
    // A fresh activation gets data null and returns a new Data; a repeated
    // one gets its running data and returns it.
    virtual Data* TypedActivate(CActor* actor, CPipeline* pipeline, Activation& activation, Data* data) = 0;
    virtual void TypedDeactivate(CActor* actor, CPipeline* pipeline, Data& data) {
        (void)actor;
        (void)pipeline;
        (void)data;
    }
    virtual void TypedUpdate(CActor* actor, Data& data, float dt) {
        (void)actor;
        (void)data;
        (void)dt;
    }
    virtual bool TypedCanDeactivate(CActor* actor, CPipeline* pipeline, Data& data) {
        (void)actor;
        (void)pipeline;
        (void)data;
        return true;
    }

    // The behaviour's block references (resolved at each fresh activation
    // by the behaviour itself).
    CBlockRefList m_kBlockRefs;

private:
    Init* m_pInit;
};

// The per-actor behaviour state (a part of the actor).
struct CActorBehaviors {
    struct CFree {
        IBehavior* m_pBehavior = nullptr;
        IBehaviorData* m_pData = nullptr;
    };
    std::map<std::string, CFree, Sdk::CLessNoCase> m_kFree;
    IBehavior* m_pExclusive = nullptr;
    IBehaviorData* m_pExclusiveData = nullptr;
    // Stays after the behaviour ended.
    std::string m_strExclusiveName;
};

class CBehaviorLibrary {
public:
    using Creator = std::function<std::unique_ptr<IBehavior>()>;
    // The behaviour classes in the order the manager registers them.
    static const char* const kClassNames[11];

    CBehaviorLibrary() = default;
    ~CBehaviorLibrary();
    CBehaviorLibrary(const CBehaviorLibrary&) = delete;
    CBehaviorLibrary& operator=(const CBehaviorLibrary&) = delete;

    // The class names and creators (compared without case).
    void RegisterClass(const std::string& className, Creator creator);
    // A new behaviour of that class added under name; null for an unknown
    // class or a known name (the earlier behaviour stays).
    IBehavior* Create(const std::string& className, const std::string& name);
    // The built-in "Default" ("CKeyFrameBehavior", exclusive, parameter
    // "KeyFrameBlockId" 0) when missing.
    void CreateDefault();
    // CreateDefault, then the file; a file that cannot be opened or parsed
    // adds nothing (logged) and false is returned.
    bool LoadFile(const std::string& path);
    bool LoadText(const std::string& text);
    IBehavior* Find(const std::string& name) const;
    size_t GetCount() const { return m_kBehaviors.size(); }

    // Always consumes the activation record.
    void Activate(const std::string& name, CActor* actor, CPipeline* pipeline, IBehaviorActivate* activation);
    void Deactivate(const std::string& name, CActor* actor, CPipeline* pipeline);
    void DeactivateAll(CActor* actor, CPipeline* pipeline);
    void Update(CActor* actor, float dt);
    // Without the lock.
    bool IsActive(const std::string& name, const CActor* actor) const;
    void ReleaseAll();

private:
    mutable std::recursive_mutex m_kLock;
    std::map<std::string, std::unique_ptr<IBehavior>, Sdk::CLessNoCase> m_kBehaviors;
    std::map<std::string, Creator, Sdk::CLessNoCase> m_kFactory;
};

} // namespace Anim
