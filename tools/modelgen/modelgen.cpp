// modelgen <data folder>: writes the generated model set into the data folder.
// modelgen --large <file> <triangles> <nodes>: writes one large model.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine3d/main/PrMainLibrary.h"
#include "tools/modelgen/ModelGen.h"

int main(int argc, char** argv) {
    const bool large = argc == 5 && std::strcmp(argv[1], "--large") == 0;
    if (argc != 2 && !large) {
        std::fprintf(stderr, "usage: modelgen <data folder>\n       modelgen --large <file> <triangles> <nodes>\n");
        return 2;
    }
    PrMainLibraryStartUp();
    bool ok = false;
    if (large) {
        PrPointer<PrNode> root = ModelGen::BuildLargeModel(static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)),
                                                           static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10)));
        ok = ModelGen::SaveModel(root, argv[2]);
    } else {
        ok = ModelGen::GenerateContent(argv[1]);
    }
    PrMainLibraryShutDown();
    if (!ok) std::fprintf(stderr, "modelgen: could not write the models\n");
    return ok ? 0 : 1;
}
