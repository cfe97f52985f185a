// Glow post-process, full-screen-quad chains and outline pass.
#include "Gfx/PostProcess.h"

#include "Gfx/AppToolkit.h"
#include "Gfx/SceneRenderSteps.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrShader.h"
#include "engine3d/main/PrShaderToolkit.h"

using Gfx::Win32::CDX9RenderTarget;
using Gfx::Win32::CDX9RenderTargetMgr;

namespace {
// Texturing apply mode "replace".
constexpr uint32_t POST_APPLY_REPLACE = 0;
// The material every full-screen pass draws with.
constexpr const char* POST_MATERIAL = "PostProcess";

void PostSetPair(PrFloatsExtraData* extra, const float values[2]) {
    if (!extra) return;
    extra->SetValue(0, values[0]);
    extra->SetValue(1, values[1]);
}

uint32_t PostColorFormatOf(const PrDX9RenderTarget* target) {
    Dev::SurfaceDesc desc;
    if (target && target->GetColorSurface() && Dev::Succeeded(target->GetColorSurface()->GetDesc(&desc)))
        return desc.Format;
    return Dev::D3DFMT_UNKNOWN;
}

// Half-texel offset of a target, (0, 0) without one (a level too small for
// the device to make).
void PostHalfTexel(const CDX9RenderTarget* target, float out[2]) {
    out[0] = out[1] = 0.0f;
    if (target) target->GetHalfTexelSize(out);
}

// The texture the quad reads from a target.
PrTexture* PostTextureOf(const CDX9RenderTarget* target) { return target ? target->GetColorTexture() : nullptr; }

// Context set, target current, the quad drawn, the target's texture the
// quad's base map for the next pass.
void PostRunQuadPass(uint32_t context, CDX9RenderTarget* target, CFullScreenQuad& quad, PrDX9Renderer* renderer) {
    renderer->SetRenderContextId(context);
    if (target) renderer->SetRenderTarget(target->GetTarget());
    quad.Draw(renderer);
    quad.SetBaseTexture(PostTextureOf(target));
}
} // namespace

