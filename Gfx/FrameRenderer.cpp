// Frame renderer, render steps and scene cullers.
#include "Gfx/FrameRenderer.h"

#include <algorithm>

#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrNode.h"

void PrCullingProcessGFX::AppendVisible(PrGeometry* geometry) {
    if (m_pkCuller) m_pkCuller->Append(geometry);
}

// ---------------------------------------------------------------------------
// Scene culler

CSceneCuller::CSceneCuller(uint32_t mask) : m_pkProcess(std::make_unique<PrCullingProcessGFX>(this)), m_uiMask(mask) {}

const CSceneCuller::VisibleSet& CSceneCuller::GetVisible(int frame) {
    if (m_iFrame == -1 || frame == -1 || frame != m_iFrame) {
        m_iFrame = frame;
        m_pkProcess->m_kVisible.clear();
        if (m_pkCamera && m_pkScene) {
            ++m_uiCullCount;
            m_pkProcess->Process(m_pkCamera, m_pkScene, nullptr);
        }
    }
    return m_pkProcess->m_kVisible;
}

void CSceneCuller::Append(PrGeometry* geometry) {
    if (geometry && ((geometry->GetRenderMask() | geometry->GetRenderMask2()) & m_uiMask))
        m_pkProcess->m_kVisible.push_back(geometry);
}

void CSceneCuller::FilterFrom(CSceneCuller& other, int frame) {
    m_pkScene = other.m_pkScene;
    m_pkCamera = other.m_pkCamera;
    m_iFrame = frame;
    m_pkProcess->m_kVisible.clear();
    for (PrGeometry* geometry : other.GetVisible(frame)) Append(geometry);
}

// ---------------------------------------------------------------------------
// Render steps

bool IRenderStep::Init(const CRenderStepSettings* settings) {
    m_pkRenderer = settings ? settings->m_pkRenderer : nullptr;
    return true;
}

// Particle systems (whose mesh modifiers' meshes would be registered too)
// are not part of the engine yet: every other object is a geometry or a node.
void IRenderStep::AddObject(PrAVObject* object) {
    if (!object) return;
    if (auto* geometry = PrObject::CastTo<PrGeometry>(object)) {
        MarkGeometry(geometry, true, true);
        return;
    }
    if (auto* node = PrObject::CastTo<PrNode>(object)) {
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i)
            if (PrAVObject* child = node->GetAt(i)) AddObject(child);
    }
}

void IRenderStep::RemoveObject(PrAVObject* object) {
    if (!object) return;
    if (auto* geometry = PrObject::CastTo<PrGeometry>(object)) {
        UnmarkGeometry(geometry);
        return;
    }
    if (auto* node = PrObject::CastTo<PrNode>(object)) {
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i)
            if (PrAVObject* child = node->GetAt(i)) RemoveObject(child);
    }
}

void IRenderStep::MarkGeometry(PrGeometry* geometry, bool first, bool second) {
    if (!geometry) return;
    if (first) geometry->SetRenderMask(geometry->GetRenderMask() | m_uiStepBit);
    if (second) geometry->SetRenderMask2(geometry->GetRenderMask2() | m_uiStepBit);
}

void IRenderStep::UnmarkGeometry(PrGeometry* geometry) {
    if (!geometry) return;
    geometry->SetRenderMask(geometry->GetRenderMask() & ~m_uiStepBit);
    geometry->SetRenderMask2(geometry->GetRenderMask2() & ~m_uiStepBit);
}

CKRRenderStep::CKRRenderStep(uint32_t bit, CFrameRenderer* frameRenderer)
    : IRenderStep(bit, frameRenderer), m_pkCuller(std::make_unique<CSceneCuller>(bit)) {}

bool CKRRenderStep::Init(const CRenderStepSettings* settings) {
    m_pkRenderer = settings ? settings->m_pkRenderer : nullptr;
    m_pkToolkit = settings ? settings->m_pkToolkit : nullptr;
    return true;
}

// ---------------------------------------------------------------------------
// Frame renderer

CFrameRenderer::CFrameRenderer() : m_pkCuller(std::make_unique<CSceneCuller>(0xFFFFFFFFu)) {}

CFrameRenderer::~CFrameRenderer() = default;

void CFrameRenderer::AddObject(PrAVObject* object) {
    for (IRenderStep* step : m_kSteps) step->AddObject(object);
}

void CFrameRenderer::RemoveObject(PrAVObject* object) {
    for (IRenderStep* step : m_kSteps) step->RemoveObject(object);
}

void CFrameRenderer::Render(CSceneCuller* culler, uint32_t frame, uint32_t mask) {
    for (IRenderStep* step : m_kSteps)
        if (step->GetStepBit() & mask) step->Render(culler, frame);
}

bool CFrameRenderer::Init(const CFrameRendererInfo& info) {
    m_pkRenderer = info.m_pkRenderer;
    return m_pkRenderer != nullptr;
}

void CFrameRenderer::ReleaseSteps() {
    while (!m_kSteps.empty()) {
        IRenderStep* step = m_kSteps.front();
        m_kSteps.erase(std::remove(m_kSteps.begin(), m_kSteps.end(), step), m_kSteps.end());
        step->Release();
        delete step;
    }
}

void CFrameRenderer::RestoreShaders() {
    for (IRenderStep* step : m_kSteps) step->RestoreShaders();
}

void CFrameRenderer::ReleaseShaders() {
    for (IRenderStep* step : m_kSteps) step->ReleaseShaders();
}

void CFrameRenderer::OnDeviceReset(bool lost) {
    for (IRenderStep* step : m_kSteps) step->OnDeviceReset(lost);
}
