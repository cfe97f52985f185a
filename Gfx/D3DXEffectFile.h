#pragma once
// The effect shader library: every effect file (".fx") under the shader
// folders becomes a set of named shaders for the engine. The process-wide
// factory keeps the files by path, so each effect is compiled at most once
// per device; a file parses its parameters and techniques once and re-links
// them whenever its effect is made again (renderer change, device loss).

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Gfx/D3DXEffectAttributeList.h"
#include "Gfx/D3DXEffectParameter.h"
#include "Gfx/D3DXEffectTechnique.h"
#include "Gfx/FXEffectDescriptor.h"
#include "engine3d/main/PrShader.h"
#include "platform/Device/Effect.h"

class KRShaderToolkit;
class PrD3DXEffectShader;
class PrD3DXEffectShaderLibrary;
class PrDX9Renderer;

// Progress and bookkeeping messages of the library: a process-wide hook that
// receives the formatted text (at most 1023 characters). The default hook
// drops the text; null restores it.
using PrD3DXEffectMessageHook = void (*)(const char* text);
void SetEffectLibraryMessageHook(PrD3DXEffectMessageHook hook);
void EffectLibraryMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

class PrD3DXEffectFile {
public:
    PrD3DXEffectFile(std::string name, std::string fullPath)
        : m_kName(std::move(name)), m_kFullPath(std::move(fullPath)) {}
    PrD3DXEffectFile(const PrD3DXEffectFile&) = delete;
    PrD3DXEffectFile& operator=(const PrD3DXEffectFile&) = delete;
    ~PrD3DXEffectFile();

    // Holds the effect (taking the caller's reference), parses it once and,
    // with a device, links the handles. False for the effect already held.
    bool SetEffect(Dev::Effect* effect, Dev::Device* device, PrDX9Renderer* renderer);
    bool Parse(Dev::Device* device, PrDX9Renderer* renderer);
    void AddTechnique(PrD3DXEffectTechnique* technique, Dev::Device* device);
    bool LinkHandles();
    void ReleaseEffect();
    PrD3DXEffectTechnique* FindTechnique(const std::string& shaderName, uint32_t implementation) const;
    PrD3DXEffectShader* GetShader(PrDX9Renderer* renderer, const std::string& shaderName, uint32_t implementation);

    const std::string& GetName() const { return m_kName; }
    const std::string& GetFullPath() const { return m_kFullPath; }
    Dev::Effect* GetEffect() const { return m_pkEffect; }
    bool IsLive() const { return m_bLive; }
    bool IsParsed() const { return m_bParsed; }
    PrD3DXEffectShaderLibrary* GetLibrary() const { return m_pkLibrary; }
    void SetLibrary(PrD3DXEffectShaderLibrary* library) { m_pkLibrary = library; }
    const std::map<std::string, PrPointer<PrD3DXEffectTechniqueSet>>& GetTechniqueSets() const { return m_kSets; }
    PrD3DXEffectTechniqueSet* GetTechniqueSet(const std::string& name) const;
    const std::vector<std::unique_ptr<PrD3DXEffectParameter>>& GetParameters() const { return m_kParameters; }
    const PrD3DXEffectAttributeList& GetAttributes() const { return m_kAttributes; }

private:
    std::string m_kName;
    std::string m_kFullPath;
    std::map<std::string, PrPointer<PrD3DXEffectTechniqueSet>> m_kSets;
    std::vector<std::unique_ptr<PrD3DXEffectParameter>> m_kParameters;
    PrD3DXEffectAttributeList m_kAttributes;
    Dev::Effect* m_pkEffect = nullptr;
    bool m_bLive = false;
    bool m_bParsed = false;
    PrD3DXEffectShaderLibrary* m_pkLibrary = nullptr;
};

class PrD3DXEffectFactory {
public:
    virtual ~PrD3DXEffectFactory();
    virtual PrD3DXEffectFile* Find(const std::string& path) const;
    // Under the file's name; an existing entry under that key is replaced.
    virtual void Add(PrD3DXEffectFile* file);
    virtual void Remove(const std::string& path);

