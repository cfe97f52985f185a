#pragma once
// Shader programs and the creators that make them, registered by file
// extension. This system's programs are GLSL texts ("glsl", the device keeps
// the text; a drawing backend compiles it); the Direct3D program kinds
// ("vsh"/"psh" assembly, "vso"/"pso" precompiled code, "hlsl") are refused
// as not supported.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine3d/dx9renderer/PrD3DConstantTable.h"
#include "engine3d/main/PrRefObject.h"
#include "platform/Device/Device.h"

class PrDX9Renderer;

class PrD3DShaderProgram : public PrRefObject {
public:
    PrD3DShaderProgram(std::string name, bool pixel) : m_kName(std::move(name)), m_bPixel(pixel) {}
    // Leaves the program factory's name map.
    ~PrD3DShaderProgram() override;
    const std::string& GetName() const { return m_kName; }
    bool IsPixelShader() const { return m_bPixel; }
    const std::string& GetSource() const { return m_kSource; }
    void SetSource(std::string source) { m_kSource = std::move(source); }
    Dev::Shader* GetDeviceShader() const { return m_spShader.Get(); }
    void SetDeviceShader(Dev::Shader* shader) { m_spShader = Dev::Ref<Dev::Shader>::Share(shader); }
    void ReleaseDeviceShader() { m_spShader.Reset(); }

    // The renderer whose constant registers the setters write.
    void SetRenderer(PrDX9Renderer* renderer) { m_pkRenderer = renderer; }
    PrDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    PrD3DConstantTable* GetConstantTable() const { return m_spConstantTable; }
    void SetConstantTable(PrD3DConstantTable* table) { m_spConstantTable = table; }
    // Writes an entry's constant into the program's registers (vertex or
    // pixel), found by variable name in the constant table on first use.
    // Matrices (types 8 and 9) are written transposed, element by element;
    // the register count is the table's. False when the variable is not in
    // the table, the type is refused or the registers are exceeded.
    bool SetShaderConstant(PrD3DConstantEntry& entry, const void* data, uint32_t count);
    // Matrix arrays: element i (data + registersPerElement x indices[i] x 16
    // bytes, or element i without indices) to register + i x registersPerElement.
    bool SetShaderConstantArray(PrD3DConstantEntry& entry, const void* data, uint32_t count,
                                uint32_t registersPerElement, const uint16_t* indices);

    // Vertex programs: whether passes drawing with the program switch the
    // device to software vertex processing, and the two creation values the
    // creator was given (stored and returned, never interpreted).
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVP; }
    void SetSoftwareVertexProcessing(bool on) { m_bSoftwareVP = on; }
    uint32_t GetCreationValue() const { return m_uiCreationValue; }
    void SetCreationValue(uint32_t value) { m_uiCreationValue = value; }
    uint32_t GetSecondCreationValue() const { return m_uiSecondCreationValue; }
    void SetSecondCreationValue(uint32_t value) { m_uiSecondCreationValue = value; }

private:
    bool Resolve(PrD3DConstantEntry& entry, const char* function);
    bool WriteRegisters(uint32_t set, uint32_t start, const void* data, uint32_t count);

    std::string m_kName;
    bool m_bPixel;
    std::string m_kSource;
    Dev::Ref<Dev::Shader> m_spShader;
    PrDX9Renderer* m_pkRenderer = nullptr;
    PrPointer<PrD3DConstantTable> m_spConstantTable;
    bool m_bSoftwareVP = false;
    uint32_t m_uiCreationValue = 0;        // the sixth creation argument
    uint32_t m_uiSecondCreationValue = 0;  // the fifth creation argument
};

// The live programs by name (a program leaves its map when it goes; a newer
// program of a name takes the name over).
class PrD3DShaderProgramFactory {
public:
    static PrD3DShaderProgram* FindVertexProgram(const std::string& name);
    static PrD3DShaderProgram* FindPixelProgram(const std::string& name);
    static void AddProgram(PrD3DShaderProgram* program);
    static void RemoveProgram(PrD3DShaderProgram* program);
};

class PrD3DShaderProgramCreator {
public:
    virtual ~PrD3DShaderProgramCreator() = default;
    uint32_t GetFlags() const { return m_uiFlags; }
    void SetFlags(uint32_t flags) { m_uiFlags = flags; }
    // A new program or null (the reason goes to the shader factory's reports).
    virtual PrD3DShaderProgram* CreateVertexShaderFromFile(const std::string& file, const std::string& name) = 0;
    virtual PrD3DShaderProgram* CreateVertexShaderFromBuffer(const void* buffer, uint32_t size,
                                                             const std::string& name) = 0;
    virtual PrD3DShaderProgram* CreatePixelShaderFromFile(const std::string& file, const std::string& name) = 0;
    virtual PrD3DShaderProgram* CreatePixelShaderFromBuffer(const void* buffer, uint32_t size,
                                                            const std::string& name) = 0;
    // After a device reset: the device program made again from the kept code.
    virtual bool Recreate(PrD3DShaderProgram* program) = 0;

