#include "game/Gfx/FXManager.h"

#include <cstdio>

#include "Gfx/FXSpawner.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/Utility/Random.h"
#include "Sdk/Utility/String.h"
#include "engine3d/main/PrNode.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Gfx/FXPreloadFilter.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/SceneSearch.h"
#include "Sdk/Input/InputDevice.h"
#include "Sdk/Input/InputManager.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerMatch.h"
#include "Sdk/Script/ScriptLua.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"

namespace KR {

const char* const CFXManager::kEffectNames[kEffectCount] = {
    // 0-9
    "Apothicaire", "Ball", "BallCarrier", "BallLaunchingRange", "Blitzer", "RezavFloor", "Bomb", "BombCarrier",
    "BombExplosion", "BriberyOfReferee",
    // 10-26
    "CharacterAgressif", "CharacterAssist", "CharacterIAAtt", "CharacterIADef", "CharacterIANo", "CharacterIAProtec",
    "CharacterIA_FaintHunter", "CharacterIA_Pression", "CharacterIA_StarHunter", "CharacterLaunchingRange",
    "CharacterNormal", "CharacterPassif", "CharacterPriorityObj", "CharacterPriorityPlacement",
    "CharacterPrioritySoutien", "CharacterReroll", "CharacterTarget",
    // 27-47
    "ChestExplosion", "Crowd", "DZ", "DumpOffLaunchingRange", "Fall", "Faulty", "FireBallImpact", "FireBallTarget",
    "Hit", "HitGround", "MouseClick", "MouseOverBall", "MouseOverChar", "MutateDisturbingPresence",
    "MutateFoulAppearance", "MorbraxsRot", "OpponentAssist", "PushGround", "RaiseTheDead", "Red_Arrows",
    "ShortPassLaunchingRange",
    // 48-63
    "SkillBlock", "SkillBoneHead", "SkillHypnoticGaze", "SkillReallyStupid", "SkillTakeRoot", "SkillWildAnimal",
    "StateDead", "StateInjured", "StateKnockedDown", "StateKnockedOut", "StateStunned", "TackleMalus", "Warp",
    "WarpArrive", "WarpFail", "WarpStart",
    // 64-110
    "WizardAmazonImpact", "WizardAmazonTarget", "WizardChaosDwarfImpact", "WizardChaosDwarfTarget",
    "WizardChaosImpact", "WizardChaosTarget", "WizardDarkElfImpact", "WizardDarkElfImpactEnnemy",
    "WizardDarkElfTarget", "WizardDwarfImpact", "WizardDwarfTarget", "WizardElfImpact", "WizardElfTarget",
    "WizardGoblinImpact", "WizardGoblinTarget", "WizardHalflingImpact", "WizardHalflingTarget",
    "WizardHighElfImpact", "WizardHighElfTarget", "WizardHumanImpact", "WizardHumanTarget", "WizardTombaraImpact",
    "WizardTombaraTarget", "WizardLightningBoltImpact", "WizardLightningBoltTarget", "WizardLizardManImpact",
    "WizardLizardManTarget", "WizardNecromanticImpact", "WizardNecromanticTarget", "WizardNorseImpact",
    "WizardNorseTarget", "WizardMorbraxImpact", "WizardMorbraxTarget", "WizardOgreImpact", "WizardOgreTarget",
    "WizardOrcImpact", "WizardOrcTarget", "WizardVerminarImpact", "WizardVerminarTarget", "WizardUndeadImpact",
    "WizardUndeadTarget", "WizardUnderworldImpact", "WizardUnderworldTarget", "WizardVampireImpact",
    "WizardVampireTarget", "WizardWoodElfImpact", "WizardWoodElfTarget",
};

namespace {

constexpr float kFxDegreesToRadians = 0.017453292f;


// The node of variant n of an effect: for 0 the effect's own name first,
// then "%s_%d" and "%s_%02d".
const Sdk::CDataTree* FindVariantNode(const Sdk::CDataTree& fx, const char* name, int n) {
    if (n == 0)
        if (const Sdk::CDataTree* node = fx.FindChild(name)) return node;
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s_%d", name, n);
    if (const Sdk::CDataTree* node = fx.FindChild(buffer)) return node;
    std::snprintf(buffer, sizeof buffer, "%s_%02d", name, n);
    return fx.FindChild(buffer);
}

// The generator of variant draws when the game has none (tools, tests).
Sdk::CRandomGenerator& FallbackEffectRandom() {
    static Sdk::CRandomGenerator random(12345u, 0);
    return random;
}

} // namespace

CFXEffect::CFXEffect() = default;
CFXEffect::~CFXEffect() = default;

CFXManager::CFXManager() {
    // Every manager registers the script function again under the same name.
    if (Sdk::CScriptLua* script = Sdk::CScriptLua::GetCurrent())
        script->RegisterFunction("FXSpawn", &CFXManager::ScriptFXSpawn);
}

CFXManager::~CFXManager() { Release(); }

int32_t CFXManager::GetEffectIndex(const std::string& name) {
    for (int32_t i = 0; i < kEffectCount; ++i)
        if (Sdk::StrEqualNoCase(name, kEffectNames[i])) return i;
    return -1;
}

Sdk::CLog* CFXManager::GetLog() const {
    CGame* game = CGame::GetInstance();
    Sdk::CLog* log = game ? game->GetLog() : nullptr;
    return log ? log : Sdk::CLog::GetCurrent();
}

std::string CFXManager::GetDataPath(const std::string& relative) const {
    Sdk::CFileSystem* data = m_pRenderer ? m_pRenderer->GetDataFileSystem() : nullptr;
    if (data == nullptr || data->GetRootPath().empty()) return relative;
    std::string root = data->GetRootPath();
    if (root.back() != '/') root += '/';
    return root + relative;
}

bool CFXManager::Init(CRenderer* renderer, const Sdk::CDataTree* node, int32_t preload) {
    Release();
    Sdk::CLog* log = GetLog();
    Sdk::CLogBlock block = Sdk::OpenLogEntry(log, __FILE__, __LINE__).OpenBlock("Loading FXs");
    m_pRenderer = renderer;
    m_fEffectsTime = 0.0f;
    Gfx::CFXSpawnerInit init;
    init.m_pRenderer = renderer;
    init.m_iMaxUnits = kMaxActiveUnits;
    init.AddTextureFolder(GetDataPath(kTextureFolder));
    for (std::unique_ptr<Gfx::CFXSpawner>& spawner : m_apSpawners) {
        spawner = std::make_unique<Gfx::CFXSpawner>();
        if (renderer == nullptr || !spawner->Init(init)) {
            SDK_LOG(log).WriteLine("FX Manager : could not set up an effect spawner");
            return false;
        }
    }
    m_kEffects.clear();
    for (int32_t i = 0; i < kEffectCount; ++i) m_kEffects.push_back(std::make_unique<CFXEffect>());
    if (node == nullptr) return true;
    for (int32_t i = 0; i < kEffectCount; ++i) LoadEffect(i, *node, preload != 0);
    return true;
}

void CFXManager::LoadEffect(int32_t index, const Sdk::CDataTree& fx, bool preload) {
    CFXEffect& effect = *m_kEffects[static_cast<size_t>(index)];
    const char* name = kEffectNames[index];
    Sdk::CLog* log = GetLog();
    CGame* game = CGame::GetInstance();
    CManagerMatch* match = game && game->GetManager() ? game->GetManager()->GetManagerMatch() : nullptr;
    for (int n = 0;; ++n) {
        const Sdk::CDataTree* node = FindVariantNode(fx, name, n);
        if (node == nullptr) break;
        effect.m_fAngleOffset = node->GetChildFloat("Angle", 0.0f) * kFxDegreesToRadians;
        effect.m_fHeightOffset = node->GetChildFloat("Offset", 0.0f);
        effect.m_strBone = node->GetChildString("Bone", std::string());
        effect.m_iMaxInstances = node->GetChildInt("MaxInstances", 1);
        if (effect.m_iMaxInstances < 0) {
            SDK_LOG(log).Printf("FX %s : MaxInstances %d taken as 1", name, effect.m_iMaxInstances);
            effect.m_iMaxInstances = 1;
        }
        bool replay = node->GetChildBool("InstantReplay", true);
        const bool replayTurnBased = node->GetChildBool("InstantReplayTT", true);
        if (match && match->IsMatchLoaded()) replay = match->IsRealTime() ? false : replay && replayTurnBased;

        auto variant = std::make_unique<Gfx::CFXDesc>();
        variant->m_iIdentifier = index * 100 + n;
        variant->m_iKind = index;
        const std::string folder = GetDataPath(kModelFolder) + "/";
        variant->m_strStartModel = folder + node->GetChildString("Start", std::string());
        variant->m_strLifeModel = folder + node->GetChildString("Life", std::string());
        variant->m_strFinishModel = folder + node->GetChildString("Finish", std::string());
        variant->m_iTimeMode = node->GetChildInt("TimeMode", 0);
        if (variant->m_iTimeMode != 0 && variant->m_iTimeMode != 1) {
            SDK_LOG(log).Printf("FX %s : TimeMode %d taken as 0", name, variant->m_iTimeMode);
            variant->m_iTimeMode = 0;
        }
        variant->m_fLifeTime = node->GetChildFloat("LifeTime", -1.0f);
        variant->m_bInstantReplay = replay;
        if (preload && !IsEffectNeeded(name)) effect.m_iMaxInstances = 0;

        if (const Sdk::CDataTree* glow = node->FindChild("Glow")) {
            if (CGlowManager* manager = m_pRenderer ? m_pRenderer->GetGlowManager() : nullptr)
                manager->GetCurrentGlow(effect.m_kGlow.m_afThreshold, &effect.m_kGlow.m_fWidth,
                                        &effect.m_kGlow.m_fStrength);
            if (glow->FindChild("Threshold")) {
                const Sdk::CFloat4 t = glow->GetChildFloat4("Threshold");
                effect.m_kGlow.m_afThreshold[0] = t.x;
                effect.m_kGlow.m_afThreshold[1] = t.y;
                effect.m_kGlow.m_afThreshold[2] = t.z;
                effect.m_kGlow.m_afThreshold[3] = t.w;
            }
            effect.m_kGlow.m_fWidth = glow->GetChildFloat("Width", effect.m_kGlow.m_fWidth);
            effect.m_kGlow.m_fStrength = glow->GetChildFloat("Strength", effect.m_kGlow.m_fStrength);
            effect.m_fGlowFadeIn = glow->GetChildFloat("FadeIn", effect.m_fGlowFadeIn);
            effect.m_fGlowHold = glow->GetChildFloat("LifeTime", effect.m_fGlowHold);
            effect.m_fGlowFadeOut = glow->GetChildFloat("FadeOut", effect.m_fGlowFadeOut);
            effect.m_bGlow = true;
        }
        if (const Sdk::CDataTree* shake = node->FindChild("Shake")) {
            const Sdk::CFloatPair values = shake->GetValue().GetFloatPair();
            effect.m_fShakeAmplitude = values.first;
            effect.m_iShakeLength = static_cast<int32_t>(values.second);
        }

        Gfx::CFXSpawner* spawner = m_apSpawners[variant->m_iTimeMode].get();
        const Gfx::CFXDesc* desc = variant.get();
        effect.m_kVariants.push_back(std::move(variant));
        if (preload && spawner) {
            // Fill the pool now so that no unit is made for the first time in play.
            std::vector<Gfx::CFXHandle*> made;
            for (int32_t k = 0; k < effect.m_iMaxInstances; ++k) {
                Gfx::CFXHandle* handle = spawner->Spawn(desc, PrPoint3(0.0f, 0.0f, 0.0f), 0.0f, log);
                if (handle && handle->m_pRoot) handle->m_pRoot->SetFlags(handle->m_pRoot->GetFlags() | 0x1);
                made.push_back(handle);
            }
            for (Gfx::CFXHandle*& handle : made) spawner->Release(handle);
        }
    }
}

void CFXManager::Release() {
    m_kEffects.clear();
    for (std::unique_ptr<Gfx::CFXSpawner>& spawner : m_apSpawners) {
        if (spawner) spawner->ResetAll();
        spawner.reset();
    }
    m_fEffectsTime = 0.0f;
}

bool CFXManager::Update(uint32_t dtMs) {
    int32_t dt = static_cast<int32_t>(dtMs);
    if (m_apSpawners[0]) m_apSpawners[0]->Update(&dt, m_pRenderer ? m_pRenderer->GetClock() : m_fEffectsTime);
    m_fEffectsTime += static_cast<float>(dtMs) * 0.001f;
    CGame* game = CGame::GetInstance();
    int32_t frame = game ? static_cast<int32_t>(game->GetFrameDurationMs()) : dt;
    if (m_apSpawners[1]) m_apSpawners[1]->Update(&frame, m_fEffectsTime);
    return true;
}

void CFXManager::ClearEffects() {
    for (std::unique_ptr<Gfx::CFXSpawner>& spawner : m_apSpawners)
        if (spawner) spawner->EndAll();
}

const Gfx::CFXDesc* CFXManager::DrawVariant(const CFXEffect& effect) const {
    const int32_t count = static_cast<int32_t>(effect.m_kVariants.size());
    CGame* game = CGame::GetInstance();
    Sdk::CRandomGenerator* random = game ? game->GetAsyncRandom() : nullptr;
    if (random == nullptr) random = &FallbackEffectRandom();
    const int32_t variant = random->RangeInt(0, count - 1);
    if (variant < 0 || variant >= count) return nullptr;
    return effect.m_kVariants[static_cast<size_t>(variant)].get();
}

const CFXEffect* CFXManager::GetEffect(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(m_kEffects.size())) return nullptr;
    return m_kEffects[static_cast<size_t>(index)].get();
}

