// Byte streams: the buffered file, the memory stream, text lines and the
// search path of texture names.

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "engine3d/main/PrBinaryStream.h"

TEST(Files, BufferedReadsAndWrites) {
    CTestTempDir dir;
    std::string content;
    for (int i = 0; i < 300; ++i) content += static_cast<char>(i);
    const std::string path = dir.Write("data.bin", content);
    for (uint32_t bufferSize : {0u, 16u, 32768u}) {
        PrFile file(path.c_str(), PrFile::READ_ONLY, bufferSize);
        ASSERT_TRUE(file.IsReady());
        EXPECT_EQ(file.GetLength(), 300u);
        char first[4];
        ASSERT_EQ(file.Read(first, 4), 4u);
        file.Seek(-4, 1);  // back inside the buffer
        char again[100];
        ASSERT_EQ(file.Read(again, 100), 100u);
        EXPECT_EQ(std::string(again, 100), content.substr(0, 100)) << bufferSize;
        uint64_t left = 0;
        ASSERT_TRUE(file.GetBytesLeft(left));
        EXPECT_EQ(left, 200u);
        char rest[400];
        EXPECT_EQ(file.Read(rest, 400), 200u);
    }
    {
        PrFile out(dir.File("out.bin").c_str(), PrFile::WRITE_ONLY, 16);
        ASSERT_TRUE(out.IsReady());
        EXPECT_EQ(out.Write(content.data(), 10), 10u);
        EXPECT_EQ(out.Write(content.data() + 10, 290), 290u);
    }
    EXPECT_EQ(CTestTempDir::Read(dir.File("out.bin")), content);
    PrFile missing(dir.File("none.bin").c_str(), PrFile::READ_ONLY, 16);
    EXPECT_FALSE(missing.IsReady());
    char c;
    EXPECT_EQ(missing.Read(&c, 1), 0u);
}

TEST(Files, MemoryStreams) {
    PrMemStream out;
    std::vector<char> bytes(1000, 'x');
    EXPECT_EQ(out.Write(bytes.data(), 1000), 1000u);
    EXPECT_EQ(out.GetCapacity(), 1024u);
    std::vector<char> more(3000, 'y');
    EXPECT_EQ(out.Write(more.data(), 3000), 3000u);
    EXPECT_EQ(out.GetCapacity(), 4000u);
    const std::vector<char> detached = out.Detach();
    EXPECT_EQ(detached.size(), 4000u);

    const char text[] = {'a', 'b', '\r', '\n', 'c', 'd'};
    PrMemStream in(text, sizeof(text));
    char line[16];
    EXPECT_EQ(in.ReadTextLine(line, 16), 4u);
    EXPECT_STREQ(line, "ab");
    EXPECT_EQ(in.ReadTextLine(line, 16), 2u);
    EXPECT_STREQ(line, "cd");
    EXPECT_EQ(in.Write("z", 1), 0u);  // a stream over a caller's buffer takes no writes
}

TEST(Files, SearchPathCandidates) {
    PrSearchPath search;
    search.SetBaseFromFile("Data\\Models\\ball.pmf");
    search.SetTarget("Textures\\ball.dds");
    search.Restart();
    std::vector<std::string> candidates;
    std::string candidate;
    while (search.NextCandidate(candidate)) candidates.push_back(candidate);
    EXPECT_EQ(candidates, (std::vector<std::string>{"Textures/ball.dds", "ball.dds", "Data/Models/Textures/ball.dds",
                                                    "Data/Models/ball.dds"}));
    EXPECT_FALSE(search.NextCandidate(candidate));
}

TEST(Files, RandomUnitFloatStaysInRange) {
    for (int i = 0; i < 1000; ++i) {
        const float v = PrRandomUnitFloat();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}
