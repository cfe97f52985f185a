#pragma once
// PrShader: a shader a geometry is drawn with, known by name and implementation
// number. A plain PrShader is the placeholder a geometry carries from loading
// until the shader factory replaces it with a working shader; without a factory
// the placeholder stays.

#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/main/PrRTTI.h"
#include "engine3d/main/PrRefObject.h"

class PrGeometry;

class PrShader : public PrRefObject {
    PrDeclareRootRTTI(PrShader)
public:
    PrShader() = default;
    PrShader(const std::string& name, uint32_t implementation) : m_kName(name), m_uiImplementation(implementation) {}

    // An empty name is no name.
    void SetName(const std::string& name) { m_kName = name; }
    const std::string& GetName() const { return m_kName; }
    bool HasName() const { return !m_kName.empty(); }
    void SetImplementation(uint32_t implementation) { m_uiImplementation = implementation; }
    uint32_t GetImplementation() const { return m_uiImplementation; }
    // Lets the shader prepare a geometry; the placeholder accepts every geometry.
    virtual bool SetupGeometry(PrGeometry* geometry) { (void)geometry; return true; }

private:
    std::string m_kName;
    uint32_t m_uiImplementation = 0;
};

// A provider of shaders by name, registered with the shader factory.
class PrShaderLibrary : public PrRefObject {
public:
    explicit PrShaderLibrary(const std::string& name) : m_kName(name) {}
    const std::string& GetName() const { return m_kName; }
    // A new shader of the name and implementation, or null.
    virtual PrShader* GetShader(const std::string& name, uint32_t implementation) {
        (void)name; (void)implementation;
        return nullptr;
    }

private:
    std::string m_kName;
};

// The process-wide registry that finds shaders by name and attaches them to
// geometry. The renderer provides the working factory; the static functions do
// nothing (and answer false) while none exists.
class PrShaderFactory : public PrRefObject {
public:
    using ErrorCallback = int (*)(const char* text, uint32_t code, bool recoverable);

    PrShaderFactory();
    ~PrShaderFactory() override;

    static PrShaderFactory* GetInstance() { return ms_pkFactory; }
    static bool AttachShader(PrGeometry* geometry, const std::string& name, uint32_t implementation);
    // Attaches a shader object (one without a name is first named
    // "PrD3DShader<n>"); false for a null geometry or shader, or when another
    // object is cached under the same name.
    static bool AttachShader(PrGeometry* geometry, PrShader* shader);
    static bool DetachShader(PrGeometry* geometry);
    static void ClearShaderCache();
    static void UnregisterAllLibraries();
    // The library registered under its name is replaced; the old one lives
    // until the new one is registered. False without a factory or library.
    static bool ReplaceLibrary(PrShaderLibrary* library);
    static PrShaderLibrary* LookUpLibrary(const std::string& name);
    // Folders where the renderer looks for shader program files.
    static bool AddProgramDirectory(const std::string& path);
    static bool RemoveProgramDirectory(const std::string& path);
    static bool SetErrorCallback(ErrorCallback callback);
    // Formats the message and hands it to the error callback; 0 without one.
    static int ReportError(uint32_t code, bool recoverable, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

protected:
    virtual bool DoAttachShader(PrGeometry* geometry, const std::string& name, uint32_t implementation) = 0;
    virtual bool DoDetachShader(PrGeometry* geometry) = 0;
    // The cached shader of a name and implementation, or null.
    virtual PrShader* DoFindCachedShader(const std::string& name, uint32_t implementation) {
        (void)name; (void)implementation;
        return nullptr;
    }
    virtual void DoCacheShader(PrShader* shader) { (void)shader; }
    virtual void DoClearShaderCache() {}
    virtual void DoUnregisterAllLibraries() { m_kLibraries.clear(); }
    virtual void DoRegisterLibrary(PrShaderLibrary* library);
    virtual PrShaderLibrary* DoLookUpLibrary(const std::string& name) const;
    virtual bool DoAddProgramDirectory(const std::string& path) { (void)path; return false; }
    virtual bool DoRemoveProgramDirectory(const std::string& path) { (void)path; return false; }

    ErrorCallback m_pfnErrorCallback = nullptr;
    // Registered libraries in registration order, one per name.
    std::vector<PrPointer<PrShaderLibrary>> m_kLibraries;

private:
    static inline PrShaderFactory* ms_pkFactory = nullptr;
};
