#include "Sdk/Serialize/ArchiveTxt.h"

#include <algorithm>
#include <cstring>

namespace Sdk {

SDK_IMPLEMENT_CLASS(CArchiveTxt, "CArchiveTxt", &CArchive::GetClassDesc())

size_t CArchiveMemoryStream::Read(void* data, size_t size) {
    const size_t count = std::min(size, m_strText.size() - m_uRead);
    std::memcpy(data, m_strText.data() + m_uRead, count);
    m_uRead += count;
    return count;
}

size_t CArchiveMemoryStream::Write(const void* data, size_t size) {
    m_strText.append(static_cast<const char*>(data), size);
    return size;
}

CArchiveTxt::~CArchiveTxt() = default;

bool CArchiveTxt::SetStream(CArchiveStream* stream) {
    m_pStream = stream;
    return stream != nullptr;
}

bool CArchiveTxt::SerializeText(const std::string& name, std::string& value) {
    if (!m_pStream) return true;
    if (m_bStoring) {
        TraceValue(name, value);
        const std::string line = value + "\n";
        return m_pStream->Write(line.data(), line.size()) == line.size();
    }
    value.clear();
    char c = 0;
    bool any = false;
    while (m_pStream->Read(&c, 1) == 1) {
        any = true;
        if (c == ' ' || c == '\n') break;
        value += c;
    }
    // Nothing left to read: the value is not held (rather than an empty one).
    if (!any) return false;
    if (!value.empty() && value.back() == '\r') value.pop_back();
    TraceValue(name, value);
    return true;
}

} // namespace Sdk
