#pragma once
// PrShaderToolkit: binds the shader names a loaded scene carries to working
// shaders through the shader factory, collects the names that could not be
// bound, strips bound shaders from a scene (keeping their names if asked) and
// routes shader errors to the user. One toolkit per process, made on first use.

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "engine3d/main/PrContainers.h"

class PrAVObject;
class PrGeometry;
class PrRenderer;

class PrShaderToolkit {
public:
    // Names a shader library the toolkit knows of.
    struct PrShaderLibraryContainer {
        std::string m_kName;
    };
    // Names a shader description the toolkit knows of.
    struct PrShaderDescContainer {
        std::string m_kName;
    };
    // Shows a message: (text, caption, flags). The default writes it to the
    // log as a warning ("<caption>: <text>").
    using MessageFunc = int (*)(const char* text, const char* caption, uint32_t flags);

    ~PrShaderToolkit();

    // The toolkit, made on the first call; making it installs ReportShaderError
    // as the active shader factory's error callback.
    static PrShaderToolkit* Get();
    // Deletes the toolkit (the next Get makes a new one).
    static void Destroy();
    static void SetMessageFunction(MessageFunc func);  // null restores the default

    // Shader errors are shown with the caption "Shader Error", except a missing
    // shader (code 256) while no renderer exists. Always 0.
    static int ReportShaderError(const char* text, uint32_t code, bool recoverable);

    // Hands the shader folder (or, with the per-renderer flag, its sub-folder
    // named by the factory's platform tag) to the factory's program folders;
    // only when the set-program-directory flag is on.
    void SetProgramDirectory();
    // Attaches every geometry's named shader; the names that fail are put at
    // the head of the list, each at most once.
    void AttachSceneShaders(PrAVObject* scene, std::list<std::string>& failures);
    // Attaches the scene's shaders; false (and the failure report written to
    // the log) when one failed or an argument is null.
    bool CheckScene(PrAVObject* scene, PrRenderer* renderer);
    // Removes the bound shaders; with keepNames each geometry keeps a plain
    // shader record of the same name and implementation for a later attach.
    bool StripSceneShaders(PrAVObject* scene, bool keepNames);
    // Empties both name maps.
    void Clear();

    // The report of the last CheckScene that found failures ("" otherwise).
    const std::string& GetLastReport() const { return m_kLastReport; }

    const std::string& GetShaderDirectory() const { return m_kShaderDirectory; }
    void SetShaderDirectory(const std::string& dir) { m_kShaderDirectory = dir; }
    bool GetUseRendererSubdirectory() const { return m_bRendererSubdirectory; }
    void SetUseRendererSubdirectory(bool on) { m_bRendererSubdirectory = on; }
    bool GetSetProgramDirectoryFlag() const { return m_bSetProgramDirectory; }
    void SetSetProgramDirectoryFlag(bool on) { m_bSetProgramDirectory = on; }

    // Name maps (37 buckets) of the libraries and descriptions in use.
    void AddLibraryName(const std::string& name);
    void AddShaderName(const std::string& name);
    uint32_t GetLibraryNameCount() const { return m_kLibraries.GetCount(); }
    uint32_t GetShaderNameCount() const { return m_kShaders.GetCount(); }

private:
    PrShaderToolkit() = default;

    std::string m_kShaderDirectory;
    bool m_bRendererSubdirectory = false;
    bool m_bSetProgramDirectory = false;
    PrTStringPointerMap<PrShaderLibraryContainer> m_kLibraries{37};
    PrTStringPointerMap<PrShaderDescContainer> m_kShaders{37};
    std::string m_kLastReport;
};
