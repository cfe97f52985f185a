// Main, opaque, no-sorter, alpha and sky steps.
#include "Gfx/SceneRenderSteps.h"

#include <algorithm>
#include <utility>

#include "Gfx/AppToolkit.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrGeometry.h"

namespace {
// Public effect flag of the glow-caster pass ("GlowingObject").
constexpr uint32_t EFFECT_FLAG_GLOWING_OBJECT = 0x40;
}

bool IsBlendedGeometry(const PrGeometry* geometry) {
    PrPropertyState* state = geometry ? geometry->GetPropertyState() : nullptr;
    auto* alpha = state ? state->Get<PrAlphaProperty>() : nullptr;
    return alpha && alpha->GetAlphaBlending();
}

// ---------------------------------------------------------------------------
// Main step

CRenderStepMain::CRenderStepMain(uint32_t bit, CFrameRenderer* frameRenderer)
    : CKRRenderStep(bit, frameRenderer), m_pkGlowCuller(std::make_unique<CSceneCuller>(RENDER_STEP_GLOW_CASTER)) {}

void CRenderStepMain::MarkGeometry(PrGeometry* geometry, bool first, bool second) {
    if (!geometry) return;
    auto* text = PrObject::CastTo<PrStringExtraData>(geometry->GetExtraData("UserPropBuffer"));
    if (!text && geometry->GetParent())
        text = PrObject::CastTo<PrStringExtraData>(geometry->GetParent()->GetExtraData("UserPropBuffer"));
    bool hides = false, glows = false;
    if (text) {
        hides = text->GetValue().find("GrassHide") != std::string::npos;
        glows = text->GetValue().find("GlowCaster") != std::string::npos;
    }
    if (!glows) {
        auto* flag = PrObject::CastTo<PrBooleanExtraData>(geometry->GetExtraData("GlowCaster"));
        glows = flag && flag->GetValue();
    }
    if (hides) return;
    if (glows) {
        geometry->SetRenderMask(geometry->GetRenderMask() | RENDER_STEP_GLOW_CASTER);
        geometry->SetRenderMask2(geometry->GetRenderMask2() | RENDER_STEP_POST);
        return;
    }
    CKRRenderStep::MarkGeometry(geometry, first, second);
}

void CRenderStepMain::Render(CSceneCuller* master, uint32_t frame) {
    if (!master || !m_pkRenderer) return;
    const int iframe = static_cast<int>(frame);
    m_pkCuller->FilterFrom(*master, iframe);
    m_pkGlowCuller->FilterFrom(*master, iframe);
    m_pkRenderer->StartScene();
    m_pkRenderer->SetCamera(m_pkCuller->GetCamera());

    PrDX9RenderState* states = m_pkRenderer->GetRenderState();
    const bool post = m_pkToolkit && m_pkToolkit->GetPostProcess();
    const uint32_t savedWrite = states ? states->GetRenderState(Dev::D3DRS_COLORWRITEENABLE) : 15;
    if (post && states) states->SetRenderState(Dev::D3DRS_COLORWRITEENABLE, 7);
    m_pkRenderer->SetPublicEffectFlags(m_pkRenderer->GetPublicEffectFlags() & ~EFFECT_FLAG_GLOWING_OBJECT);

    if (m_pkFrameRenderer->GetActiveSteps() & RENDER_STEP_SKY)
        m_pkFrameRenderer->Render(m_pkCuller.get(), frame, RENDER_STEP_SKY);
    m_pkFrameRenderer->Render(m_pkCuller.get(), frame, RENDER_STEP_OPAQUE);

    if (post) {
        if (states) states->SetRenderState(Dev::D3DRS_COLORWRITEENABLE, 15);
        m_pkRenderer->SetPublicEffectFlags(m_pkRenderer->GetPublicEffectFlags() | EFFECT_FLAG_GLOWING_OBJECT);
    }
    m_pkFrameRenderer->Render(m_pkGlowCuller.get(), frame, RENDER_STEP_OPAQUE);
    if (post && states) states->SetRenderState(Dev::D3DRS_COLORWRITEENABLE, 7);
    m_pkRenderer->SetPublicEffectFlags(m_pkRenderer->GetPublicEffectFlags() & ~EFFECT_FLAG_GLOWING_OBJECT);

    m_pkFrameRenderer->Render(m_pkCuller.get(), frame, RENDER_STEP_NO_SORTER | RENDER_STEP_ALPHA);
    if (post && states) states->SetRenderState(Dev::D3DRS_COLORWRITEENABLE, savedWrite);
    m_pkRenderer->FinishScene();
}

