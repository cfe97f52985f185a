#include "Gfx/D3DXEffectFile.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Gfx/D3DXEffectShader.h"
#include "Gfx/KRMaterials.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"

namespace {
PrD3DXEffectShaderLibrary* g_pkEffectLibrary = nullptr;
PrD3DXEffectFactory* g_pkEffectFactory = nullptr;
PrDX9Renderer* g_pkEffectRenderer = nullptr;
std::vector<std::string>* g_pkFoundEffectFiles = nullptr;
const uint32_t g_uiExtraCompileFlags = 0;
PrD3DXEffectMessageHook g_pfnEffectMessageHook = nullptr;

void ReportEffectFileError(const char* format, const char* text) {
    if (text) PrShaderFactory::ReportError(1, true, format, text);
    else PrShaderFactory::ReportError(1, true, "%s", format);
}
} // namespace

void SetEffectLibraryMessageHook(PrD3DXEffectMessageHook hook) { g_pfnEffectMessageHook = hook; }

void EffectLibraryMessage(const char* format, ...) {
    if (!g_pfnEffectMessageHook) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_pfnEffectMessageHook(text);
}

// ---------------------------------------------------------------------------
// Effect file

PrD3DXEffectFile::~PrD3DXEffectFile() {
    EffectLibraryMessage("Killing PrD3DXEffectFile %s", m_kName.c_str());
    if (g_pkEffectFactory && g_pkEffectFactory->Find(m_kName) == this) g_pkEffectFactory->Remove(m_kName);
    ReleaseEffect();
    m_kSets.clear();
    m_kParameters.clear();
    m_kAttributes.RemoveAll();
}

bool PrD3DXEffectFile::SetEffect(Dev::Effect* effect, Dev::Device* device, PrDX9Renderer* renderer) {
    if (effect == m_pkEffect) return false;
    if (m_pkEffect) {
        if (m_bLive) m_pkEffect->SetStateManager(nullptr);
        m_pkEffect->Release();
    }
    m_bLive = false;
    m_pkEffect = effect;
    if (!Parse(device, renderer)) return false;
    if (!device) return true;
    m_bLive = true;
    return LinkHandles();
}

bool PrD3DXEffectFile::Parse(Dev::Device* device, PrDX9Renderer* renderer) {
    if (!m_pkEffect || m_bParsed) return true;
    Dev::EffectDesc desc;
    if (m_pkEffect->GetDesc(&desc) != Dev::D3D_OK) return false;
    ResetShaderMapIndex();
    for (uint32_t i = 0; i < desc.Parameters; ++i) {
        PrD3DXEffectParameterInfo info;
        if (!ReadParameterInfo(m_pkEffect, m_pkEffect->GetParameter(nullptr, i), info)) continue;
        auto parameter = std::make_unique<PrD3DXEffectParameter>();
        if (parameter->Init(info, m_kAttributes)) m_kParameters.push_back(std::move(parameter));
    }
    for (uint32_t i = 0; i < desc.Techniques; ++i) {
        PrD3DXEffectTechniqueInfo info;
        if (!ReadTechniqueInfoByIndex(m_pkEffect, i, info)) continue;
        PrPointer<PrD3DXEffectTechnique> technique = new PrD3DXEffectTechnique(renderer);
        technique->Init(info);
        technique->SetFile(this);
        technique->SetTechniqueIndex(i);
        technique->SetHidden(info.m_bHidden);
        AddTechnique(technique, device);
    }
    std::erase_if(m_kParameters, [](const std::unique_ptr<PrD3DXEffectParameter>& p) { return !p->IsUsed(); });
    m_bParsed = true;
    return true;
}