    bool CreateEffectFile(const std::string& path, PrD3DXEffectFile*& file);
    void ReleaseAllEffects();
    // Once per count: every live effect hears of the loss (reset).
    void OnDeviceLost(uint32_t count);
    void OnDeviceReset(uint32_t count);

private:
    std::unordered_map<std::string, PrD3DXEffectFile*> m_kFiles;
    int64_t m_iLostCount = -1;
    int64_t m_iResetCount = -1;
};

class PrD3DXEffectShaderLibrary : public PrShaderLibrary {
public:
    using MaterialCreator = PrD3DXEffectShader* (*)();

    PrD3DXEffectShaderLibrary();
    ~PrD3DXEffectShaderLibrary() override;

    PrShader* GetShader(PrRenderer* renderer, const std::string& name, uint32_t implementation) override;
    void SetRenderer(PrDX9Renderer* renderer);
    PrDX9Renderer* GetRenderer() const { return m_pkRenderer; }

    bool AddEffectFile(PrD3DXEffectFile* file);
    // The shader toolkit, the eight material classes and the public flags.
    void RegisterMaterials();
    void UnregisterMaterials();
    void RegisterMaterialClass(const std::string& name, MaterialCreator creator) { m_kClasses[name] = creator; }
    // A new shader of a registered class, or null.
    PrD3DXEffectShader* CreateMaterial(const std::string& className) const;
    size_t GetMaterialClassCount() const { return m_kClasses.size(); }
    void RemoveShader(PrD3DXEffectShader* shader);

    KRShaderToolkit* GetShaderToolkit() const { return m_pkToolkit; }
    CFXEffectDescriptor& GetPublicFlags() { return m_kPublicFlags; }
    const std::vector<std::unique_ptr<PrD3DXEffectFile>>& GetEffectFiles() const { return m_kFiles; }
    PrD3DXEffectFile* FindFileOfShader(const std::string& name) const;
    const std::vector<PrD3DXEffectShader*>& GetCreatedShaders() const { return m_kCreated; }

private:
    PrDX9Renderer* m_pkRenderer = nullptr;
    std::vector<std::unique_ptr<PrD3DXEffectFile>> m_kFiles;
    std::unordered_map<std::string, PrD3DXEffectFile*> m_kShaderFiles;
    std::unordered_map<std::string, MaterialCreator> m_kClasses;
    KRShaderToolkit* m_pkToolkit = nullptr;
    CFXEffectDescriptor m_kPublicFlags;
    std::vector<PrD3DXEffectShader*> m_kCreated;
};

// The library of the effect files under the folders (the first becomes the
// engine's shader folder); the existing library when there is one; null
// without a renderer or when no file loads.
PrD3DXEffectShaderLibrary* CreateD3DXEffectShaderLibrary(PrDX9Renderer* renderer, uint32_t directoryCount,
                                                         const char* const* directories, bool recurse);
bool LoadD3DXEffectShaderLibrary(PrDX9Renderer* renderer, uint32_t directoryCount, const char* const* directories,
                                 bool recurse, PrD3DXEffectShaderLibrary*& library);
PrD3DXEffectShaderLibrary* GetD3DXEffectShaderLibrary();
// Forgets the library singleton (its owner released it).
void ForgetD3DXEffectShaderLibrary();

// Appends the files under the folder whose extension is the given one
// (without regard to case), sub-folders first visited where listed when
// recursing; the number found.
uint32_t ScanEffectFolder(std::vector<std::string>& list, const std::string& folder, const std::string& extension,
                          bool recurse);
bool LoadFoundEffectFiles(const std::vector<std::string>& list, PrD3DXEffectShaderLibrary* library);
PrD3DXEffectFile* LoadEffectFile(const std::string& path);
PrD3DXEffectFactory* GetEffectFactory();
void DestroyEffectFactory();
void SetCurrentEffectRenderer(PrDX9Renderer* renderer);
PrDX9Renderer* GetCurrentEffectRenderer();
bool FindEffectFile(const std::string& path, std::string& fullPath);
// An effect of the file (device null: parse-only); on failure null and the
// compiler's text in errorText.
Dev::Effect* CompileEffect(Dev::Device* device, const std::string& fullPath, uint32_t flags, std::string& errorText,
                           const std::vector<CFXDefine>* defines);
// The effect module's shutdown: scratch buffers, the engine's shader folder,
// the found-file list, the factory (every effect released), the current
// renderer and the library singleton.
void ShutdownEffectLibraryModule();
