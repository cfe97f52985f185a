#include "Sdk/Common/Signal.h"

#include <atomic>

namespace Sdk {

uint16_t TakeIDListId() {
    static std::atomic<uint32_t> s_counter{0};
    while (true) {
        const uint16_t id = static_cast<uint16_t>(s_counter.fetch_add(1) + 1);
        if (id != 0) return id;
    }
}

} // namespace Sdk
