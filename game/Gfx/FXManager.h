#pragma once
// KR::CFXManager: the game's catalogue of named visual effects (ball and
// carrier markers, impacts, skill effects, wizard spells, mouse feedback)
// and the front through which game code starts them. 111 effects, each with
// one or more variants read from the renderer's "FX" node, played by two
// effect spawners: spawner 0 on the renderer clock (it follows instant
// replays), spawner 1 on real frame time. A variant's time mode is the index
// of its spawner.
//
// Variants are drawn from the game's general random generator, never the
// match's, so that effects never change a match's dice.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/main/PrMath.h"
#include "game/Gfx/GlowManager.h"

class PrNode;
class PrAVObject;
struct lua_State;

namespace Gfx {
struct CFXDesc;
struct CFXHandle;
class CFXSpawner;
} // namespace Gfx

namespace Sdk {
class CDataTree;
class CLog;
} // namespace Sdk

namespace KR {

class CActorBall;
class CActorCharacter;
class CCell;
class CRenderer;

// One loaded effect: its variants and the settings its nodes give.
struct CFXEffect {
    CFXEffect();
    ~CFXEffect();
    CFXEffect(const CFXEffect&) = delete;
    CFXEffect& operator=(const CFXEffect&) = delete;

    std::vector<std::unique_ptr<Gfx::CFXDesc>> m_kVariants;
    float m_fHeightOffset = 0.0f;  // game units
    float m_fAngleOffset = 0.0f;   // radians
    bool m_bGlow = false;
    SGlowSet m_kGlow;
    float m_fGlowFadeIn = 0.5f;
    float m_fGlowHold = 0.0f;
    float m_fGlowFadeOut = 0.5f;
    std::string m_strBone;
    float m_fShakeAmplitude = 0.0f;
    int32_t m_iShakeLength = 0;
    // Instances made in advance when the manager preloads (0: the effect
    // cannot occur in the loaded match).
    int32_t m_iMaxInstances = 1;
};

// The name the effects manager's callers give an effect kind.
using CFXKind = CFXEffect;

// What a started (or described) effect is: a plain value. Copies share the
// instance; destroying a handle never ends it (StopEffect does).
struct CFXHandle {
    int32_t m_iIndex = -1;
    Gfx::CFXHandle* m_pInstance = nullptr;
    float m_fHeightOffset = 0.0f;
    std::string m_strBone;
    int32_t m_iReserved = 0;
    int32_t m_iSpawner = 0;  // the spawner that releases the instance
    bool HasInstance() const { return m_pInstance != nullptr; }
};

class CFXManager {
public:
    static constexpr int32_t kEffectCount = 111;
    static constexpr int32_t kMaxActiveUnits = 576;
    static constexpr const char* kTextureFolder = "3d/Fx/Textures";
    static constexpr const char* kModelFolder = "3d/Fx";
    static const char* const kEffectNames[kEffectCount];

    CFXManager();
    virtual ~CFXManager();
    CFXManager(const CFXManager&) = delete;
    CFXManager& operator=(const CFXManager&) = delete;

    // Creates the two spawners and reads the effects from the "FX" node
    // (null: no effect has variants). preload: fill each variant's pool with
    // its "MaxInstances" units now (none for an effect the loaded match
    // cannot show). False when a spawner cannot be set up.
    virtual bool Init(CRenderer* renderer, const Sdk::CDataTree* node, int32_t preload);
    virtual void Release();
    virtual bool Update(uint32_t dtMs);
    // Ends every effect of both spawners.
    virtual void ClearEffects();
    virtual bool IsEffectName(const std::string& name) const { return GetEffectIndex(name) != -1; }

    // The index of a name in the list (any case); -1 for another name.
    static int32_t GetEffectIndex(const std::string& name);

    // Handles: Describe* fills one without starting anything; Spawn* starts
    // an instance. Positions are game units (metres).
    CFXHandle DescribeEffectOnBall(int32_t index, const CActorBall* ball, float angle);
    CFXHandle DescribeEffectOnCharacter(int32_t index, const CActorCharacter* character, float angle);
    CFXHandle DescribeEffect(int32_t index, const PrPoint3& point, float angle);
    CFXHandle DescribeEffect(const std::string& name, const PrPoint3& point, float angle);
    CFXHandle DescribeEffect2D(int32_t index, float x, float y, float angle);
    CFXHandle DescribeEffect2D(const std::string& name, float x, float y, float angle);
    CFXHandle SpawnEffectOnBall(int32_t index, const CActorBall* ball, float angle);
    CFXHandle SpawnEffectOnCharacter(int32_t index, const CActorCharacter* character, float angle);
    CFXHandle SpawnEffect(int32_t index, const PrPoint3& point, float angle);
    CFXHandle SpawnEffect(const std::string& name, const PrPoint3& point, float angle);
    CFXHandle SpawnEffect2D(int32_t index, float x, float y, float angle);
    CFXHandle SpawnEffect2D(const std::string& name, float x, float y, float angle);
    // Ends the handle's instance through the spawner that made it.
    void StopEffect(CFXHandle& handle);

    // Fire-and-forget start: the effect plays to its end. With a target
    // object and a bone name, at that bone; adds the effect's glow pulse.
    void SpawnDetached(int32_t index, const PrPoint3& point, float extraHeight, float angle,
                       PrAVObject* target = nullptr);

