#pragma once
// Glow post-process and outline pass. The post step copies the frame, whose
// alpha channel holds the glow casters' mask, blurs it at a quarter, an
// eighth and a sixteenth of its size through a cascade of full-screen-quad
// chains, assembles the three levels and draws the glow over the frame. The
// outline step draws one full-screen quad into the alpha channel. Every pass
// draws the quad with the material "PostProcess", its variant chosen by the
// renderer's render context id.

#include <list>
#include <map>
#include <memory>

#include "Gfx/FrameRenderer.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrScreenGeometry.h"
#include "engine3d/main/PrTexturingProperty.h"

class CRenderStepPost;
class PrDX9RenderTarget;
class PrScreenSpaceCamera;
namespace Gfx::Win32 {
class CDX9RenderTargetMgr;
struct CDX9RenderTarget;
}

// The render context id of a context name (0 for none): the reflected
// CRC-32 of its bytes, register starting at 0, result complemented.
uint32_t PostContextId(const char* name);

// A triangle covering the whole screen with its texturing property and the
// float extra data the "PostProcess" passes read.
struct CFullScreenQuad {
    PrPointer<PrScreenGeometry> m_spQuad;
    PrTexturingProperty* m_pkTexturing = nullptr;
    PrFloatsExtraData* m_pkBlurParams = nullptr;    // "vBlurParams": width, strength
    PrFloatsExtraData* m_pkGlowThreshold = nullptr;  // "vGlowThreshold"
    PrFloatsExtraData* m_pkTexOffset = nullptr;      // "TexOffset": half texel of the base map
    PrFloatsExtraData* m_pkTexOffsetMap0 = nullptr;  // "TexOffsetMap0"
    PrFloatsExtraData* m_pkTexOffsetMap1 = nullptr;  // "TexOffsetMap1"
    PrFloatExtraData* m_pkQuadDepth = nullptr;       // "QuadDepth"

    // Positions (0, -1), (0, 1), (2, 1), texture coordinates the same, a
    // bilinear base map applied by replacement, every extra datum 0.
    bool Create();
    void SetBaseTexture(PrTexture* texture);
    // Shader map index (0 or 1) takes the texture (null: none).
    void SetShaderMapTexture(uint32_t index, PrTexture* texture);
    PrTexture* GetShaderMapTexture(uint32_t index) const;
    // The engine's shader set-up of the quad, and its release keeping the
    // shader's name.
    void RestoreShaders(PrDX9Renderer* renderer);
    void ReleaseShaders();
    // Draws the quad in a scene of its own.
    void Draw(PrDX9Renderer* renderer);
};

class FSQChain {
public:
    virtual ~FSQChain() = default;
    virtual void Render(PrDX9RenderTarget* target, CFullScreenQuad& quad, PrDX9Renderer* renderer) = 0;
};

// Luminance extraction (first level only) and a Gaussian blur in x then y
// into two render targets of one level's size.
class FSQChainBlur : public FSQChain {
public:
    FSQChainBlur(CRenderStepPost* post, uint32_t width, uint32_t height, uint32_t format, float scaleX, float scaleY,
                 bool luminancePass);
    ~FSQChainBlur() override;
    void Render(PrDX9RenderTarget* target, CFullScreenQuad& quad, PrDX9Renderer* renderer) override;
    Gfx::Win32::CDX9RenderTarget* GetOutput() const { return m_apkTargets[m_iCurrent]; }
    Gfx::Win32::CDX9RenderTarget* GetTarget(int index) const { return m_apkTargets[index]; }

private:
    Gfx::Win32::CDX9RenderTarget* m_apkTargets[2] = {nullptr, nullptr};
    int m_iCurrent = 0;
    float m_afTexelOffset[2] = {0.0f, 0.0f};
    uint32_t m_uiLuminanceContext;
    uint32_t m_uiBlurXContext;
    uint32_t m_uiBlurYContext;
    float m_fScaleX, m_fScaleY;
    bool m_bLuminancePass;
    CRenderStepPost* m_pkPost;
};

// Combines the three blur levels into the post step's glow target.
class FSQChainAssembly : public FSQChain {
public:
    FSQChainAssembly(CRenderStepPost* post, FSQChainBlur* level1, FSQChainBlur* level2, FSQChainBlur* level3);
    void Render(PrDX9RenderTarget* target, CFullScreenQuad& quad, PrDX9Renderer* renderer) override;

private:
    FSQChainBlur* m_apkChains[3];
    uint32_t m_uiAssemblyContext;
    CRenderStepPost* m_pkPost;
};

class CRenderStepPost : public CKRRenderStep {
public:
    using TargetCache = std::map<uint32_t, Gfx::Win32::CDX9RenderTarget*>;

    CRenderStepPost(uint32_t bit, CFrameRenderer* frameRenderer);
    ~CRenderStepPost() override;

    // Builds the quad and the three blur chains and the assembly chain at the
    // size of the renderer's current target. Never fails.
    bool Init(const CRenderStepSettings* settings) override;
    // Frees the chains and every cached target.
    void Release() override;
    void Render(CSceneCuller* master, uint32_t frame) override;
    void RestoreShaders() override;
    void ReleaseShaders() override;
    // Registration marks nothing: only glow casters carry the post bit (the
    // main step gives it them), so that the step runs only while one is seen.
    void MarkGeometry(PrGeometry* geometry, bool first, bool second) override {
        (void)geometry; (void)first; (void)second;
    }

    // The render target of the cache with the size of the current target;
    // made on first use.
    Gfx::Win32::CDX9RenderTarget* GetMatchingTarget(TargetCache& cache, PrDX9RenderTarget* current);
    Gfx::Win32::CDX9RenderTargetMgr* GetTargetManager() const;
    TargetCache& GetSceneCopies() { return m_kSceneCopies; }
    TargetCache& GetGlowTargets() { return m_kGlowTargets; }
    const std::list<std::unique_ptr<FSQChain>>& GetChains() const { return m_kChains; }
    CFullScreenQuad& GetQuad() { return m_kQuad; }

    // Threshold (four values), width and strength.
    void SetGlowParameters(const float values[6]);
    void GetGlowParameters(float values[6]) const;
    float GetGlowWidth() const { return m_fGlowWidth; }
    float GetGlowStrength() const { return m_fGlowStrength; }

private:
    CFullScreenQuad m_kQuad;
    PrPointer<PrScreenSpaceCamera> m_spScreenCamera;
    TargetCache m_kSceneCopies;
    TargetCache m_kGlowTargets;
    uint32_t m_uiFinalContext;
    float m_afGlowThreshold[4] = {0.5f, 0.5f, 0.5f, 0.0f};
    float m_fGlowWidth = 1.0f;
    float m_fGlowStrength = 1.0f;
    std::list<std::unique_ptr<FSQChain>> m_kChains;
};

class CRenderStepOutline : public CKRRenderStep {
public:
    CRenderStepOutline(uint32_t bit, CFrameRenderer* frameRenderer);
    ~CRenderStepOutline() override;
    bool Init(const CRenderStepSettings* settings) override;
    void Render(CSceneCuller* master, uint32_t frame) override;
    void RestoreShaders() override;
    // Drops the compiled shader, keeping its name.
    void ReleaseShaders() override;
    CFullScreenQuad& GetQuad() { return m_kQuad; }

private:
    CFullScreenQuad m_kQuad;
    PrPointer<PrScreenSpaceCamera> m_spScreenCamera;
};
