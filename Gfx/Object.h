#pragma once
// Gfx::CObject: one model placed in the 3D scene, either a static model read
// from a ".pmf" file or an animated model described by a ".kfm" file and
// driven by an actor manager. It owns the model's scene root, the actor and
// its KFM tool, a recorder of the model's state for instant replays, the fur
// and trail controllers found in the model, an optional backup of the
// model's material colours and the child objects attached to it. Everything
// it reads goes through the renderer's object loader (Gfx/ObjectLoader.h),
// which caches and clones models. The game's objects (KR::CObject,
// KR::CCharacter3D, KR::CBall3D) derive from it.
//
// Gfx::CObjectInit holds what to load and how.
//
// Load failures answer false with a warning naming the file; a file of any
// other extension, or a renderer without an object loader, fails silently.
// Loads and the releasing half of unloads hold one process-wide mutex of the
// graphics objects (GetObjectMutex), never the renderer's render mutex
// (which the renderer's AttachObject takes inside Load).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Sdk/Common/ClassDesc.h"
#include "engine3d/main/PrMath.h"
#include "engine3d/main/PrRefObject.h"

class PrActorManager;
class PrMaterialProperty;
class PrNode;
class PrTimeController;

namespace Sdk::MT {
class CMutex;
}

namespace Gfx {

class CRenderer;
class CObjectKFMTool;
class CPrAVObjectRecorder;
class PrTargetInterface;

// Load parameters of a graphics object.
class CObjectInit {
    SDK_DECLARE_ROOT_CLASS(CObjectInit)
public:
    // Note the order of the four flags: optimise, no initial update, clone
    // shared, unmanaged (their fields are declared in another order).
    explicit CObjectInit(const char* file = "", const PrPoint3& position = PrPoint3(0.0f, 0.0f, 0.0f),
                         CRenderer* renderer = nullptr, int32_t furMode = 0, bool optimizeSkinning = false,
                         bool noInitialUpdate = false, bool cloneShared = false, bool unmanaged = false,
                         const char* modelFile = "", const std::string& variant = std::string());
    virtual ~CObjectInit();

    virtual void SetLoadFoldersFirst(bool first) { m_bLoadFoldersFirst = first; }
    virtual void AddTextureFolder(const std::string& folder) { m_kTextureFolders.push_back(folder); }
    virtual void AddTextureRemap(const std::pair<std::string, std::string>& remap) {
        m_kTextureRemaps.push_back(remap);
    }

    // Translation given to the loaded scene root (centimetres).
    PrPoint3 m_kPosition;
    // The model (".pmf") or animated model (".kfm").
    std::string m_strFile;
    // For a ".kfm": a model file replacing the one the KFM names (empty: its own).
    std::string m_strModelFile;
    // Texture folders searched for this load only.
    std::vector<std::string> m_kTextureFolders;
    // This load's texture search tries the loader-wide and per-load folders
    // before the folders relative to the model.
    bool m_bLoadFoldersFirst = false;
    // Texture renames of this load: base name (any case) -> new base name.
    std::vector<std::pair<std::string, std::string>> m_kTextureRemaps;
    // Renderer whose loader is used and with which the object registers (not owned).
    CRenderer* m_pkRenderer = nullptr;
    // 1: strip the model's fur; any other value keeps it.
    int32_t m_iFurMode = 0;
    // Re-partition skinned geometry for the vertex-shader version in use.
    bool m_bOptimizeSkinning = false;
    // Keep the loaded model as a cache master and hand out clones.
    bool m_bCloneShared = false;
    // Skip the initial scene update after loading.
    bool m_bNoInitialUpdate = false;
    // Do not register the object with the renderer.
    bool m_bUnmanaged = false;
    // Variant name of an animated model (part of its cache key).
    std::string m_strVariant;
};

class CObject {
    SDK_DECLARE_ROOT_CLASS(CObject)
public:
    // Material values kept by SaveMaterials: per material property its four
    // colours (ambient, diffuse, specular, emissive) and shininess and alpha.
    struct SavedMaterials {
        struct Values {
            float m_afColors[4][3];
            float m_fShininess;
            float m_fAlpha;
        };
        std::vector<PrMaterialProperty*> m_kProperties;
        std::vector<Values> m_kValues;
    };

