#pragma once
// PrShader: a shader a geometry is drawn with, known by name and implementation
// number. A plain PrShader is the placeholder a geometry carries from loading
// until the shader factory replaces it with a working shader; without a factory
// the placeholder stays.

#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/main/PrContainers.h"
#include "engine3d/main/PrObject.h"
#include "engine3d/main/PrRTTI.h"
#include "engine3d/main/PrRefObject.h"
#include "engine3d/main/PrShaderDesc.h"

class PrGeometry;

// The engine's shader folder: set by the effect library from its first
// folder, read by the shader toolkits (their texture folders), cleared at
// shutdown (empty: none).
const std::string& PrGetEngineShaderFolder();
void PrSetEngineShaderFolder(const std::string& folder);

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

class PrRenderer;

// A vertex declaration: how a shader wants the vertex streams laid out. The
// renderer's declarations give it its operations.
class PrShaderDeclaration : public PrObject {
    PrDeclareRTTI(PrShaderDeclaration)
};

// A provider of shaders by name, registered with the shader factory.
class PrShaderLibrary : public PrRefObject {
public:
    explicit PrShaderLibrary(const std::string& name) : m_kName(name) {}
    const std::string& GetName() const { return m_kName; }
    // A new shader of the name and implementation for the renderer, or null.
    virtual PrShader* GetShader(PrRenderer* renderer, const std::string& name, uint32_t implementation) {
        (void)renderer; (void)name; (void)implementation;
        return nullptr;
    }
    // The description of the shaders the library offers (held by reference).
    virtual PrShaderLibraryDesc* GetLibraryDesc() const { return m_spDesc; }
    virtual void SetLibraryDesc(PrShaderLibraryDesc* desc) { m_spDesc = desc; }

private:
    std::string m_kName;
    PrPointer<PrShaderLibraryDesc> m_spDesc;
};

// The process-wide registry that finds shaders by name and attaches them to
// geometry. The renderer provides the working factory (its cache, its
// libraries' shaders, its program folders); the base keeps the libraries, one
// per name, and answers as a factory with an empty cache. The static functions
// work on the active factory (the last one made) and do nothing, answering
// false, 0 or null, while none exists.
class PrShaderFactory : public PrRefObject {
public:
    using ErrorCallback = int (*)(const char* text, uint32_t code, bool recoverable);

    PrShaderFactory();
    // Empties the active factory's cache and library registry.
    ~PrShaderFactory() override;

    static PrShaderFactory* GetInstance() { return ms_pkFactory; }
    // Retrieves the shader, initialises it, lets it set up the geometry and
    // stores it in the geometry; false for a null geometry.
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

    // The shader of a name and implementation: from the cache, else from the
    // first library that makes one (null in the base).
    virtual PrShader* RetrieveShader(const std::string& name, uint32_t implementation, bool reportErrors) {
        (void)name; (void)implementation; (void)reportErrors;
        return nullptr;
    }
    // The cached shader of a name and implementation, or null.
    virtual PrShader* FindShader(const std::string& name, uint32_t implementation) {
        (void)name; (void)implementation;
        return nullptr;
    }
    // Caches a shader under its name and the implementation.
    virtual void InsertShader(PrShader* shader, uint32_t implementation) { (void)shader; (void)implementation; }
    virtual void RemoveShader(const std::string& name, uint32_t implementation) { (void)name; (void)implementation; }
    virtual void RemoveAllShaders() {}
    // Names, caches and attaches a shader object (see the static AttachShader).
    virtual bool AttachNewShader(PrGeometry* geometry, PrShader* shader);

    // Library registry, one library per name, kept in a 37-bucket name map
    // (its iteration order is the order libraries are asked).
    virtual void InsertLibrary(PrShaderLibrary* library);
    virtual PrShaderLibrary* FindLibrary(const std::string& name) const;
    // Removes the library only when the registry and the caller are its only holders.
    virtual void RemoveLibrary(const std::string& name);
    virtual void RemoveAllLibraries();
    // One iteration at a time over the registered libraries; null at the end.
    virtual PrShaderLibrary* GetFirstLibrary();
    virtual PrShaderLibrary* GetNextLibrary();

    // Renderer-specific: shader version numbers, the platform tag (a folder
    // name under the shader folder) and the program folders. The base knows
    // no versions, has an empty tag and no folders.
    virtual uint32_t GetMinorPixelShaderVersion(uint32_t version) const { (void)version; return 0; }
    virtual uint32_t GetMajorPixelShaderVersion(uint32_t version) const { (void)version; return 0; }
    virtual uint32_t CreatePixelShaderVersion(uint32_t major, uint32_t minor) const { (void)major; (void)minor; return 0; }
    virtual uint32_t GetMinorVertexShaderVersion(uint32_t version) const { (void)version; return 0; }
    virtual uint32_t GetMajorVertexShaderVersion(uint32_t version) const { (void)version; return 0; }
    virtual uint32_t CreateVertexShaderVersion(uint32_t major, uint32_t minor) const { (void)major; (void)minor; return 0; }
    virtual const char* GetPlatformTag() const { return ""; }
    // Iteration over the program folders: position 0 starts; null at the end.
    virtual const char* GetFirstProgramDirectory(uint32_t& position) const { position = 0; return nullptr; }
    virtual const char* GetNextProgramDirectory(uint32_t& position) const { (void)position; return nullptr; }
    virtual void RemoveAllProgramDirectories() {}

protected:
    virtual bool DoAttachShader(PrGeometry* geometry, const std::string& name, uint32_t implementation) = 0;
    virtual bool DoDetachShader(PrGeometry* geometry) = 0;
    virtual bool DoAddProgramDirectory(const std::string& path) { (void)path; return false; }
    virtual bool DoRemoveProgramDirectory(const std::string& path) { (void)path; return false; }

    ErrorCallback m_pfnErrorCallback = nullptr;

private:
    PrTStringPointerMap<PrPointer<PrShaderLibrary>> m_kLibraries{37};
    std::vector<PrPointer<PrShaderLibrary>> m_kLibraryWalk;
    size_t m_uiLibraryWalkPos = 0;
    static inline PrShaderFactory* ms_pkFactory = nullptr;
};
