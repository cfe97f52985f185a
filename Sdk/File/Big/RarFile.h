#pragma once
// .rar archives (kind 1), read-only through libarchive (RAR 4 and RAR 5).
// libarchive reads a RAR archive front to back, so each read walks the
// headers again up to the entry. libarchive checks the header CRCs; for
// RAR 4 the data CRC of each file header is taken from a walk of our own
// over the block headers and checked after every read (libarchive leaves
// stored entries unchecked). RAR 5 data is checked by libarchive.

#include "Sdk/File/Big/BigFile.h"

struct archive;

namespace Sdk {

class CBigFileRar : public CBigFile {
public:
    CBigFileRar() = default;
    ~CBigFileRar() override = default;
    int GetKind() const override { return ARCHIVE_RAR; }

protected:
    bool DoOpen(std::string& error) override;
    bool DoRead(const SEntry& entry, std::string& out, std::string& error) const override;

private:
    bool m_bCheckCrc = false;
};

} // namespace Sdk
