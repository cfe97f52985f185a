// fxcheck <folder>: compiles every ".fx" file under the folder (any letter
// case) without a device: once without defines (as the shader library loads
// it) and once per variant in the list below (as the effect configurator
// compiles them: every material and public flag defined, then
// CFXLIBRARY_COMPILE). Prints one line per file; exits 1 when any effect
// fails, with the compiler's messages.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Device/Effect.h"
#include "platform/Device/GlslReflection.h"

namespace {

const char* const kFxCheckFlags[] = {
    // Material flags of every effect shader.
    "NbBones", "NbBonesPerVertex", "NbUVSets", "HasVertexColor", "HasBT", "HasBaseMap", "HasGlowMap",
    "HasGlossMap", "HasShaderMap0", "HasShaderMap1", "HasShaderMap2", "HasShaderMap3", "HasShaderMap4",
    "HasShaderMap5", "HasShaderMap6", "HasShaderMap7", "HasBaseMapTransform",
    // Public flags.
    "DepthWrite", "DepthRead", "Anisotropy", "UseAGBNormalMap", "SceneShadowMap", "GlowingObject",
    "ShowDiffuseMap", "ShowNormalMap", "ShowSpecMap", "ShowGlowMap", "ShowCubeMap", "IgnoreShadows",
    "ShowDiffuseLighting", "ShowSpecularLighting", "IgnoreNormalMap", "UsePCF", "FullLightingIndexed",
    "EndPublic"};

struct FxCheckVariant {
    const char* Name;
    std::map<std::string, int> Values;  // flags other than 0
};

const std::vector<FxCheckVariant>& FxCheckVariants() {
    static const std::vector<FxCheckVariant> variants = {
        {"rigid", {{"NbBones", 4}, {"NbUVSets", 1}, {"HasBaseMap", 1}, {"DepthWrite", 1}, {"DepthRead", 1}}},
        {"rigid without maps", {{"NbBones", 4}}},
        {"rigid, colours, two sets, glow", {{"NbBones", 4}, {"NbUVSets", 2}, {"HasVertexColor", 1}, {"HasBaseMap", 1},
                                            {"HasGlowMap", 1}, {"GlowingObject", 1}, {"Anisotropy", 3}}},
        {"skinned 20", {{"NbBones", 20}, {"NbBonesPerVertex", 4}, {"NbUVSets", 1}, {"HasBaseMap", 1}}},
        {"skinned 60", {{"NbBones", 60}, {"NbBonesPerVertex", 3}, {"NbUVSets", 1}, {"HasBaseMap", 1},
                        {"HasBT", 1}}},
        {"shadowed", {{"NbBones", 4}, {"NbUVSets", 1}, {"HasBaseMap", 1}, {"SceneShadowMap", 1}, {"Shadows", 1}}},
        {"shadowed with PCF", {{"NbBones", 4}, {"NbUVSets", 1}, {"HasBaseMap", 1}, {"SceneShadowMap", 1},
                               {"UsePCF", 1}, {"Shadows", 1}}},
        {"depth material", {{"NbBones", 4}, {"DummyFlag1", 1}}},
        {"BlurBilinear", {{"NbBones", 4}, {"NbUVSets", 1}, {"HasBaseMap", 1}, {"BlurMethod", 1}}},
        {"BlurGaussianX", {{"NbBones", 4}, {"NbUVSets", 1}, {"HasBaseMap", 1}, {"BlurMethod", 2}}},
        {"BlurGaussianY", {{"NbBones", 4}, {"NbUVSets", 1}, {"HasBaseMap", 1}, {"BlurMethod", 3}}},
        {"PostFinal", {{"NbBones", 4}, {"NbUVSets", 1}, {"HasBaseMap", 1}, {"HasShaderMap0", 1}, {"PostFinal", 1}}},
        {"GlowAssembly", {{"NbBones", 4}, {"NbUVSets", 1}, {"HasBaseMap", 1}, {"GlowAssembly", 1}}},
        {"RemoveLowLuminance", {{"NbBones", 4}, {"NbUVSets", 1}, {"HasBaseMap", 1}, {"RemoveLowLuminance", 1}}},
        {"Gutter", {{"NbBones", 4}, {"NbUVSets", 1}, {"HasBaseMap", 1}, {"Gutter", 1}}},
    };
    return variants;
}

std::vector<Dev::EffectDefine> FxCheckDefines(const FxCheckVariant& v) {
    std::vector<Dev::EffectDefine> defines;
    std::map<std::string, int> rest = v.Values;
    for (const char* flag : kFxCheckFlags) {
        auto it = rest.find(flag);
        defines.push_back({flag, std::to_string(it == rest.end() ? 0 : it->second)});
        if (it != rest.end()) rest.erase(it);
    }
    for (const auto& [name, value] : rest) defines.push_back({name, std::to_string(value)});  // material flags
    defines.push_back({"CFXLIBRARY_COMPILE", "1"});
    return defines;
}

bool FxCheckFile(const std::string& path) {
    std::string errors;
    Dev::Effect* effect = nullptr;
    if (Dev::Failed(Dev::CreateEffectFromFile(nullptr, path, nullptr, 0, 0, &effect, &errors))) {
        std::printf("FAILED %s (base):\n%s", path.c_str(), errors.c_str());
        return false;
    }
    Dev::EffectDesc desc;
    effect->GetDesc(&desc);
    effect->Release();
    if (desc.Techniques == 0) {
        std::printf("FAILED %s: no technique\n", path.c_str());
        return false;
    }
    bool ok = true;
    for (const FxCheckVariant& v : FxCheckVariants()) {
        const std::vector<Dev::EffectDefine> defines = FxCheckDefines(v);
        if (Dev::Failed(Dev::CreateEffectFromFile(nullptr, path, defines.data(),
                                                  static_cast<uint32_t>(defines.size()), 0, &effect, &errors))) {
            std::printf("FAILED %s (%s):\n%s", path.c_str(), v.Name, errors.c_str());
            ok = false;
            continue;
        }
        effect->Release();
    }
    if (ok)
        std::printf("ok %s: %u techniques, %zu variants\n", path.c_str(), desc.Techniques,
                    FxCheckVariants().size() + 1);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fxcheck <folder>\n");
        return 2;
    }
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(argv[1], ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (it->is_regular_file() && ext == ".fx") files.push_back(it->path().string());
    }
    if (ec || files.empty()) {
        std::printf("FAILED: no effect file under %s\n", argv[1]);
        return 1;
    }
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const std::string& f : files) ok = FxCheckFile(f) && ok;
    Dev::ShutDownGlslReflection();
    return ok ? 0 : 1;
}
