#include "Gfx/FXSpawner.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <limits>

#include "Gfx/FXPhaseLoad.h"
#include "Gfx/PrRecorder.h"
#include "Gfx/Renderer.h"
#include "Sdk/Common/Log.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrParticles.h"
#include "engine3d/main/PrTimeController.h"

namespace Gfx {

namespace {

constexpr float kFxInfinity = std::numeric_limits<float>::infinity();

// Hidden and out of the selective update.
void FxHide(PrAVObject* object) {
    if (!object) return;
    object->SetFlags(static_cast<uint16_t>((object->GetFlags() & ~PrAVObject::SELECTIVE_UPDATE_MASK) |
                                           PrAVObject::APP_CULLED_MASK));
}

// Shown and taking part in the selective update.
void FxShow(PrAVObject* object) {
    if (!object) return;
    object->SetFlags(static_cast<uint16_t>((object->GetFlags() | PrAVObject::SELECTIVE_UPDATE_MASK) &
                                           ~PrAVObject::APP_CULLED_MASK));
}

bool FxEndsWithPmf(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".pmf";
}

// Geometry of the subtree, depth first, children in index order, the root included.
void FxCollectGeometry(PrAVObject* object, std::vector<PrGeometry*>& out) {
    if (!object) return;
    if (auto* geometry = PrObject::CastTo<PrGeometry>(object)) out.push_back(geometry);
    if (auto* node = PrObject::CastTo<PrNode>(object))
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i) FxCollectGeometry(node->GetAt(i), out);
}

void FxCollectNodes(PrAVObject* object, std::vector<PrAVObject*>& out) {
    if (!object) return;
    out.push_back(object);
    if (auto* node = PrObject::CastTo<PrNode>(object))
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i) FxCollectNodes(node->GetAt(i), out);
}

} // namespace

// ---------------------------------------------------------------------------
// CFXPhase

CFXPhase::CFXPhase(CObjectLoader* loader) : m_pObjectLoader(loader) {}

CFXPhase::~CFXPhase() {
    m_kRecorders.clear();
    m_kGeometry.clear();
    m_kEmitters.clear();
    m_kControllers.clear();
    m_spModelRoot = nullptr;
}

void CFXPhase::SetTiming(float period, float particleLife, bool loops, float requestedDuration) {
    m_fPeriod = period;
    m_fParticleLife = particleLife;
    m_bLoops = loops;
    m_fRequestedDuration = requestedDuration;
    Reset();
}

