#pragma once
// PrD3DShaderFactory: the registry through which shaders are found and
// attached to geometry. Shaders are cached under their name followed by the
// implementation number ("%s%d", never cut); unknown ones are asked of the
// registered libraries in the registry's order. It also keeps the folders
// where shader program files are looked for.

#include <map>
#include <string>
#include <vector>

#include "engine3d/main/PrShader.h"

class PrDX9Renderer;

class PrD3DShaderFactory : public PrShaderFactory {
public:
    PrD3DShaderFactory() = default;
    ~PrD3DShaderFactory() override;

    // The one factory, made on first use; null after ShutDown.
    static PrD3DShaderFactory* GetShaderFactory();
    // The factory when one exists (never makes one).
    static PrD3DShaderFactory* GetExisting();
    static void ShutDown();

    void SetRenderer(PrDX9Renderer* renderer) { m_pkRenderer = renderer; }
    PrDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    static std::string MakeKey(const std::string& name, uint32_t implementation);

    PrShader* RetrieveShader(const std::string& name, uint32_t implementation, bool reportErrors) override;
    PrShader* FindShader(const std::string& name, uint32_t implementation) override;
    void InsertShader(PrShader* shader, uint32_t implementation) override;
    void RemoveShader(const std::string& name, uint32_t implementation) override;
    void RemoveAllShaders() override;
    // Device loss and reset: every cached renderer shader hears of them; after
    // the reset a shader that is not initialised is bound to the renderer again
    // and its device objects are made again.
    void NotifyDeviceLost();
    void RestoreShaders();

    uint32_t GetMinorPixelShaderVersion(uint32_t version) const override { return version & 0xFF; }
    uint32_t GetMajorPixelShaderVersion(uint32_t version) const override { return version >> 8 & 0xFF; }
    uint32_t CreatePixelShaderVersion(uint32_t major, uint32_t minor) const override {
        return 0xFFFF0000u | (major & 0xFF) << 8 | (minor & 0xFF);
    }
    uint32_t GetMinorVertexShaderVersion(uint32_t version) const override { return version & 0xFF; }
    uint32_t GetMajorVertexShaderVersion(uint32_t version) const override { return version >> 8 & 0xFF; }
    uint32_t CreateVertexShaderVersion(uint32_t major, uint32_t minor) const override {
        return 0xFFFE0000u | (major & 0xFF) << 8 | (minor & 0xFF);
    }
    const char* GetPlatformTag() const override { return "DX9"; }
    const char* GetFirstProgramDirectory(uint32_t& position) const override;
    const char* GetNextProgramDirectory(uint32_t& position) const override;
    void RemoveAllProgramDirectories() override { m_kProgramDirectories.clear(); }

protected:
    bool DoAttachShader(PrGeometry* geometry, const std::string& name, uint32_t implementation) override;
    bool DoDetachShader(PrGeometry* geometry) override;
    bool DoAddProgramDirectory(const std::string& path) override;
    bool DoRemoveProgramDirectory(const std::string& path) override;

private:
    // Folders are kept with "/" separators; "\" is accepted on the way in.
    static std::string NormalisePath(const std::string& path);

    PrDX9Renderer* m_pkRenderer = nullptr;
    std::map<std::string, PrPointer<PrShader>> m_kShaders;
    std::vector<std::string> m_kProgramDirectories;
};
