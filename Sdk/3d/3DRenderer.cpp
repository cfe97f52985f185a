// The kit's 3D renderer (see 3DRenderer.h).
#include "Sdk/3d/3DRenderer.h"