bool CFXPhase::Load(CRenderer* renderer, const std::string& path, float requestedDuration, Sdk::CLog* log) {
    std::error_code error;
    if (!path.empty() && std::filesystem::is_directory(path, error)) return false;

    PrPointer<PrNode> model = FxLoadPhaseModel(m_pObjectLoader, path);
    if (renderer) renderer->OnLoadProgress();
    if (!model) {
        SDK_LOG(log).Printf("FX Loading: FAILED %s", path.c_str());
        return false;
    }
    m_spModelRoot = model;
    m_kRecorders.push_back(std::make_unique<CPrAVObjectRecorder>(model.Get(), nullptr));

    std::vector<PrGeometry*> geometry;
    FxCollectGeometry(model, geometry);
    for (PrGeometry* g : geometry) {
        if (!PrObject::CastTo<PrParticles>(g) && !g->GetAppCulled()) m_kGeometry.push_back(g);
        m_kRecorders.push_back(std::make_unique<CPrAVObjectRecorder>(g, nullptr));
    }

    float runningStart = 0.0f;
    float runningEnd = 0.0f;
    PrTimeController::CycleType cycle = PrTimeController::CLAMP;
    float particleLife = 0.0f;
    auto visit = [&](PrTimeController* controller) {
        for (; controller; controller = controller->GetNext()) {
            runningStart = std::min(runningStart, controller->GetBeginKeyTime());
            runningEnd = std::max(runningEnd, controller->GetEndKeyTime());
            controller->SetAnimType(PrTimeController::APP_INIT);
            controller->SetActive(false);
            if (cycle != PrTimeController::LOOP) cycle = controller->GetCycleType();
            if (FxIsEmitter(controller)) m_kEmitters.emplace_back(controller);
            else m_kControllers.emplace_back(controller);
        }
    };
    std::vector<PrAVObject*> nodes;
    FxCollectNodes(model, nodes);
    for (PrAVObject* node : nodes) {
        for (const PrPointer<PrProperty>& property : node->GetProperties())
            if (property) visit(property->GetControllers());
        visit(node->GetControllers());
        particleLife = std::max(particleLife, FxParticleLife(node));
    }
    for (const auto& controller : m_kControllers)
        m_kRecorders.push_back(std::make_unique<CPrTimeControllerRecorder>(controller.Get()));
    for (const auto& emitter : m_kEmitters)
        m_kRecorders.push_back(std::make_unique<CPrTimeControllerRecorder>(emitter.Get()));

    m_fPeriod = runningEnd - runningStart;
    m_bLoops = cycle == PrTimeController::LOOP;
    m_fParticleLife = particleLife;
    m_fRequestedDuration = requestedDuration;
    SDK_LOG(log).Printf("FX Loading: Loop:%d, Duration:%06dms, ParticlesMaxLife:%06dms, DurationRequest:%06dms, %s",
                        m_bLoops ? 1 : 0, static_cast<int>(m_fPeriod * 1000.0f),
                        static_cast<int>(m_fParticleLife * 1000.0f), static_cast<int>(m_fRequestedDuration * 1000.0f),
                        path.c_str());
    Reset();
    return true;
}

void CFXPhase::Reset() {
    m_bStopRequested = false;
    const float r = m_fRequestedDuration;
    const float p = m_fPeriod;
    if (r < 0.0f) {
        if (m_bLoops) m_fEndTime = kFxInfinity;
        else m_fEndTime = p > 0.0f ? p : kFxInfinity;
    } else if (std::isinf(r)) {
        m_fEndTime = kFxInfinity;
    } else if (p > 0.0f) {
        int n = static_cast<int>(r / p);
        if (n < 0) n = 0;
        m_fEndTime = static_cast<float>(n + 1) * p;
    } else {
        m_fEndTime = r;
    }
    StopEmitting();
    Stop();
}

void CFXPhase::Start(float time) {
    m_fElapsed = 0.0f;
    if (!m_spModelRoot) return;
    FxShow(m_spModelRoot);
    for (PrGeometry* g : m_kGeometry) FxShow(g);
    const float start = time < 0.0f ? -FLT_MAX : time;
    for (const auto& controller : m_kControllers)
        if (!controller->GetActive()) controller->Start(start);
    for (const auto& emitter : m_kEmitters)
        if (!emitter->GetActive()) emitter->Start(start);
}

void CFXPhase::StopEmitting() {
    if (!m_spModelRoot) return;
    for (const auto& emitter : m_kEmitters) emitter->Stop();
    for (PrGeometry* g : m_kGeometry) FxHide(g);
}

void CFXPhase::Stop() {
    if (m_spModelRoot) FxHide(m_spModelRoot);
    for (const auto& controller : m_kControllers) controller->Stop();
    m_fElapsed = -1.0f;
}

void CFXPhase::ForceEnd() {
    if (m_spModelRoot) FxHide(m_spModelRoot);
    for (const auto& controller : m_kControllers) controller->Stop();
    m_fElapsed = -1.0f;
}

bool CFXPhase::Update(const int32_t* frameTime) {
    m_fElapsed += static_cast<float>(frameTime ? *frameTime : 0) * 0.001f;
    if (m_bStopRequested && m_fElapsed < m_fEndTime) {
        const float p = m_fPeriod;
        float n = 1.0f;
        if (p > 0.0f) {
            int whole = static_cast<int>(m_fElapsed / p);
            if (whole < 0) whole = 0;
            n = static_cast<float>(whole) + 1.0f;
        }
        if (n * p < m_fEndTime) m_fEndTime = n * p;
    }
    return m_fElapsed < m_fEndTime;
}

