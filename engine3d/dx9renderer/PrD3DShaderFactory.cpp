#include "engine3d/dx9renderer/PrD3DShaderFactory.h"

#include "engine3d/dx9renderer/PrD3DShader.h"
#include "engine3d/dx9renderer/PrD3DShaderConstants.h"

#include <algorithm>

#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrGeometry.h"

namespace {
PrPointer<PrD3DShaderFactory>& PrD3DFactoryHolder() {
    static PrPointer<PrD3DShaderFactory> factory;
    return factory;
}
} // namespace

PrD3DShaderFactory::~PrD3DShaderFactory() { m_kShaders.clear(); }

PrD3DShaderFactory* PrD3DShaderFactory::GetShaderFactory() {
    PrPointer<PrD3DShaderFactory>& holder = PrD3DFactoryHolder();
    if (!holder) holder = new PrD3DShaderFactory;
    return holder;
}

PrD3DShaderFactory* PrD3DShaderFactory::GetExisting() { return PrD3DFactoryHolder(); }

void PrD3DShaderFactory::ShutDown() {
    PrPointer<PrD3DShaderFactory>& holder = PrD3DFactoryHolder();
    if (!holder) return;
    holder->RemoveAllShaders();
    holder->RemoveAllLibraries();
    PrD3DGlobalConstants::ReleaseAll();
    holder = nullptr;
}

std::string PrD3DShaderFactory::MakeKey(const std::string& name, uint32_t implementation) {
    return name + std::to_string(static_cast<int32_t>(implementation));
}

PrShader* PrD3DShaderFactory::FindShader(const std::string& name, uint32_t implementation) {
    auto it = m_kShaders.find(MakeKey(name, implementation));
    return it == m_kShaders.end() ? nullptr : it->second.Get();
}

void PrD3DShaderFactory::InsertShader(PrShader* shader, uint32_t implementation) {
    if (shader) m_kShaders[MakeKey(shader->GetName(), implementation)] = shader;
}

void PrD3DShaderFactory::RemoveShader(const std::string& name, uint32_t implementation) {
    m_kShaders.erase(MakeKey(name, implementation));
}

void PrD3DShaderFactory::RemoveAllShaders() { m_kShaders.clear(); }

PrShader* PrD3DShaderFactory::RetrieveShader(const std::string& name, uint32_t implementation, bool reportErrors) {
    if (!m_pkRenderer) return nullptr;  // "Attempting to RetrieveShader w/out a valid renderer!"
    if (name.empty()) {
        ReportError(1, false, "Attempting to RetrieveShader w/out a valid name!\n");
        return nullptr;
    }
    PrShader* shader = FindShader(name, implementation);
    for (PrShaderLibrary* library = shader ? nullptr : GetFirstLibrary(); library && !shader;
         library = GetNextLibrary()) {
        PrPointer<PrShader> made = library->GetShader(m_pkRenderer, name, implementation);
        if (!made) continue;
        made->SetName(name);
        InsertShader(made, implementation);
        if (auto* d3d = dynamic_cast<PrD3DShader*>(made.Get())) d3d->Initialize(m_pkRenderer);
        shader = made;
    }
    if (!shader && reportErrors)
        ReportError(1, false, "Failed to find shader %s, Implementation %d\n", name.c_str(),
                    static_cast<int32_t>(implementation));
    return shader;
}

bool PrD3DShaderFactory::DoAttachShader(PrGeometry* geometry, const std::string& name, uint32_t implementation) {
    PrShader* shader = RetrieveShader(name, implementation, true);
    if (!shader) {
        ReportError(256, false, "Cannot find shader %s, Implementation %d\n", name.c_str(),
                    static_cast<int32_t>(implementation));
        return false;
    }
    if (!shader->SetupGeometry(geometry)) {
        ReportError(256, false, "SetupGeometry on %s failed\n", shader->GetName().c_str());
        return false;
    }
    geometry->SetShader(shader);
    return true;
}

bool PrD3DShaderFactory::DoDetachShader(PrGeometry* geometry) {
    if (!geometry) return false;
    geometry->SetShader(nullptr);
    return true;
}

std::string PrD3DShaderFactory::NormalisePath(const std::string& path) {
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

bool PrD3DShaderFactory::DoAddProgramDirectory(const std::string& path) {
    if (path.empty()) return false;
    const std::string folder = NormalisePath(path);
    if (std::find(m_kProgramDirectories.begin(), m_kProgramDirectories.end(), folder) == m_kProgramDirectories.end())
        m_kProgramDirectories.push_back(folder);
    return true;
}

bool PrD3DShaderFactory::DoRemoveProgramDirectory(const std::string& path) {
    auto it = std::find(m_kProgramDirectories.begin(), m_kProgramDirectories.end(), NormalisePath(path));
    if (it == m_kProgramDirectories.end()) return false;
    m_kProgramDirectories.erase(it);
    return true;
}

const char* PrD3DShaderFactory::GetFirstProgramDirectory(uint32_t& position) const {
    position = 0;
    return GetNextProgramDirectory(position);
}

const char* PrD3DShaderFactory::GetNextProgramDirectory(uint32_t& position) const {
    if (position >= m_kProgramDirectories.size()) return nullptr;
    return m_kProgramDirectories[position++].c_str();
}

void PrD3DShaderFactory::NotifyDeviceLost() {
    for (auto& [key, shader] : m_kShaders)
        if (auto* d3d = dynamic_cast<PrD3DShader*>(shader.Get())) d3d->OnDeviceLost();
}

void PrD3DShaderFactory::RestoreShaders() {
    if (!m_pkRenderer) return;
    for (auto& [key, shader] : m_kShaders) {
        auto* d3d = dynamic_cast<PrD3DShader*>(shader.Get());
        if (!d3d) continue;
        if (!d3d->IsInitialized()) {
            d3d->Initialize(m_pkRenderer);
            d3d->RecreateRendererData();
        }
        d3d->OnDeviceReset();
    }
}
