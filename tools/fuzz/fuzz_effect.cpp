// libFuzzer entry for effect files (".fx"): the input is read as an effect
// description with a few defines (preprocessor, GLSL blocks, parameters,
// samplers, techniques, pass states). A file may be refused with a message;
// it must never read or write out of bounds, leak, recurse without bound or
// crash. The GLSL compiler is not run: it is the system glslang's.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Device/EffectModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Dev::EffectDefine defines[] = {{"NbBones", "20"}, {"BlurMethod", "3"}, {"CFXLIBRARY_COMPILE", "1"}};
    Dev::Fx::File file;
    std::string errors;
    if (Dev::Fx::ParseEffectText(text, "/nonexistent/fuzz.fx", defines, 3, &file, &errors)) {
        for (const Dev::Fx::Value* v : file.Parameters) (void)Dev::Fx::GlslTypeOf(*v);
    }
    return 0;
}