    // The effect of a mutation on a character's model ("Mutate" + name, else
    // the name itself); true when the handle holds an instance.
    bool SpawnMutationEffect(const std::string& name, const void* object, CFXHandle* handle);
    bool SpawnMutationEffectFromNode(const Sdk::CDataTree* node, const void* object, CFXHandle* handle);

    // ---- fire-and-forget spawns (the effect plays to its end). Positions in
    // metres; a cell or a 2D point lies at height 0; a null cell spawns
    // nothing; a kind outside 0-110 or without variants spawns nothing; a
    // model and the kind's bone place the effect at that bone. Every spawn
    // of a kind with variants draws one number of the general generator.
    void SpawnOnCellTurned(int32_t kind, const CCell* cell, float extraAngle, PrAVObject* model);
    void SpawnOnCellRaised(int32_t kind, const CCell* cell, float extraHeight, PrAVObject* model);
    void SpawnAtTurned(int32_t kind, const PrPoint3& point, float extraAngle, PrAVObject* model);
    void SpawnAtRaised(int32_t kind, const PrPoint3& point, float extraHeight, PrAVObject* model);
    void SpawnAt(int32_t kind, const PrPoint3& point, PrAVObject* model);
    void SpawnAt2DTurned(int32_t kind, const float point[2], float extraAngle, PrAVObject* model);
    void SpawnAt2DRaised(int32_t kind, const float point[2], float extraHeight, PrAVObject* model);
    void SpawnAt2D(int32_t kind, const float point[2], PrAVObject* model);
    void SpawnOnCell(int32_t kind, const CCell* cell, PrAVObject* model);
    void SpawnNamedAt(const std::string& kind, const PrPoint3& point, PrAVObject* model);
    void SpawnNamedAt2D(const std::string& kind, const float point[2], PrAVObject* model);
    void SpawnNamedOnCell(const std::string& kind, const CCell* cell, PrAVObject* model);

    // ---- the handle family under the names the renderer's callers use
    CFXHandle MakeHandleOnBall(int32_t kind, const CActorBall* ball, float angle) {
        return DescribeEffectOnBall(kind, ball, angle);
    }
    CFXHandle MakeHandleOnCharacter(int32_t kind, const CActorCharacter* character, float angle) {
        return DescribeEffectOnCharacter(kind, character, angle);
    }
    CFXHandle MakeHandleAt(int32_t kind, const PrPoint3& point, float angle) { return DescribeEffect(kind, point, angle); }
    CFXHandle MakeNamedHandleAt(const std::string& kind, const PrPoint3& point, float angle) {
        return DescribeEffect(kind, point, angle);
    }
    CFXHandle MakeHandleAt2D(int32_t kind, const float point[2], float angle) {
        return DescribeEffect2D(kind, point[0], point[1], angle);
    }
    CFXHandle MakeNamedHandleAt2D(const std::string& kind, const float point[2], float angle) {
        return DescribeEffect2D(kind, point[0], point[1], angle);
    }
    CFXHandle StartOnBall(int32_t kind, const CActorBall* ball, float angle) { return SpawnEffectOnBall(kind, ball, angle); }
    CFXHandle StartOnCharacter(int32_t kind, const CActorCharacter* character, float angle) {
        return SpawnEffectOnCharacter(kind, character, angle);
    }
    CFXHandle StartAt(int32_t kind, const PrPoint3& point, float angle) { return SpawnEffect(kind, point, angle); }
    CFXHandle StartNamedAt(const std::string& kind, const PrPoint3& point, float angle) {
        return SpawnEffect(kind, point, angle);
    }
    CFXHandle StartAt2D(int32_t kind, const float point[2], float angle) {
        return SpawnEffect2D(kind, point[0], point[1], angle);
    }
    CFXHandle StartNamedAt2D(const std::string& kind, const float point[2], float angle) {
        return SpawnEffect2D(kind, point[0], point[1], angle);
    }
    void Stop(CFXHandle& handle) { StopEffect(handle); }
    void StopAll() { ClearEffects(); }

    // The script function "FXSpawn" (kind name): the kind on the selected
    // character's cell, else on the cell under the cursor; a name of no kind
    // spawns kind 0. The cell is given by the caller here (tests); null does
    // nothing.
    static int ScriptFXSpawn(lua_State* state);
    void SpawnForScript(const std::string& name, const CCell* cell);

    PrNode* GetFirstRoot() const;
    PrNode* GetSecondRoot() const;
    int32_t GetUnitCap() const;
    uint32_t GetActiveUnitCount() const;
    Gfx::CFXSpawner* GetSpawner(int32_t index) const;
    const CFXEffect* GetEffect(int32_t index) const;
    float GetEffectsTime() const { return m_fEffectsTime; }

private:
    CFXHandle MakeHandle(int32_t index, const PrPoint3& point, float angle, bool start);
    // A variant of the effect drawn from the general generator; null for
    // none.
    const Gfx::CFXDesc* DrawVariant(const CFXEffect& effect) const;
    void LoadEffect(int32_t index, const Sdk::CDataTree& node, bool preload);
    std::string GetDataPath(const std::string& relative) const;
    Sdk::CLog* GetLog() const;

    CRenderer* m_pRenderer = nullptr;
    std::unique_ptr<Gfx::CFXSpawner> m_apSpawners[2];
    std::vector<std::unique_ptr<CFXEffect>> m_kEffects;
    float m_fEffectsTime = 0.0f;
};

// The kind index 0-110 of a name (any case); -1 for a name of no kind.
inline int32_t FXKindFromName(const std::string& name) { return CFXManager::GetEffectIndex(name); }

} // namespace KR