    // What a vertex program is made with besides its code: the fifth and
    // sixth creation values and the software-vertex-processing flag.
    struct VertexCreation {
        uint32_t m_uiValue5 = 0;
        uint32_t m_uiValue6 = 0;
        bool m_bSoftwareVP = false;
    };
    PrD3DShaderProgram* CreateVertexProgramFromFile(const std::string& file, const std::string& name,
                                                    const VertexCreation& values);
    PrD3DShaderProgram* CreateVertexProgramFromBuffer(const void* buffer, uint32_t size, const std::string& name,
                                                      const VertexCreation& values);

    static void SetRenderer(PrDX9Renderer* renderer) { ms_pkRenderer = renderer; }

    // Registry by lower-case extension (an extension with a "." is refused).
    static bool RegisterCreator(const std::string& extension, PrD3DShaderProgramCreator* creator);
    static void UnregisterCreator(PrD3DShaderProgramCreator* creator);
    static PrD3DShaderProgramCreator* GetCreator(const std::string& extension);
    // The library's creators: "vsh", "psh", "vso", "pso", "hlsl" and "glsl".
    static void RegisterLibraryCreators();
    static void ReleaseLibraryCreators();
    // The path of a program file: as named when it exists, else in the
    // program folders, most recently added first.
    static bool ResolveProgramFile(const std::string& file, std::string& out);

protected:
    static PrDX9Renderer* ms_pkRenderer;
    uint32_t m_uiFlags = 0;
};

// Serves the include requests of program texts from the program files: the
// name resolved as the creators resolve program files.
class PrD3DShaderProgramInclude {
public:
    // 0 with the whole file and one line feed appended (size = file size +
    // 1); 1 when the file is found nowhere or cannot be read.
    uint32_t Open(uint32_t type, const std::string& fileName, const void* parentData, char*& data, uint32_t& size);
    // Frees what Open gave; 0.
    uint32_t Close(char* data);
    // A text with each line #include "name" (or <name>) replaced by the
    // named file, nested includes too (at most 16 deep). False, with the
    // file's report, when an included file cannot be had.
    bool Expand(const std::string& text, std::string& out, uint32_t depth = 0);
};

// Path utilities of the renderer library: drive ("X:" when the path starts
// with one), folder (with its trailing "/"; "\" read as "/"), file name
// without extension, extension (with its dot).
class PrD3DPathUtilities {
public:
    static bool SplitPath(const std::string& path, std::string* drive, std::string* directory, std::string* name,
                          std::string* extension);
    // The file name without folder and extension; false when it does not fit
    // in size characters with its terminator.
    static bool GetFileTitle(const std::string& path, char* out, size_t size);
    // The same with the parts bounded (drive 3, folder 260, name and
    // extension 256 characters) and the copy cut to fit; always true.
    static bool GetFileTitleBounded(const std::string& path, char* out, size_t size);
};

// The Direct3D program kinds, kept so that their files are refused with their texts.
class PrD3DShaderProgramCreatorAsm : public PrD3DShaderProgramCreator {
public:
    PrD3DShaderProgram* CreateVertexShaderFromFile(const std::string& file, const std::string& name) override;
    PrD3DShaderProgram* CreateVertexShaderFromBuffer(const void* buffer, uint32_t size, const std::string& name) override;
    PrD3DShaderProgram* CreatePixelShaderFromFile(const std::string& file, const std::string& name) override;
    PrD3DShaderProgram* CreatePixelShaderFromBuffer(const void* buffer, uint32_t size, const std::string& name) override;
    bool Recreate(PrD3DShaderProgram*) override { return false; }

protected:
    virtual PrD3DShaderProgram* FromFile(const std::string& file);
    virtual PrD3DShaderProgram* FromBuffer(const void* buffer, uint32_t size, const std::string& name);
};

class PrD3DShaderProgramCreatorObj : public PrD3DShaderProgramCreatorAsm {
protected:
    PrD3DShaderProgram* FromFile(const std::string& file) override;
    PrD3DShaderProgram* FromBuffer(const void* buffer, uint32_t size, const std::string& name) override;
};

class PrD3DShaderProgramCreatorHLSL : public PrD3DShaderProgramCreatorAsm {
protected:
    PrD3DShaderProgram* FromFile(const std::string& file) override;
    PrD3DShaderProgram* FromBuffer(const void* buffer, uint32_t size, const std::string& name) override;
};

// GLSL program texts: the device program is made from the text.
class PrD3DShaderProgramCreatorGLSL : public PrD3DShaderProgramCreator {
public:
    PrD3DShaderProgram* CreateVertexShaderFromFile(const std::string& file, const std::string& name) override;
    PrD3DShaderProgram* CreateVertexShaderFromBuffer(const void* buffer, uint32_t size, const std::string& name) override;
    PrD3DShaderProgram* CreatePixelShaderFromFile(const std::string& file, const std::string& name) override;
    PrD3DShaderProgram* CreatePixelShaderFromBuffer(const void* buffer, uint32_t size, const std::string& name) override;
    bool Recreate(PrD3DShaderProgram* program) override;

private:
    PrD3DShaderProgram* Make(std::string text, const std::string& name, bool pixel);
    PrD3DShaderProgram* FromFile(const std::string& file, const std::string& name, bool pixel);
};
