#include "Sdk/Serialize/Archive.h"

#include <cinttypes>
#include <cstdio>

#include "Sdk/Common/Any.h"
#include "Sdk/Common/Log.h"

namespace Sdk {

SDK_IMPLEMENT_CLASS(CArchive, "CArchive")

namespace {

std::string Decimal(long long value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", value);
    return buf;
}

} // namespace

CArchive::~CArchive() = default;

bool CArchive::BeginSection(const std::string& name) {
    if (m_pLog) SDK_LOG(m_pLog).BeginBlock(name);
    return true;
}

bool CArchive::EndSection(const std::string& name) {
    if (m_pLog) SDK_LOG(m_pLog).EndBlock(name);
    return true;
}

void CArchive::TraceValue(const std::string& name, const std::string& value) const {
    if (m_pLog) SDK_LOG(m_pLog).WriteLine(name + " = " + value);
}

// The common shape of every typed exchange.
#define SDK_ARCHIVE_EXCHANGE(Type, ToText, FromText)  \
    bool CArchive::Serialize(const std::string& name, Type& value) { \
        std::string text;                                            \
        if (m_bStoring) text = (ToText);                             \
        if (!SerializeText(name, text)) return false;                \
        if (!m_bStoring) value = (FromText);                         \
        return true;                                                 \
    }

SDK_ARCHIVE_EXCHANGE(double, CAny::FormatDouble(value), CAny::ParseDouble(text.c_str()))
SDK_ARCHIVE_EXCHANGE(float, CAny::FormatDouble(static_cast<double>(value)),
                     static_cast<float>(CAny::ParseDouble(text.c_str())))
SDK_ARCHIVE_EXCHANGE(uint64_t, std::to_string(value), CAny::ParseUInt64(text.c_str()))
SDK_ARCHIVE_EXCHANGE(uint32_t, Decimal(static_cast<int32_t>(value)),
                     static_cast<uint32_t>(CAny::ParseInt32(text.c_str())))
SDK_ARCHIVE_EXCHANGE(uint16_t, Decimal(value), static_cast<uint16_t>(CAny::ParseInt32(text.c_str())))
SDK_ARCHIVE_EXCHANGE(uint8_t, Decimal(value), static_cast<uint8_t>(CAny::ParseInt32(text.c_str())))
SDK_ARCHIVE_EXCHANGE(int64_t, Decimal(value), CAny::ParseInt64(text.c_str()))
SDK_ARCHIVE_EXCHANGE(int32_t, Decimal(value), CAny::ParseInt32(text.c_str()))
SDK_ARCHIVE_EXCHANGE(int16_t, Decimal(value), static_cast<int16_t>(CAny::ParseInt32(text.c_str())))
SDK_ARCHIVE_EXCHANGE(int8_t, Decimal(value), static_cast<int8_t>(CAny::ParseInt32(text.c_str())))
SDK_ARCHIVE_EXCHANGE(bool, std::string(value ? "1" : "0"), CAny::ParseInt32(text.c_str()) != 0)

#undef SDK_ARCHIVE_EXCHANGE

CArchiveSection::CArchiveSection(CArchive* archive, std::string name)
    : m_pArchive(archive), m_strName(std::move(name)) {
    if (m_pArchive) m_pArchive->BeginSection(m_strName);
}

CArchiveSection::~CArchiveSection() {
    if (m_pArchive) m_pArchive->EndSection(m_strName);
}

} // namespace Sdk
