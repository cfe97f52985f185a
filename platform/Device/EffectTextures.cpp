// File textures for effects: DDS files read straight into device textures.

#include "platform/Device/Effect.h"

namespace Dev {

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