uint32_t PostContextId(const char* name) {
    if (!name) return 0;
    uint32_t crc = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        crc ^= *p;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// ---------------------------------------------------------------------------
// Full-screen quad

bool CFullScreenQuad::Create() {
    auto* data = new PrScreenGeometryData;
    data->SetPixelAccurate(true);
    auto* positions = new PrPoint2[3]{{0.0f, -1.0f}, {0.0f, 1.0f}, {2.0f, 1.0f}};
    auto* textures = new PrPoint2[3]{{0.0f, -1.0f}, {0.0f, 1.0f}, {2.0f, 1.0f}};
    data->AddElement(3, positions, nullptr, textures, 1);
    data->RebuildFromElements();
    m_spQuad = new PrScreenGeometry(data);

    auto* texturing = new PrTexturingProperty;
    texturing->SetBaseTexture(nullptr);
    texturing->GetBaseMap()->m_eFilter = PrTexturingProperty::FILTER_BILERP;
    texturing->SetApplyMode(POST_APPLY_REPLACE);
    m_spQuad->AttachProperty(texturing);
    m_pkTexturing = texturing;

    auto floats = [this](const char* name, uint32_t count) {
        auto* extra = new PrFloatsExtraData(std::vector<float>(count, 0.0f));
        m_spQuad->AddExtraData(name, extra);
        return extra;
    };
    m_pkBlurParams = floats("vBlurParams", 3);
    m_pkGlowThreshold = floats("vGlowThreshold", 4);
    m_pkTexOffset = floats("TexOffset", 2);
    m_pkTexOffsetMap0 = floats("TexOffsetMap0", 2);
    m_pkTexOffsetMap1 = floats("TexOffsetMap1", 2);
    m_pkQuadDepth = new PrFloatExtraData(0.0f);
    m_spQuad->AddExtraData("QuadDepth", m_pkQuadDepth);
    m_spQuad->UpdatePropertiesDownward();
    m_spQuad->Update(0.0f);
    return true;
}

void CFullScreenQuad::SetBaseTexture(PrTexture* texture) {
    if (m_pkTexturing) m_pkTexturing->SetBaseTexture(texture);
}

void CFullScreenQuad::SetShaderMapTexture(uint32_t index, PrTexture* texture) {
    if (!m_pkTexturing) return;
    PrTexturingProperty::ShaderMap* map = m_pkTexturing->GetShaderMap(index);
    if (!map) {
        if (!texture) return;
        map = new PrTexturingProperty::ShaderMap(index);
        m_pkTexturing->StoreShaderMap(index, map);
    }
    map->SetTexture(texture);
}

PrTexture* CFullScreenQuad::GetShaderMapTexture(uint32_t index) const {
    PrTexturingProperty::ShaderMap* map = m_pkTexturing ? m_pkTexturing->GetShaderMap(index) : nullptr;
    return map ? map->GetTexture() : nullptr;
}

void CFullScreenQuad::RestoreShaders(PrDX9Renderer* renderer) {
    if (m_spQuad && renderer)
        if (PrShaderToolkit* toolkit = PrShaderToolkit::Get()) toolkit->CheckScene(m_spQuad, renderer);
}

void CFullScreenQuad::ReleaseShaders() {
    if (m_spQuad)
        if (PrShaderToolkit* toolkit = PrShaderToolkit::Get()) toolkit->StripSceneShaders(m_spQuad, true);
}

void CFullScreenQuad::Draw(PrDX9Renderer* renderer) {
    if (!renderer || !m_spQuad) return;
    renderer->StartScene();
    m_spQuad->RenderImmediate(renderer);
    renderer->FinishScene();
}

// ---------------------------------------------------------------------------
// Chains

FSQChainBlur::FSQChainBlur(CRenderStepPost* post, uint32_t width, uint32_t height, uint32_t format, float scaleX,
                           float scaleY, bool luminancePass)
    : m_uiLuminanceContext(PostContextId("RemoveLowLuminance")), m_uiBlurXContext(PostContextId("BlurGaussianX")),
      m_uiBlurYContext(PostContextId("BlurGaussianY")), m_fScaleX(scaleX), m_fScaleY(scaleY),
      m_bLuminancePass(luminancePass), m_pkPost(post) {
    if (CDX9RenderTargetMgr* targets = post ? post->GetTargetManager() : nullptr) {
        for (CDX9RenderTarget*& target : m_apkTargets)
            target = targets->CreateTarget(width, height, format, Dev::D3DFMT_UNKNOWN, true, false, false, 1);
    }
    PostHalfTexel(m_apkTargets[0], m_afTexelOffset);
}

FSQChainBlur::~FSQChainBlur() {
    for (CDX9RenderTarget* target : m_apkTargets) {
        if (!target) continue;
        target->ReleaseTarget();
        delete target;
    }
}

void FSQChainBlur::Render(PrDX9RenderTarget* target, CFullScreenQuad& quad, PrDX9Renderer* renderer) {
    (void)target;
    if (!renderer) return;
    quad.m_pkBlurParams->SetValue(0, m_pkPost->GetGlowWidth() * m_fScaleX);
    quad.m_pkBlurParams->SetValue(1, m_pkPost->GetGlowStrength() * m_fScaleY);
    PostSetPair(quad.m_pkTexOffset, m_afTexelOffset);
    quad.SetShaderMapTexture(0, nullptr);
    quad.SetShaderMapTexture(1, nullptr);
    const uint32_t saved = renderer->GetRenderContextId();
    if (m_bLuminancePass) {
        m_iCurrent = 0;
        PostRunQuadPass(m_uiLuminanceContext, m_apkTargets[0], quad, renderer);
    }
    renderer->SetBackgroundColor(PrColorA{0.0f, 0.0f, 0.0f, 1.0f});
    m_iCurrent = 1;
    PostRunQuadPass(m_uiBlurXContext, m_apkTargets[1], quad, renderer);
    m_iCurrent = 0;
    quad.m_pkBlurParams->SetValue(1, 1.0f);
    PostRunQuadPass(m_uiBlurYContext, m_apkTargets[0], quad, renderer);
    renderer->SetRenderContextId(saved);
}

FSQChainAssembly::FSQChainAssembly(CRenderStepPost* post, FSQChainBlur* level1, FSQChainBlur* level2,
                                   FSQChainBlur* level3)
    : m_apkChains{level1, level2, level3}, m_uiAssemblyContext(PostContextId("GlowAssembly")), m_pkPost(post) {}

void FSQChainAssembly::Render(PrDX9RenderTarget* target, CFullScreenQuad& quad, PrDX9Renderer* renderer) {
    if (!renderer) return;
    float offset[2];
    PostHalfTexel(m_apkChains[2]->GetOutput(), offset);
    PostSetPair(quad.m_pkTexOffset, offset);
    PostHalfTexel(m_apkChains[1]->GetOutput(), offset);
    PostSetPair(quad.m_pkTexOffsetMap0, offset);
    PostHalfTexel(m_apkChains[0]->GetOutput(), offset);
    PostSetPair(quad.m_pkTexOffsetMap1, offset);
    quad.m_pkBlurParams->SetValue(1, m_pkPost->GetGlowStrength());
    const uint32_t saved = renderer->GetRenderContextId();
    renderer->SetRenderContextId(m_uiAssemblyContext);
    CDX9RenderTarget* glow = m_pkPost->GetMatchingTarget(m_pkPost->GetGlowTargets(), target);
    if (glow) renderer->SetRenderTarget(glow->GetTarget());
    quad.SetBaseTexture(PostTextureOf(m_apkChains[2]->GetOutput()));
    quad.SetShaderMapTexture(0, PostTextureOf(m_apkChains[1]->GetOutput()));
    quad.SetShaderMapTexture(1, PostTextureOf(m_apkChains[0]->GetOutput()));
    quad.Draw(renderer);
    renderer->SetRenderContextId(saved);
}

// ---------------------------------------------------------------------------
// Post-process step

CRenderStepPost::CRenderStepPost(uint32_t bit, CFrameRenderer* frameRenderer)
    : CKRRenderStep(bit, frameRenderer), m_spScreenCamera(new PrScreenSpaceCamera),
      m_uiFinalContext(PostContextId("PostFinal")) {
    m_kQuad.Create();
}

CRenderStepPost::~CRenderStepPost() {
    m_kChains.clear();
    m_spScreenCamera = nullptr;
}

CDX9RenderTargetMgr* CRenderStepPost::GetTargetManager() const {
    return m_pkToolkit ? m_pkToolkit->GetTargets() : nullptr;
}

bool CRenderStepPost::Init(const CRenderStepSettings* settings) {
    CKRRenderStep::Init(settings);
    if (!m_pkRenderer) return true;
    PrDX9RenderTarget* current = m_pkRenderer->GetCurrentRenderTarget();
    const uint32_t W = current ? current->GetWidth() : 0, H = current ? current->GetHeight() : 0;
    const uint32_t F = PostColorFormatOf(m_pkRenderer->GetImplicitRenderTarget());
    if (m_kQuad.m_spQuad && m_spScreenCamera) {
        m_kQuad.SetBaseTexture(nullptr);
        PrShaderFactory::AttachShader(m_kQuad.m_spQuad, POST_MATERIAL, 0xFFFFFFFFu);
    }
    auto* level1 = new FSQChainBlur(this, W >> 2, H >> 2, F, 1.0f, 1.0f, true);
    auto* level2 = new FSQChainBlur(this, W >> 3, H >> 3, F, 2.0f, 1.0f, false);
    auto* level3 = new FSQChainBlur(this, W >> 4, H >> 4, F, 3.0f, 1.0f, false);
    m_kChains.emplace_back(level1);
    m_kChains.emplace_back(level2);
    m_kChains.emplace_back(level3);
    m_kChains.emplace_back(new FSQChainAssembly(this, level1, level2, level3));
    return true;
}

void CRenderStepPost::Release() {
    m_kChains.clear();
    for (TargetCache* cache : {&m_kSceneCopies, &m_kGlowTargets}) {
        for (auto& [key, target] : *cache) {
            target->ReleaseTarget();
            delete target;
        }
        cache->clear();
    }
    CKRRenderStep::Release();
}

CDX9RenderTarget* CRenderStepPost::GetMatchingTarget(TargetCache& cache, PrDX9RenderTarget* current) {
    if (!current) return nullptr;
    const uint32_t key = (current->GetWidth() << 16) + current->GetHeight();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    CDX9RenderTargetMgr* targets = GetTargetManager();
    if (!targets) return nullptr;
    CDX9RenderTarget* target = targets->CreateTarget(current->GetWidth(), current->GetHeight(),
                                                     PostColorFormatOf(current), Dev::D3DFMT_UNKNOWN, true, false, false, 1);
    if (target) cache[key] = target;
    return target;
}

void CRenderStepPost::SetGlowParameters(const float values[6]) {
    for (int i = 0; i < 4; ++i) m_afGlowThreshold[i] = values[i];
    m_fGlowWidth = values[4];
    m_fGlowStrength = values[5];
}

void CRenderStepPost::GetGlowParameters(float values[6]) const {
    for (int i = 0; i < 4; ++i) values[i] = m_afGlowThreshold[i];
    values[4] = m_fGlowWidth;
    values[5] = m_fGlowStrength;
}

void CRenderStepPost::Render(CSceneCuller* master, uint32_t frame) {
    if (!master || !m_pkRenderer) return;
    m_pkCuller->FilterFrom(*master, static_cast<int>(frame));
    CRenderStepSky* sky = m_pkToolkit ? m_pkToolkit->GetSkyStep() : nullptr;
    if (m_pkCuller->GetVisible(static_cast<int>(frame)).empty() && (!sky || !sky->GetSkyRoot())) return;

    PrDX9RenderTarget* R = m_pkRenderer->GetCurrentRenderTarget();
    CDX9RenderTarget* S = GetMatchingTarget(m_kSceneCopies, R);
    CDX9RenderTarget* G = GetMatchingTarget(m_kGlowTargets, R);
    if (!R || !S || !G) return;
    S->CopyFromSurface(R, Dev::D3DTEXF_LINEAR);
    float T[2];
    S->GetHalfTexelSize(T);

    m_pkRenderer->SetCamera(m_spScreenCamera.Get());
    PostSetPair(m_kQuad.m_pkTexOffset, T);
    for (uint32_t i = 0; i < 4; ++i) m_kQuad.m_pkGlowThreshold->SetValue(i, m_afGlowThreshold[i]);
    m_kQuad.SetBaseTexture(S->GetColorTexture());

    PrColorA background;
    m_pkRenderer->GetBackgroundColor(background);
    PrDX9RenderState* states = m_pkRenderer->GetRenderState();
    const uint32_t savedWrite = states ? states->GetRenderState(Dev::D3DRS_COLORWRITEENABLE) : 15;
    if (states) states->SetRenderState(Dev::D3DRS_COLORWRITEENABLE, 15);
    m_kQuad.m_pkQuadDepth->SetValue(0.0f);

    for (const std::unique_ptr<FSQChain>& chain : m_kChains) chain->Render(R, m_kQuad, m_pkRenderer);

    m_pkRenderer->SetRenderTarget(R);
    m_kQuad.SetBaseTexture(S->GetColorTexture());
    PostSetPair(m_kQuad.m_pkTexOffset, T);
    m_kQuad.SetShaderMapTexture(0, G->GetColorTexture());
    const uint32_t savedContext = m_pkRenderer->GetRenderContextId();
    m_pkRenderer->SetRenderContextId(m_uiFinalContext);
    m_kQuad.Draw(m_pkRenderer);
    m_pkRenderer->SetRenderContextId(savedContext);

    if (states) states->SetRenderState(Dev::D3DRS_COLORWRITEENABLE, savedWrite);
    m_pkRenderer->SetBackgroundColor(background);
}

void CRenderStepPost::RestoreShaders() { m_kQuad.RestoreShaders(m_pkRenderer); }

void CRenderStepPost::ReleaseShaders() { m_kQuad.ReleaseShaders(); }

// ---------------------------------------------------------------------------
// Outline step

CRenderStepOutline::CRenderStepOutline(uint32_t bit, CFrameRenderer* frameRenderer)
    : CKRRenderStep(bit, frameRenderer), m_spScreenCamera(new PrScreenSpaceCamera) {
    m_kQuad.Create();
    m_kQuad.m_pkQuadDepth->SetValue(1.0f);
}

CRenderStepOutline::~CRenderStepOutline() { m_spScreenCamera = nullptr; }

bool CRenderStepOutline::Init(const CRenderStepSettings* settings) {
    CKRRenderStep::Init(settings);
    if (m_kQuad.m_spQuad) PrShaderFactory::AttachShader(m_kQuad.m_spQuad, POST_MATERIAL, 0xFFFFFFFFu);
    return true;
}

void CRenderStepOutline::Render(CSceneCuller* master, uint32_t frame) {
    (void)master;
    (void)frame;
    if (!m_pkRenderer) return;
    m_pkRenderer->SetCamera(m_spScreenCamera.Get());
    PrDX9RenderState* states = m_pkRenderer->GetRenderState();
    const uint32_t savedWrite = states ? states->GetRenderState(Dev::D3DRS_COLORWRITEENABLE) : 15;
    if (states) states->SetRenderState(Dev::D3DRS_COLORWRITEENABLE, 8);
    const uint32_t savedContext = m_pkRenderer->GetRenderContextId();
    m_pkRenderer->SetRenderContextId(0);
    m_kQuad.Draw(m_pkRenderer);
    m_pkRenderer->SetRenderContextId(savedContext);
    if (states) states->SetRenderState(Dev::D3DRS_COLORWRITEENABLE, savedWrite);
}

void CRenderStepOutline::RestoreShaders() { m_kQuad.RestoreShaders(m_pkRenderer); }

void CRenderStepOutline::ReleaseShaders() { m_kQuad.ReleaseShaders(); }
