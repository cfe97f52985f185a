#include "engine3d/main/PrShader.h"

#include <cstdarg>
#include <cstdio>

PrImplementRootRTTI(PrShader);

PrShaderFactory::PrShaderFactory() { ms_pkFactory = this; }

PrShaderFactory::~PrShaderFactory() {
    if (ms_pkFactory == this) ms_pkFactory = nullptr;
}

bool PrShaderFactory::AttachShader(PrGeometry* geometry, const std::string& name, uint32_t implementation) {
    if (!geometry || !ms_pkFactory) return false;
    return ms_pkFactory->DoAttachShader(geometry, name, implementation);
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
