// The renderer's buffer services: vertex- and index-buffer managers and the
// geometry groups, made with the device and kept until the renderer goes, and
// the shaders in a device reset.

#include "engine3d/dx9renderer/PrD3DGeometryGroupManager.h"
#include "engine3d/dx9renderer/PrD3DShaderFactory.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"

void PrDX9Renderer::CreateBufferManagers() {
    m_spVBManager = new PrDX9VertexBufferManager(m_spDevice.Get());
    m_spIBManager = new PrDX9IndexBufferManager(m_spDevice.Get());
    m_pkGeometryGroups = std::make_unique<PrD3DGeometryGroupManager>(m_spDevice.Get(), m_spVBManager);
    m_pkGeometryGroups->SetHardwareSkinning((m_uiFlags & PR_CAPS_HARDWARESKINNING) != 0);
    m_pkGeometryGroups->CreateGroup(PrGeometryGroupManager::UNSHARED);
    m_pkGeometryGroups->CreateGroup(PrGeometryGroupManager::DYNAMIC);
}

void PrDX9Renderer::ReleaseBufferManagers() {
    // Records still hanging off geometry lose their groups' chips here.
    m_pkGeometryGroups.reset();
    m_spIBManager = nullptr;
    m_spVBManager = nullptr;
}

void PrDX9Renderer::ReleaseDefaultPoolBuffers() {
    if (PrD3DShaderFactory* factory = PrD3DShaderFactory::GetExisting(); factory && factory->GetRenderer() == this)
        factory->NotifyDeviceLost();
    if (m_pkGeometryGroups) m_pkGeometryGroups->PurgeDynamic();
    if (m_spIBManager) m_spIBManager->ReleaseDeviceResources();
    if (m_spVBManager) m_spVBManager->ReleaseDeviceResources();
}

void PrDX9Renderer::RestoreShaders() {
    if (PrD3DShaderFactory* factory = PrD3DShaderFactory::GetExisting(); factory && factory->GetRenderer() == this)
        factory->RestoreShaders();
    if (m_spDefaultShader) m_spDefaultShader->Initialize(this);
}
