// XML data files: TinyXML reads them; the writer is our own (it must produce
// the exact layout that the saved files and archive texts rely on).

#include <cstring>

#include <tinyxml.h>

#include "Sdk/Common/StrFormat.h"
#include "Sdk/Data/DataFormats.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Utility/String.h"

namespace Sdk {

// ---------------------------------------------------------------- escaping

namespace {

// The 22 bytes that the writer replaces, with their references.
const char* EscapeFor(unsigned char c) {
    static const char* const s_latin[16] = {
        "&#224;", "&#225;", "&#226;", "&#227;", "&#228;", "&#229;", "&#230;", "&#231;",
        "&#232;", "&#233;", "&#234;", "&#235;", "&#236;", "&#237;", "&#238;", "&#239;",
    };
    switch (c) {
    case '"': return "&#034;";
    case '&': return "&#038;";
    case '\'': return "&#039;";
    case '<': return "&#060;";
    case '>': return "&#062;";
    case '\\': return "&#092;";
    default: return (c >= 0xE0 && c <= 0xEF) ? s_latin[c - 0xE0] : nullptr;
    }
}

} // namespace

bool EscapeXmlText(std::string& text) {
    size_t first = 0;
    while (first < text.size() && !EscapeFor(static_cast<unsigned char>(text[first]))) ++first;
    if (first == text.size()) return false;
    std::string out;
    out.reserve(text.size() + 16);
    out.append(text, 0, first);
    for (size_t i = first; i < text.size(); ++i) {
        if (const char* ref = EscapeFor(static_cast<unsigned char>(text[i]))) out += ref;
        else out += text[i];
    }
    text.swap(out);
    return true;
}

namespace DataFormats {

void AppendEscapedMarkup(std::string& out, std::string_view text, EMarkupEscape mode) {
    const bool portable = mode == MARKUP_PORTABLE;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += portable ? "&#39;" : "&apos;"; break;
        case '\n': out += portable ? "&#10;" : "\n"; break;
        case '\r': out += portable ? "&#13;" : "\r"; break;
        default:
            if (!portable || c == '\t' || static_cast<unsigned char>(c) >= 0x20) out += c;
            break;
        }
    }
}

std::string_view LocalName(const char* name) {
    if (!name) return {};
    const char* colon = std::strrchr(name, ':');
    return colon ? std::string_view(colon + 1) : std::string_view(name);
}

const char* FindAttribute(const TiXmlElement* element, std::string_view localName) {
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
        if (LocalName(a->Name()) == localName) return a->Value();
    return nullptr;
}

// ---------------------------------------------------------------- reading

namespace {

// The deepest element nesting of a text, found without parsing it, so that a
// hostile text cannot drive the recursive parser off the stack. Stops
// counting (and returns the depth reached) once limit is passed.
int MeasureDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    size_t i = 0;
    const size_t n = text.size();
    auto skipPast = [&](std::string_view end) {
        const size_t at = text.find(end, i);
        i = at == std::string_view::npos ? n : at + end.size();
    };
    while (i < n) {
        const size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) break;
        i = lt + 1;
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("!--")) { skipPast("-->"); continue; }
        if (rest.starts_with("![CDATA[")) { skipPast("]]>"); continue; }
        if (rest.starts_with("?")) { skipPast("?>"); continue; }
        if (rest.starts_with("!")) { skipPast(">"); continue; }
        if (rest.starts_with("/")) { --depth; skipPast(">"); continue; }
        // A start tag: find its end, stepping over quoted attribute values.
        char quote = 0;
        while (i < n) {
            const char c = text[i];
            if (quote) { if (c == quote) quote = 0; }
            else if (c == '"' || c == '\'') quote = c;
            else if (c == '>') break;
            ++i;
        }
        const bool selfClosing = i < n && i > lt + 1 && text[i - 1] == '/';
        ++i;
        if (!selfClosing && ++depth > deepest) {
            deepest = depth;
            if (deepest > limit) return deepest;
        }
    }
    return deepest;
}

void FillNode(CDataTree& node, const TiXmlElement& element) {
    std::string text;
    for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling())
        if (const TiXmlText* t = child->ToText()) text += t->ValueStr();
    node.GetValue().SetString(text);
    for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
        node.CreateChild(a->Name(), CAny(a->ValueStr()));
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        FillNode(*node.CreateChild(child->ValueStr()), *child);
}

} // namespace

bool ParseXmlDocument(std::string_view text, TiXmlDocument& doc, std::string& error) {
    if (text.find('\0') != std::string_view::npos) {
        error = "the text holds a zero byte (not an 8-bit XML text)";
        return false;
    }
    if (MeasureDepth(text, kMaxXmlDepth) > kMaxXmlDepth) {
        error = StrFormat("elements nested deeper than %d levels", kMaxXmlDepth);
        return false;
    }
    // Texts are read byte for byte: a UTF-8 byte order mark is dropped, and a
    // numeric reference below 256 reads back as that byte, which undoes the
    // writer's escaping exactly whatever the declaration says.
    text = StrSkipUtf8Bom(text);
    const std::string copy(text); // TinyXML reads a zero-terminated text
    const char* end = doc.Parse(copy.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (doc.Error()) {
        error = doc.ErrorDesc();
        if (doc.ErrorRow() > 0) error += StrFormat(" (line %d, column %d)", doc.ErrorRow(), doc.ErrorCol());
        return false;
    }
    int roots = 0;
    for (const TiXmlElement* e = doc.FirstChildElement(); e; e = e->NextSiblingElement()) ++roots;
    if (roots == 0) {
        error = "no root element";
        return false;
    }
    if (roots > 1) {
        error = "more than one root element";
        return false;
    }
    if (end) {
        while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
        if (*end) {
            error = "text after the root element";
            return false;
        }
    }
    return true;
}

std::unique_ptr<CDataTree> ReadXml(std::string_view text, std::string& error) {
    TiXmlDocument doc;
    if (!ParseXmlDocument(text, doc, error)) return nullptr;
    const TiXmlElement* root = doc.RootElement();
    auto tree = std::make_unique<CDataTree>(root->ValueStr());
    FillNode(*tree, *root);
    return tree;
}

// ---------------------------------------------------------------- writing

namespace {

void WriteElement(const CDataTree& node, const std::string& name, int depth, bool compact, std::string& out) {
    if (!compact) out.append(static_cast<size_t>(depth) * 4, ' ');
    std::string value = node.GetValueString();
    EscapeXmlText(value);
    if (value.empty() && !node.HasChildren()) {
        out += '<';
        out += name;
        out += "/>";
        if (!compact) out += '\n';
        return;
    }
    out += '<';
    out += name;
    out += '>';
    out += value;
    if (!compact) out += '\n';
    for (const std::unique_ptr<CDataTree>& child : node.GetChildren())
        WriteElement(*child, child->GetName(), depth + 1, compact, out);
    if (!compact) out.append(static_cast<size_t>(depth) * 4, ' ');
    out += "</";
    out += name;
    out += '>';
    if (!compact) out += '\n';
}

} // namespace

void WriteXml(const CDataTree& tree, const std::string& rootName, bool compact, std::string& out) {
    WriteElement(tree, rootName, 0, compact, out);
}

} // namespace DataFormats
} // namespace Sdk
