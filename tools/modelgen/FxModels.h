#pragma once
// The generated effect phase models under "3d/Fx": small textured quads
// turned by a transform controller whose key range is the phase's length.

#include <string>

#include "engine3d/main/PrNode.h"

namespace ModelGen {

// One phase model: a quad of the size spinning about Z for `period` seconds
// (looping or played once); a period of 0 gives a still model.
PrNode* BuildFxPhase(const char* name, float size, float period, bool loop);
// Writes the effect phase models under the data folder; false on the first failure.
bool GenerateFxModels(const std::string& dataDir);

} // namespace ModelGen