void CFXPhase::ClearRecordings(Sdk::CLog* log) {
    SDK_LOG(log).Printf("Sequence : PrRecorders : %u", static_cast<unsigned>(m_kRecorders.size()));
    for (const auto& recorder : m_kRecorders) recorder->Clear();
}

// ---------------------------------------------------------------------------
// CFXUnit

CFXUnit::CFXUnit(CObjectLoader* loader, CFXPool* pool)
    : m_spRoot(new PrNode), m_pObjectLoader(loader), m_pPool(pool) {
    m_spRoot->SetName("FXUnit");
    m_spRoot->SetFlags(static_cast<uint16_t>(m_spRoot->GetFlags() | PrAVObject::SELECTIVE_UPDATE_MASK));
    for (auto& phase : m_apPhases) phase = std::make_unique<CFXPhase>(loader);
    m_pRootRecorder = std::make_unique<CPrAVObjectRecorder>(m_spRoot.Get(), nullptr);
}

CFXUnit::~CFXUnit() {
    for (auto& phase : m_apPhases) phase.reset();
    if (m_pPool && m_pPool->GetRenderer()) m_pPool->GetRenderer()->DetachScene(m_spRoot);
    m_pRootRecorder.reset();
    if (PrNode* parent = m_spRoot->GetParent()) parent->DetachChild(m_spRoot);
    m_spRoot = nullptr;
}

bool CFXUnit::Load(const CFXDesc& descriptor, CRenderer* renderer, PrNode* parent, Sdk::CLog* log) {
    const std::string* paths[3] = {&descriptor.m_strStartModel, &descriptor.m_strLifeModel,
                                   &descriptor.m_strFinishModel};
    const float durations[3] = {-1.0f, descriptor.m_fLifeTime, -1.0f};
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        const std::string path = FxNormalisePath(*paths[i]);
        if (!FxEndsWithPmf(path)) continue;
        if (!m_apPhases[i]->Load(renderer, path, durations[i], log)) continue;
        m_spRoot->AttachChild(m_apPhases[i]->GetModelRoot(), true);
        any = true;
    }
    if (parent) {
        parent->AttachChild(m_spRoot, false);
        m_spRoot->UpdatePropertiesDownward();
        m_spRoot->UpdateEffects();
        parent->Update(0.0f, false);
    }
    m_spRoot->UpdateWorldBound();
    bool selective = false;
    bool rigid = false;
    m_spRoot->SetSelectiveUpdateFlags(selective, true, rigid);
    uint16_t flags = m_spRoot->GetFlags();
    flags = static_cast<uint16_t>(flags & ~PrAVObject::SELECTIVE_RIGID_MASK);
    flags = static_cast<uint16_t>(flags | PrAVObject::SELECTIVE_XFORMS_MASK);
    flags = static_cast<uint16_t>(flags & ~PrAVObject::SELECTIVE_PROP_CONTROLLER_MASK);
    flags = static_cast<uint16_t>(flags & ~PrAVObject::SELECTIVE_UPDATE_MASK);
    m_spRoot->SetFlags(flags);
    if (renderer) renderer->AttachScene(m_spRoot);
    m_fAge = 0.0f;
    m_iCurrentPhase = PHASE_NONE;
    for (auto& phase : m_apPhases) phase->Reset();
    return any;
}

void CFXUnit::SwitchPhase(int32_t index, float time) {
    if (index == m_iCurrentPhase) return;
    if (m_iCurrentPhase >= 0 && m_iCurrentPhase <= 2) m_apPhases[m_iCurrentPhase]->StopEmitting();
    while (index <= 2 && index >= 0 && !m_apPhases[index]->GetModelRoot()) ++index;
    if (index >= 0 && index <= 2) m_apPhases[index]->Start(time);
    m_iCurrentPhase = index > 2 ? PHASE_DONE : index;
}

