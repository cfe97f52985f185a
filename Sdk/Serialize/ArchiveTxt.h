#pragma once
// Sdk::CArchiveTxt: an archive over an optional byte stream. Storing writes
// each value's text followed by "\n" (the names are not written: the text is
// the values alone, one per line, in serialising order); loading reads a
// value up to the next blank or line end. Without a stream every exchange
// succeeds and moves nothing.

#include <cstddef>
#include <string>

#include "Sdk/Serialize/Archive.h"

namespace Sdk {

// The byte stream under a text archive: each call moves up to size bytes and
// returns how many it moved.
class CArchiveStream {
public:
    virtual ~CArchiveStream() = default;
    virtual size_t Read(void* data, size_t size) = 0;
    virtual size_t Write(const void* data, size_t size) = 0;
};

// A stream over a text in memory: writes append, reads consume from the front.
class CArchiveMemoryStream : public CArchiveStream {
public:
    CArchiveMemoryStream() = default;
    explicit CArchiveMemoryStream(std::string text) : m_strText(std::move(text)) {}
    size_t Read(void* data, size_t size) override;
    size_t Write(const void* data, size_t size) override;
    const std::string& GetText() const { return m_strText; }
    void SetText(std::string text) { m_strText = std::move(text); m_uRead = 0; }

private:
    std::string m_strText;
    size_t m_uRead = 0;
};

class CArchiveTxt : public CArchive {
    SDK_DECLARE_CLASS(CArchiveTxt)
public:
    CArchiveTxt() = default;
    ~CArchiveTxt() override;

    bool SerializeText(const std::string& name, std::string& value) override;

    // Sets the stream (not owned); true when it is not null.
    virtual bool SetStream(CArchiveStream* stream);
    CArchiveStream* GetStream() const { return m_pStream; }

protected:
    CArchiveStream* m_pStream = nullptr;
};

} // namespace Sdk
