#include "platform/Device/Effect.h"

namespace Dev {

Result CreateEffectFromFile(Device*, const std::string& path, const EffectDefine*, uint32_t, uint32_t,
                            Effect** effect, std::string* errors) {
    if (effect) *effect = nullptr;
    if (errors) *errors = path + ": effects are not available yet";
    return D3DERR_NOTAVAILABLE;
}

Result CreateEffect(Device*, const std::string&, const std::string& path, const EffectDefine*, uint32_t,
                    uint32_t, Effect** effect, std::string* errors) {
    if (effect) *effect = nullptr;
    if (errors) *errors = path + ": effects are not available yet";
    return D3DERR_NOTAVAILABLE;
}

uint32_t ParseShaderProfile(const std::string&) { return 0; }
bool VertexInputSemantic(const std::string&, ShaderSemantic*) { return false; }
Result GetImageInfoFromFile(const std::string&, ImageInfo*) { return D3DERR_NOTAVAILABLE; }
Result CreateTextureFromFile(Device*, const std::string&, uint32_t, uint32_t, Texture** texture) {
    if (texture) *texture = nullptr;
    return D3DERR_NOTAVAILABLE;
}
Result CreateCubeTextureFromFile(Device*, const std::string&, uint32_t, uint32_t, CubeTexture** texture) {
    if (texture) *texture = nullptr;
    return D3DERR_NOTAVAILABLE;
}
Result CreateVolumeTextureFromFile(Device*, const std::string&, uint32_t, uint32_t, BaseTexture** texture) {
    if (texture) *texture = nullptr;
    return D3DERR_NOTAVAILABLE;
}

} // namespace Dev