void PrD3DXEffectFile::AddTechnique(PrD3DXEffectTechnique* technique, Dev::Device* device) {
    (void)device;
    Dev::EffectHandle handle = m_pkEffect ? m_pkEffect->GetTechniqueByName(technique->GetName()) : nullptr;
    for (const auto& parameter : m_kParameters) {
        Dev::EffectHandle p = m_pkEffect->GetParameterByName(nullptr, parameter->GetName());
        if (handle && p && m_pkEffect->IsParameterUsed(p, handle)) {
            parameter->SetUsed(true);
            technique->AddParameter(parameter.get());
        }
    }
    const std::string& name =
        !technique->GetShaderName().empty() ? technique->GetShaderName() : technique->GetName();
    PrPointer<PrD3DXEffectTechniqueSet>& set = m_kSets[name];
    if (!set) set = new PrD3DXEffectTechniqueSet(name);
    set->AddTechnique(technique);
}

bool PrD3DXEffectFile::LinkHandles() {
    if (!m_bLive || !m_pkEffect) return true;
    for (const auto& parameter : m_kParameters) parameter->LinkHandle(m_pkEffect);
    for (const auto& [name, set] : m_kSets)
        for (uint32_t i = 0; i < set->GetSize(); ++i)
            if (PrD3DXEffectTechnique* t = set->GetTechnique(i)) t->LinkHandle(m_pkEffect);
    return true;
}

void PrD3DXEffectFile::ReleaseEffect() {
    if (!m_pkEffect) return;
    Dev::Effect* effect = m_pkEffect;
    m_pkEffect = nullptr;
    if (m_bLive) effect->SetStateManager(nullptr);
    effect->Release();
    m_bLive = false;
    // The shaders dropping their renderer data come back here and find no
    // effect held.
    for (const auto& [name, set] : m_kSets) set->DropHandles();
    for (const auto& parameter : m_kParameters) {
        parameter->ReleaseFileTexture();
        parameter->ClearHandle();
    }
}

PrD3DXEffectTechniqueSet* PrD3DXEffectFile::GetTechniqueSet(const std::string& name) const {
    auto it = m_kSets.find(name);
    return it != m_kSets.end() ? it->second.Get() : nullptr;
}

PrD3DXEffectTechnique* PrD3DXEffectFile::FindTechnique(const std::string& shaderName, uint32_t implementation) const {
    PrD3DXEffectTechniqueSet* set = GetTechniqueSet(shaderName);
    return set ? set->GetTechnique(implementation) : nullptr;
}

PrD3DXEffectShader* PrD3DXEffectFile::GetShader(PrDX9Renderer* renderer, const std::string& shaderName,
                                                uint32_t implementation) {
    SetCurrentEffectRenderer(renderer);
    LoadEffectFile(m_kName);
    LinkHandles();
    PrD3DXEffectTechniqueSet* set = GetTechniqueSet(shaderName);
    if (!set) return nullptr;
    if (implementation < set->GetSize())
        if (PrD3DXEffectTechnique* technique = set->GetTechnique(implementation))
            return technique->GetShader(renderer);
    return set->GetBestShader(renderer);
}

// ---------------------------------------------------------------------------
// Factory

PrD3DXEffectFactory::~PrD3DXEffectFactory() { ReleaseAllEffects(); }

PrD3DXEffectFile* PrD3DXEffectFactory::Find(const std::string& path) const {
    auto it = m_kFiles.find(path);
    return it != m_kFiles.end() ? it->second : nullptr;
}

void PrD3DXEffectFactory::Add(PrD3DXEffectFile* file) {
    if (file) m_kFiles[file->GetName()] = file;
}

void PrD3DXEffectFactory::Remove(const std::string& path) { m_kFiles.erase(path); }

void PrD3DXEffectFactory::ReleaseAllEffects() {
    for (auto& [path, file] : m_kFiles) file->ReleaseEffect();
}

void PrD3DXEffectFactory::OnDeviceLost(uint32_t count) {
    if (m_iLostCount == count) return;
    for (auto& [path, file] : m_kFiles)
        if (file->IsLive() && file->GetEffect()) file->GetEffect()->OnLostDevice();
    m_iLostCount = count;
}

