#pragma once
// .rar archives (kind 1), read-only through libarchive (RAR 4 and RAR 5).
// libarchive reads a RAR archive front to back, so each read walks the
// headers again up to the entry; header and data CRCs are checked.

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
};

} // namespace Sdk
