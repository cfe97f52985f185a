#include "engine3d/main/PrShader.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "engine3d/main/PrGeometry.h"

PrImplementRootRTTI(PrShader);
PrImplementRTTI(PrShaderDeclaration, PrObject);

PrShaderFactory::PrShaderFactory() { ms_pkFactory = this; }

PrShaderFactory::~PrShaderFactory() {
    if (ms_pkFactory != this) return;
    RemoveAllShaders();
    RemoveAllLibraries();
    ms_pkFactory = nullptr;
}

bool PrShaderFactory::AttachShader(PrGeometry* geometry, const std::string& name, uint32_t implementation) {
    if (!geometry || !ms_pkFactory) return false;
    return ms_pkFactory->DoAttachShader(geometry, name, implementation);
}

bool PrShaderFactory::AttachShader(PrGeometry* geometry, PrShader* shader) {
    if (!geometry || !shader || !ms_pkFactory) return false;
    return ms_pkFactory->AttachNewShader(geometry, shader);
}

bool PrShaderFactory::AttachNewShader(PrGeometry* geometry, PrShader* shader) {
    PrPointer<PrShader> hold = shader;
    if (!shader->HasName()) {
        static std::atomic<uint32_t> s_uiCounter{0};
        shader->SetName("PrD3DShader" + std::to_string(s_uiCounter.fetch_add(1)));
    }
    PrShader* cached = FindShader(shader->GetName(), shader->GetImplementation());
    if (cached && cached != shader) return false;
    if (!cached) InsertShader(shader, shader->GetImplementation());
    if (!shader->SetupGeometry(geometry)) return false;
    geometry->SetShader(shader);
    return true;
}

bool PrShaderFactory::DetachShader(PrGeometry* geometry) {
    if (!geometry || !ms_pkFactory) return false;
    return ms_pkFactory->DoDetachShader(geometry);
}

void PrShaderFactory::ClearShaderCache() {
    if (ms_pkFactory) ms_pkFactory->RemoveAllShaders();
}

void PrShaderFactory::UnregisterAllLibraries() {
    if (ms_pkFactory) ms_pkFactory->RemoveAllLibraries();
}

bool PrShaderFactory::ReplaceLibrary(PrShaderLibrary* library) {
    if (!ms_pkFactory || !library) return false;
    PrPointer<PrShaderLibrary> keep = library;
    // The old library is released only once the new one is in place.
    PrPointer<PrShaderLibrary> old = ms_pkFactory->FindLibrary(library->GetName());
    ms_pkFactory->InsertLibrary(library);
    return true;
}

PrShaderLibrary* PrShaderFactory::LookUpLibrary(const std::string& name) {
    return ms_pkFactory ? ms_pkFactory->FindLibrary(name) : nullptr;
}

bool PrShaderFactory::AddProgramDirectory(const std::string& path) {
    return ms_pkFactory && ms_pkFactory->DoAddProgramDirectory(path);
}

bool PrShaderFactory::RemoveProgramDirectory(const std::string& path) {
    return ms_pkFactory && ms_pkFactory->DoRemoveProgramDirectory(path);
}

bool PrShaderFactory::SetErrorCallback(ErrorCallback callback) {
    if (!ms_pkFactory) return false;
    ms_pkFactory->m_pfnErrorCallback = callback;
    return true;
}

int PrShaderFactory::ReportError(uint32_t code, bool recoverable, const char* format, ...) {
    if (!ms_pkFactory || !ms_pkFactory->m_pfnErrorCallback || !format) return 0;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return ms_pkFactory->m_pfnErrorCallback(text.c_str(), code, recoverable);
}

// ---------------------------------------------------------------------------
// Library registry

void PrShaderFactory::InsertLibrary(PrShaderLibrary* library) {
    if (library) m_kLibraries.SetAt(library->GetName(), library);
}

PrShaderLibrary* PrShaderFactory::FindLibrary(const std::string& name) const {
    PrPointer<PrShaderLibrary> found;
    return m_kLibraries.GetAt(name, found) ? found.Get() : nullptr;
}

void PrShaderFactory::RemoveLibrary(const std::string& name) {
    PrShaderLibrary* library = FindLibrary(name);
    // Held by the registry and at most the caller: nobody else uses it.
    if (library && library->GetRefCount() <= 2) m_kLibraries.Erase(name);
}

void PrShaderFactory::RemoveAllLibraries() {
    m_kLibraries.RemoveAll();
    m_kLibraryWalk.clear();
    m_uiLibraryWalkPos = 0;
}

PrShaderLibrary* PrShaderFactory::GetFirstLibrary() {
    m_kLibraryWalk.clear();
    m_kLibraries.ForEach([this](const std::string&, const PrPointer<PrShaderLibrary>& library) {
        m_kLibraryWalk.push_back(library);
    });
    m_uiLibraryWalkPos = 0;
    return GetNextLibrary();
}

PrShaderLibrary* PrShaderFactory::GetNextLibrary() {
    if (m_uiLibraryWalkPos >= m_kLibraryWalk.size()) {
        m_kLibraryWalk.clear();
        m_uiLibraryWalkPos = 0;
        return nullptr;
    }
    return m_kLibraryWalk[m_uiLibraryWalkPos++];
}

namespace {
std::string& PrEngineShaderFolderText() {
    static std::string folder;
    return folder;
}
} // namespace

const std::string& PrGetEngineShaderFolder() { return PrEngineShaderFolderText(); }
void PrSetEngineShaderFolder(const std::string& folder) { PrEngineShaderFolderText() = folder; }
