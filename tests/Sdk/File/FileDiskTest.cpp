#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "Sdk/File/FileDisk.h"
#include "tests/support/TempDir.h"

using Sdk::CFileBase;
using Sdk::CFileDisk;

namespace {

std::string ReadAll(CFileBase& file, uint32_t chunk) {
    std::string out;
    std::string buf(chunk, '\0');
    for (;;) {
        const uint32_t n = file.Read(buf.data(), chunk);
        out.append(buf.data(), n);
        if (n < chunk) return out;
    }
}

class FileDisk : public ::testing::Test {
protected:
    ::Test::CTempDir m_dir;
    const std::string m_digits = "0123456789";
};

TEST_F(FileDisk, WholeFileLoad) {
    const std::string path = m_dir.Write("ten.bin", m_digits);
    CFileDisk file;
    ASSERT_TRUE(file.Open(path, CFileBase::MODE_READ, 4096));
    // The capacity shrinks to the file size; the bytes are followed by a zero.
    EXPECT_EQ(file.GetBufferCapacity(), 10u);
    EXPECT_EQ(file.GetOpenReadCount(), 10u);
    ASSERT_NE(file.GetData(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetData())), m_digits);
    EXPECT_EQ(file.GetSize(), 10u);
    EXPECT_TRUE(file.OwnsBuffer());
    // The read position stays at the start.
    EXPECT_EQ(file.Tell(), 0);
    EXPECT_EQ(ReadAll(file, 4), m_digits);
}

TEST_F(FileDisk, TextModeTurnsCrLfIntoLf) {
    const std::string text = "a\r\nbb\r\n\r\nc\rd\r\n";
    const std::string path = m_dir.Write("text.txt", text);
    auto file = CFileDisk::CreateAndOpen(path, CFileBase::MODE_READ_TEXT, CFileDisk::WHOLE_FILE);
    ASSERT_TRUE(file->IsOpen());
    EXPECT_EQ(file->GetOpenReadCount(), 10u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->GetData())), "a\nbb\n\nc\rd\n");
    // A CR at the end of one stream read and its LF at the start of the next.
    CFileDisk unbuffered;
    ASSERT_TRUE(unbuffered.Open(path, CFileBase::MODE_READ_TEXT, 0));
    EXPECT_EQ(ReadAll(unbuffered, 2), "a\nbb\n\nc\rd\n");
    // Binary mode keeps every byte.
    CFileDisk binary;
    ASSERT_TRUE(binary.Open(path, CFileBase::MODE_READ, 0));
    EXPECT_EQ(ReadAll(binary, 3), text);
}

TEST_F(FileDisk, UnbufferedReadsAndWritesGoStraightToTheStream) {
    const std::string path = m_dir.File("plain.bin");
    {
        CFileDisk out;
        ASSERT_TRUE(out.Open(path, CFileBase::MODE_WRITE, 0));
        EXPECT_TRUE(out.IsUnbuffered());
        EXPECT_EQ(out.Write("abc", 3), 3u);
        EXPECT_EQ(out.Write("defg", 4), 4u);
        EXPECT_EQ(out.Write("x", 0), 0u);
        EXPECT_EQ(out.Read(nullptr, 0), 0u);
    }
    CFileDisk in;
    ASSERT_TRUE(in.Open(path, CFileBase::MODE_READ, 0));
    char buf[8] = {};
    EXPECT_EQ(in.Read(buf, 5), 5u);
    EXPECT_EQ(std::string(buf, 5), "abcde");
    EXPECT_EQ(in.Tell(), 5);
    EXPECT_EQ(in.Read(buf, 8), 2u);
    EXPECT_EQ(in.Write("zz", 2), 0u);  // read mode does not write
}

TEST_F(FileDisk, SeekInsideTheBufferMovesOnlyThePosition) {
    const std::string path = m_dir.Write("ten.bin", m_digits);
    CFileDisk file;
    ASSERT_TRUE(file.Open(path, CFileBase::MODE_READ, 4096));
    char buf[4] = {};
    ASSERT_EQ(file.Read(buf, 3), 3u);
    EXPECT_EQ(file.Seek(2, CFileBase::SEEK_FROM_CURRENT), 0);
    ASSERT_EQ(file.Read(buf, 1), 1u);
    EXPECT_EQ(buf[0], '5');  // the sixth byte
    EXPECT_EQ(file.Tell(), 6);
    // Outside the buffered data the stream moves, corrected by the unread bytes.
    EXPECT_EQ(file.Seek(-5, CFileBase::SEEK_FROM_CURRENT), 0);
    ASSERT_EQ(file.Read(buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), "12");
    EXPECT_EQ(file.Seek(-3, CFileBase::SEEK_FROM_END), 0);
    ASSERT_EQ(file.Read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "789");
    EXPECT_EQ(file.Seek(0, 7), -1);  // unknown origin: nothing moves
}

