#include "game/Net/NetEvent.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CNetEvent, "CNetEvent", &Sdk::CStateMsg::GetClassDesc())
CNetEvent::~CNetEvent() = default;

#define KR_IMPLEMENT_NET_EVENT(Class)                                       \
    SDK_IMPLEMENT_CLASS(KR::Class, #Class, &KR::CNetEvent::GetClassDesc()) \
    Class::~Class() = default;

KR_IMPLEMENT_NET_EVENT(CNetEventHostResponse)
KR_IMPLEMENT_NET_EVENT(CNetEventHostQuery)
KR_IMPLEMENT_NET_EVENT(CNetEventHostMigrate)
KR_IMPLEMENT_NET_EVENT(CNetEventCreatePlayer)
KR_IMPLEMENT_NET_EVENT(CNetEventDestroyPlayer)
KR_IMPLEMENT_NET_EVENT(CNetEventConnectComplete)
KR_IMPLEMENT_NET_EVENT(CNetEventAsyncEnumHostsComplete)
KR_IMPLEMENT_NET_EVENT(CNetEventGameInvite)
KR_IMPLEMENT_NET_EVENT(CNetEventChat)
KR_IMPLEMENT_NET_EVENT(CNetEventFile)
KR_IMPLEMENT_NET_EVENT(CNetEventFilePart)
KR_IMPLEMENT_NET_EVENT(CNetEventSync)
KR_IMPLEMENT_NET_EVENT(CNetEventNetworkSyncFailure)
KR_IMPLEMENT_NET_EVENT(CNetEventPongReceived)
KR_IMPLEMENT_NET_EVENT(CNetEventPingSessionReply)
KR_IMPLEMENT_NET_EVENT(CNetEventConServerConnect)
KR_IMPLEMENT_NET_EVENT(CNetEventConServerConnectionLost)
KR_IMPLEMENT_NET_EVENT(CNetEventHostRelayedSession)
KR_IMPLEMENT_NET_EVENT(CNetEventJoinRelayedSession)
KR_IMPLEMENT_NET_EVENT(CNetEventPause)
KR_IMPLEMENT_NET_EVENT(CNetEventNetMsg)
KR_IMPLEMENT_NET_EVENT(CNetEventRacesList)
KR_IMPLEMENT_NET_EVENT(CNetEventNetworkSyncFailureResume)

#undef KR_IMPLEMENT_NET_EVENT

} // namespace KR