void PrD3DXEffectFactory::OnDeviceReset(uint32_t count) {
    if (m_iResetCount == count) return;
    for (auto& [path, file] : m_kFiles)
        if (file->IsLive() && file->GetEffect()) file->GetEffect()->OnResetDevice();
    m_iResetCount = count;
}

bool PrD3DXEffectFactory::CreateEffectFile(const std::string& path, PrD3DXEffectFile*& file) {
    if (path.empty()) {
        ReportEffectFileError("Missing D3D Effect file name\n", nullptr);
        return false;
    }
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        strcasecmp(path.c_str() + dot, ".fx") != 0) {
        file = nullptr;
        ReportEffectFileError("Invalid D3D Effect file %s\n", path.c_str());
        return false;
    }
    std::string fullPath;
    if (!FindEffectFile(path, fullPath)) {
        ReportEffectFileError("Failed to find D3D Effect file %s\n", path.c_str());
        return false;
    }
    PrDX9Renderer* renderer = g_pkEffectRenderer;
    Dev::Device* device = renderer ? renderer->GetD3DDevice() : nullptr;
    const uint32_t flags = (renderer ? renderer->GetShaderCompileFlags() : 0) | g_uiExtraCompileFlags;
    std::string errors;
    Dev::Effect* effect = CompileEffect(device, fullPath, flags, errors, nullptr);
    if (!effect) {
        ReportEffectFileError("Failed to compile D3D Effect using Temp Device:\n %s\n", errors.c_str());
        file = nullptr;
        return false;
    }
    const bool made = file == nullptr;
    if (made) file = new PrD3DXEffectFile(path, fullPath);
    if (file->SetEffect(effect, device, renderer)) return true;
    if (file->GetEffect() != effect) effect->Release();
    if (made) delete file;
    file = nullptr;
    return false;
}

// ---------------------------------------------------------------------------
// Module functions

PrD3DXEffectFactory* GetEffectFactory() {
    if (!g_pkEffectFactory) g_pkEffectFactory = new PrD3DXEffectFactory;
    return g_pkEffectFactory;
}

void DestroyEffectFactory() {
    delete g_pkEffectFactory;
    g_pkEffectFactory = nullptr;
}

void SetCurrentEffectRenderer(PrDX9Renderer* renderer) {
    PrD3DXEffectFactory* factory = GetEffectFactory();
    if (renderer == g_pkEffectRenderer) return;
    g_pkEffectRenderer = renderer;
    factory->ReleaseAllEffects();
}

PrDX9Renderer* GetCurrentEffectRenderer() { return g_pkEffectRenderer; }

bool FindEffectFile(const std::string& path, std::string& fullPath) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        fullPath = path.substr(0, 259);
        return true;
    }
    ReportEffectFileError("Invalid or no D3D Effect directory\n", nullptr);
    return false;
}

Dev::Effect* CompileEffect(Dev::Device* device, const std::string& fullPath, uint32_t flags, std::string& errorText,
                           const std::vector<CFXDefine>* defines) {
    std::vector<Dev::EffectDefine> list;
    if (defines) {
        list.reserve(defines->size());
        for (const CFXDefine& d : *defines)
            if (!d.m_kName.empty()) list.push_back(Dev::EffectDefine{d.m_kName, d.m_kValue});
    }
    Dev::Effect* effect = nullptr;
    std::string errors;
    const Dev::Result r = Dev::CreateEffectFromFile(device, fullPath, list.empty() ? nullptr : list.data(),
                                                    static_cast<uint32_t>(list.size()), flags, &effect, &errors);
    if (r != Dev::D3D_OK || !effect) {
        if (effect) effect->Release();
        errorText = errors;
        return nullptr;
    }
    return effect;
}

