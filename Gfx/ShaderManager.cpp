// Shader resource manager.
#include "Gfx/ShaderManager.h"

#include <algorithm>

#include "engine3d/dx9renderer/PrD3DShader.h"
#include "engine3d/main/PrShader.h"

IRessource::~IRessource() {
    if (m_pkManager) m_pkManager->Remove(this);
}

void CRessourceManager::ReloadAll() {
    for (IRessource* resource : m_kResources) resource->Reload();
}

void CRessourceManager::ReleaseAll() {
    for (IRessource* resource : m_kResources) resource->Unload();
}

void CRessourceManager::Remove(IRessource* resource) {
    auto it = std::find(m_kResources.begin(), m_kResources.end(), resource);
    if (it == m_kResources.end()) return;
    *it = m_kResources.back();
    m_kResources.pop_back();
}

CShader::CShader(CRessourceManager* manager, const char* name, int implementation)
    : IRessource(manager), m_iImplementation(implementation), m_kName(name ? name : ""),
      m_pkRenderer(manager ? manager->GetRenderer() : nullptr) {}

CShader::~CShader() { m_spShader = nullptr; }

// The effect shaders the library serves derive from the renderer's shader
// base; only those are kept.
void CShader::Reload() {
    m_spShader = nullptr;
    PrShaderFactory* factory = PrShaderFactory::GetInstance();
    if (!factory) return;
    PrShader* found = factory->RetrieveShader(m_kName, static_cast<uint32_t>(m_iImplementation), true);
    if (found && found->GetRTTI()->IsKindOf(&PrD3DShader::ms_RTTI)) {
        auto* shader = static_cast<PrD3DShader*>(found);
        PrPointer<PrRefObject> hold = shader;
        shader->Initialize(m_pkRenderer);
        m_spShader = shader;
    }
}

void CShader::Unload() { m_spShader = nullptr; }

PrD3DShader* CShader::GetShader() const { return static_cast<PrD3DShader*>(m_spShader.Get()); }

CShader* CShaderManager::GetShader(const char* name, int implementation) {
    if (!PrShaderFactory::GetInstance()) return nullptr;
    auto* shader = new CShader(this, name, implementation);
    shader->Reload();
    Add(shader);
    return shader;
}
