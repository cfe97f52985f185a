// The playing side of the game's sound manager: SoundPlay and its short
// forms, the instances with their delays and fades, stopping, the channel
// groups, the listener, the speed factor and the play threads.

#include <cmath>

#include "Sdk/App/Actor.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Memory/Pool.h"
#include "Sdk/Sound/SoundSystem.h"
#include "Sdk/Utility/Random.h"
#include "game/App/Game.h"
#include "game/Sound/SoundManager.h"

namespace KR {

namespace {
const CSoundPlayCallback kSoundNoCallback{};
} // namespace

// ------------------------------------------------------------ Short forms

bool CSoundManager::Play(CSoundTicket* ticket) {
    return SoundPlay(ticket, nullptr, nullptr, nullptr, nullptr, kSoundNoCallback);
}

bool CSoundManager::PlayWithCallback(CSoundTicket* ticket, CSoundItem* item, const CSoundPlayCallback& callback) {
    return SoundPlay(ticket, item, nullptr, nullptr, nullptr, callback);
}

bool CSoundManager::PlayAtWithCallback(CSoundTicket* ticket, const float position[3],
                                       const CSoundPlayCallback& callback) {
    return SoundPlay(ticket, nullptr, nullptr, nullptr, position, callback);
}

bool CSoundManager::PlayAt(CSoundTicket* ticket, const float position[3]) {
    return SoundPlay(ticket, nullptr, nullptr, nullptr, position, kSoundNoCallback);
}

bool CSoundManager::PlayOn(CSoundTicket* ticket, Sdk::CActor* actor) {
    return SoundPlay(ticket, nullptr, nullptr, actor, nullptr, kSoundNoCallback);
}

bool CSoundManager::PlayItem(CSoundTicket* ticket, CSoundItem* item) {
    return SoundPlay(ticket, item, nullptr, nullptr, nullptr, kSoundNoCallback);
}

bool CSoundManager::Stop(CSoundTicket* ticket) { return StopTicket(ticket, false); }

bool CSoundManager::StopNow(CSoundTicket* ticket) { return StopTicket(ticket, true); }

// ------------------------------------------------------------ SoundPlay

CSoundItem* CSoundManager::ItemForTicket(CSoundTicket* ticket) {
    if (ticket == nullptr || ticket->GetGroup() == nullptr) return nullptr;
    auto* group = static_cast<CSoundGroup*>(ticket->GetGroup());
    const int index = ticket->Next();
    return group->GetItem(index);
}

bool CSoundManager::SoundPlay(CSoundTicket* ticket, CSoundItem* item, Sdk::CSound* ownedSound, Sdk::CActor* actor,
                              const float* position, const CSoundPlayCallback& callback) {
    const auto fail = [&]() {
        callback.Call(nullptr, 0);
        return false;
    };
    if (m_instances.size() >= MAX_INSTANCES) return fail();
    if (ticket == nullptr || ticket->GetGroup() == nullptr || m_pInstancePool == nullptr) return fail();
    auto* group = static_cast<CSoundGroup*>(ticket->GetGroup());
    if (item == nullptr) {
        item = ItemForTicket(ticket);
        if (item == nullptr) return fail();
    }
    uint32_t* lastStart = nullptr;
    CSoundParams* params = GetItemParams(item, &lastStart);
    if (params == nullptr) return fail();

    // One pending load per item: while it runs, the item is not played again
    // (its sound belongs to the waiting request until Update starts it).
    if (item->bLoading) return fail();
    Sdk::CSound* sound = item->pSound.load();
    if (sound == nullptr) {
        if (params->bPrecache || item->strPath.empty()) return fail();
        auto* thread = new CSoundManagerSoundPlayThread();
        CSoundPlayRequest request;
        request.pTicket = ticket;
        request.pItem = item;
        request.pParams = params;
        request.pActor = actor;
        if (position != nullptr) {
            request.bHasPosition = true;
            request.position[0] = position[0];
            request.position[1] = position[1];
            request.position[2] = position[2];
        }
        request.callback = callback;
        item->bLoading = true;
        if (!thread->Start(this, request)) {
            item->bLoading = false;
            delete thread;
            return fail();
        }
        m_playThreads.push_back(thread);
        return true;
    }

    if (lastStart != nullptr && m_uClock - *lastStart < params->uDelay) return fail();
    if (static_cast<uint32_t>(group->m_iPlaying < 0 ? 0 : group->m_iPlaying) >= params->uNbMaxInstances) return fail();
    if (params->iGroupType < 0 || params->iGroupType >= static_cast<int32_t>(m_channelGroups.size())) return fail();
    Sdk::CSoundChannelGroup* channelGroup = m_channelGroups[params->iGroupType];

    Sdk::CSoundChannel* channel = sound->Play(true, -1);
    if (channel == nullptr) return fail();
    if (lastStart != nullptr) *lastStart = m_uClock;

    float frequency = channel->GetFrequency();
    if (params->fFrequenceMin > 0.0f && params->fFrequenceMax > 0.0f)
        frequency = Sdk::CRandom(GetRandom(), false).RangeFloat(params->fFrequenceMin, params->fFrequenceMax);
    if (params->iGroupType != GROUP_MUSIC) {
        channel->SetFrequency(m_fSpeedFactor * frequency);
    } else if (params->fFrequenceMin > 0.0f && params->fFrequenceMax > 0.0f) {
        channel->SetFrequency(frequency);
    }
    // The channel group scales the sound by the group volume: the channel
    // carries the sound's own volume only.
    channel->SetVolume(params->fVolume);
    channel->SetPriority(params->iPriority);
    if (channelGroup != nullptr) channel->SetChannelGroup(channelGroup);

    auto* instance = m_pInstancePool->New<CSoundInstance>();
    if (instance == nullptr) {
        channel->Stop();
        delete channel;
        return fail();
    }
    instance->pItem = item;
    if (!StartInstance(instance, channel, ticket, ownedSound, params, actor, position, frequency,
                       channel->GetVolume())) {
        m_pInstancePool->Delete(instance);
        return fail();
    }
    m_instances.push_back(instance);
    if (params->fStartDelay <= 0.0f) {
        if (m_bSoundLog)
            SDK_LOG(GetLog()).Printf("SoundPlay %s(%s)", group->GetName().c_str(), sound->GetName().c_str());
        channel->SetPaused(false);
    }
    uint32_t length = 0;
    if (!sound->GetLength(length, Sdk::SOUND_TIMEUNIT_MS)) length = 0;
    callback.Call(channel, length);
    return true;
}

bool CSoundManager::StartInstance(CSoundInstance* instance, Sdk::CSoundChannel* channel, CSoundTicket* ticket,
                                  Sdk::CSound* ownedSound, const CSoundParams* params, Sdk::CActor* actor,
                                  const float* position, float frequency, float volume) {
    if (ticket == nullptr) {
        if (channel != nullptr) {
            channel->Stop();
            delete channel;
        }
        return false;
    }
    instance->pChannel = channel;
    instance->pTicket = ticket;
    instance->pOwnedSound = ownedSound;
    instance->pParams = new CSoundParams(*params);
    instance->fVolume = volume;
    instance->fBaseFrequency = frequency;
    auto* group = static_cast<CSoundGroup*>(ticket->GetGroup());
    if (group != nullptr) ++group->m_iPlaying;
    instance->pActor = new CSoundActorInfo();
    instance->pActor->Set(actor);
    if (params->fStartDelay > 0.0f) {
        instance->iState = CSoundInstance::STATE_START_DELAY;
        instance->fTimer = params->fStartDelay;
    } else if (params->fFadeIn > 0.0f) {
        instance->iState = CSoundInstance::STATE_FADE_IN;
        instance->fTimer = params->fFadeIn;
    } else {
        instance->iState = CSoundInstance::STATE_PLAYING;
        instance->fTimer = 0.0f;
    }
    channel->SetVolume(instance->iState == CSoundInstance::STATE_PLAYING ? volume : 0.0f);
    if (params->uMode & Sdk::SoundMode::D3D) {
        channel->Set3DMinMaxDistance(params->fDistanceMin, params->fDistanceMax);
        float where[3] = {0.0f, 0.0f, 0.0f};
        if (position != nullptr) {
            where[0] = position[0];
            where[1] = position[1];
            where[2] = position[2];
        } else if (instance->pActor->IsSet()) {
            instance->pActor->GetPosition(where);
        }
        const float zero[3] = {0.0f, 0.0f, 0.0f};
        channel->Set3DAttributes(where, zero);
    }
    uint32_t length = 0;
    Sdk::CSound* sound = channel->GetSound();
    if ((channel->GetMode() & Sdk::SoundMode::LOOP_NORMAL) || sound == nullptr ||
        !sound->GetLength(length, Sdk::SOUND_TIMEUNIT_MS)) {
        instance->fEnd = CSoundInstance::NEVER;
    } else {
        instance->fEnd = params->fStartDelay + static_cast<float>(length) * 0.001f;
    }
    instance->fElapsed = 0.0f;
    return true;
}

void CSoundManager::ReleaseInstance(CSoundInstance* instance) {
    if (instance == nullptr) return;
    if (instance->pTicket != nullptr) {
        if (auto* group = static_cast<CSoundGroup*>(instance->pTicket->GetGroup()))
            group->m_iPlaying = group->m_iPlaying > 0 ? group->m_iPlaying - 1 : 0;
    }
    delete instance->pParams;
    if (instance->pChannel != nullptr) {
        instance->pChannel->Stop();
        delete instance->pChannel;
    }
    delete instance->pActor;
    // A sound loaded for this play goes with it, unless another instance
    // still plays it (that one then owns it).
    if (Sdk::CSound* owned = instance->pOwnedSound) {
        CSoundInstance* heir = nullptr;
        for (CSoundInstance* other : m_instances)
            if (other != instance && other->pChannel != nullptr && other->pChannel->GetSound() == owned) heir = other;
        if (heir != nullptr) {
            heir->pOwnedSound = owned;
        } else {
            if (instance->pItem != nullptr && instance->pItem->pSound.load() == owned) instance->pItem->pSound = nullptr;
            delete owned;
        }
    }
    if (m_pInstancePool != nullptr) m_pInstancePool->Delete(instance);
}

CSoundManager::InstanceIterator CSoundManager::RemoveInstance(InstanceIterator position) {
    CSoundInstance* instance = *position;
    const InstanceIterator next = m_instances.erase(position);
    ReleaseInstance(instance);
    return next;
}

CSoundManager::InstanceIterator CSoundManager::StopInstance(InstanceIterator position, bool immediate) {
    if (position == m_instances.end()) return position;
    CSoundInstance* instance = *position;
    if (instance->pTicket == nullptr) return std::next(position);
    if (immediate) return RemoveInstance(position);
    const int32_t state = instance->iState;
    if (state != CSoundInstance::STATE_START_DELAY && state != CSoundInstance::STATE_FADE_IN &&
        state != CSoundInstance::STATE_PLAYING)
        return std::next(position);
    const CSoundParams& params = *instance->pParams;
    if (params.fStopDelay > 0.0f) {
        instance->iState = CSoundInstance::STATE_STOP_DELAY;
        instance->fTimer = params.fStopDelay;
    } else if (params.fFadeOut > 0.0f && instance->fVolume > 0.0f) {
        instance->iState = CSoundInstance::STATE_FADE_OUT;
        instance->fTimer = instance->pChannel->GetVolume() / instance->fVolume * params.fFadeOut;
    } else {
        return RemoveInstance(position);
    }
    return std::next(position);
}

bool CSoundManager::StopTicket(CSoundTicket* ticket, bool immediate) {
    if (ticket == nullptr) return false;
    for (auto it = m_instances.begin(); it != m_instances.end();) {
        if ((*it)->pTicket == ticket) {
            it = StopInstance(it, immediate);
        } else {
            ++it;
        }
    }
    return true;
}

bool CSoundManager::IsFading() const { return m_bFading; }

// ------------------------------------------------------------ Channel groups

Sdk::CSoundChannelGroup* CSoundManager::FindChannelGroupByType(int groupType) {
    if (!m_pSoundSystem) return nullptr;
    return m_pSoundSystem->CreateChannelGroup(CSoundParams::GroupTypeName(groupType));
}

bool CSoundManager::LoadChannelGroupTypes() {
    if (!m_pSoundSystem) return false;
    Sdk::CLogBlock block = SDK_LOG(GetLog()).OpenBlock("Load channel groups types");
    for (Sdk::CSoundChannelGroup* group : m_channelGroups) delete group;
    m_channelGroups.assign(3, nullptr);
    Sdk::CSoundChannelGroup* master = m_pSoundSystem->GetMasterChannelGroup();
    for (int type = 0; type < 3; ++type) {
        Sdk::CSoundChannelGroup* group = FindChannelGroupByType(type);
        m_channelGroups[type] = group;
        if (group != nullptr && master != nullptr) master->AddGroup(group);
    }
    if (m_pOptions != nullptr) {
        SetGroupVolume(GROUP_MUSIC, m_pOptions->GetVolume(GROUP_MUSIC));
        SetGroupVolume(GROUP_FX, m_pOptions->GetVolume(GROUP_FX));
        SetGroupVolume(GROUP_COMMENTS, m_pOptions->GetVolume(GROUP_COMMENTS));
    }
    return true;
}

Sdk::CSoundChannelGroup* CSoundManager::GetChannelGroup(int index) const {
    if (m_channelGroups.empty()) return nullptr;
    if (index < 0) index = 0;
    if (index >= static_cast<int>(m_channelGroups.size())) index = static_cast<int>(m_channelGroups.size()) - 1;
    return m_channelGroups[index];
}

bool CSoundManager::SetGroupVolume(int groupType, float volume) {
    Sdk::CSoundChannelGroup* group = GetChannelGroup(groupType);
    if (group == nullptr) return false;
    volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    return group->SetVolume(volume);
}

float CSoundManager::GetGroupVolume(int groupType) const {
    Sdk::CSoundChannelGroup* group = GetChannelGroup(groupType);
    return group != nullptr ? group->GetVolume() : 0.0f;
}

void CSoundManager::SetListener(const float position[3], const float forward[3]) {
    if (position == nullptr || forward == nullptr) return;
    if (std::isnan(position[0]) || std::isnan(position[1]) || std::isnan(position[2])) return;
    m_listenerPosition[0] = position[0];
    m_listenerPosition[1] = position[1];
    m_listenerPosition[2] = position[2];
    const float x = forward[0];
    const float y = forward[1];
    const float length = std::sqrt(x * x + y * y);
    if (length < 1e-6f) {
        m_listenerForward[0] = m_listenerForward[1] = m_listenerForward[2] = 0.0f;
    } else {
        m_listenerForward[0] = x / length;
        m_listenerForward[1] = y / length;
        m_listenerForward[2] = 0.0f;
    }
}

// ------------------------------------------------------------ Speed

float CSoundManager::ComputeSpeedFactor(float speed, float pauseSwitch) {
    float factor = speed * (pauseSwitch <= 0.0f ? 0.5f : 1.0f);
    if (factor > 1.0f) {
        factor = factor * 0.25f + 0.75f;
        if (factor > 2.0f) factor = 2.0f;
    }
    return factor;
}

float CSoundManager::GetSpeedFactor() {
    const CGame* game = CGame::GetInstance();
    if (game == nullptr) return 1.0f;
    return ComputeSpeedFactor(game->GetFloatParam(1), game->GetFloatParam(7));
}

void CSoundManager::UpdateSpeed(float /*ignored*/) {
    const float factor = GetSpeedFactor();
    if (factor == m_fSpeedFactor) return;
    m_fSpeedFactor = factor;
    for (CSoundInstance* instance : m_instances)
        if (instance->pChannel != nullptr) instance->pChannel->SetFrequency(factor * instance->fBaseFrequency);
}

// ------------------------------------------------------------ Play threads

void CSoundManager::LoadItemSound(const CSoundPlayRequest& request) {
    if (request.pItem == nullptr || request.pParams == nullptr) return;
    uint32_t mode = request.pParams->uMode;
    request.pItem->pSound = LoadSound(request.pItem->strPath, &mode, false, nullptr);
}

// ------------------------------------------------------------ Update

bool CSoundManager::Update(float frameTime) {
    const CGame* game = CGame::GetInstance();
    const float frameMs = game != nullptr ? static_cast<float>(game->GetFrameDurationMs()) : frameTime;
    const uint32_t dt = static_cast<uint32_t>(static_cast<float>(static_cast<uint32_t>(frameMs)) * m_fSpeedFactor);
    Sdk::CSoundManager::Update(frameTime);
    m_uClock += dt;
    m_bFading = false;
    const float seconds = static_cast<float>(dt) * 0.001f;

    for (auto it = m_instances.begin(); it != m_instances.end();) {
        CSoundInstance* instance = *it;
        const CSoundParams& params = *instance->pParams;
        Sdk::CSoundChannel* channel = instance->pChannel;
        bool removed = false;
        switch (instance->iState) {
        case CSoundInstance::STATE_START_DELAY:
            m_bFading = true;
            instance->fTimer -= seconds;
            if (instance->fTimer <= 0.0f) {
                if (params.fFadeIn > 0.0f && instance->fVolume > 0.0f) {
                    instance->iState = CSoundInstance::STATE_FADE_IN;
                    instance->fTimer = (1.0f - channel->GetVolume() / instance->fVolume) * params.fFadeIn;
                } else {
                    instance->iState = CSoundInstance::STATE_PLAYING;
                    instance->fTimer = 0.0f;
                    channel->SetVolume(instance->fVolume);
                }
                channel->SetPaused(false);
            }
            break;
        case CSoundInstance::STATE_FADE_IN:
            m_bFading = true;
            instance->fTimer -= seconds;
            if (instance->fTimer > 0.0f && params.fFadeIn > 0.0f) {
                channel->SetVolume((1.0f - instance->fTimer / params.fFadeIn) * instance->fVolume);
            } else {
                instance->iState = CSoundInstance::STATE_PLAYING;
                instance->fTimer = 0.0f;
                channel->SetVolume(instance->fVolume);
            }
            break;
        case CSoundInstance::STATE_STOP_DELAY:
            m_bFading = true;
            instance->fTimer -= seconds;
            if (instance->fTimer <= 0.0f) {
                if (params.fFadeOut > 0.0f && instance->fVolume > 0.0f) {
                    instance->iState = CSoundInstance::STATE_FADE_OUT;
                    instance->fTimer = channel->GetVolume() / instance->fVolume * params.fFadeOut;
                } else {
                    it = m_instances.erase(it);
                    ReleaseInstance(instance);
                    removed = true;
                }
            }
            break;
        case CSoundInstance::STATE_FADE_OUT:
            m_bFading = true;
            instance->fTimer -= seconds;
            if (instance->fTimer > 0.0f && params.fFadeOut > 0.0f) {
                channel->SetVolume(instance->fTimer / params.fFadeOut * instance->fVolume);
            } else {
                it = m_instances.erase(it);
                ReleaseInstance(instance);
                removed = true;
            }
            break;
        default: break;
        }
        if (removed) continue;
        if ((params.uMode & Sdk::SoundMode::D3D) && instance->pActor != nullptr && instance->pActor->Exists()) {
            float where[3];
            instance->pActor->GetPosition(where);
            const float zero[3] = {0.0f, 0.0f, 0.0f};
            channel->Set3DAttributes(where, zero);
        }
        instance->fElapsed += seconds;
        if (instance->fElapsed > instance->fEnd - params.fFadeOut) {
            if (params.bRandomLoop && instance->iState == CSoundInstance::STATE_PLAYING) {
                // Played before the stop: the list may grow, the iterator stays valid.
                CSoundTicket* ticket = instance->pTicket;
                Play(ticket);
            }
            it = StopInstance(it, false);
            continue;
        }
        ++it;
    }

    if (m_pSoundSystem && m_pSoundSystem->IsStarted()) {
        const float zero[3] = {0.0f, 0.0f, 0.0f};
        const float up[3] = {0.0f, 0.0f, 1.0f};
        m_pSoundSystem->SetListenerAttributes(0, m_listenerPosition, zero, m_listenerForward, up);
    }
    UpdateSpeed(frameTime);

    for (auto it = m_playThreads.begin(); it != m_playThreads.end();) {
        CSoundManagerSoundPlayThread* thread = *it;
        if (thread->IsRunning()) {
            ++it;
            continue;
        }
        thread->Wait();
        const CSoundPlayRequest request = thread->GetRequest();
        thread->Close();
        delete thread;
        it = m_playThreads.erase(it);
        CSoundItem* item = request.pItem;
        item->bLoading = false;
        Sdk::CSound* sound = item->pSound.load();
        if (sound != nullptr) {
            const float* where = request.bHasPosition ? request.position : nullptr;
            if (!SoundPlay(request.pTicket, item, sound, request.pActor, where, request.callback)) {
                item->pSound = nullptr;
                delete sound;
            }
        } else {
            request.callback.Call(nullptr, 0);
        }
    }
    return true;
}

} // namespace KR
