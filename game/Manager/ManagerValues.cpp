#include "game/Manager/ManagerValues.h"

#include <cstring>

#include "Sdk/Common/Any.h"
#include "Sdk/Common/ListParse.h"
#include "Sdk/Serialize/Archive.h"

namespace KR {

namespace {

// Reads the next list into a fresh container; a non-empty one replaces out.
template <class TContainer>
bool ReadManagerList(const char* text, size_t& cursor, TContainer& out) {
    TContainer items;
    if (!Sdk::ParseList(text, cursor, items)) return false;
    if (!items.empty()) out = std::move(items);
    return true;
}

} // namespace

bool ParseIntList(const char* text, size_t& cursor, std::vector<int32_t>& out) {
    return ReadManagerList(text, cursor, out);
}

bool ParseIntLinkedList(const char* text, size_t& cursor, std::list<int32_t>& out) {
    return ReadManagerList(text, cursor, out);
}

bool ParseByteList(const char* text, size_t& cursor, std::vector<uint8_t>& out) {
    return ReadManagerList(text, cursor, out);
}

bool ParseFloatArray(const char* text, size_t& cursor, float* out, size_t capacity) {
    if (!text) return false;
    const size_t length = std::strlen(text);
    if (cursor >= length) return false;
    const char* open = std::strchr(text + cursor, '(');
    if (open && open[1] == '(') return false; // a list of groups is no float list
    return Sdk::ParseList(text, cursor, out, capacity);
}

std::vector<int32_t> ParseIntVector(const std::string& text) {
    std::vector<int32_t> values;
    size_t cursor = 0;
    ParseIntList(text.c_str(), cursor, values);
    return values;
}

bool FormatFloat4List(const float values[4], std::string& text) {
    text = "(";
    for (int i = 0; i < 4; ++i) {
        if (i) text += ',';
        text += Sdk::CAny::FormatDouble(static_cast<double>(values[i]));
    }
    text += ')';
    return true;
}

bool SerializeFloat4(Sdk::CArchive* archive, const std::string& name, float values[4]) {
    if (!archive) return false;
    std::string text = "()";
    if (archive->IsStoring()) FormatFloat4List(values, text);
    if (!archive->SerializeText(name, text)) return false;
    if (archive->IsLoading()) {
        size_t cursor = 0;
        ParseFloatArray(text.c_str(), cursor, values, 4);
    }
    return true;
}

std::string MakeBoolString(const bool& value) { return value ? "1" : "0"; }

} // namespace KR
