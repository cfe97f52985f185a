#include "Sdk/App/ID.h"

#include "Sdk/Common/StrFormat.h"

namespace Sdk {

std::string ID::ToString() const {
    return StrFormat("%u:%u:%u", static_cast<unsigned>(m_uStoreId), static_cast<unsigned>(m_uSlot),
                     static_cast<unsigned>(m_uSerial));
}

} // namespace Sdk