CFXHandle CFXManager::MakeHandle(int32_t index, const PrPoint3& point, float angle, bool start) {
    const CFXEffect* effect = GetEffect(index);
    if (effect == nullptr || effect->m_kVariants.empty()) return CFXHandle();
    const Gfx::CFXDesc* variant = DrawVariant(*effect);
    if (variant == nullptr) return CFXHandle();
    const PrPoint3 position(point.x * 100.0f, point.y * 100.0f, (point.z + effect->m_fHeightOffset) * 100.0f);
    CFXHandle handle;
    handle.m_iIndex = index;
    handle.m_fHeightOffset = effect->m_fHeightOffset;
    handle.m_strBone = effect->m_strBone;
    handle.m_iSpawner = variant->m_iTimeMode;
    if (start) {
        Gfx::CFXSpawner* spawner = m_apSpawners[variant->m_iTimeMode].get();
        if (spawner) handle.m_pInstance = spawner->Spawn(variant, position, effect->m_fAngleOffset + angle, GetLog());
    }
    return handle;
}

namespace {

// The plane position of a ball or character at height 0; false without one.
template <class TActor>
bool ActorPlacePoint(const TActor* actor, PrPoint3& point) {
    if (actor == nullptr) return false;
    float x = 0.0f, y = 0.0f;
    actor->GetPosition2D(x, y);
    point = PrPoint3(x, y, 0.0f);
    return true;
}

} // namespace

