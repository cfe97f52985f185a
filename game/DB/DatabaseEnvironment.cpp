#include "game/DB/DatabaseEnvironment.h"

namespace KR {

namespace {
CDatabaseEnvironment* s_pCurrentEnvironment = nullptr;
}

CDatabaseEnvironment* CDatabaseEnvironment::GetCurrent() { return s_pCurrentEnvironment; }

CDatabaseEnvironment* CDatabaseEnvironment::SetCurrent(CDatabaseEnvironment* environment) {
    CDatabaseEnvironment* previous = s_pCurrentEnvironment;
    s_pCurrentEnvironment = environment;
    return previous;
}

} // namespace KR
