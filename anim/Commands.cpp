#include "anim/Commands.h"

#include "anim/Actor.h"
#include "anim/Behavior.h"
#include "anim/ManagerCore.h"
#include "anim/RecordStream.h"

namespace Anim {

ANIM_DEFINE_TYPE(IManagerCommand, "IManagerCommand")
ANIM_DEFINE_TYPE(CBehaviorCommand, "CBehaviorCommand")
ANIM_DEFINE_TYPE(CReleaseActorCommand, "CReleaseActorCommand")

CBehaviorCommand::CBehaviorCommand(CManagerCore* core, int32_t actorId, std::string name, CActor* actor,
                                   IBehaviorActivate* activation, bool activate)
    : m_pCore(core), m_iActorId(actorId), m_strName(std::move(name)), m_pActor(actor), m_pActivation(activation),
      m_bActivate(activate) {}

CBehaviorCommand::~CBehaviorCommand() {
    if (m_pActivation != nullptr) m_pActivation->Release();
}

bool CBehaviorCommand::TargetsActor(bool, const CActor* actor) const { return actor != nullptr && actor == m_pActor; }

void CBehaviorCommand::Execute(CManagerCore& core) {
    IBehaviorActivate* activation = m_pActivation;
    m_pActivation = nullptr;
    if (m_pActor == nullptr) {
        if (activation != nullptr) activation->Release();
        return;
    }
    CBehaviorLibrary& library = core.GetBehaviorLibrary();
    if (m_bActivate) {
        library.Activate(m_strName, m_pActor, m_pActor->m_pPipeline, activation);
    } else {
        if (activation != nullptr) activation->Release();
        library.Deactivate(m_strName, m_pActor, m_pActor->m_pPipeline);
    }
}

uint32_t CBehaviorCommand::WriteBinary(IRecordStream& stream) const {
    uint32_t bytes = Binary::WriteByte(stream, kTag);
    bytes += Binary::WriteBool(stream, m_bActivate);
    bytes += Binary::WriteString(stream, m_strName);
    bytes += Binary::WriteInt(stream, m_iActorId);
    if (m_bActivate && m_pActivation != nullptr) bytes += m_pActivation->WriteBinary(stream);
    return bytes;
}

uint32_t CBehaviorCommand::ReadBinary(IRecordStream& stream) {
    uint32_t bytes = Binary::ReadBool(stream, m_bActivate);
    bytes += Binary::ReadString(stream, m_strName);
    bytes += Binary::ReadInt(stream, m_iActorId);
    if (m_pActivation != nullptr) {
        m_pActivation->Release();
        m_pActivation = nullptr;
    }
    if (m_bActivate && m_pCore != nullptr) {
        if (IBehavior* behavior = m_pCore->GetBehaviorLibrary().Find(m_strName)) {
            m_pActivation = behavior->CreateActivateRecord();
            if (m_pActivation != nullptr) bytes += m_pActivation->ReadBinary(stream);
        }
    }
    return bytes;
}

void CReleaseActorCommand::Execute(CManagerCore& core) { core.ReleaseActorNow(m_pActor); }

} // namespace Anim