bool CFXUnit::Update(const int32_t* frameTime, float time) {
    if (m_iCurrentPhase == PHASE_NONE) SwitchPhase(PHASE_START, time);
    const int32_t entered = m_iCurrentPhase;
    bool alive = false;
    for (int32_t i = 0; i < 3; ++i) {
        CFXPhase& phase = *m_apPhases[i];
        if (!phase.Update(frameTime) && i == m_iCurrentPhase) SwitchPhase(m_iCurrentPhase + 1, time);
        if (time < 0.0f) {
            phase.ForceEnd();
        } else if (phase.GetEndTime() + phase.GetParticleLife() <= phase.GetElapsed() || phase.GetElapsed() < 0.0f) {
            phase.Stop();
        } else {
            alive = true;
        }
    }
    if (!alive && entered >= PHASE_DONE) return false;
    m_fAge += static_cast<float>(frameTime ? *frameTime : 0) * 0.001f;
    return true;
}

void CFXUnit::RequestStop(bool flag) {
    for (auto& phase : m_apPhases) phase->SetStopRequested(flag);
}

void CFXUnit::Record(float time, bool recording) {
    m_pRootRecorder->Update(time, recording);
    for (auto& phase : m_apPhases)
        for (const auto& recorder : phase->GetRecorders()) recorder->Update(time, recording);
}

void CFXUnit::BeginReplay(float time) {
    m_pRootRecorder->BeginPlayback(time);
    for (auto& phase : m_apPhases) {
        for (const auto& recorder : phase->GetRecorders()) recorder->BeginPlayback(time);
        if (PrNode* model = phase->GetModelRoot()) model->UpdateSelected(0.0f);
    }
}

void CFXUnit::EndReplay() {
    m_pRootRecorder->EndPlayback();
    for (auto& phase : m_apPhases)
        for (const auto& recorder : phase->GetRecorders()) recorder->EndPlayback();
}

void CFXUnit::ClearRecordings(Sdk::CLog* log) {
    SDK_LOG(log).BeginBlock("Unit");
    m_pRootRecorder->Clear();
    for (auto& phase : m_apPhases) phase->ClearRecordings(log);
    SDK_LOG(log).EndBlock("Unit");
}

// ---------------------------------------------------------------------------
// CFXPool

CFXPool::CFXPool(const CFXDesc& descriptor, CRenderer* renderer, CObjectLoader* loader)
    : m_kFree(0, 1), m_pRenderer(renderer), m_pObjectLoader(loader), m_kDescriptor(descriptor) {}

CFXPool::~CFXPool() {
    for (uint32_t i = 0; i < m_kFree.GetSize(); ++i) delete m_kFree.GetAt(i);
    m_kFree.RemoveAll();
    m_kAll.clear();
}

void CFXPool::StoreFree(CFXUnit* unit) { m_kFree.FillFirstHole(unit); }

CFXUnit* CFXPool::Acquire(bool recyclable, PrNode* parent, Sdk::CLog* log) {
    if (m_iLimit != -1 && static_cast<int64_t>(m_kAll.size()) >= m_iLimit && m_kFree.GetEffectiveSize() == 0)
        return nullptr;
    if (m_kFree.GetEffectiveSize() == 0) {
        auto* unit = new CFXUnit(m_pObjectLoader, this);
        CFXDesc copy = m_kDescriptor;
        unit->Load(copy, m_pRenderer, parent, log);
        StoreFree(unit);
        m_kAll.push_back(unit);
    }
    CFXUnit* unit = m_kFree.GetAt(0);
    const uint32_t size = m_kFree.GetSize();
    if (size > 0) {
        // Move the last entry into slot 0 and shrink by one.
        CFXUnit* last = m_kFree.GetAt(size - 1);
        m_kFree.ClearAt(size - 1);
        if (size > 1) {
            m_kFree.ClearAt(0);
            m_kFree.SetAt(0, last);
        } else {
            m_kFree.ClearAt(0);
        }
    }
    if (!unit) return nullptr;
    FxShow(unit->GetRoot());
    unit->SetRecyclable(recyclable);
    return unit;
}

