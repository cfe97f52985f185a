#pragma once
// Commands of the manager core: what a game request becomes on its way to
// the point of the update where it is applied. In direct mode (the game's) a
// posted command is executed at once on the caller's thread; in threaded
// mode it waits in the core's queue for the start of the next update. The
// core deletes each command right after executing it.
//
// Binary form (for the recording only): a behaviour command writes its tag
// 2, the activate flag, the behaviour name, the actor id and, for an
// activation with a record, the record's own binary form. A release command
// writes nothing and never appears in a recording.

#include <cstdint>
#include <memory>
#include <string>

#include "anim/RTTI.h"

namespace Anim {

class CActor;
class CManagerCore;
class IBehaviorActivate;
class IRecordStream;

class IManagerCommand : public CRTTIObject {
    ANIM_DECLARE_TYPE()
public:
    // The actor the command acts on, or null.
    virtual CActor* GetActor() const = 0;
    virtual bool TargetsActor(bool flag, const CActor* actor) const = 0;
    virtual void Execute(CManagerCore& core) = 0;
    virtual uint32_t WriteBinary(IRecordStream& stream) const = 0;
    virtual uint32_t ReadBinary(IRecordStream& stream) = 0;
    virtual uint32_t GetBinarySize() const { return 0; }
};

class CBehaviorCommand : public IManagerCommand {
    ANIM_DECLARE_TYPE()
public:
    static constexpr uint8_t kTag = 2;

    CBehaviorCommand(CManagerCore* core, int32_t actorId, std::string name, CActor* actor,
                     IBehaviorActivate* activation, bool activate);
    ~CBehaviorCommand() override;
    CBehaviorCommand(const CBehaviorCommand&) = delete;
    CBehaviorCommand& operator=(const CBehaviorCommand&) = delete;

    CActor* GetActor() const override { return m_pActor; }
    bool TargetsActor(bool flag, const CActor* actor) const override;
    // Activation: the behaviour library takes the record over.
    void Execute(CManagerCore& core) override;
    uint32_t WriteBinary(IRecordStream& stream) const override;
    // Fields after the tag; for an activation, a new record of the named
    // behaviour's class reads itself (none for an unknown name).
    uint32_t ReadBinary(IRecordStream& stream) override;

    int32_t GetActorId() const { return m_iActorId; }
    const std::string& GetName() const { return m_strName; }
    bool IsActivate() const { return m_bActivate; }
    IBehaviorActivate* GetActivation() const { return m_pActivation; }

private:
    CManagerCore* m_pCore;
    int32_t m_iActorId;
    std::string m_strName;
    CActor* m_pActor;
    IBehaviorActivate* m_pActivation;
    bool m_bActivate;
};

class CReleaseActorCommand : public IManagerCommand {
    ANIM_DECLARE_TYPE()
public:
    CReleaseActorCommand(CManagerCore* core, CActor* actor) : m_pCore(core), m_pActor(actor) {}
    CActor* GetActor() const override { return nullptr; }
    bool TargetsActor(bool flag, const CActor* actor) const override {
        return flag && actor != nullptr && actor == m_pActor;
    }
    void Execute(CManagerCore& core) override;
    uint32_t WriteBinary(IRecordStream&) const override { return 0; }
    uint32_t ReadBinary(IRecordStream&) override { return 0; }

private:
    CManagerCore* m_pCore;
    CActor* m_pActor;
};

} // namespace Anim
