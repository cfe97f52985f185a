#pragma once
// KR::CCharacter3D: the model of a player character (also the referee's and
// the cheerleaders'): level-of-detail switching by distance to the match
// camera, a smoothly approaching model scale, a reference pose read from its
// skeleton ("Bip01 Spine", "Bip01 Head") and a debug marker showing its
// bounding sphere ("3d/Objects/BS.pmf", hidden under the match scene root).
//
// Level of detail (UpdateLOD, every frame before Update): level 0 with the
// switch g_bLODEnabled off; a forced level when m_iForcedLod >= 0; else by
// the squared distance (cm^2) from the camera to the model's bound centre,
// for a model in front of the camera: below m_fLodNearDistSq level 0, below
// m_fLodFarDistSq level 1, else 2 (limited to the controller's levels).
// Trails run at levels 0 and 1 and stop above.
//
// Scale: SetTargetScale starts an approach of the root's uniform scale at
// m_fScaleRate per second; RestoreScale goes back to the scale the root had
// when the first target was set; ChangeScaleBy measures from the root's
// present scale.

#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/main/PrMath.h"
#include "game/Gfx/Object.h"

class PrNode;

namespace Sdk {
class CDataTree;
}

namespace KR {

class CActor;
class CDBRow;

class CCharacter3D : public CObject {
    SDK_DECLARE_CLASS(CCharacter3D)
public:
    static constexpr const char* kBoundsMarkerFile = "3d/Objects/BS.pmf";
    static constexpr const char* kSpineBone = "Bip01 Spine";
    static constexpr const char* kHeadBone = "Bip01 Head";

    CCharacter3D();
    ~CCharacter3D() override;

    bool Load(const Gfx::CObjectInit& init) override;
    void Unload() override;
    bool Update(uint32_t elapsedMs) override;
    virtual bool CreateBoundsMarker(const Gfx::CObjectInit& init);
    virtual void ReleaseBoundsMarker();

    void ShowBoundsMarker(bool show);
    bool IsBoundsMarkerShown() const;
    void SetBoundsTarget(PrNode* node);
    CObject* GetBoundsMarker() const { return m_pBoundsMarker; }

    void TakeReferencePose();
    void UpdateLOD();
    void SetTargetScale(float scale);
    void RestoreScale() { SetTargetScale(m_fBaseScale); }
    void ChangeScaleBy(float delta);

    PrNode* GetSpineNode() const { return m_pSpineNode; }
    float GetHeadHeight() const { return m_fHeadHeight; }
    const PrTransform& GetSpineTransform() const { return m_kSpineTransform; }

    // Level of detail distances (cm^2) and the forced level (-1: none).
    void SetLodDistances(float nearDistSq, float farDistSq) {
        m_fLodNearDistSq = nearDistSq;
        m_fLodFarDistSq = farDistSq;
    }
    float GetLodNearDistSq() const { return m_fLodNearDistSq; }
    float GetLodFarDistSq() const { return m_fLodFarDistSq; }
    void SetForcedLod(int32_t level) { m_iForcedLod = level; }
    int32_t GetForcedLod() const { return m_iForcedLod; }
    // Sets both distances from "Actors/Game/Team/Character/Lod/Dist" (metres,
    // near and far, as "(near, far)" or two children); defaults when absent.
    static void ReadLodDistances(const Sdk::CDataTree* config, float& nearDistSq, float& farDistSq);

    float GetScale() const { return m_fScale; }
    float GetTargetScale() const { return m_fTargetScale; }
    float GetBaseScale() const { return m_fBaseScale; }
    void SetScaleRate(float rate) { m_fScaleRate = rate; }
    float GetBoundsRadius() const { return m_fBoundsRadius; }

    const std::string& GetFileName() const { return m_strFileName; }
    void SetFileName(const std::string& file) { m_strFileName = file; }

    // ---- picking: the actor this model shows (null: none). While the model
    // is loaded and has an actor, the current game renderer knows its root
    // as that actor's scene (CRenderer::SetActorScene); Unload, a new actor
    // and destruction withdraw it.
    void SetSceneActor(const CActor* actor);
    const CActor* GetSceneActor() const { return m_pSceneActor; }

private:
    float m_fLodNearDistSq = 250000.0f;
    float m_fLodFarDistSq = 1000000.0f;
    int32_t m_iForcedLod = -1;
    CObject* m_pBoundsMarker = nullptr;
    PrNode* m_pBoundsTarget = nullptr;
    float m_fBoundsRadius = 1.0f;
    PrTransform m_kSpineTransform;
    PrNode* m_pSpineNode = nullptr;
    float m_fHeadHeight = 0.0f;
    float m_fBaseScale = -1.0f;
    float m_fScale = -1.0f;
    float m_fTargetScale = -1.0f;
    float m_fScaleRate = 0.1f;
    std::string m_strFileName;
    const CActor* m_pSceneActor = nullptr;

    void RegisterSceneActor();
    void UnregisterSceneActor();
};

// The player's appearance seed: 0 for no row, else the sum of the
// "Player_Listing" row's values "ID" (0), "idPlayer_Types" (3), "idRaces" (6)
// and "bStar" (40); missing values count 0.
int32_t GetPlayerAppearanceSeed(const CDBRow* row);
// Sets the cycle type (0 loop, 2 clamp; other values change nothing) of each
// listed sequence the object's actor manager knows.
void SetSequenceCycle(Gfx::CObject* object, const std::vector<uint32_t>& sequences, uint32_t cycleType);

// The squared distances of the level-of-detail switches, in cm^2, from a
// distance in metres.
inline float LodDistanceSq(float metres) {
    const float cm = metres * 100.0f;
    return cm * cm;
}

} // namespace KR
