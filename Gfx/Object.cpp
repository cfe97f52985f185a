#include "Gfx/Object.h"

#include <strings.h>

#include <algorithm>

#include "Gfx/ObjectLoader.h"
#include "Gfx/Renderer.h"
#include "Gfx/SceneVisitors.h"
#include "Sdk/Common/MT/Mutex.h"
#include "Sdk/Common/Output.h"
#include "Sdk/File/PathName.h"
#include "engine3d/animation/PrActorManager.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrProperty.h"

namespace Gfx {

SDK_IMPLEMENT_CLASS(Gfx::CObjectInit, "CObjectInit")
SDK_IMPLEMENT_CLASS(Gfx::CObject, "CObject")

// ---------------------------------------------------------------- load parameters

CObjectInit::CObjectInit(const char* file, const PrPoint3& position, CRenderer* renderer, int32_t furMode,
                         bool optimizeSkinning, bool noInitialUpdate, bool cloneShared, bool unmanaged,
                         const char* modelFile, const std::string& variant)
    : m_kPosition(position),
      m_strFile(file ? file : ""),
      m_strModelFile(modelFile ? modelFile : ""),
      m_pkRenderer(renderer),
      m_iFurMode(furMode),
      m_bOptimizeSkinning(optimizeSkinning),
      m_bCloneShared(cloneShared),
      m_bNoInitialUpdate(noInitialUpdate),
      m_bUnmanaged(unmanaged),
      m_strVariant(variant) {}

CObjectInit::~CObjectInit() = default;

// ---------------------------------------------------------------- object

CObject::CObject() = default;

CObject::~CObject() {
    // Sub-objects and the rest are released by Unload, which derived classes call.
    delete m_pkSavedMaterials;
}

Sdk::MT::CMutex& CObject::GetObjectMutex() {
    // Made once and never destroyed: objects may unload during static destruction.
    static Sdk::MT::CMutex* s_mutex = new Sdk::MT::CMutex;
    return *s_mutex;
}

bool CObject::Load(const CObjectInit& init) {
    std::lock_guard<Sdk::MT::CMutex> lock(GetObjectMutex());

    m_fTime = 0.0f;
    m_spRoot = nullptr;
    m_spActorManager = nullptr;
    m_spKFMTool = nullptr;
    m_pkRenderer = nullptr;
    m_pkSavedMaterials = nullptr;
    m_iSlot = -1;

    CObjectLoader* loader = init.m_pkRenderer ? init.m_pkRenderer->GetObjectLoader() : nullptr;
    if (loader == nullptr) return false;
    CObjectLoadScope scope(loader, init);
    m_pkRenderer = init.m_pkRenderer;

    const std::string file = Sdk::CPathName::Normalize(init.m_strFile);
    const std::string extension = Sdk::CPathName::GetExtension(file);
    PrPointer<PrNode> root;
    if (strcasecmp(extension.c_str(), ".kfm") == 0) {
        m_spKFMTool = CreateKFMTool(file, init.m_strModelFile);
        if (!m_spKFMTool) SDK_WARNING("Could not load " + file);
        if (m_spKFMTool) {
            if (!init.m_strModelFile.empty())
                m_spActorManager = loader->LoadActorWithModel(file, init.m_strModelFile, m_spKFMTool, false, true,
                                                              init.m_bOptimizeSkinning, init.m_bCloneShared);
            else
                m_spActorManager = loader->LoadActor(file, m_spKFMTool, false, true, init.m_bOptimizeSkinning,
                                                     init.m_bCloneShared, init.m_strVariant);
        }
        if (!m_spActorManager) SDK_WARNING("Could not load " + file);
        root = m_spActorManager ? PrObject::CastTo<PrNode>(m_spActorManager->GetModelRoot()) : nullptr;
        if (!root) {
            SDK_WARNING("Could not find PMF Root in " + file);
            return false;
        }
        if (PrKFMTool* tool = m_spActorManager->GetKFMTool()) {
            if (PrKFMTool::Transition* sync = tool->GetDefaultSyncTransition()) sync->m_fDuration = 0.25f;
            if (PrKFMTool::Transition* other = tool->GetDefaultNonSyncTransition()) {
                other->m_fDuration = 0.25f;
                other->m_eType = PrKFMTool::TYPE_CROSSFADE;
            }
        }
    } else if (strcasecmp(extension.c_str(), ".pmf") == 0) {
        root = loader->LoadPMF(file, init.m_bOptimizeSkinning, init.m_bCloneShared);
        if (!root) {
            SDK_WARNING("Could not load " + file);
            return false;
        }
    } else {
        return false;
    }
    m_spRoot = root;

    PrepareSceneGraph(init, root);
    root->SetTranslate(init.m_kPosition);

    bool selectiveUpdate = false;
    bool rigid = false;
    if (m_spActorManager) {
        root->SetFlags(static_cast<uint16_t>(root->GetFlags() | 0x4));
        root->SetSelectiveUpdateFlags(selectiveUpdate, true, rigid);
        if (!init.m_bNoInitialUpdate) m_spActorManager->Update(0.0f);
    } else {
        root->SetSelectiveUpdateFlags(selectiveUpdate, false, rigid);
    }
    root->SetFlags(static_cast<uint16_t>((root->GetFlags() & ~0x10) | 0x0E));

    const bool quiet = init.m_bNoInitialUpdate && init.m_bUnmanaged;
    if (!quiet) {
        root->UpdatePropertiesDownward();
        root->UpdateEffects();
    }
    if (!init.m_bNoInitialUpdate) root->Update(0.0f, true);
    if (!quiet) root->UpdateWorldBound();

    CreateRecorderAndTarget();
    if (!init.m_bUnmanaged) m_pkRenderer->AttachObject(this);
    return true;
}

bool CObject::PrepareSceneGraph(const CObjectInit& init, PrNode* root) {
    if (init.m_iFurMode == 1) {
        CFurStripVisitor strip;
        Walk(root, strip, -1);
    } else {
        CFurCollectVisitor collect(m_kControllers);
        Walk(root, collect, -1);
    }
    const bool shadows = m_pkRenderer && m_pkRenderer->GetShadowLevel() != 0;
    CShadowDiscVisitor discs(shadows);
    Walk(root, discs, -1);
    CTrailVisitor trails(m_pkRenderer, m_kControllers);
    Walk(root, trails, -1);
    return true;
}

void CObject::Unload() {
    DeleteTargetInterface();
    for (CObject* sub : m_kSubObjects) {
        if (sub == nullptr) continue;
        PrNode* subRoot = sub->GetRoot();
        if (m_spRoot && subRoot && subRoot->GetParent()) {
            subRoot->GetParent()->DetachChild(subRoot);
            m_spRoot->Update(0.0f, true);
        }
        sub->Unload();
        delete sub;
    }
    m_kSubObjects.clear();
    m_iSlot = -1;
    {
        std::lock_guard<Sdk::MT::CMutex> lock(GetObjectMutex());
        DeleteRecorder();
        m_kControllers.clear();
        if (m_pkRenderer) m_pkRenderer->DetachObject(this);
        CObjectLoader* loader = m_pkRenderer ? m_pkRenderer->GetObjectLoader() : nullptr;
        if (m_spActorManager) {
            if (loader) loader->ReleaseActor(m_spActorManager);
            m_spActorManager = nullptr;
        }
        m_spKFMTool = nullptr;
        if (m_spRoot) {
            if (loader) loader->ReleaseNode(m_spRoot);
            m_spRoot = nullptr;
        }
    }
    ClearSavedMaterials();
    m_fTime = 0.0f;
    m_pkRenderer = nullptr;
}

bool CObject::SaveMaterials() {
    ClearSavedMaterials();
    m_pkSavedMaterials = new SavedMaterials;
    std::vector<PrAlphaProperty*> alphas;
    CAlphaCollectVisitor alphaVisitor(alphas);
    Walk(m_spRoot, alphaVisitor, -1);
    for (PrAlphaProperty* alpha : alphas) alpha->SetAlphaBlending(true);

    CMaterialCollectVisitor materialVisitor(m_pkSavedMaterials->m_kProperties);
    Walk(m_spRoot, materialVisitor, -1);
    m_pkSavedMaterials->m_kValues.resize(m_pkSavedMaterials->m_kProperties.size());
    for (size_t i = 0; i < m_pkSavedMaterials->m_kProperties.size(); ++i) {
        const PrMaterialProperty* m = m_pkSavedMaterials->m_kProperties[i];
        SavedMaterials::Values& v = m_pkSavedMaterials->m_kValues[i];
        const PrColor colours[4] = {m->GetAmbientColor(), m->GetDiffuseColor(), m->GetSpecularColor(),
                                    m->GetEmittance()};
        for (int c = 0; c < 4; ++c) {
            v.m_afColors[c][0] = colours[c].r;
            v.m_afColors[c][1] = colours[c].g;
            v.m_afColors[c][2] = colours[c].b;
        }
        v.m_fShininess = m->GetShineness();
        v.m_fAlpha = m->GetAlpha();
    }
    return true;
}

void CObject::ClearSavedMaterials() {
    delete m_pkSavedMaterials;
    m_pkSavedMaterials = nullptr;
}

bool CObject::Update(uint32_t elapsedMs) {
    m_fTime += static_cast<float>(elapsedMs) * 0.001f;
    for (CObject* sub : m_kSubObjects)
        if (sub) sub->Update(elapsedMs);
    return true;
}

void CObject::StartTrails(float time) {
    for (PrTimeController* controller : m_kControllers) controller->Start(time);
    m_bTrailsStopped = false;
    for (CObject* sub : m_kSubObjects)
        if (sub) sub->StartTrails(time);
}

void CObject::StopTrails() {
    for (PrTimeController* controller : m_kControllers) controller->Stop();
    m_bTrailsStopped = true;
    for (CObject* sub : m_kSubObjects)
        if (sub) sub->StopTrails();
}

void CObject::AttachObject(CObject* child, PrNode* parent, bool noUpdate) {
    if (child == nullptr || child == this) return;
    if (std::find(m_kSubObjects.begin(), m_kSubObjects.end(), child) != m_kSubObjects.end()) return;
    m_kSubObjects.push_back(child);
    if (m_spRoot && child->GetRoot()) {
        PrNode* under = parent ? parent : m_spRoot.Get();
        under->AttachChild(child->GetRoot());
        if (!noUpdate) m_spRoot->Update(0.0f, true);
    }
}

} // namespace Gfx