void CFXPool::Release(CFXUnit* unit) {
    if (!unit) return;
    FxHide(unit->GetRoot());
    unit->SetAge(0.0f);
    unit->SetCurrentPhase(CFXUnit::PHASE_NONE);
    for (int32_t i = 0; i < 3; ++i) unit->GetPhase(i)->Reset();
    StoreFree(unit);
}

void CFXPool::ClearRecordings(Sdk::CLog* log) {
    if (!m_kDescriptor.m_bInstantReplay) return;
    SDK_LOG(log).BeginBlock("Pool " + m_kDescriptor.m_strLifeModel);
    for (CFXUnit* unit : m_kAll) unit->ClearRecordings(log);
    SDK_LOG(log).EndBlock("Pool " + m_kDescriptor.m_strLifeModel);
}

// ---------------------------------------------------------------------------
// CFXSpawner

CFXSpawner::CFXSpawner() : m_spRoot(new PrNode) { m_spRoot->SetName("FXSpawner"); }

CFXSpawner::~CFXSpawner() {
    // The owner calls ResetAll first; pools still here are not deleted.
    m_kActive.clear();
    m_kEnding.clear();
    m_kPools.clear();
    m_spRoot = nullptr;
}

bool CFXSpawner::Init(const CFXSpawnerInit& init) {
    m_pRenderer = init.m_pRenderer;
    m_iUnitCap = init.m_iMaxUnits;
    m_pObjectLoader = FxRendererLoader(m_pRenderer);
    if (m_pObjectLoader)
        for (const std::string& folder : init.m_kTextureFolders) FxAddTextureFolder(m_pObjectLoader, folder);
    return true;
}

CFXUnit* CFXSpawner::AcquireUnit(const CFXDesc* descriptor, bool recyclable, Sdk::CLog* log) {
    if (!descriptor || descriptor->m_iKind < 0) return nullptr;
    const size_t kind = static_cast<size_t>(descriptor->m_iKind);
    if (m_kPools.size() <= kind) m_kPools.resize(kind + 1, nullptr);
    if (!m_kPools[kind]) m_kPools[kind] = new CFXPool(*descriptor, m_pRenderer, m_pObjectLoader);
    // Bound on units held by handles: beyond twice the cap a handle spawn fails
    // (otherwise the pools would grow without bound while callers hold units).
    if (!recyclable && m_iUnitCap >= 0 &&
        m_kActive.size() >= 2 * static_cast<size_t>(m_iUnitCap) + (m_iUnitCap == 0 ? 1 : 0)) {
        SDK_LOG(log).Printf("FX Spawner: too many held effects (%u), spawn of %d refused",
                            static_cast<unsigned>(m_kActive.size()), descriptor->m_iIdentifier);
        return nullptr;
    }
    CFXUnit* unit = m_kPools[kind]->Acquire(recyclable, m_spRoot, log);
    if (!unit) return nullptr;
    m_kActive.push_back(unit);
    if (static_cast<uint32_t>(m_kActive.size()) > static_cast<uint32_t>(m_iUnitCap)) {
        for (auto it = m_kActive.begin(); it != m_kActive.end(); ++it) {
            if ((*it)->IsRecyclable()) {
                (*it)->RequestStop(true);
                MoveToEnding(it);
                break;
            }
        }
    }
    return unit;
}

void CFXSpawner::MoveToEnding(std::list<CFXUnit*>::iterator it) {
    m_kEnding.splice(m_kEnding.end(), m_kActive, it);
}

void CFXSpawner::ReturnToPool(CFXUnit* unit) {
    if (unit && unit->GetPool()) unit->GetPool()->Release(unit);
}

static void FxPlace(CFXUnit* unit, const PrPoint3& position, float angle) {
    PrNode* root = unit->GetRoot();
    root->SetTranslate(position);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    root->SetRotate(PrMatrix3(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f));
    root->UpdateWorldBound();
}

