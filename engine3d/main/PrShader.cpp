#include "engine3d/main/PrShader.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "engine3d/main/PrGeometry.h"

PrImplementRootRTTI(PrShader);

PrShaderFactory::PrShaderFactory() { ms_pkFactory = this; }

PrShaderFactory::~PrShaderFactory() {
    if (ms_pkFactory == this) ms_pkFactory = nullptr;
}

bool PrShaderFactory::AttachShader(PrGeometry* geometry, const std::string& name, uint32_t implementation) {
    if (!geometry || !ms_pkFactory) return false;
    return ms_pkFactory->DoAttachShader(geometry, name, implementation);
}

bool PrShaderFactory::AttachShader(PrGeometry* geometry, PrShader* shader) {
    if (!geometry || !shader || !ms_pkFactory) return false;
    PrPointer<PrShader> hold = shader;
    if (!shader->HasName()) {
        static std::atomic<uint32_t> s_uiCounter{0};
        shader->SetName("PrD3DShader" + std::to_string(s_uiCounter.fetch_add(1)));
    }
    PrShader* cached = ms_pkFactory->DoFindCachedShader(shader->GetName(), shader->GetImplementation());
    if (cached && cached != shader) return false;
    if (!cached) ms_pkFactory->DoCacheShader(shader);
    if (!shader->SetupGeometry(geometry)) return false;
    geometry->SetShader(shader);
    return true;
}

void PrShaderFactory::ClearShaderCache() {
    if (ms_pkFactory) ms_pkFactory->DoClearShaderCache();
}

void PrShaderFactory::UnregisterAllLibraries() {
    if (ms_pkFactory) ms_pkFactory->DoUnregisterAllLibraries();
}

void PrShaderFactory::DoRegisterLibrary(PrShaderLibrary* library) {
    for (auto& held : m_kLibraries)
        if (held->GetName() == library->GetName()) {
            held = library;
            return;
        }
    m_kLibraries.emplace_back(library);
}

PrShaderLibrary* PrShaderFactory::DoLookUpLibrary(const std::string& name) const {
    for (const auto& held : m_kLibraries)
        if (held->GetName() == name) return held;
    return nullptr;
}

bool PrShaderFactory::ReplaceLibrary(PrShaderLibrary* library) {
    if (!ms_pkFactory || !library) return false;
    PrPointer<PrShaderLibrary> keep = library;
    PrPointer<PrShaderLibrary> old = ms_pkFactory->DoLookUpLibrary(library->GetName());
    ms_pkFactory->DoRegisterLibrary(library);
    return true;
}

PrShaderLibrary* PrShaderFactory::LookUpLibrary(const std::string& name) {
    return ms_pkFactory ? ms_pkFactory->DoLookUpLibrary(name) : nullptr;
}

bool PrShaderFactory::AddProgramDirectory(const std::string& path) {
    return ms_pkFactory && ms_pkFactory->DoAddProgramDirectory(path);
}

bool PrShaderFactory::RemoveProgramDirectory(const std::string& path) {
    return ms_pkFactory && ms_pkFactory->DoRemoveProgramDirectory(path);
}

bool PrShaderFactory::DetachShader(PrGeometry* geometry) {
    if (!geometry || !ms_pkFactory) return false;
    return ms_pkFactory->DoDetachShader(geometry);
}

bool PrShaderFactory::SetErrorCallback(ErrorCallback callback) {
    if (!ms_pkFactory) return false;
    ms_pkFactory->m_pfnErrorCallback = callback;
    return true;
}

int PrShaderFactory::ReportError(uint32_t code, bool recoverable, const char* format, ...) {
    if (!ms_pkFactory || !ms_pkFactory->m_pfnErrorCallback) return 0;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return ms_pkFactory->m_pfnErrorCallback(text, code, recoverable);
}