TEST_F(FileDisk, ReadLargerThanTheBufferKeepsFileOrder) {
    const std::string path = m_dir.Write("big.bin", "abcdefghijklmnopqrstuvwxyz");
    CFileDisk file;
    ASSERT_TRUE(file.Open(path, CFileBase::MODE_READ, 5));
    char buf[32] = {};
    ASSERT_EQ(file.Read(buf, 2), 2u);  // buffer now holds "abcde", 3 unread
    ASSERT_EQ(file.Read(buf, 10), 10u);
    EXPECT_EQ(std::string(buf, 10), "cdefghijkl");
    ASSERT_EQ(file.Read(buf, 4), 4u);  // refills the buffer
    EXPECT_EQ(std::string(buf, 4), "mnop");
    EXPECT_EQ(file.Tell(), 16);
}

TEST_F(FileDisk, BufferedWriteSpillsOnceAndFlushesOnDestruction) {
    const std::string path = m_dir.File("out.bin");
    std::string first(100, 'a');
    std::string second(5000, 'b');
    for (size_t i = 0; i < second.size(); ++i) second[i] = static_cast<char>('A' + i % 26);
    {
        CFileDisk file;
        ASSERT_TRUE(file.Open(path, CFileBase::MODE_WRITE, 4096));
        EXPECT_EQ(file.GetBufferCapacity(), 4096u);
        EXPECT_EQ(file.Write(first.data(), 100), 100u);
        EXPECT_EQ(file.Write(second.data(), 5000), 5000u);
        EXPECT_EQ(file.GetBufferPosition(), 1004u);  // 3996 filled the buffer, which went out
        EXPECT_EQ(::Test::CTempDir::Read(path).size(), 4096u);
        EXPECT_EQ(file.Tell(), 5100);
        EXPECT_EQ(file.GetSize(), 5100u);
    }
    EXPECT_EQ(::Test::CTempDir::Read(path), first + second);
}

TEST_F(FileDisk, SeekAndFlushInWriteMode) {
    const std::string path = m_dir.File("seek.bin");
    {
        CFileDisk file;
        ASSERT_TRUE(file.Open(path, CFileBase::MODE_WRITE, 64));
        file.Write("0123456789", 10);
        // Back 4 from the logical position (the pending bytes count).
        EXPECT_EQ(file.Seek(-4, CFileBase::SEEK_FROM_CURRENT), 0);
        file.Write("xy", 2);
        EXPECT_TRUE(file.Flush());
        EXPECT_EQ(::Test::CTempDir::Read(path), "012345xy89");
    }
    EXPECT_EQ(::Test::CTempDir::Read(path), "012345xy89");
}

TEST_F(FileDisk, AppendAndTextLines) {
    const std::string path = m_dir.Write("log.txt", "first\n");
    {
        CFileDisk file;
        ASSERT_TRUE(file.Open(path, CFileBase::MODE_APPEND | CFileBase::MODE_TEXT, 16));
        EXPECT_TRUE(file.WriteLine("second"));
        EXPECT_TRUE(file.WriteLine(""));
        EXPECT_TRUE(file.WriteLine("third line, longer than the buffer"));
    }
    EXPECT_EQ(::Test::CTempDir::Read(path), "first\nsecond\n\nthird line, longer than the buffer\n");

    // Mode 10 creates or truncates.
    {
        auto file = CFileDisk::CreateAndOpen(path, CFileBase::MODE_WRITE_TEXT, 4096);
        ASSERT_TRUE(file->IsOpen());
        file->WriteLine("only");
    }
    EXPECT_EQ(::Test::CTempDir::Read(path), "only\n");
}