CFXHandle* CFXSpawner::Spawn(const CFXDesc* descriptor, const PrPoint3& position, float angle, Sdk::CLog* log) {
    auto* handle = new CFXHandle;
    if (descriptor) handle->m_iTimeMode = descriptor->m_iTimeMode;
    CFXUnit* unit = AcquireUnit(descriptor, false, log);
    if (!unit) return handle;
    FxPlace(unit, position, angle);
    handle->m_pUnit = unit;
    handle->m_pRoot = unit->GetRoot();
    return handle;
}

void CFXSpawner::SpawnDetached(const CFXDesc* descriptor, const PrPoint3& position, float angle, Sdk::CLog* log) {
    if (CFXUnit* unit = AcquireUnit(descriptor, true, log)) FxPlace(unit, position, angle);
}

void CFXSpawner::Release(CFXHandle*& handle) {
    if (!handle) return;
    if (CFXUnit* unit = handle->m_pUnit) {
        unit->SetRecyclable(true);
        unit->RequestStop(true);
        auto it = std::find(m_kActive.begin(), m_kActive.end(), unit);
        if (it != m_kActive.end()) MoveToEnding(it);
    }
    delete handle;
    handle = nullptr;
}

void CFXSpawner::UpdateList(const int32_t* frameTime, std::list<CFXUnit*>& list, float time) {
    for (auto it = list.begin(); it != list.end();) {
        CFXUnit* unit = *it;
        if (unit && !unit->Update(frameTime, time)) {
            ReturnToPool(unit);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

void CFXSpawner::Update(const int32_t* frameTime, float time) {
    UpdateList(frameTime, m_kActive, time);
    UpdateList(frameTime, m_kEnding, time);
    m_fClock += static_cast<float>(frameTime ? *frameTime : 0) * 0.001f;
}

void CFXSpawner::EndAll() {
    for (CFXUnit* unit : m_kActive) unit->RequestStop(true);
    for (CFXUnit* unit : m_kEnding) unit->RequestStop(true);
    const int32_t day = 86400000;
    const float t = m_fClock + 86400.0f;
    for (int pass = 0; pass < 6 && (!m_kActive.empty() || !m_kEnding.empty()); ++pass) {
        UpdateList(&day, m_kActive, t);
        UpdateList(&day, m_kEnding, t);
        m_fClock += 86400.0078125f;
    }
    if (!m_kActive.empty() || !m_kEnding.empty()) {
        UpdateList(&day, m_kActive, -1.0f);
        UpdateList(&day, m_kEnding, -1.0f);
        m_fClock += 86400.0078125f;
    }
}

void CFXSpawner::ResetAll() {
    for (CFXUnit* unit : m_kActive) ReturnToPool(unit);
    for (CFXUnit* unit : m_kEnding) ReturnToPool(unit);
    m_kActive.clear();
    m_kEnding.clear();
    for (CFXPool* pool : m_kPools) delete pool;
    m_kPools.clear();
}

void CFXSpawner::Record(float time, bool recording) {
    for (CFXPool* pool : m_kPools)
        if (pool && pool->GetDescriptor().m_bInstantReplay)
            for (uint32_t i = 0; i < pool->GetUnitCount(); ++i) pool->GetUnit(i)->Record(time, recording);
}

void CFXSpawner::BeginReplay(float time) {
    for (CFXPool* pool : m_kPools)
        if (pool && pool->GetDescriptor().m_bInstantReplay)
            for (uint32_t i = 0; i < pool->GetUnitCount(); ++i) pool->GetUnit(i)->BeginReplay(time);
}

void CFXSpawner::EndReplay() {
    for (CFXPool* pool : m_kPools)
        if (pool && pool->GetDescriptor().m_bInstantReplay)
            for (uint32_t i = 0; i < pool->GetUnitCount(); ++i) pool->GetUnit(i)->EndReplay();
}

void CFXSpawner::ClearRecordings(Sdk::CLog* log) {
    SDK_LOG(log).BeginBlock("Spawner");
    for (CFXPool* pool : m_kPools)
        if (pool) pool->ClearRecordings(log);
    SDK_LOG(log).EndBlock("Spawner");
}

} // namespace Gfx