// ---------------------------------------------------------------------------
// Opaque and no-sorter steps

void CRenderStepOpaque::Render(CSceneCuller* culler, uint32_t frame) {
    if (!culler) return;
    for (PrGeometry* geometry : culler->GetVisible(static_cast<int>(frame)))
        if (!IsBlendedGeometry(geometry)) geometry->RenderImmediate(m_pkRenderer);
}

void CRenderStepNoSorter::Render(CSceneCuller* culler, uint32_t frame) {
    if (culler) culler->GetVisible(static_cast<int>(frame));
}

// ---------------------------------------------------------------------------
// Alpha step

CRenderStepAlpha::CRenderStepAlpha(uint32_t bit, CFrameRenderer* frameRenderer) : IRenderStep(bit, frameRenderer) {}

void CRenderStepAlpha::SortBucket(int first, int last) {
    // Quicksort of the parallel arrays by depth, largest first; the pivot is
    // the median of the first, middle and last depths (Hoare partition).
    while (first < last) {
        const float a = m_kDepths[first], b = m_kDepths[(first + last) / 2], c = m_kDepths[last];
        const float pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));
        int i = first - 1, j = last + 1;
        for (;;) {
            do ++i; while (m_kDepths[i] > pivot);
            do --j; while (m_kDepths[j] < pivot);
            if (i >= j) break;
            std::swap(m_kDepths[i], m_kDepths[j]);
            std::swap(m_kOrder[i], m_kOrder[j]);
        }
        if (j - first < last - j) {
            SortBucket(first, j);
            first = j + 1;
        } else {
            SortBucket(j + 1, last);
            last = j;
        }
    }
}

void CRenderStepAlpha::Render(CSceneCuller* culler, uint32_t frame) {
    if (!culler) return;
    const CSceneCuller::VisibleSet& visible = culler->GetVisible(static_cast<int>(frame));
    const PrPoint3 view = culler->GetCamera() ? culler->GetCamera()->GetWorldDirection() : PrPoint3(1, 0, 0);
    int count = 0;
    for (PrGeometry* geometry : visible) {
        if (!IsBlendedGeometry(geometry)) continue;
        m_akBuckets[geometry->GetPriority()].push_back(geometry);
        ++count;
    }
    if (count > m_iCapacity) {
        m_kDepths.resize(static_cast<size_t>(count));
        m_kOrder.resize(static_cast<size_t>(count));
        m_iCapacity = count;
    }
    for (std::vector<PrGeometry*>& bucket : m_akBuckets) {
        if (bucket.empty()) continue;
        const int n = static_cast<int>(bucket.size());
        for (int j = 0; j < n; ++j) {
            const PrBound& bound = bucket[static_cast<size_t>(j)]->GetWorldBound();
            m_kOrder[static_cast<size_t>(j)] = static_cast<uint32_t>(j);
            m_kDepths[static_cast<size_t>(j)] = view.Dot(bound.m_kCenter) - bound.m_fRadius;
        }
        SortBucket(0, n - 1);
        for (int j = 0; j < n; ++j) bucket[m_kOrder[static_cast<size_t>(j)]]->RenderImmediate(m_pkRenderer);
        bucket.clear();
    }
}

// ---------------------------------------------------------------------------
// Sky step

void CRenderStepSky::SetSky(PrNode* root, std::vector<PrGeometry*> geometry) {
    m_spSkyRoot = root;
    m_kSkyGeometry = std::move(geometry);
}

void CRenderStepSky::Render(CSceneCuller* culler, uint32_t frame) {
    (void)frame;
    if (!m_spSkyRoot || !m_pkRenderer) return;
    if (culler && culler->GetCamera()) m_spSkyRoot->SetTranslate(culler->GetCamera()->GetWorldTranslate());
    m_spSkyRoot->Update(0.0f);
    PrDX9RenderState* states = m_pkRenderer->GetRenderState();
    const uint32_t fog = states ? states->GetRenderState(Dev::D3DRS_FOGENABLE) : 0;
    if (states) states->SetRenderState(Dev::D3DRS_FOGENABLE, 0);
    for (PrGeometry* geometry : m_kSkyGeometry) geometry->RenderImmediate(m_pkRenderer);
    if (states) states->SetRenderState(Dev::D3DRS_FOGENABLE, fog);
}