CFXHandle CFXManager::DescribeEffectOnBall(int32_t index, const CActorBall* ball, float angle) {
    PrPoint3 point;
    return ActorPlacePoint(ball, point) ? MakeHandle(index, point, angle, false) : CFXHandle();
}
CFXHandle CFXManager::DescribeEffectOnCharacter(int32_t index, const CActorCharacter* character, float angle) {
    PrPoint3 point;
    return ActorPlacePoint(character, point) ? MakeHandle(index, point, angle, false) : CFXHandle();
}
CFXHandle CFXManager::DescribeEffect(int32_t index, const PrPoint3& point, float angle) {
    return MakeHandle(index, point, angle, false);
}
CFXHandle CFXManager::DescribeEffect(const std::string& name, const PrPoint3& point, float angle) {
    return MakeHandle(GetEffectIndex(name), point, angle, false);
}
CFXHandle CFXManager::DescribeEffect2D(int32_t index, float x, float y, float angle) {
    return MakeHandle(index, PrPoint3(x, y, 0.0f), angle, false);
}
CFXHandle CFXManager::DescribeEffect2D(const std::string& name, float x, float y, float angle) {
    return MakeHandle(GetEffectIndex(name), PrPoint3(x, y, 0.0f), angle, false);
}
CFXHandle CFXManager::SpawnEffectOnBall(int32_t index, const CActorBall* ball, float angle) {
    PrPoint3 point;
    return ActorPlacePoint(ball, point) ? MakeHandle(index, point, angle, true) : CFXHandle();
}
CFXHandle CFXManager::SpawnEffectOnCharacter(int32_t index, const CActorCharacter* character, float angle) {
    PrPoint3 point;
    return ActorPlacePoint(character, point) ? MakeHandle(index, point, angle, true) : CFXHandle();
}
CFXHandle CFXManager::SpawnEffect(int32_t index, const PrPoint3& point, float angle) {
    return MakeHandle(index, point, angle, true);
}
CFXHandle CFXManager::SpawnEffect(const std::string& name, const PrPoint3& point, float angle) {
    return MakeHandle(GetEffectIndex(name), point, angle, true);
}
CFXHandle CFXManager::SpawnEffect2D(int32_t index, float x, float y, float angle) {
    return MakeHandle(index, PrPoint3(x, y, 0.0f), angle, true);
}
CFXHandle CFXManager::SpawnEffect2D(const std::string& name, float x, float y, float angle) {
    return MakeHandle(GetEffectIndex(name), PrPoint3(x, y, 0.0f), angle, true);
}

