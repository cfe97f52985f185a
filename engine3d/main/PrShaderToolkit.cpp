#include "engine3d/main/PrShaderToolkit.h"

#include <algorithm>

#include "Sdk/Common/Output.h"
#include "engine3d/main/PrBinaryStream.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrShader.h"

namespace {

std::unique_ptr<PrShaderToolkit> g_pkToolkit;

int LogMessage(const char* text, const char* caption, uint32_t /*flags*/) {
    SDK_WARNINGF("%s: %s", caption, text);
    return 0;
}

PrShaderToolkit::MessageFunc g_pfnMessage = LogMessage;

// Calls fn for every geometry with a shader record below the object: nodes
// are walked through their non-empty child positions.
template <class F>
void ForEachShadedGeometry(PrAVObject* object, F&& fn) {
    if (!object) return;
    if (auto* node = PrObject::CastTo<PrNode>(object)) {
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i) ForEachShadedGeometry(node->GetAt(i), fn);
    } else if (auto* geometry = PrObject::CastTo<PrGeometry>(object); geometry && geometry->GetShader()) {
        fn(geometry);
    }
}

} // namespace

PrShaderToolkit::~PrShaderToolkit() { Clear(); }

PrShaderToolkit* PrShaderToolkit::Get() {
    if (!g_pkToolkit) {
        g_pkToolkit.reset(new PrShaderToolkit);
        PrShaderFactory::SetErrorCallback(ReportShaderError);
    }
    return g_pkToolkit.get();
}

void PrShaderToolkit::Destroy() { g_pkToolkit.reset(); }

void PrShaderToolkit::SetMessageFunction(MessageFunc func) { g_pfnMessage = func ? func : LogMessage; }

int PrShaderToolkit::ReportShaderError(const char* text, uint32_t code, bool /*recoverable*/) {
    // A missing shader before any renderer exists is expected (nothing can be
    // bound yet) and stays quiet.
    if (PrRenderer::GetRenderer() || code != 256) g_pfnMessage(text ? text : "", "Shader Error", 0);
    return 0;
}

void PrShaderToolkit::SetProgramDirectory() {
    if (!m_bSetProgramDirectory) return;
    PrShaderFactory* factory = PrShaderFactory::GetInstance();
    if (!factory) return;
    if (m_bRendererSubdirectory)
        PrShaderFactory::AddProgramDirectory(PrJoinPath(m_kShaderDirectory, factory->GetPlatformTag()));
    else
        PrShaderFactory::AddProgramDirectory(m_kShaderDirectory);
}

void PrShaderToolkit::AttachSceneShaders(PrAVObject* scene, std::list<std::string>& failures) {
    ForEachShadedGeometry(scene, [&](PrGeometry* geometry) {
        // Copies: a successful attach replaces the record the name lives in.
        const std::string name = geometry->GetShader()->GetName();
        const uint32_t implementation = geometry->GetShader()->GetImplementation();
        if (PrShaderFactory::AttachShader(geometry, name, implementation)) return;
        if (std::find(failures.begin(), failures.end(), name) == failures.end()) failures.push_front(name);
    });
}

bool PrShaderToolkit::CheckScene(PrAVObject* scene, PrRenderer* renderer) {
    if (!scene || !renderer) return false;
    SetProgramDirectory();
    std::list<std::string> failures;
    AttachSceneShaders(scene, failures);
    m_kLastReport.clear();
    if (failures.empty()) return true;
    m_kLastReport = "The following shaders failed to load:\n";
    for (const std::string& name : failures) m_kLastReport += name + "\n";
    m_kLastReport +=
        "\nPossible Problems:\nPlease verify that these shaders can be found in the directory specified by your "
        "PRISM_SHADER_ENVIRONMENT_PATH\nThis shader potentially uses Pixel/Vertex shaders that your video card "
        "cannot run.\n\nFixed function pipeline will be used instead!\n";
    // The report is written in full to the log so that the failures are seen.
    SDK_WARNINGF("%s", m_kLastReport.c_str());
    return false;
}

bool PrShaderToolkit::StripSceneShaders(PrAVObject* scene, bool keepNames) {
    if (!scene) return false;
    ForEachShadedGeometry(scene, [&](PrGeometry* geometry) {
        PrPointer<PrShader> record;
        if (keepNames)
            record = new PrShader(geometry->GetShader()->GetName(), geometry->GetShader()->GetImplementation());
        PrShaderFactory::DetachShader(geometry);
        if (record) geometry->SetShader(record);
    });
    return true;
}

void PrShaderToolkit::Clear() {
    m_kLibraries.RemoveAll();
    m_kShaders.RemoveAll();
}

void PrShaderToolkit::AddLibraryName(const std::string& name) { m_kLibraries.SetAt(name, {name}); }

void PrShaderToolkit::AddShaderName(const std::string& name) { m_kShaders.SetAt(name, {name}); }
