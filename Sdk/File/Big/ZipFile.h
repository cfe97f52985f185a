#pragma once
// .zip archives (kind 0), read through libzip. Data is checked against the
// CRC of each entry while it is read.

#include <mutex>

#include "Sdk/File/Big/BigFile.h"

struct zip;

namespace Sdk {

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
