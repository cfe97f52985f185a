#include "game/Gfx/AnimManager.h"

#include <algorithm>

#include "Gfx/Object.h"
#include "Sdk/Common/ClassDesc.h"
#include "Sdk/File/FileSystem.h"
#include "anim/Activate.h"
#include "engine3d/animation/PrActorManager.h"
#include "game/Gfx/Character3D.h"
#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Gfx/AnimManagerRecorder.h"

namespace KR {

namespace {

// The request as the trace shows its set.
std::string AnimSetTraceLabel(const CAnimSet* set) { return GetAnimSetLabel(set); }

} // namespace

CAnimManager::CAnimManager() = default;
CAnimManager::~CAnimManager() = default;

bool CAnimManager::IsValid(const Gfx::CObject* object) {
    return object != nullptr && !object->m_bPartialAnimation;
}

// ------------------------------------------------------------------ life

bool CAnimManager::CreateActor(Anim::CActorDescriptor& descriptor) {
    if (m_pRecorder == nullptr) m_pRecorder = std::make_unique<CAnimManagerRecorder>(this);
    return Anim::CManager::CreateActor(descriptor);
}

Anim::CActorDescriptor CAnimManager::MakeDescriptor(Gfx::CObject* object, const std::string& modelFile) {
    Anim::CActorDescriptor descriptor;
    if (object != nullptr) {
        descriptor.m_iId = object->m_iSlot;
        descriptor.m_pId = &object->m_iSlot;
        descriptor.m_pActorManager = object->GetActorManager();
    }
    std::string motion = modelFile;
    for (const char* extension : {".kfm", ".motion"}) {
        const size_t length = std::char_traits<char>::length(extension);
        if (motion.size() >= length && motion.compare(motion.size() - length, length, extension) == 0) {
            motion.replace(motion.size() - length, length, ".xml");
            break;
        }
    }
    descriptor.m_strMotionFile = motion;
    return descriptor;
}

bool CAnimManager::Init(const Anim::CManagerParams& params) {
    m_pRecorder = std::make_unique<CAnimManagerRecorder>(this);
    return Anim::CManager::Init(params);
}

bool CAnimManager::UnregisterObject(int32_t id) {
    ReleaseActor(id);
    return UpdateMs(0);
}

void CAnimManager::Release() {
    m_pRecorder.reset();
    Anim::CManager::Release();
}

Anim::CManagerParams CAnimManager::MakeStartupParams(const Sdk::CFileSystem* fileSystem) {
    Anim::CManagerParams params;
    params.m_bPhysicsThreaded = CGameVariables::GetBool("Threading", false);
    params.m_strBehaviorsFile = fileSystem != nullptr ? fileSystem->Resolve(kBehaviorsFile) : kBehaviorsFile;
    params.m_strPipelinesFile = fileSystem != nullptr ? fileSystem->Resolve(kPipelinesFile) : kPipelinesFile;
    params.m_bNoPhysics = true;
    return params;
}

bool CAnimManager::InitFromFiles(const Sdk::CFileSystem* fileSystem) { return Init(MakeStartupParams(fileSystem)); }

// ------------------------------------------------------------------ playing sets

int32_t CAnimManager::DrawVariant(size_t count) {
    if (count == 0) return 0;
    CGame* game = CGame::GetInstance();
    Sdk::CRandomGenerator* random = game != nullptr ? game->GetAsyncRandom() : nullptr;
    const uint32_t draw = random != nullptr ? random->Next() : m_kFallbackRandom.Next();
    return static_cast<int32_t>(draw % count);
}

int32_t CAnimManager::PlayPair(Gfx::CObject* a, const CAnimSet* setA, int32_t variantA, Gfx::CObject* b,
                               const CAnimSet* setB, int32_t variantB) {
    if (a == nullptr || setA == nullptr || b == nullptr || setB == nullptr) return 0;
    // A block's hit and box variants go together (Hit 1 with Box 1, else Box 0).
    if (setA == &AnimSets::Hit && setB == &AnimSets::Box) {
        variantB = variantA == 1 ? 1 : 0;
    } else if (setA == &AnimSets::Box && setB == &AnimSets::Hit) {
        variantA = variantB == 1 ? 1 : 0;
    }
    if (!setA->HasVariant(variantA) || !setB->HasVariant(variantB)) return 0;
    PlayPairNow(a, setA, variantA, b, setB, variantB);
    return std::max(setA->GetDuration(variantA), setB->GetDuration(variantB));
}

int32_t CAnimManager::PlayVariant(Gfx::CObject* object, const CAnimSet* set, int32_t variant, int32_t,
                                  float startTime) {
    return PlayVariant(object, set, variant, startTime);
}

int32_t CAnimManager::PlayVariant(Gfx::CObject* object, const CAnimSet* set, int32_t variant, float startTime) {
    if (object == nullptr || set == nullptr || !set->HasVariant(variant)) return 0;
    PlayDefault(object, set, variant, startTime);
    return set->GetDuration(variant);
}

int32_t CAnimManager::PlayRandomPair(CActorCharacter* a, const CAnimSet* setA, CActorCharacter* b,
                                     const CAnimSet* setB) {
    if (setA == nullptr || setB == nullptr) return 0;
    const int32_t variantA = DrawVariant(setA->GetVariantCount());
    const int32_t variantB = DrawVariant(setB->GetVariantCount());
    return PlayPair(a != nullptr ? a->Get3DObject() : nullptr, setA, variantA,
                    b != nullptr ? b->Get3DObject() : nullptr, setB, variantB);
}

int32_t CAnimManager::PlayRandomPair(Gfx::CObject* a, const CAnimSet* setA, Gfx::CObject* b,
                                     const CAnimSet* setB) {
    if (setA == nullptr || setB == nullptr) return 0;
    const int32_t variantA = DrawVariant(setA->GetVariantCount());
    const int32_t variantB = DrawVariant(setB->GetVariantCount());
    return PlayPair(a, setA, variantA, b, setB, variantB);
}

int32_t CAnimManager::PlayRandom(Gfx::CObject* object, const CAnimSet* set, int32_t ignored, float startTime) {
    if (set == nullptr) return 0;
    return PlayVariant(object, set, DrawVariant(set->GetVariantCount()), ignored, startTime);
}

int32_t CAnimManager::PlayRandom(Gfx::CObject* object, const CAnimSet* set, float startTime) {
    if (set == nullptr) return 0;
    return PlayVariant(object, set, DrawVariant(set->GetVariantCount()), startTime);
}

void CAnimManager::PlayPairNow(Gfx::CObject* a, const CAnimSet* setA, int32_t variantA, Gfx::CObject* b,
                               const CAnimSet* setB, int32_t variantB) {
    const bool validA = IsValid(a) && setA != nullptr && setA->HasVariant(variantA);
    const bool validB = IsValid(b) && setB != nullptr && setB->HasVariant(variantB);
    if (validA && validB) {
        Trace(a, "Default", setA, variantA, setA->GetSequenceId(variantA));
        Trace(b, "Default", setB, variantB, setB->GetSequenceId(variantB));
        ActivateBehavior("Default", a->m_iSlot,
                         Anim::MakeKeyFrameActivate(setA->GetSequenceId(variantA), 1.0f, true, kBlendTime, nullptr,
                                                    0.0f));
        ActivateBehavior("Default", b->m_iSlot,
                         Anim::MakeKeyFrameActivate(setB->GetSequenceId(variantB), 1.0f, true, kBlendTime, nullptr,
                                                    0.0f));
    } else if (validA) {
        PlayDefault(a, setA, variantA, 0.0f);
    } else {
        PlayDefault(b, setB, variantB, 0.0f);
    }
}

void CAnimManager::PlayDefault(Gfx::CObject* object, const CAnimSet* set, int32_t variant, float startTime) {
    if (!IsValid(object) || set == nullptr || !set->HasVariant(variant)) return;
    const int32_t sequence = set->GetSequenceId(variant);
    Trace(object, "Default", set, variant, sequence);
    ActivateBehavior("Default", object->m_iSlot,
                     Anim::MakeKeyFrameActivate(sequence, 1.0f, true, kBlendTime, nullptr, startTime));
}

// ------------------------------------------------------------------ behaviours

void CAnimManager::StopBehavior(const std::string& behavior, Gfx::CObject* object) {
    if (IsValid(object)) DeactivateBehavior(behavior, object->m_iSlot);
}

bool CAnimManager::IsBehaviorActive(const std::string& behavior, Gfx::CObject* object) {
    return object != nullptr && Anim::CManager::IsBehaviorActive(behavior, object->m_iSlot);
}

bool CAnimManager::HasReachedTargetState(Gfx::CObject* object) {
    return object != nullptr && IsActorAtEnd(object->m_iSlot);
}

float CAnimManager::GetAnimationTime(Gfx::CObject* object) {
    return object != nullptr ? GetActorTime(object->m_iSlot) : 0.0f;
}

void CAnimManager::SetPlaybackRate(Gfx::CObject* object, float rate) {
    if (IsValid(object)) SetActorSpeed(object->m_iSlot, rate);
}

void CAnimManager::NotifyObject(Gfx::CObject* object, bool flag) {
    if (object == nullptr) return;
    if (!flag || !object->m_bPartialAnimation) Anim::CManager::NotifyObject(object->m_iSlot, flag);
}

void CAnimManager::StartBehavior(const std::string& behavior, Gfx::CObject* object,
                                 Anim::IBehaviorActivate* parameters) {
    if (parameters == nullptr) return;
    if (!IsValid(object)) {
        parameters->Release();
        return;
    }
    ActivateBehavior(behavior, object->m_iSlot, parameters);
}

void CAnimManager::PlayIdle(Gfx::CObject* object, Anim::ITargetInterface* lookTarget, bool flag) {
    if (!IsValid(object)) return;
    Trace(object, "Idle", nullptr, -1, -1);
    StartBehavior("Idle", object, Anim::MakeIdleActivate(flag, lookTarget));
}

void CAnimManager::PlayMographBreathing(Gfx::CObject* object) {
    if (!IsValid(object)) return;
    Trace(object, "Mograph::Breathing", nullptr, -1, -1);
    StartBehavior("Mograph", object, Anim::MakeMographActivate("Breathing", -1));
}

void CAnimManager::PlayCatch(Gfx::CObject* object, Anim::ITargetInterface* target,
                             Anim::ICallbackInterface* catchCallback, Anim::ICallbackInterface* characterCallback) {
    if (!IsValid(object)) return;
    Trace(object, "Catch", nullptr, -1, -1);
    StartBehavior("Catch", object, Anim::MakeMoCatchActivate(target, catchCallback, characterCallback));
}

void CAnimManager::PlayHandOff(Gfx::CObject* object, Anim::ITargetInterface* target,
                               Anim::ICallbackInterface* value) {
    if (!IsValid(object)) return;
    Trace(object, "HandOff", nullptr, -1, -1);
    StartBehavior("HandOff", object, Anim::MakeMoThrowActivate(target, value, true));
}

void CAnimManager::PlayPass(Gfx::CObject* object, Anim::ITargetInterface* target, Anim::ICallbackInterface* value) {
    if (!IsValid(object)) return;
    Trace(object, "Pass", nullptr, -1, -1);
    StartBehavior("Pass", object, Anim::MakeMoThrowActivate(target, value, true));
}

void CAnimManager::PlayFall(Gfx::CObject* object, int32_t kind, float x, float y, float force, float p4, float p5) {
    if (!IsValid(object)) return;
    Trace(object, "Fall", nullptr, -1, kind);
    StartBehavior("Fall", object, Anim::MakeFallActivate(kind, x, y, force, p4, p5));
}

// ------------------------------------------------------------------ debug trace

std::string CAnimManager::FormatTrace(const std::string& behavior, int32_t id, const std::string& setLabel,
                                      int32_t variant, bool opponent) {
    std::string line = "DEBUG : ";
    if (!behavior.empty()) {
        line += "Behavior::" + behavior + "(ID=" + std::to_string(id) + ") ";
    }
    if (!setLabel.empty()) {
        line += "Anim::" + setLabel + "(Variant=" + std::to_string(variant) + ")";
    }
    if (opponent) line += " (Opponent)";
    return line;
}

void CAnimManager::Trace(Gfx::CObject* object, const std::string& behavior, const CAnimSet* set, int32_t variant,
                         int32_t id) {
    if (object == nullptr) return;
    CGame* game = CGame::GetInstance();
    if (game == nullptr || !game->IsDebug() || !CGameVariables::GetBool("LogAnims", false)) return;
    CActorGame* actorGame = CActorGame::GetCurrent();
    if (actorGame == nullptr) return;
    // The watched character: the selection of the second player team, else
    // of the first, of a team whose trace gate is open.
    CActorCharacter* watched = nullptr;
    for (size_t index : {size_t{1}, size_t{0}}) {
        CActorTeam* team = actorGame->GetTeam(index);
        CActorPlayerTeam* playerTeam = team != nullptr ? team->GetPlayerTeam() : nullptr;
        if (playerTeam == nullptr || playerTeam->GetTraceGate() != 0) continue;
        if (CActorCharacter* selected = playerTeam->GetSelectedCharacter()) {
            watched = selected;
            break;
        }
    }
    if (watched == nullptr) return;
    bool opponent = false;
    if (object != watched->Get3DObject()) {
        CActorCharacter* target = watched->GetTargetCharacter();
        if (target == nullptr || object != target->Get3DObject()) return;
        opponent = true;
    }
    const std::string line = FormatTrace(behavior, id, AnimSetTraceLabel(set), variant, opponent);
    if (CActorGui* gui = actorGame->GetGuiActor()) gui->GameLog(-1, line, 0);
}

} // namespace KR