void CFXManager::StopEffect(CFXHandle& handle) {
    if (handle.m_pInstance == nullptr) return;
    const int32_t spawner = handle.m_iSpawner == 1 ? 1 : 0;
    if (m_apSpawners[spawner]) m_apSpawners[spawner]->Release(handle.m_pInstance);
    handle.m_pInstance = nullptr;
}

void CFXManager::SpawnDetached(int32_t index, const PrPoint3& point, float extraHeight, float angle,
                               PrAVObject* target) {
    const CFXEffect* effect = GetEffect(index);
    if (effect == nullptr || effect->m_kVariants.empty()) return;
    const Gfx::CFXDesc* variant = DrawVariant(*effect);
    if (variant == nullptr) return;
    const float raise = (extraHeight + effect->m_fHeightOffset) * 100.0f;
    PrPoint3 position(point.x * 100.0f, point.y * 100.0f, point.z * 100.0f + raise);
    if (target && !effect->m_strBone.empty()) {
        if (PrAVObject* bone = KR::GetNodeByName(target, effect->m_strBone)) {
            position = bone->GetWorldTranslate();
            position.z += raise;
        }
    }
    if (effect->m_bGlow)
        if (CGlowManager* glow = m_pRenderer ? m_pRenderer->GetGlowManager() : nullptr)
            glow->AddGlow(effect->m_kGlow, effect->m_fGlowFadeIn, effect->m_fGlowHold, effect->m_fGlowFadeOut);
    if (Gfx::CFXSpawner* spawner = m_apSpawners[variant->m_iTimeMode].get())
        spawner->SpawnDetached(variant, position, effect->m_fAngleOffset + angle, GetLog());
}

