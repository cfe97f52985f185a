// modelgen <data folder> [type table]: writes the generated model set into the
// data folder, with the models of the character types the table lists.
// modelgen --large <file> <triangles> <nodes>: writes one large model.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine3d/main/PrMainLibrary.h"
#include "tools/modelgen/ModelGen.h"

int main(int argc, char** argv) {
    const bool large = argc == 5 && std::strcmp(argv[1], "--large") == 0;
    if (argc != 2 && argc != 3 && !large) {
        std::fprintf(stderr,
                     "usage: modelgen <data folder> [type table]\n       modelgen --large <file> <triangles> <nodes>\n");
        return 2;
    }
    PrMainLibraryStartUp();
    bool ok = false;
    if (large) {
        PrPointer<PrNode> root = ModelGen::BuildLargeModel(static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)),
                                                           static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10)));
        ok = ModelGen::SaveModel(root, argv[2]);
    } else {
        ok = ModelGen::GenerateContent(argv[1], argc == 3 ? argv[2] : "");
    }
    PrMainLibraryShutDown();
    if (!ok) std::fprintf(stderr, "modelgen: could not write the models\n");
    return ok ? 0 : 1;
}
