// libFuzzer entry for the kit's data parser. The first byte of an input picks
// the reader (XML, cfg, csv, SpreadsheetML xls, ods, or the format the parser
// detects; the rest of the input is the file), then the parsed tree is walked
// and looked up the way the game reads its data files, and written back out.
// A text may fail to parse; it must never read or write out of bounds, leak,
// recurse without bound or crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"

namespace {

class CFuzzDataHandler : public Sdk::CDataParser::IHandler {
public:
    void Begin(const std::string& key, void*) override { m_size += key.size(); }
    void SetValue(const std::string& value) override { m_size += value.size(); }
    void End() override {}
    size_t m_size = 0;
};

// Reads every node the way callers do: names, values in each type, and
// lookups by the child names and by paths made of them.
void WalkDataTree(const Sdk::CDataTree& node, int depth, size_t& budget) {
    if (budget == 0) return;
    --budget;
    (void)node.GetValueString();
    (void)node.GetValueInt32();
    (void)node.GetValueFloat();
    (void)node.GetValueBool();
    (void)node.GetValueStringList();
    const std::string& name = node.GetName();
    (void)node.FindChild(name);
    (void)node.FindDescendant(name);
    (void)node.GetChildIntList(name);
    (void)node.GetChildIntPair(name);
    (void)node.GetChildFloatPair(name);
    (void)node.CountChildren(name);
    if (depth > 64) return;
    for (size_t i = 0; i < node.GetChildCount(); ++i) {
        const Sdk::CDataTree* child = node.GetChild(i);
        if (child == nullptr) continue;
        const std::string path = child->GetName() + "/" + name;
        (void)node.GetChildString(path, std::string());
        (void)node.GetChildInt(child->GetName(), 0);
        (void)node.GetChildUInt(child->GetName(), 0);
        (void)node.GetChildRange(child->GetName());
        (void)node.FindGrandChild(child->GetName(), name);
        WalkDataTree(*child, depth + 1, budget);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        // Parse failures are logged; the fuzz run keeps its output short.
        Sdk::CLog::SetCurrent(nullptr);
        return true;
    }();
    (void)started;
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int selector = data[0] % 7;
    std::unique_ptr<Sdk::CDataTree> tree;
    if (selector <= Sdk::CDataParser::FORMAT_ODS) {
        tree = Sdk::CDataParser::ParseTextAs(text, static_cast<Sdk::CDataParser::EFormat>(selector), "fuzz");
    } else if (selector == 5) {
        tree = Sdk::CDataParser::ParseText(text);
    } else {
        // The configuration-text mode and the plain csv rows.
        Sdk::CDataParser parser;
        CFuzzDataHandler handler;
        parser.SetDefaultHandler(&handler);
        parser.ParseConfigText(text);
        std::vector<std::vector<std::string>> rows;
        Sdk::CDataParser::ParseCsvRows(text, rows, "fuzz");
    }
    if (tree) {
        size_t budget = 4096;
        WalkDataTree(*tree, 0, budget);
        std::string out;
        for (int form = 0; form < 4; ++form) Sdk::WriteDataTreeText(tree.get(), "", "Root", &out, form, form & 1);
    }
    return 0;
}