PrD3DXEffectFile* LoadEffectFile(const std::string& path) {
    PrD3DXEffectFactory* factory = GetEffectFactory();
    if (path.empty()) return nullptr;
    if (PrD3DXEffectFile* known = factory->Find(path)) {
        if (known->IsLive() || !g_pkEffectRenderer) return known;
        PrD3DXEffectFile* file = known;
        return factory->CreateEffectFile(path, file) ? file : nullptr;
    }
    PrD3DXEffectFile* file = nullptr;
    if (!factory->CreateEffectFile(path, file)) return nullptr;
    if (!file->IsLive()) file->ReleaseEffect();
    factory->Add(file);
    return file;
}

uint32_t ScanEffectFolder(std::vector<std::string>& list, const std::string& folder, const std::string& extension,
                          bool recurse) {
    if (folder.empty() || extension.empty()) return 0;
    std::string base = folder.substr(0, 260);
    if (base.back() != '/' && base.back() != '\\') base += '/';
    std::error_code ec;
    std::vector<std::filesystem::directory_entry> entries;
    for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    if (ec && entries.empty()) return 0;
    // Listing order: by name, so that every run loads the files alike.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    uint32_t count = 0;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        const std::string full = base + name;
        std::error_code dirError;
        if (entry.is_directory(dirError)) {
            if (!recurse || name == "." || name == "..") continue;
            EffectLibraryMessage("Recurse directory %s", full.c_str());
            count += ScanEffectFolder(list, full + "/", extension, recurse);
            continue;
        }
        const size_t dot = name.find_last_of('.');
        if (dot == std::string::npos || strcasecmp(name.c_str() + dot, extension.c_str()) != 0) continue;
        EffectLibraryMessage("Found %s File %s", extension.c_str(), full.c_str());
        list.push_back(full);
        ++count;
    }
    return count;
}

bool LoadFoundEffectFiles(const std::vector<std::string>& list, PrD3DXEffectShaderLibrary* library) {
    for (const std::string& path : list) {
        EffectLibraryMessage("Attempting to load %s", path.c_str());
        if (PrD3DXEffectFile* file = LoadEffectFile(path)) {
            EffectLibraryMessage("Loaded %s", path.c_str());
            if (library) library->AddEffectFile(file);
        } else {
            EffectLibraryMessage("Failed to load %s", path.c_str());
        }
    }
    return true;
}

PrD3DXEffectShaderLibrary* CreateD3DXEffectShaderLibrary(PrDX9Renderer* renderer, uint32_t directoryCount,
                                                         const char* const* directories, bool recurse) {
    if (!renderer) return nullptr;
    if (g_pkEffectLibrary) return g_pkEffectLibrary;
    if (directoryCount >= 1 && directories && directories[0]) PrSetEngineShaderFolder(directories[0]);
    auto* library = new PrD3DXEffectShaderLibrary;
    g_pkEffectLibrary = library;
    library->SetRenderer(renderer);
    for (uint32_t i = 0; i < directoryCount && directories; ++i) {
        if (!g_pkFoundEffectFiles) g_pkFoundEffectFiles = new std::vector<std::string>;
        g_pkFoundEffectFiles->clear();
        if (!directories[i]) continue;
        ScanEffectFolder(*g_pkFoundEffectFiles, directories[i], ".FX", recurse);
        LoadFoundEffectFiles(*g_pkFoundEffectFiles, library);
    }
    if (!library->GetEffectFiles().empty()) {
        library->RegisterMaterials();
        return library;
    }
    g_pkEffectLibrary = nullptr;
    PrPointer<PrD3DXEffectShaderLibrary> drop = library;  // deleted with its only reference
    return nullptr;
}

bool LoadD3DXEffectShaderLibrary(PrDX9Renderer* renderer, uint32_t directoryCount, const char* const* directories,
                                 bool recurse, PrD3DXEffectShaderLibrary*& library) {
    library = CreateD3DXEffectShaderLibrary(renderer, directoryCount, directories, recurse);
    return library != nullptr;
}

