#pragma once
// Controllers: the stateless classes that blocks of a pipeline run. One
// instance per type lives in the process-wide factory and serves every block
// of that type; per-actor state lives in the controller's data record.
//
// The untyped operations (what blocks call) pass every record through the
// exact type check against the controller's own records; a record of the
// wrong class makes the call a no-operation (false or null). Concrete
// controllers derive from TController and implement the typed operations.

#include <map>
#include <memory>
#include <string>

#include "Sdk/Utility/String.h"
#include "anim/Records.h"

class PrActorManager;

namespace Anim {

class CActor;
class CBlock;

// What an actor gives each controller when it creates its data record.
struct CControllerContext {
    // The character's actor manager, or null.
    PrActorManager* m_pActorManager = nullptr;
    // The object that receives the actor manager's animation events, or null.
    void* m_pEventTarget = nullptr;
};

class IController : public CRTTIObject {
    ANIM_DECLARE_TYPE()
public:
    // Advances by dt seconds.
    virtual void Update(CActor* actor, IControllerData* data, float dt) = 0;
    // Computes the block's result in place on the pose of input slot 0.
    virtual void Compute(CActor* actor, IControllerData* data, CBlock* block) = 0;
    // New parameters while running.
    virtual bool Reactivate(CActor* actor, IControllerData* data, IControllerInit* init) = 0;
    virtual bool Activate(CActor* actor, IControllerData* data, IControllerInit* init) = 0;
    virtual void Deactivate(CActor* actor, IControllerData* data) = 0;
    // A new data record with the defaults, filled for this actor.
    virtual IControllerData* CreateData(CActor* actor, const CControllerContext* context) = 0;
    virtual void DestroyData(CActor* actor, IControllerData* data) = 0;
    // A new initialisation record of the controller's class with defaults.
    virtual IControllerInit* NewInit() = 0;
    // A snapshot of the data, or null.
    virtual IControllerRecordData* Record(CActor* actor, IControllerData* data) = 0;
    // The data at t between two snapshots (a missing one is replaced by the
    // other).
    virtual void Restore(CActor* actor, IControllerData* data, IControllerRecordData* a, IControllerRecordData* b,
                         float t) = 0;
    virtual void ReleaseRecord(CActor* actor, IControllerRecordData* record) = 0;
};

// A record class that a controller without recorded state names.
class CNoRecordData : public TRecordData<CNoRecordData> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(IFieldVisitor&) override {}
};

// The typed base: Init, Data and RecordData are the controller's own
// records (Init pooled with Create, Data a heap object with a default
// constructor, RecordData pooled).
template <class Init, class Data, class RecordData = CNoRecordData>
class TController : public IController {
public:
    void Update(CActor* actor, IControllerData* data, float dt) final {
        if (Data* typed = CheckedCast<Data>(data)) TypedUpdate(actor, *typed, dt);
    }
    void Compute(CActor* actor, IControllerData* data, CBlock* block) final {
        if (Data* typed = CheckedCast<Data>(data)) TypedCompute(actor, *typed, block);
    }
    bool Reactivate(CActor* actor, IControllerData* data, IControllerInit* init) final {
        Data* typed = CheckedCast<Data>(data);
        Init* typedInit = CheckedCast<Init>(init);
        return typed != nullptr && typedInit != nullptr && TypedReactivate(actor, *typed, *typedInit);
    }
    bool Activate(CActor* actor, IControllerData* data, IControllerInit* init) final {
        Data* typed = CheckedCast<Data>(data);
        Init* typedInit = CheckedCast<Init>(init);
        return typed != nullptr && typedInit != nullptr && TypedActivate(actor, *typed, *typedInit);
    }
    void Deactivate(CActor* actor, IControllerData* data) final {
        if (Data* typed = CheckedCast<Data>(data)) TypedDeactivate(actor, *typed);
    }
    IControllerData* CreateData(CActor* actor, const CControllerContext* context) final {
        Data* data = new Data;
        InitData(actor, *data, context);
        return data;
    }
    void DestroyData(CActor* actor, IControllerData* data) final {
        if (Data* typed = CheckedCast<Data>(data)) {
            TypedDestroyData(actor, *typed);
            delete typed;
        }
    }
    IControllerInit* NewInit() final { return Init::Create(); }
    IControllerRecordData* Record(CActor* actor, IControllerData* data) final {
        Data* typed = CheckedCast<Data>(data);
        return typed != nullptr ? TypedRecord(actor, *typed) : nullptr;
    }
    void Restore(CActor* actor, IControllerData* data, IControllerRecordData* a, IControllerRecordData* b,
                 float t) final {
        Data* typed = CheckedCast<Data>(data);
        if (typed == nullptr) return;
        RecordData* recordA = CheckedCast<RecordData>(a);
        RecordData* recordB = CheckedCast<RecordData>(b);
        TypedRestore(actor, *typed, recordA, recordB, t);
    }
    void ReleaseRecord(CActor* actor, IControllerRecordData* record) final {
        if (RecordData* typed = CheckedCast<RecordData>(record)) TypedReleaseRecord(actor, typed);
    }

protected:
    virtual void TypedUpdate(CActor* actor, Data& data, float dt) = 0;
    virtual void TypedCompute(CActor* actor, Data& data, CBlock* block) = 0;
    virtual bool TypedActivate(CActor* actor, Data& data, Init& init) = 0;
    // Forwards to TypedActivate by default.
    virtual bool TypedReactivate(CActor* actor, Data& data, Init& init) { return TypedActivate(actor, data, init); }
    virtual void TypedDeactivate(CActor* actor, Data& data) {
        (void)actor;
        (void)data;
    }
    // Null by default (nothing recorded).
    virtual RecordData* TypedRecord(CActor* actor, Data& data) {
        (void)actor;
        (void)data;
        return nullptr;
    }
    virtual void TypedReleaseRecord(CActor* actor, RecordData* record) {
        (void)actor;
        record->Release();
    }
    // Either record may be null (not both when recorded by this class).
    virtual void TypedRestore(CActor* actor, Data& data, RecordData* a, RecordData* b, float t) {
        (void)actor;
        (void)data;
        (void)a;
        (void)b;
        (void)t;
    }
    // Fills a new data record for the actor; empty by default.
    virtual void InitData(CActor* actor, Data& data, const CControllerContext* context) {
        (void)actor;
        (void)data;
        (void)context;
    }
    // Before the data record is deleted; empty by default.
    virtual void TypedDestroyData(CActor* actor, Data& data) {
        (void)actor;
        (void)data;
    }
};

// The process-wide controllers by type name ("KeyFrame", "IK", ...; the
// name compared without case). It owns them.
class CControllerFactory {
public:
    static CControllerFactory& Get();
    // The registration order of the type names.
    static const char* const kTypeNames[17];

    // Takes the controller; an existing name keeps its first controller
    // (the new one is deleted) and false is returned.
    bool Register(const std::string& name, std::unique_ptr<IController> controller);
    // Null for an unknown name.
    IController* Find(const std::string& name) const;
    // Removes one (tests) or all.
    void Unregister(const std::string& name);
    void Clear();

private:
    std::map<std::string, std::unique_ptr<IController>, Sdk::CLessNoCase> m_kControllers;
};

} // namespace Anim