    CObject();
    // Does not unload: derived classes call Unload first.
    virtual ~CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    // Loads and prepares the model; true on success.
    virtual bool Load(const CObjectInit& init);
    // Releases everything Load set up and every attached sub-object.
    virtual void Unload();
    // Post-load processing of the model's scene graph (fur, shadow discs, trails).
    virtual bool PrepareSceneGraph(const CObjectInit& init, PrNode* root);
    // Records the current material values (blending switched on); true.
    virtual bool SaveMaterials();
    virtual void ClearSavedMaterials();
    // Adds elapsedMs x 0.001 to the time and updates the sub-objects; true.
    virtual bool Update(uint32_t elapsedMs);

    // Recursive over this object and then every sub-object.
    void StartTrails(float time);
    void StopTrails();
    void UpdateRecorder(float time, int32_t mode);
    void BeginPlayback(float time);
    void EndPlayback();
    void ClearRecordings();
    // The emitting flag of every trail controller of this object only.
    void SetTrailsEmitting(bool emitting);
    // Takes ownership of child and hangs its root under parent (null: this
    // object's root); nothing for null or an already attached child.
    void AttachObject(CObject* child, PrNode* parent, bool noUpdate);

    PrNode* GetRoot() const { return m_spRoot; }
    PrActorManager* GetActorManager() const { return m_spActorManager; }
    CObjectKFMTool* GetKFMTool() const { return m_spKFMTool; }
    CRenderer* GetRenderer() const { return m_pkRenderer; }
    CPrAVObjectRecorder* GetRecorder() const { return m_pkRecorder; }
    PrTargetInterface* GetTargetInterface() const { return m_pkTargetInterface; }
    const std::vector<PrTimeController*>& GetControllers() const { return m_kControllers; }
    const std::vector<CObject*>& GetSubObjects() const { return m_kSubObjects; }
    const SavedMaterials* GetSavedMaterials() const { return m_pkSavedMaterials; }
    float GetTime() const { return m_fTime; }
    bool AreTrailsStopped() const { return m_bTrailsStopped; }
    int32_t GetSlot() const { return m_iSlot; }
    void SetSlot(int32_t slot) { m_iSlot = slot; }
    bool IsPartialAnimation() const { return m_bPartialAnimation; }

    // The one mutex of every graphics object's load and unload.
    static Sdk::MT::CMutex& GetObjectMutex();

    // Set when the object was loaded from a ".kfm" file.
    PrPointer<PrActorManager> m_spActorManager;
    // A pre-render sweep is under way, and its frame counter.
    bool m_bPreRenderBusy = false;
    int32_t m_iPreRenderFrame = 0;
    // Records the scene root and the actor for replays (owned).
    CPrAVObjectRecorder* m_pkRecorder = nullptr;
    PrPointer<CObjectKFMTool> m_spKFMTool;
    PrPointer<PrNode> m_spRoot;
    // Seconds accumulated by Update.
    float m_fTime = 0.0f;
    // Set by Load (not owned).
    CRenderer* m_pkRenderer = nullptr;
    // Fur gravity and spring controllers of the model, and its trail controllers.
    std::vector<PrTimeController*> m_kControllers;
    bool m_bTrailsStopped = false;
    // Attached child objects (owned).
    std::vector<CObject*> m_kSubObjects;
    // Animation-target adapter holding the scene root (owned).
    PrTargetInterface* m_pkTargetInterface = nullptr;
    // None until SaveMaterials (owned).
    SavedMaterials* m_pkSavedMaterials = nullptr;
    // While set, the animation manager ignores play and start requests.
    bool m_bPartialAnimation = false;
    // The animation entry id: -1 until the animation manager registers the
    // object; Load and Unload reset it.
    int32_t m_iSlot = -1;

protected:
    // The recorder and the target adapter of a loaded root (Load's last
    // steps), and their deletion.
    void CreateRecorderAndTarget();
    void DeleteRecorder();
    void DeleteTargetInterface();
};

} // namespace Gfx