TEST_F(FileDisk, ReadLineLimitsAndLineEnds) {
    const std::string longLine(2048 + 10, 'q');
    const std::string exact(2048, 'e');
    const std::string path =
        m_dir.Write("lines.txt", "one\r\ntwo\n\n" + longLine + "\n" + exact + "\r\n" + "last");
    for (uint32_t bufferSize : {0u, 7u, CFileDisk::WHOLE_FILE}) {
        CFileDisk file;
        ASSERT_TRUE(file.Open(path, CFileBase::MODE_READ, bufferSize));
        std::string line;
        std::vector<std::string> lines;
        while (file.ReadLine(line)) lines.push_back(line);
        const std::vector<std::string> expected = {"one",  "two", "", std::string(2048, 'q'), std::string(10, 'q'),
                                                   exact, "last"};
        EXPECT_EQ(lines, expected) << "buffer " << bufferSize;
    }
}

TEST_F(FileDisk, OpenFailures) {
    CFileDisk file;
    EXPECT_FALSE(file.Open("", CFileBase::MODE_READ, 0));
    EXPECT_FALSE(file.Open(m_dir.File("missing"), CFileBase::MODE_READ, 4096));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Read(nullptr, 1), 0u);
    EXPECT_EQ(file.Tell(), 0);
    EXPECT_EQ(file.Seek(1, 0), 0);
    // Read together with write is refused.
    const std::string path = m_dir.Write("rw.txt", "keep");
    EXPECT_FALSE(file.Open(path, CFileBase::MODE_READ | CFileBase::MODE_WRITE, 0));
    EXPECT_EQ(::Test::CTempDir::Read(path), "keep");
    // An empty file read whole has no buffer.
    const std::string empty = m_dir.Write("empty.txt", "");
    ASSERT_TRUE(file.Open(empty, CFileBase::MODE_READ, CFileDisk::WHOLE_FILE));
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_EQ(file.GetSize(), 0u);
    std::string line;
    EXPECT_FALSE(file.ReadLine(line));
}

TEST_F(FileDisk, CallerBufferAndKeptBuffer) {
    const std::string path = m_dir.Write("ten.bin", m_digits);
    uint8_t own[11];
    std::memset(own, 0x55, sizeof own);
    {
        CFileDisk file;
        ASSERT_TRUE(file.Open(path, CFileBase::MODE_READ, 10, own));
        EXPECT_FALSE(file.OwnsBuffer());
        EXPECT_FALSE(file.IsBufferOwned());
        EXPECT_EQ(file.GetData(), own);
    }
    EXPECT_EQ(std::string(reinterpret_cast<char*>(own)), m_digits);  // zero-terminated, not freed

    uint8_t* kept = nullptr;
    {
        auto file = CFileDisk::CreateAndOpen(path, CFileBase::MODE_READ);
        ASSERT_TRUE(file->IsOpen());
        file->SetKeepBuffer(true);
        EXPECT_TRUE(file->IsBufferOwned());
        kept = file->GetData();
    }
    EXPECT_EQ(std::string(reinterpret_cast<char*>(kept)), m_digits);
    std::free(kept);
}

TEST_F(FileDisk, MemoryContent) {
    auto file = CFileDisk::CreateFromMemory("abc\ndef", 7);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->IsOpen());
    EXPECT_EQ(file->GetSize(), 7u);
    EXPECT_EQ(file->GetData()[7], 0);
    std::string line;
    ASSERT_TRUE(file->ReadLine(line));
    EXPECT_EQ(line, "abc");
    EXPECT_EQ(file->Tell(), 4);
    EXPECT_EQ(file->Write("x", 1), 0u);
    EXPECT_EQ(file->Seek(-1, CFileBase::SEEK_FROM_END), 0);
    char c = 0;
    EXPECT_EQ(file->Read(&c, 5), 1u);
    EXPECT_EQ(c, 'f');
    EXPECT_EQ(file->Seek(1, CFileBase::SEEK_FROM_END), -1);

    auto empty = CFileDisk::CreateFromMemory(nullptr, 0);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetSize(), 0u);
}

TEST(FileBase, MemoryFileOverABlock) {
    const char block[] = "line1\nline2";
    CFileBase file(block, 11);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), 11u);
    EXPECT_EQ(file.GetBuffer(), reinterpret_cast<const uint8_t*>(block));
    EXPECT_FALSE(file.OwnsBuffer());
    std::string line;
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "line1");
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "line2");
    EXPECT_FALSE(file.ReadLine(line));
    EXPECT_EQ(file.Write("x", 1), 0u);
    EXPECT_EQ(file.Seek(0, CFileBase::SEEK_FROM_START), 0);
    EXPECT_EQ(ReadAll(file, 4), "line1\nline2");

    CFileBase closed;
    EXPECT_FALSE(closed.IsOpen());
    char c;
    EXPECT_EQ(closed.Read(&c, 1), 0u);
}

} // namespace
