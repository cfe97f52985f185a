#include "game/App/Product.h"

namespace KR {

const char* GetProductTitle() { return kProductTitle; }

} // namespace KR
