#include "game/DB/DatabaseEnvironment.h"

namespace KR {

namespace {
CDatabaseEnvironment* s_pCurrent = nullptr;
}

CDatabaseEnvironment* CDatabaseEnvironment::GetCurrent() { return s_pCurrent; }

CDatabaseEnvironment* CDatabaseEnvironment::SetCurrent(CDatabaseEnvironment* environment) {
    CDatabaseEnvironment* previous = s_pCurrent;
    s_pCurrent = environment;
    return previous;
}

} // namespace KR