bool CFXManager::SpawnMutationEffect(const std::string& name, const void* object, CFXHandle* handle) {
    if (object == nullptr || handle == nullptr) return false;
    if (!handle->HasInstance()) *handle = SpawnEffect2D("Mutate" + name, 0.0f, 0.0f, 0.0f);
    if (handle->HasInstance()) return true;
    *handle = SpawnEffect2D(name, 0.0f, 0.0f, 0.0f);
    return handle->HasInstance();
}

bool CFXManager::SpawnMutationEffectFromNode(const Sdk::CDataTree* node, const void* object, CFXHandle* handle) {
    if (node == nullptr) return false;
    return SpawnMutationEffect(node->GetValueString(), object, handle);
}

Gfx::CFXSpawner* CFXManager::GetSpawner(int32_t index) const {
    return index == 0 || index == 1 ? m_apSpawners[index].get() : nullptr;
}

PrNode* CFXManager::GetFirstRoot() const { return m_apSpawners[0] ? m_apSpawners[0]->GetRoot() : nullptr; }

PrNode* CFXManager::GetSecondRoot() const { return m_apSpawners[1] ? m_apSpawners[1]->GetRoot() : nullptr; }

int32_t CFXManager::GetUnitCap() const { return m_apSpawners[0] ? m_apSpawners[0]->GetUnitCap() : -1; }

uint32_t CFXManager::GetActiveUnitCount() const {
    return m_apSpawners[0] ? static_cast<uint32_t>(m_apSpawners[0]->GetActiveList().size()) : 0u;
}

// ------------------------------------------------------------ fire-and-forget spawns

namespace {

bool FxCellPoint(const CCell* cell, PrPoint3& point) {
    if (cell == nullptr) return false;
    const SPitchPoint centre = cell->GetCentre();
    point = PrPoint3(centre.x, centre.y, 0.0f);
    return true;
}

} // namespace

