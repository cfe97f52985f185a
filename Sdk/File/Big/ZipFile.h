#pragma once
// .zip archives (kind 0), read through libzip. Data is checked against the
// CRC of each entry while it is read.

#include <mutex>
#include <string>

#include "Sdk/File/Big/BigFile.h"

struct zip;

namespace Sdk {

// The text of a libzip error code (as zip_open and zip_fclose give them).
std::string ZipErrorText(int code);

class CBigFileZip : public CBigFile {
public:
    CBigFileZip() = default;
    ~CBigFileZip() override;
    int GetKind() const override { return ARCHIVE_ZIP; }

protected:
    bool DoOpen(std::string& error) override;
    bool DoRead(const SEntry& entry, std::string& out, std::string& error) const override;
    void DoClose() override;

private:
    struct zip* m_pZip = nullptr;
    mutable std::mutex m_mutex;
};

} // namespace Sdk
