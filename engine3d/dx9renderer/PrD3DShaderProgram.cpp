#include "engine3d/dx9renderer/PrD3DShaderProgram.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine3d/dx9renderer/PrD3DShaderFactory.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrBinaryStream.h"

PrDX9Renderer* PrD3DShaderProgramCreator::ms_pkRenderer = nullptr;

namespace {

std::map<std::string, PrD3DShaderProgramCreator*>& PrD3DCreatorRegistry() {
    static std::map<std::string, PrD3DShaderProgramCreator*> registry;
    return registry;
}

std::vector<std::unique_ptr<PrD3DShaderProgramCreator>>& PrD3DLibraryCreators() {
    static std::vector<std::unique_ptr<PrD3DShaderProgramCreator>> creators;
    return creators;
}

const char* const kPrD3DNotSupported = "not supported";

bool PrD3DFileExists(const std::string& path);

// The resolved path of a program file, or false after the report of why not.
bool PrD3DFindProgramFile(const std::string& file, std::string& path) {
    if (file.empty()) {
        PrShaderFactory::ReportError(1, false, "Invalid shader file name\n");
        return false;
    }
    if (!PrD3DShaderProgramCreator::ResolveProgramFile(file, path)) {
        PrShaderFactory::ReportError(1, false, "Failed to find shader program file %s\n", file.c_str());
        return false;
    }
    return true;
}

// The report of an empty buffer; true when the buffer has bytes.
bool PrD3DCheckBuffer(const void* buffer, uint32_t size) {
    if (buffer && size) return true;
    PrShaderFactory::ReportError(1, false, "Invalid shader buffer\n");
    return false;
}

bool PrD3DFileExists(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

} // namespace

bool PrD3DShaderProgramCreator::RegisterCreator(const std::string& extension, PrD3DShaderProgramCreator* creator) {
    if (extension.empty() || extension.find('.') != std::string::npos || !creator) return false;
    std::string key = extension.substr(0, 256);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    PrD3DCreatorRegistry()[key] = creator;
    return true;
}

void PrD3DShaderProgramCreator::UnregisterCreator(PrD3DShaderProgramCreator* creator) {
    auto& registry = PrD3DCreatorRegistry();
    for (auto it = registry.begin(); it != registry.end();)
        it = it->second == creator ? registry.erase(it) : std::next(it);
}

PrD3DShaderProgramCreator* PrD3DShaderProgramCreator::GetCreator(const std::string& extension) {
    std::string key = extension;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto it = PrD3DCreatorRegistry().find(key);
    return it == PrD3DCreatorRegistry().end() ? nullptr : it->second;
}

void PrD3DShaderProgramCreator::RegisterLibraryCreators() {
    auto& creators = PrD3DLibraryCreators();
    if (!creators.empty()) return;
    creators.push_back(std::make_unique<PrD3DShaderProgramCreatorAsm>());
    RegisterCreator("vsh", creators.back().get());
    RegisterCreator("psh", creators.back().get());
    creators.push_back(std::make_unique<PrD3DShaderProgramCreatorObj>());
    RegisterCreator("vso", creators.back().get());
    RegisterCreator("pso", creators.back().get());
    creators.push_back(std::make_unique<PrD3DShaderProgramCreatorHLSL>());
    RegisterCreator("hlsl", creators.back().get());
    creators.push_back(std::make_unique<PrD3DShaderProgramCreatorGLSL>());
    RegisterCreator("glsl", creators.back().get());
}

void PrD3DShaderProgramCreator::ReleaseLibraryCreators() {
    for (auto& creator : PrD3DLibraryCreators()) UnregisterCreator(creator.get());
    PrD3DLibraryCreators().clear();
    ms_pkRenderer = nullptr;
}

bool PrD3DShaderProgramCreator::ResolveProgramFile(const std::string& file, std::string& out) {
    if (PrD3DFileExists(file)) {
        out = file;
        return true;
    }
    PrD3DShaderFactory* factory = PrD3DShaderFactory::GetExisting();
    if (!factory) {
        PrShaderFactory::ReportError(1, false, "No valid shader program factory\n");
        return false;
    }
    std::string name = file;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (const size_t slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    uint32_t position = 0;
    // Most recently added folders first.
    std::vector<std::string> folders;
    for (const char* folder = factory->GetFirstProgramDirectory(position); folder;
         folder = factory->GetNextProgramDirectory(position))
        folders.insert(folders.begin(), folder);
    for (const std::string& folder : folders) {
        const std::string path = folder + "/" + name;
        if (PrD3DFileExists(path)) {
            out = path;
            return true;
        }
        PrShaderFactory::ReportError(1, true, "Shader program file not found %s in directory %s\n", file.c_str(),
                                     folder.c_str());
    }
    return false;
}

PrD3DShaderProgram* PrD3DShaderProgramCreatorAsm::CreateVertexShaderFromFile(const std::string& file,
                                                                             const std::string&) {
    return FromFile(file);
}
PrD3DShaderProgram* PrD3DShaderProgramCreatorAsm::CreateVertexShaderFromBuffer(const void* buffer, uint32_t size,
                                                                               const std::string& name) {
    return FromBuffer(buffer, size, name);
}
PrD3DShaderProgram* PrD3DShaderProgramCreatorAsm::CreatePixelShaderFromFile(const std::string& file,
                                                                            const std::string&) {
    return FromFile(file);
}
PrD3DShaderProgram* PrD3DShaderProgramCreatorAsm::CreatePixelShaderFromBuffer(const void* buffer, uint32_t size,
                                                                              const std::string& name) {
    return FromBuffer(buffer, size, name);
}

PrD3DShaderProgram* PrD3DShaderProgramCreatorAsm::FromFile(const std::string& file) {
    std::string path;
    if (PrD3DFindProgramFile(file, path))
        PrShaderFactory::ReportError(1, false, "Failed to assemble shader %s\nError: %s\n", file.c_str(), kPrD3DNotSupported);
    return nullptr;
}

PrD3DShaderProgram* PrD3DShaderProgramCreatorAsm::FromBuffer(const void* buffer, uint32_t size, const std::string&) {
    if (PrD3DCheckBuffer(buffer, size))
        PrShaderFactory::ReportError(1, false, "Failed to assemble shader from memory\nError: %s\n", kPrD3DNotSupported);
    return nullptr;
}

PrD3DShaderProgram* PrD3DShaderProgramCreatorObj::FromFile(const std::string& file) {
    std::string path;
    if (PrD3DFindProgramFile(file, path))
        PrShaderFactory::ReportError(1, false, "Invalid shader file %s\nError: %s\n", file.c_str(), kPrD3DNotSupported);
    return nullptr;
}

PrD3DShaderProgram* PrD3DShaderProgramCreatorObj::FromBuffer(const void* buffer, uint32_t size, const std::string&) {
    if (PrD3DCheckBuffer(buffer, size))
        PrShaderFactory::ReportError(1, false, "Invalid shader buffer\nError: %s\n", kPrD3DNotSupported);
    return nullptr;
}

PrD3DShaderProgram* PrD3DShaderProgramCreatorHLSL::FromFile(const std::string& file) {
    std::string path;
    if (PrD3DFindProgramFile(file, path))
        PrShaderFactory::ReportError(1, false, "Failed to compile shader %s in file %s\nError: %s\n", "main", file.c_str(), kPrD3DNotSupported);
    return nullptr;
}

PrD3DShaderProgram* PrD3DShaderProgramCreatorHLSL::FromBuffer(const void* buffer, uint32_t size, const std::string&) {
    if (PrD3DCheckBuffer(buffer, size))
        PrShaderFactory::ReportError(1, false, "Failed to assemble shader %s from memory\nError: %s\n", "main", kPrD3DNotSupported);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Include requests and path utilities

uint32_t PrD3DShaderProgramInclude::Open(uint32_t, const std::string& fileName, const void*, char*& data,
                                         uint32_t& size) {
    data = nullptr;
    size = 0;
    std::string path;
    if (fileName.empty() || !PrD3DShaderProgramCreator::ResolveProgramFile(fileName, path)) return 1;
    std::ifstream in(path, std::ios::binary);
    if (!in) return 1;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return 1;
    const std::string bytes = text.str();
    data = new char[bytes.size() + 1];
    std::memcpy(data, bytes.data(), bytes.size());
    data[bytes.size()] = '\n';
    size = static_cast<uint32_t>(bytes.size() + 1);
    return 0;
}

uint32_t PrD3DShaderProgramInclude::Close(char* data) {
    delete[] data;
    return 0;
}

bool PrD3DShaderProgramInclude::Expand(const std::string& text, std::string& out, uint32_t depth) {
    std::istringstream lines(text);
    std::string line;
    std::string result;
    bool first = true;
    while (std::getline(lines, line)) {
        if (!first) result += '\n';
        first = false;
        // #include "name" or #include <name>, blanks allowed around the '#'.
        size_t at = line.find_first_not_of(" \t");
        std::string file;
        if (at != std::string::npos && line[at] == '#') {
            at = line.find_first_not_of(" \t", at + 1);
            if (at != std::string::npos && line.compare(at, 7, "include") == 0) {
                const size_t open = line.find_first_of("\"<", at + 7);
                if (open != std::string::npos) {
                    const size_t close = line.find(line[open] == '<' ? '>' : '"', open + 1);
                    if (close != std::string::npos) file = line.substr(open + 1, close - open - 1);
                }
            }
        }
        if (file.empty()) {
            result += line;
            continue;
        }
        char* data = nullptr;
        uint32_t size = 0;
        if (depth >= 16 || Open(0, file, nullptr, data, size) != 0) {
            PrShaderFactory::ReportError(1, false, "Failed to find shader program file %s\n", file.c_str());
            return false;
        }
        std::string included(data, size ? size - 1 : 0);
        Close(data);
        std::string expanded;
        if (!Expand(included, expanded, depth + 1)) return false;
        result += expanded;
    }
    if (!text.empty() && text.back() == '\n') result += '\n';
    out = std::move(result);
    return true;
}

namespace {
// The bounded or plain split; the parts cut to their bounds when asked.
void PrD3DSplitPathParts(const std::string& path, bool bounded, std::string* drive, std::string* directory,
                         std::string* name, std::string* extension) {
    std::string rest = path;
    std::string driveText;
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        driveText = rest.substr(0, 2);
        rest = rest.substr(2);
    }
    const PrPathParts parts = PrSplitPath(rest);
    const auto cut = [bounded](std::string text, size_t bound) {
        if (bounded && text.size() > bound - 1) text.resize(bound - 1);
        return text;
    };
    if (drive) *drive = cut(driveText, 3);
    if (directory) *directory = cut(parts.m_strDir, 260);
    if (name) *name = cut(parts.m_strTitle, 256);
    if (extension) *extension = cut(parts.m_strExt, 256);
}
} // namespace

bool PrD3DPathUtilities::SplitPath(const std::string& path, std::string* drive, std::string* directory,
                                   std::string* name, std::string* extension) {
    PrD3DSplitPathParts(path, false, drive, directory, name, extension);
    return true;
}

bool PrD3DPathUtilities::GetFileTitle(const std::string& path, char* out, size_t size) {
    std::string name;
    PrD3DSplitPathParts(path, false, nullptr, nullptr, &name, nullptr);
    if (!out || size < name.size() + 1) return false;
    std::memcpy(out, name.c_str(), name.size() + 1);
    return true;
}

bool PrD3DPathUtilities::GetFileTitleBounded(const std::string& path, char* out, size_t size) {
    std::string name;
    PrD3DSplitPathParts(path, true, nullptr, nullptr, &name, nullptr);
    if (out && size) {
        const size_t n = std::min(name.size(), size - 1);
        std::memcpy(out, name.data(), n);
        out[n] = '\0';
    }
    return true;
}

// ---------------------------------------------------------------------------
// GLSL programs

PrD3DShaderProgram* PrD3DShaderProgramCreatorGLSL::Make(std::string text, const std::string& name, bool pixel) {
    Dev::Device* device = ms_pkRenderer ? ms_pkRenderer->GetD3DDevice() : nullptr;
    if (!device) return nullptr;
    // Included files are part of the program's text.
    if (text.find("include") != std::string::npos) {
        PrD3DShaderProgramInclude include;
        std::string expanded;
        if (!include.Expand(text, expanded)) return nullptr;
        text = std::move(expanded);
    }
    PrPointer<PrD3DShaderProgram> program = new PrD3DShaderProgram(name, pixel);
    program->SetRenderer(ms_pkRenderer);
    program->SetSource(std::move(text));
    if (!Recreate(program)) return nullptr;
    // The constant table: the live uniforms of the text. A text the reflection
    // cannot compile keeps an empty table (its constants are never found); the
    // drawing backend reports its own compile errors.
    PrPointer<PrD3DConstantTable> table = PrD3DConstantTable::Reflect(program->GetSource(), pixel);
    if (!table) table = new PrD3DConstantTable;
    program->SetConstantTable(table);
    PrD3DShaderProgramFactory::AddProgram(program);
    PrD3DShaderProgram* result = program;
    result->IncRefCount();  // handed to the caller with one reference
    program = nullptr;
    return result;
}

bool PrD3DShaderProgramCreatorGLSL::Recreate(PrD3DShaderProgram* program) {
    Dev::Device* device = ms_pkRenderer ? ms_pkRenderer->GetD3DDevice() : nullptr;
    if (!program || !device || program->GetSource().empty()) return false;
    Dev::Ref<Dev::Shader> shader;
    const Dev::Result r = program->IsPixelShader() ? device->CreatePixelShader(program->GetSource(), shader.Put())
                                                   : device->CreateVertexShader(program->GetSource(), shader.Put());
    if (Dev::Failed(r) || !shader) {
        PrShaderFactory::ReportError(1, false,
                                     program->IsPixelShader() ? "Failed to create pixel shader\nError 0x%08x\n"
                                                              : "Failed to create vertex shader\nError 0x%08x\n",
                                     static_cast<uint32_t>(r));
        return false;
    }
    program->SetDeviceShader(shader.Get());
    return true;
}

PrD3DShaderProgram* PrD3DShaderProgramCreatorGLSL::FromFile(const std::string& file, const std::string& name,
                                                            bool pixel) {
    std::string path;
    if (!PrD3DFindProgramFile(file, path)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        PrShaderFactory::ReportError(1, false, "Invalid shader file %s\n", file.c_str());
        return nullptr;
    }
    return Make(text.str(), name, pixel);
}

namespace {
PrD3DShaderProgram* PrD3DTakeVertexCreation(PrD3DShaderProgram* program,
                                            const PrD3DShaderProgramCreator::VertexCreation& values) {
    if (program) {
        program->SetCreationValue(values.m_uiValue6);
        program->SetSecondCreationValue(values.m_uiValue5);
        program->SetSoftwareVertexProcessing(values.m_bSoftwareVP);
    }
    return program;
}
} // namespace

PrD3DShaderProgram* PrD3DShaderProgramCreator::CreateVertexProgramFromFile(const std::string& file,
                                                                          const std::string& name,
                                                                          const VertexCreation& values) {
    return PrD3DTakeVertexCreation(CreateVertexShaderFromFile(file, name), values);
}

PrD3DShaderProgram* PrD3DShaderProgramCreator::CreateVertexProgramFromBuffer(const void* buffer, uint32_t size,
                                                                            const std::string& name,
                                                                            const VertexCreation& values) {
    return PrD3DTakeVertexCreation(CreateVertexShaderFromBuffer(buffer, size, name), values);
}

PrD3DShaderProgram* PrD3DShaderProgramCreatorGLSL::CreateVertexShaderFromFile(const std::string& file,
                                                                              const std::string& name) {
    return FromFile(file, name, false);
}
PrD3DShaderProgram* PrD3DShaderProgramCreatorGLSL::CreatePixelShaderFromFile(const std::string& file,
                                                                             const std::string& name) {
    return FromFile(file, name, true);
}
PrD3DShaderProgram* PrD3DShaderProgramCreatorGLSL::CreateVertexShaderFromBuffer(const void* buffer, uint32_t size,
                                                                                const std::string& name) {
    if (!PrD3DCheckBuffer(buffer, size)) return nullptr;
    return Make(std::string(static_cast<const char*>(buffer), size), name, false);
}
PrD3DShaderProgram* PrD3DShaderProgramCreatorGLSL::CreatePixelShaderFromBuffer(const void* buffer, uint32_t size,
                                                                               const std::string& name) {
    if (!PrD3DCheckBuffer(buffer, size)) return nullptr;
    return Make(std::string(static_cast<const char*>(buffer), size), name, true);
}

// ---------------------------------------------------------------------------
// Program constants and the name maps

namespace {

struct PrD3DProgramMaps {
    std::map<std::string, PrD3DShaderProgram*> m_kVertex, m_kPixel;
};

PrD3DProgramMaps& PrD3DProgramNames() {
    static PrD3DProgramMaps maps;
    return maps;
}

void PrD3DTranspose4x4(const float* in, float* out) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[c * 4 + r] = in[r * 4 + c];
}

} // namespace

PrD3DShaderProgram::~PrD3DShaderProgram() { PrD3DShaderProgramFactory::RemoveProgram(this); }

PrD3DShaderProgram* PrD3DShaderProgramFactory::FindVertexProgram(const std::string& name) {
    auto it = PrD3DProgramNames().m_kVertex.find(name);
    return it == PrD3DProgramNames().m_kVertex.end() ? nullptr : it->second;
}

PrD3DShaderProgram* PrD3DShaderProgramFactory::FindPixelProgram(const std::string& name) {
    auto it = PrD3DProgramNames().m_kPixel.find(name);
    return it == PrD3DProgramNames().m_kPixel.end() ? nullptr : it->second;
}

void PrD3DShaderProgramFactory::AddProgram(PrD3DShaderProgram* program) {
    if (!program || program->GetName().empty()) return;
    auto& map = program->IsPixelShader() ? PrD3DProgramNames().m_kPixel : PrD3DProgramNames().m_kVertex;
    map[program->GetName()] = program;
}

void PrD3DShaderProgramFactory::RemoveProgram(PrD3DShaderProgram* program) {
    if (!program || program->GetName().empty()) return;
    auto& map = program->IsPixelShader() ? PrD3DProgramNames().m_kPixel : PrD3DProgramNames().m_kVertex;
    auto it = map.find(program->GetName());
    if (it != map.end() && it->second == program) map.erase(it);
}

bool PrD3DShaderProgram::Resolve(PrD3DConstantEntry& entry, const char* function) {
    if (entry.m_bResolved) return true;
    if (entry.m_kVariable.empty()) entry.m_kVariable = entry.m_kKey;
    const PrD3DConstantTable::Constant* constant =
        m_spConstantTable ? m_spConstantTable->GetConstantByName(entry.m_kVariable) : nullptr;
    if (!constant) {
        (void)function;  // "<function> - <program> - variable <name> not found" goes to the (silent) trace
        return false;
    }
    entry.m_uiRegister = constant->m_uiRegisterIndex;
    entry.m_uiRegisterCount = constant->m_uiRegisterCount;
    entry.m_bResolved = true;
    return true;
}

bool PrD3DShaderProgram::WriteRegisters(uint32_t set, uint32_t start, const void* data, uint32_t count) {
    PrDX9ShaderConstantManager* constants = m_pkRenderer ? m_pkRenderer->GetConstantManager() : nullptr;
    if (!constants) return false;
    switch (set) {
    case PrD3DConstantTable::SET_BOOL:
        return m_bPixel ? constants->SetPixelConstantsB(start, static_cast<const int32_t*>(data), count)
                        : constants->SetVertexConstantsB(start, static_cast<const int32_t*>(data), count);
    case PrD3DConstantTable::SET_INT:
        return m_bPixel ? constants->SetPixelConstantsI(start, static_cast<const int32_t*>(data), count)
                        : constants->SetVertexConstantsI(start, static_cast<const int32_t*>(data), count);
    default:
        return m_bPixel ? constants->SetPixelConstantsF(start, static_cast<const float*>(data), count)
                        : constants->SetVertexConstantsF(start, static_cast<const float*>(data), count);
    }
}

bool PrD3DShaderProgram::SetShaderConstant(PrD3DConstantEntry& entry, const void* data, uint32_t count) {
    (void)count;  // the table's register count is written
    if (!m_spConstantTable || !m_spShader) return false;
    if (!Resolve(entry, m_bPixel ? "PrD3DHLSLPixelShader::SetShaderConstant"
                                 : "PrD3DHLSLVertexShader::SetVertexShaderConstant"))
        return false;
    if (!data) data = entry.m_pvData;
    if (!data) return false;
    const uint32_t registers = entry.m_uiRegisterCount ? entry.m_uiRegisterCount : 1;
    switch (entry.m_ucType) {
    case PrD3DConstantEntry::TYPE_BOOL:
        return WriteRegisters(PrD3DConstantTable::SET_BOOL, entry.m_uiRegister, data, registers);
    case PrD3DConstantEntry::TYPE_INT:
        return WriteRegisters(PrD3DConstantTable::SET_INT, entry.m_uiRegister, data, registers);
    case PrD3DConstantEntry::TYPE_FLOAT:
    case PrD3DConstantEntry::TYPE_POINT2:
    case PrD3DConstantEntry::TYPE_POINT3:
    case PrD3DConstantEntry::TYPE_POINT4:
    case PrD3DConstantEntry::TYPE_COLOR:
    case PrD3DConstantEntry::TYPE_ARRAY:
        return WriteRegisters(PrD3DConstantTable::SET_FLOAT, entry.m_uiRegister, data, registers);
    case PrD3DConstantEntry::TYPE_MATRIX3:
    case PrD3DConstantEntry::TYPE_MATRIX4: {
        // Each 4x4 element transposed; its first registers-per-element rows written.
        const uint32_t perElement = entry.m_ucType == PrD3DConstantEntry::TYPE_MATRIX3 ? 3 : 4;
        const auto* in = static_cast<const float*>(data);
        for (uint32_t written = 0; written < registers; written += perElement, in += 16) {
            float t[16];
            PrD3DTranspose4x4(in, t);
            if (!WriteRegisters(PrD3DConstantTable::SET_FLOAT, entry.m_uiRegister + written, t,
                                std::min(perElement, registers - written)))
                return false;
        }
        return true;
    }
    default:
        return false;
    }
}

bool PrD3DShaderProgram::SetShaderConstantArray(PrD3DConstantEntry& entry, const void* data, uint32_t count,
                                                uint32_t registersPerElement, const uint16_t* indices) {
    if (!m_spConstantTable || !m_spShader) return false;
    if (entry.m_ucType != PrD3DConstantEntry::TYPE_MATRIX3 && entry.m_ucType != PrD3DConstantEntry::TYPE_MATRIX4)
        return false;
    if (!Resolve(entry, m_bPixel ? "PrD3DHLSLPixelShader::SetShaderConstantArray"
                                 : "PrD3DHLSLVertexShader::SetShaderConstantArray"))
        return false;
    if (!data) data = entry.m_pvData;
    if (!data || !registersPerElement) return false;
    const auto* base = static_cast<const float*>(data);
    for (uint32_t i = 0; i < count; ++i) {
        const float* element = base + static_cast<size_t>(registersPerElement) * (indices ? indices[i] : i) * 4;
        float t[16];
        PrD3DTranspose4x4(element, t);
        if (!WriteRegisters(PrD3DConstantTable::SET_FLOAT, entry.m_uiRegister + i * registersPerElement, t,
                            std::min(registersPerElement, 4u)))
            return false;
    }
    return true;
}