void CFXManager::SpawnOnCellTurned(int32_t kind, const CCell* cell, float extraAngle, PrAVObject* model) {
    PrPoint3 point;
    if (FxCellPoint(cell, point)) SpawnDetached(kind, point, 0.0f, extraAngle, model);
}
void CFXManager::SpawnOnCellRaised(int32_t kind, const CCell* cell, float extraHeight, PrAVObject* model) {
    PrPoint3 point;
    if (FxCellPoint(cell, point)) SpawnDetached(kind, point, extraHeight, 0.0f, model);
}
void CFXManager::SpawnAtTurned(int32_t kind, const PrPoint3& point, float extraAngle, PrAVObject* model) {
    SpawnDetached(kind, point, 0.0f, extraAngle, model);
}
void CFXManager::SpawnAtRaised(int32_t kind, const PrPoint3& point, float extraHeight, PrAVObject* model) {
    SpawnDetached(kind, point, extraHeight, 0.0f, model);
}
void CFXManager::SpawnAt(int32_t kind, const PrPoint3& point, PrAVObject* model) {
    SpawnDetached(kind, point, 0.0f, 0.0f, model);
}
void CFXManager::SpawnAt2DTurned(int32_t kind, const float point[2], float extraAngle, PrAVObject* model) {
    SpawnDetached(kind, PrPoint3(point[0], point[1], 0.0f), 0.0f, extraAngle, model);
}
void CFXManager::SpawnAt2DRaised(int32_t kind, const float point[2], float extraHeight, PrAVObject* model) {
    SpawnDetached(kind, PrPoint3(point[0], point[1], 0.0f), extraHeight, 0.0f, model);
}
void CFXManager::SpawnAt2D(int32_t kind, const float point[2], PrAVObject* model) {
    SpawnDetached(kind, PrPoint3(point[0], point[1], 0.0f), 0.0f, 0.0f, model);
}
void CFXManager::SpawnOnCell(int32_t kind, const CCell* cell, PrAVObject* model) {
    SpawnOnCellTurned(kind, cell, 0.0f, model);
}
void CFXManager::SpawnNamedAt(const std::string& kind, const PrPoint3& point, PrAVObject* model) {
    SpawnAt(FXKindFromName(kind), point, model);
}
void CFXManager::SpawnNamedAt2D(const std::string& kind, const float point[2], PrAVObject* model) {
    SpawnAt2D(FXKindFromName(kind), point, model);
}
void CFXManager::SpawnNamedOnCell(const std::string& kind, const CCell* cell, PrAVObject* model) {
    SpawnOnCell(FXKindFromName(kind), cell, model);
}

void CFXManager::SpawnForScript(const std::string& name, const CCell* cell) {
    if (cell == nullptr) return;
    const int32_t kind = GetEffectIndex(name);
    SpawnOnCellTurned(kind == -1 ? 0 : kind, cell, 0.0f, nullptr);
}

int CFXManager::ScriptFXSpawn(lua_State*) {
    Sdk::CScriptLua* script = Sdk::CScriptLua::GetCurrent();
    const std::string name = script ? script->GetStringArg(0) : std::string();
    CRenderer* renderer = CRenderer::GetCurrent();
    CFXManager* manager = renderer ? renderer->GetFXManager() : nullptr;
    if (manager == nullptr) return 1;
    // The selected character of the first team's player team, else of the second's.
    CGame* game = CGame::GetInstance();
    CActorGame* actor = game ? game->GetActorGame() : nullptr;
    const CCell* cell = nullptr;
    for (size_t team = 0; actor && team < 2 && cell == nullptr; ++team) {
        CActorTeam* teamActor = actor->GetTeam(team);
        CActorPlayerTeam* players = teamActor ? teamActor->GetPlayerTeam() : nullptr;
        CActorCharacter* character = players ? players->GetSelectedCharacter() : nullptr;
        if (character) cell = character->GetCell();
    }
    // Else the cell under the mouse cursor, inside the pitch or not.
    Sdk::CInputManager* input = cell == nullptr && game ? game->GetInputManager() : nullptr;
    Sdk::CInputStateMouse* mouse = input ? input->GetMouse() : nullptr;
    if (mouse && mouse->HasPosition()) {
        const float point[2] = {mouse->GetX(), mouse->GetY()};
        PickAtCursor(point, nullptr, nullptr, nullptr, &cell, nullptr);
    }
    manager->SpawnForScript(name, cell);
    return 1;
}

} // namespace KR
