// Data tree speed: parsing a configuration-sized XML text (about 1 MB) and
// 100,000 slash-path lookups on the parsed tree.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"

namespace {

constexpr int kGroups = 100;
constexpr int kItems = 50;
constexpr int kTreeLookups = 100000;

class CDataTreeFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        if (!s_text.empty()) return;
        s_text = "<Game>\n";
        char line[1024];
        for (int g = 0; g < kGroups; ++g) {
            std::snprintf(line, sizeof line, "    <Group%d>\n", g);
            s_text += line;
            for (int i = 0; i < kItems; ++i) {
                std::snprintf(line, sizeof line,
                              "        <Item%d>\n"
                              "            <Name>Item number %d of group %d</Name>\n"
                              "            <Value>%d</Value>\n"
                              "            <Range>(%d,%d)</Range>\n"
                              "            <List>(1,2,(3,4),5)</List>\n"
                              "            <Enabled>1</Enabled>\n"
                              "            <Colour>(0.25,0.5,0.75,1)</Colour>\n"
                              "        </Item%d>\n",
                              i, i, g, g * 1000 + i, i, i + 10, i);
                s_text += line;
            }
            std::snprintf(line, sizeof line, "    </Group%d>\n", g);
            s_text += line;
        }
        s_text += "</Game>\n";
        s_tree = Sdk::ParseDataTreeText(s_text);

        // Mixed-case paths spread over the whole tree.
        static const char* const fields[] = {"Value", "NAME", "range", "Enabled"};
        s_paths.reserve(kTreeLookups);
        for (int k = 0; k < kTreeLookups; ++k) {
            const int g = (k * 37) % kGroups, i = (k * 13) % kItems;
            std::snprintf(line, sizeof line, "%s%d/Item%d/%s", (k & 1) ? "group" : "GROUP", g, i, fields[k % 4]);
            s_paths.emplace_back(line);
        }
    }

    static std::string s_text;
    static std::unique_ptr<Sdk::CDataTree> s_tree;
    static std::vector<std::string> s_paths;
};

std::string CDataTreeFixture::s_text;
std::unique_ptr<Sdk::CDataTree> CDataTreeFixture::s_tree;
std::vector<std::string> CDataTreeFixture::s_paths;

BENCHMARK_DEFINE_F(CDataTreeFixture, ParseXml1MB)(benchmark::State& state) {
    for (auto _ : state) {
        auto tree = Sdk::ParseDataTreeText(s_text);
        if (!tree) state.SkipWithError("the text did not parse");
        benchmark::DoNotOptimize(tree.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(s_text.size()));
}
BENCHMARK_REGISTER_F(CDataTreeFixture, ParseXml1MB)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(CDataTreeFixture, PathLookups100k)(benchmark::State& state) {
    if (!s_tree) {
        state.SkipWithError("the text did not parse");
        return;
    }
    const Sdk::CDataTree& tree = *s_tree;
    for (auto _ : state) {
        size_t found = 0;
        for (const std::string& path : s_paths)
            if (tree.FindChild(path)) ++found;
        if (found != s_paths.size()) state.SkipWithError("a lookup failed");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kTreeLookups);
}
BENCHMARK_REGISTER_F(CDataTreeFixture, PathLookups100k)->Unit(benchmark::kMillisecond);

} // namespace