PrD3DXEffectShaderLibrary* GetD3DXEffectShaderLibrary() { return g_pkEffectLibrary; }
void ForgetD3DXEffectShaderLibrary() { g_pkEffectLibrary = nullptr; }

void ShutdownEffectLibraryModule() {
    FreeEffectParameterScratch();
    PrSetEngineShaderFolder("");
    delete g_pkFoundEffectFiles;
    g_pkFoundEffectFiles = nullptr;
    DestroyEffectFactory();
    g_pkEffectRenderer = nullptr;
    g_pkEffectLibrary = nullptr;
}

// ---------------------------------------------------------------------------
// Library

PrD3DXEffectShaderLibrary::PrD3DXEffectShaderLibrary() : PrShaderLibrary("PrD3DXEffectShaderLib") {}

PrD3DXEffectShaderLibrary::~PrD3DXEffectShaderLibrary() {
    // Shaders still held elsewhere forget the library.
    for (PrD3DXEffectShader* shader : m_kCreated) shader->ForgetLibrary();
    m_kCreated.clear();
    m_kShaderFiles.clear();
    m_kFiles.clear();
    UnregisterMaterials();
    if (g_pkEffectLibrary == this) g_pkEffectLibrary = nullptr;
}

void PrD3DXEffectShaderLibrary::SetRenderer(PrDX9Renderer* renderer) {
    if (renderer == m_pkRenderer) return;
    m_pkRenderer = renderer;
    if (renderer != g_pkEffectRenderer) {
        g_pkEffectRenderer = renderer;
        GetEffectFactory()->ReleaseAllEffects();
    }
}

PrShader* PrD3DXEffectShaderLibrary::GetShader(PrRenderer* renderer, const std::string& name,
                                               uint32_t implementation) {
    auto* dx9 = PrObject::CastTo<PrDX9Renderer>(renderer);
    SetRenderer(dx9);
    PrD3DXEffectFile* file = FindFileOfShader(name);
    if (!file) return nullptr;
    PrD3DXEffectShader* shader = file->GetShader(dx9, name, implementation);
    if (!shader) return nullptr;
    if (std::find(m_kCreated.begin(), m_kCreated.end(), shader) == m_kCreated.end()) m_kCreated.push_back(shader);
    shader->SetLibrary(this);
    return shader;
}

PrD3DXEffectFile* PrD3DXEffectShaderLibrary::FindFileOfShader(const std::string& name) const {
    auto it = m_kShaderFiles.find(name);
    return it != m_kShaderFiles.end() ? it->second : nullptr;
}

bool PrD3DXEffectShaderLibrary::AddEffectFile(PrD3DXEffectFile* file) {
    if (!file) return false;
    for (const auto& known : m_kFiles)
        if (known.get() == file) {
            EffectLibraryMessage("File %s already in list??", file->GetName().c_str());
            return false;
        }
    file->SetLibrary(this);
    m_kFiles.emplace_back(file);
    if (!GetLibraryDesc()) SetLibraryDesc(new PrShaderLibraryDesc);
    PrShaderLibraryDesc* desc = GetLibraryDesc();
    for (const auto& [name, set] : file->GetTechniqueSets()) {
        bool hidden = false;
        PrShaderDesc* shaderDesc = set->GetShaderDesc(file->GetAttributes(), hidden);
        if (!hidden) desc->AddShaderDesc(shaderDesc);
        desc->Accumulate(*shaderDesc);
    }
    for (const auto& [name, set] : file->GetTechniqueSets()) m_kShaderFiles[name] = file;
    return true;
}

PrD3DXEffectShader* PrD3DXEffectShaderLibrary::CreateMaterial(const std::string& className) const {
    if (className.empty()) return nullptr;
    auto it = m_kClasses.find(className);
    return it != m_kClasses.end() && it->second ? it->second() : nullptr;
}

void PrD3DXEffectShaderLibrary::RemoveShader(PrD3DXEffectShader* shader) { std::erase(m_kCreated, shader); }
