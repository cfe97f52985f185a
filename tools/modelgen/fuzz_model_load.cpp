// libFuzzer entry: every input is loaded as a model file (the core's and the
// animation library's classes registered), read as a KFM file, then as an
// image file through each image reader. A load may fail; it must never read
// or write out of bounds, leak or crash.

#include <cstddef>
#include <cstdint>

#include "engine3d/animation/PrAnimationLibrary.h"
#include "engine3d/animation/PrKFMTool.h"
#include "engine3d/main/PrImageReaders.h"
#include "engine3d/main/PrMainLibrary.h"
#include "engine3d/main/PrStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        PrAnimationLibraryRegister();
        PrLibrariesStartUp();
        return true;
    }();
    (void)started;
    if (size > (1u << 20)) return 0;
    const auto bytes = static_cast<uint32_t>(size);
    {
        PrStream stream;
        stream.LoadBuffer(data, bytes);
    }
    {
        PrPointer<PrKFMTool> tool = new PrKFMTool;
        tool->ReadBuffer(reinterpret_cast<const char*>(data), size, "Data/3d/Skin/Fuzz.kfm");
    }
    static PrBMPReader bmp;
    static PrTGAReader tga;
    static PrDDSReader dds;
    static PrSGIReader sgi;
    for (PrImageReader* reader : {static_cast<PrImageReader*>(&bmp), static_cast<PrImageReader*>(&tga),
                                  static_cast<PrImageReader*>(&dds), static_cast<PrImageReader*>(&sgi)}) {
        PrMemStream stream(data, bytes);
        reader->ReadFile(stream, nullptr);
    }
    return 0;
}
