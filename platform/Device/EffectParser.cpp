// Reading an effect file: the preprocessor (defines, conditionals, includes,
// GLSL blocks kept verbatim) and the description's grammar
// (docs/effect-files.md).

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/Device/EffectModel.h"

namespace Dev {
namespace Fx {

namespace {

struct FxLoc {
    std::string Path;
    int Line = 0;
};

bool FxReadWholeFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

std::string FxLower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool FxIsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool FxIsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// ---------------------------------------------------------------------------
// Preprocessor

class FxPreprocessor {
public:
    std::vector<std::pair<std::string, int>> Lines;  // description lines and their location index
    std::vector<FxLoc> Locations;
    std::map<std::string, GlslBlock>* Blocks = nullptr;
    std::vector<std::string> Errors;

    void Define(const std::string& name, const std::string& value) { m_kMacros[name] = value; }

    bool Run(const std::string& text, const std::string& path, int depth) {
        if (depth > 16) {
            Errors.push_back(path + ": includes nested too deep");
            return false;
        }
        std::vector<std::string> lines;
        SplitLines(text, &lines);
        const size_t conditionalDepth = m_kConditionals.size();
        bool inComment = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            const int lineNo = static_cast<int>(i) + 1;
            std::string line = lines[i];
            // Continued lines join the next one.
            while (!line.empty() && line.back() == '\\' && i + 1 < lines.size()) {
                line.pop_back();
                line += lines[++i];
            }
            line = StripComments(line, &inComment);
            const size_t first = line.find_first_not_of(" \t");
            if (first != std::string::npos && line[first] == '#') {
                if (!Directive(line.substr(first + 1), path, lineNo, lines, &i, depth)) return false;
                continue;
            }
            if (!Active()) continue;
            Locations.push_back({path, lineNo});
            Lines.emplace_back(Expand(line, 0), static_cast<int>(Locations.size()) - 1);
        }
        if (m_kConditionals.size() != conditionalDepth) {
            Errors.push_back(path + ": #if without #endif");
            return false;
        }
        return true;
    }

private:
    struct Conditional {
        bool Taking = false;    // the current branch is taken
        bool Taken = false;     // some branch was taken
        bool ParentOn = true;
        bool SeenElse = false;
    };
    std::map<std::string, std::string> m_kMacros;
    std::vector<Conditional> m_kConditionals;

    static void SplitLines(const std::string& text, std::vector<std::string>* lines) {
        std::string cur;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') continue;
            if (text[i] == '\n') {
                lines->push_back(cur);
                cur.clear();
            } else {
                cur += text[i];
            }
        }
        if (!cur.empty()) lines->push_back(cur);
    }

    bool Active() const { return m_kConditionals.empty() || (m_kConditionals.back().ParentOn && m_kConditionals.back().Taking); }

    static std::string StripComments(const std::string& line, bool* inComment) {
        std::string out;
        bool inString = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (*inComment) {
                if (line[i] == '*' && i + 1 < line.size() && line[i + 1] == '/') {
                    *inComment = false;
                    ++i;
                    out += ' ';
                }
                continue;
            }
            if (inString) {
                out += line[i];
                if (line[i] == '\\' && i + 1 < line.size()) out += line[++i];
                else if (line[i] == '"') inString = false;
                continue;
            }
            if (line[i] == '"') inString = true;
            if (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
            if (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '*') {
                *inComment = true;
                ++i;
                continue;
            }
            out += line[i];
        }
        return out;
    }

    std::string Expand(const std::string& line, int depth) const {
        if (depth > 32 || m_kMacros.empty()) return line;
        std::string out;
        bool changed = false;
        for (size_t i = 0; i < line.size();) {
            const char c = line[i];
            if (c == '"') {
                const size_t end = line.find('"', i + 1);
                const size_t stop = end == std::string::npos ? line.size() : end + 1;
                out += line.substr(i, stop - i);
                i = stop;
            } else if (FxIsIdentStart(c)) {
                size_t j = i;
                while (j < line.size() && FxIsIdentChar(line[j])) ++j;
                const std::string word = line.substr(i, j - i);
                auto it = m_kMacros.find(word);
                if (it != m_kMacros.end()) {
                    out += it->second;
                    changed = true;
                } else {
                    out += word;
                }
                i = j;
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                size_t j = i;
                while (j < line.size() && (FxIsIdentChar(line[j]) || line[j] == '.')) ++j;
                out += line.substr(i, j - i);
                i = j;
            } else {
                out += c;
                ++i;
            }
        }
        return changed ? Expand(out, depth + 1) : out;
    }

    bool Directive(const std::string& body, const std::string& path, int lineNo,
                   const std::vector<std::string>& lines, size_t* index, int depth) {
        size_t p = body.find_first_not_of(" \t");
        if (p == std::string::npos) return true;  // a lone '#'
        size_t q = p;
        while (q < body.size() && FxIsIdentChar(body[q])) ++q;
        const std::string name = body.substr(p, q - p);
        std::string rest = body.substr(q);
        const size_t r = rest.find_first_not_of(" \t");
        rest = r == std::string::npos ? std::string() : rest.substr(r);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
        const std::string where = path + "(" + std::to_string(lineNo) + "): ";

        if (name == "if" || name == "ifdef" || name == "ifndef") {
            Conditional c;
            c.ParentOn = Active();
            bool value = false;
            if (c.ParentOn) {
                if (name == "if") {
                    std::string error;
                    if (!Evaluate(rest, &value, &error)) {
                        Errors.push_back(where + "#if " + error);
                        return false;
                    }
                } else {
                    const bool defined = m_kMacros.count(FirstWord(rest)) != 0;
                    value = name == "ifdef" ? defined : !defined;
                }
            }
            c.Taking = value;
            c.Taken = value;
            m_kConditionals.push_back(c);
            return true;
        }
        if (name == "elif" || name == "else") {
            if (m_kConditionals.empty() || m_kConditionals.back().SeenElse) {
                Errors.push_back(where + "#" + name + " without #if");
                return false;
            }
            Conditional& c = m_kConditionals.back();
            if (name == "else") c.SeenElse = true;
            if (c.Taken || !c.ParentOn) {
                c.Taking = false;
                return true;
            }
            bool value = true;
            if (name == "elif") {
                std::string error;
                if (!Evaluate(rest, &value, &error)) {
                    Errors.push_back(where + "#elif " + error);
                    return false;
                }
            }
            c.Taking = value;
            c.Taken = value;
            return true;
        }
        if (name == "endif") {
            if (m_kConditionals.empty()) {
                Errors.push_back(where + "#endif without #if");
                return false;
            }
            m_kConditionals.pop_back();
            return true;
        }
        if (name == "glsl") return GlslBlockDirective(rest, path, lineNo, lines, index);
        if (name == "endglsl") {
            Errors.push_back(where + "#endglsl without #glsl");
            return false;
        }
        if (!Active()) return true;
        if (name == "define") {
            const std::string macro = FirstWord(rest);
            if (macro.empty() || !FxIsIdentStart(macro[0])) {
                Errors.push_back(where + "#define needs a name");
                return false;
            }
            if (rest.size() > macro.size() && rest[macro.size()] == '(') {
                Errors.push_back(where + "macros with arguments are not supported");
                return false;
            }
            std::string value = rest.substr(macro.size());
            const size_t v = value.find_first_not_of(" \t");
            m_kMacros[macro] = v == std::string::npos ? std::string() : value.substr(v);
            return true;
        }
        if (name == "undef") {
            m_kMacros.erase(FirstWord(rest));
            return true;
        }
        if (name == "include") {
            std::string file;
            if (rest.size() >= 2 && (rest[0] == '"' || rest[0] == '<')) {
                const size_t end = rest.find(rest[0] == '"' ? '"' : '>', 1);
                if (end != std::string::npos) file = rest.substr(1, end - 1);
            }
            if (file.empty()) {
                Errors.push_back(where + "#include needs a file name");
                return false;
            }
            const std::string full = (std::filesystem::path(path).parent_path() / file).string();
            std::string text;
            if (!FxReadWholeFile(full, &text)) {
                Errors.push_back(where + "cannot open include file " + file);
                return false;
            }
            return Run(text, full, depth + 1);
        }
        if (name == "error") {
            Errors.push_back(where + "#error " + rest);
            return false;
        }
        if (name == "pragma" || name == "line") return true;
        Errors.push_back(where + "unknown directive #" + name);
        return false;
    }

    // "#glsl Name" ... "#endglsl" (verbatim lines) or "#glsl Name "file"".
    bool GlslBlockDirective(const std::string& rest, const std::string& path, int lineNo,
                            const std::vector<std::string>& lines, size_t* index) {
        const std::string where = path + "(" + std::to_string(lineNo) + "): ";
        const std::string blockName = FirstWord(rest);
        const bool active = Active();
        if (blockName.empty()) {
            Errors.push_back(where + "#glsl needs a block name");
            return false;
        }
        std::string after = rest.substr(blockName.size());
        const size_t a = after.find_first_not_of(" \t");
        GlslBlock block;
        if (a != std::string::npos && after[a] == '"') {
            const size_t end = after.find('"', a + 1);
            const std::string file = after.substr(a + 1, end == std::string::npos ? std::string::npos : end - a - 1);
            if (!active) return true;
            const std::string full = (std::filesystem::path(path).parent_path() / file).string();
            if (!FxReadWholeFile(full, &block.Text)) {
                Errors.push_back(where + "cannot open GLSL file " + file);
                return false;
            }
            block.Line = 1;
        } else {
            size_t i = *index + 1;
            for (; i < lines.size(); ++i) {
                const size_t f = lines[i].find_first_not_of(" \t");
                if (f != std::string::npos && lines[i].compare(f, 8, "#endglsl") == 0) break;
                block.Text += lines[i];
                block.Text += '\n';
            }
            if (i == lines.size()) {
                Errors.push_back(where + "#glsl " + blockName + " without #endglsl");
                return false;
            }
            block.Line = lineNo + 1;
            *index = i;
            if (!active) return true;
        }
        (*Blocks)[blockName] = std::move(block);
        return true;
    }

    static std::string FirstWord(const std::string& s) {
        size_t i = 0;
        while (i < s.size() && FxIsIdentChar(s[i])) ++i;
        return s.substr(0, i);
    }

    // #if expressions: integers, defined(X), macros, the C operators.
    bool Evaluate(const std::string& text, bool* value, std::string* error) const {
        // Replace defined X / defined(X) first, then expand macros.
        std::string s;
        for (size_t i = 0; i < text.size();) {
            if (text.compare(i, 7, "defined") == 0 && (i + 7 >= text.size() || !FxIsIdentChar(text[i + 7])) &&
                (i == 0 || !FxIsIdentChar(text[i - 1]))) {
                size_t j = i + 7;
                while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
                const bool paren = j < text.size() && text[j] == '(';
                if (paren) ++j;
                while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
                size_t k = j;
                while (k < text.size() && FxIsIdentChar(text[k])) ++k;
                s += m_kMacros.count(text.substr(j, k - j)) ? " 1 " : " 0 ";
                if (paren) {
                    while (k < text.size() && text[k] != ')') ++k;
                    ++k;
                }
                i = k;
            } else {
                s += text[i++];
            }
        }
        s = Expand(s, 0);
        FxExpression e{s, 0, ""};
        const long long v = e.Ternary();
        e.Skip();
        if (!e.Error.empty() || e.Pos != s.size()) {
            *error = e.Error.empty() ? "cannot read \"" + text + "\"" : e.Error;
            return false;
        }
        *value = v != 0;
        return true;
    }

    struct FxExpression {
        const std::string& S;
        size_t Pos;
        std::string Error;
        void Skip() {
            while (Pos < S.size() && std::isspace(static_cast<unsigned char>(S[Pos]))) ++Pos;
        }
        bool Eat(const char* op) {
            Skip();
            const size_t n = std::strlen(op);
            if (S.compare(Pos, n, op) != 0) return false;
            // Do not split "<=" into "<" and "=", "&&" into "&" ...
            if (n == 1 && Pos + 1 < S.size()) {
                const char next = S[Pos + 1];
                if ((op[0] == '<' || op[0] == '>') && (next == '=' || next == op[0])) return false;
                if ((op[0] == '&' || op[0] == '|') && next == op[0]) return false;
                if ((op[0] == '!' || op[0] == '=') && next == '=') return false;
            }
            Pos += n;
            return true;
        }
        long long Ternary() {
            long long c = Or();
            if (Eat("?")) {
                long long a = Ternary();
                if (!Eat(":")) Error = "expects ':'";
                long long b = Ternary();
                return c ? a : b;
            }
            return c;
        }
        long long Or() {
            long long v = And();
            while (Eat("||")) { long long r = And(); v = (v || r); }
            return v;
        }
        long long And() {
            long long v = BitOr();
            while (Eat("&&")) { long long r = BitOr(); v = (v && r); }
            return v;
        }
        long long BitOr() {
            long long v = BitXor();
            while (Eat("|")) v |= BitXor();
            return v;
        }
        long long BitXor() {
            long long v = BitAnd();
            while (Eat("^")) v ^= BitAnd();
            return v;
        }
        long long BitAnd() {
            long long v = Equality();
            while (Eat("&")) v &= Equality();
            return v;
        }
        long long Equality() {
            long long v = Relation();
            for (;;) {
                if (Eat("==")) v = v == Relation();
                else if (Eat("!=")) v = v != Relation();
                else return v;
            }
        }
        long long Relation() {
            long long v = Shift();
            for (;;) {
                if (Eat("<=")) v = v <= Shift();
                else if (Eat(">=")) v = v >= Shift();
                else if (Eat("<")) v = v < Shift();
                else if (Eat(">")) v = v > Shift();
                else return v;
            }
        }
        long long Shift() {
            long long v = Sum();
            for (;;) {
                if (Eat("<<")) v = v << (Sum() & 63);
                else if (Eat(">>")) v = v >> (Sum() & 63);
                else return v;
            }
        }
        long long Sum() {
            long long v = Product();
            for (;;) {
                if (Eat("+")) v += Product();
                else if (Eat("-")) v -= Product();
                else return v;
            }
        }
        long long Product() {
            long long v = Unary();
            for (;;) {
                if (Eat("*")) v *= Unary();
                else if (Eat("/") || Eat("%")) {
                    const bool divide = S[Pos - 1] == '/';
                    long long d = Unary();
                    if (d == 0) {
                        Error = "divides by zero";
                        return 0;
                    }
                    v = divide ? v / d : v % d;
                } else {
                    return v;
                }
            }
        }
        long long Unary() {
            if (Eat("!")) return !Unary();
            if (Eat("-")) return -Unary();
            if (Eat("+")) return Unary();
            if (Eat("~")) return ~Unary();
            Skip();
            if (Eat("(")) {
                long long v = Ternary();
                if (!Eat(")")) Error = "expects ')'";
                return v;
            }
            if (Pos < S.size() && std::isdigit(static_cast<unsigned char>(S[Pos]))) {
                char* end = nullptr;
                const long long v = std::strtoll(S.c_str() + Pos, &end, 0);
                Pos = static_cast<size_t>(end - S.c_str());
                while (Pos < S.size() && (S[Pos] == 'u' || S[Pos] == 'U' || S[Pos] == 'l' || S[Pos] == 'L')) ++Pos;
                return v;
            }
            if (Pos < S.size() && FxIsIdentStart(S[Pos])) {
                // An identifier that is no macro counts 0.
                while (Pos < S.size() && FxIsIdentChar(S[Pos])) ++Pos;
                return 0;
            }
            if (Error.empty()) Error = "cannot read the expression";
            Pos = S.size();
            return 0;
        }
    };
};

// ---------------------------------------------------------------------------
// Tokens of the description

struct FxToken {
    enum Kind : uint8_t { IDENT, NUMBER, STRING, PUNCT, END };
    Kind TokenKind = END;
    std::string Text;
    int Loc = -1;
};

void FxTokenize(const std::vector<std::pair<std::string, int>>& lines, std::vector<FxToken>* tokens,
                std::vector<std::string>* errors, const std::vector<FxLoc>& locs) {
    for (const auto& [line, loc] : lines) {
        for (size_t i = 0; i < line.size();) {
            const char c = line[i];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
                continue;
            }
            FxToken t;
            t.Loc = loc;
            if (FxIsIdentStart(c)) {
                size_t j = i;
                while (j < line.size() && FxIsIdentChar(line[j])) ++j;
                t.TokenKind = FxToken::IDENT;
                t.Text = line.substr(i, j - i);
                i = j;
            } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                       (c == '.' && i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1])))) {
                size_t j = i;
                if (c == '0' && j + 1 < line.size() && (line[j + 1] == 'x' || line[j + 1] == 'X')) {
                    j += 2;
                    while (j < line.size() && std::isxdigit(static_cast<unsigned char>(line[j]))) ++j;
                } else {
                    while (j < line.size() && (std::isdigit(static_cast<unsigned char>(line[j])) || line[j] == '.')) ++j;
                    if (j < line.size() && (line[j] == 'e' || line[j] == 'E')) {
                        ++j;
                        if (j < line.size() && (line[j] == '+' || line[j] == '-')) ++j;
                        while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) ++j;
                    }
                }
                t.TokenKind = FxToken::NUMBER;
                t.Text = line.substr(i, j - i);
                while (j < line.size() && (line[j] == 'f' || line[j] == 'F' || line[j] == 'h' || line[j] == 'u' ||
                                           line[j] == 'U' || line[j] == 'l' || line[j] == 'L'))
                    ++j;
                i = j;
            } else if (c == '"') {
                size_t j = i + 1;
                std::string s;
                while (j < line.size() && line[j] != '"') {
                    if (line[j] == '\\' && j + 1 < line.size()) {
                        ++j;
                        s += line[j] == 'n' ? '\n' : line[j] == 't' ? '\t' : line[j];
                    } else {
                        s += line[j];
                    }
                    ++j;
                }
                if (j >= line.size()) {
                    errors->push_back(locs[loc].Path + "(" + std::to_string(locs[loc].Line) + "): unterminated string");
                    return;
                }
                t.TokenKind = FxToken::STRING;
                t.Text = s;
                i = j + 1;
            } else {
                t.TokenKind = FxToken::PUNCT;
                t.Text = std::string(1, c);
                ++i;
            }
            tokens->push_back(std::move(t));
        }
    }
    FxToken end;
    end.Loc = lines.empty() ? -1 : lines.back().second;
    tokens->push_back(end);
}

// ---------------------------------------------------------------------------
// State names and their values

enum FxValueKind : uint8_t {
    FXV_NUMBER, FXV_BOOL, FXV_FLOAT, FXV_CULL, FXV_CMP, FXV_BLEND, FXV_BLENDOP, FXV_FILL, FXV_SHADE, FXV_ZB,
    FXV_STENCILOP, FXV_FOG, FXV_ADDRESS, FXV_FILTER, FXV_TOP, FXV_TA, FXV_COLORWRITE, FXV_MCS, FXV_TTFF,
};

struct FxStateName {
    const char* Name;
    uint32_t Number;
    FxValueKind Kind;
};

const FxStateName kFxRenderStates[] = {
    {"ZEnable", 7, FXV_ZB}, {"FillMode", 8, FXV_FILL}, {"ShadeMode", 9, FXV_SHADE},
    {"ZWriteEnable", 14, FXV_BOOL}, {"AlphaTestEnable", 15, FXV_BOOL}, {"LastPixel", 16, FXV_BOOL},
    {"SrcBlend", 19, FXV_BLEND}, {"DestBlend", 20, FXV_BLEND}, {"CullMode", 22, FXV_CULL},
    {"ZFunc", 23, FXV_CMP}, {"AlphaRef", 24, FXV_NUMBER}, {"AlphaFunc", 25, FXV_CMP},
    {"DitherEnable", 26, FXV_BOOL}, {"AlphaBlendEnable", 27, FXV_BOOL}, {"FogEnable", 28, FXV_BOOL},
    {"SpecularEnable", 29, FXV_BOOL}, {"FogColor", 34, FXV_NUMBER}, {"FogTableMode", 35, FXV_FOG},
    {"FogStart", 36, FXV_FLOAT}, {"FogEnd", 37, FXV_FLOAT}, {"FogDensity", 38, FXV_FLOAT},
    {"RangeFogEnable", 48, FXV_BOOL}, {"StencilEnable", 52, FXV_BOOL}, {"StencilFail", 53, FXV_STENCILOP},
    {"StencilZFail", 54, FXV_STENCILOP}, {"StencilPass", 55, FXV_STENCILOP}, {"StencilFunc", 56, FXV_CMP},
    {"StencilRef", 57, FXV_NUMBER}, {"StencilMask", 58, FXV_NUMBER}, {"StencilWriteMask", 59, FXV_NUMBER},
    {"TextureFactor", 60, FXV_NUMBER}, {"Wrap0", 128, FXV_NUMBER}, {"Clipping", 136, FXV_BOOL},
    {"Lighting", 137, FXV_BOOL}, {"Ambient", 139, FXV_NUMBER}, {"FogVertexMode", 140, FXV_FOG},
    {"ColorVertex", 141, FXV_BOOL}, {"LocalViewer", 142, FXV_BOOL}, {"NormalizeNormals", 143, FXV_BOOL},
    {"DiffuseMaterialSource", 145, FXV_MCS}, {"SpecularMaterialSource", 146, FXV_MCS},
    {"AmbientMaterialSource", 147, FXV_MCS}, {"EmissiveMaterialSource", 148, FXV_MCS},
    {"VertexBlend", 151, FXV_NUMBER}, {"ClipPlaneEnable", 152, FXV_NUMBER}, {"PointSize", 154, FXV_FLOAT},
    {"MultiSampleAntialias", 161, FXV_BOOL}, {"IndexedVertexBlendEnable", 167, FXV_BOOL},
    {"ColorWriteEnable", 168, FXV_COLORWRITE}, {"BlendOp", 171, FXV_BLENDOP},
    {"ScissorTestEnable", 174, FXV_BOOL}, {"SlopeScaleDepthBias", 175, FXV_FLOAT},
    {"TwoSidedStencilMode", 185, FXV_BOOL}, {"SRGBWriteEnable", 194, FXV_BOOL}, {"DepthBias", 195, FXV_FLOAT},
    {"SeparateAlphaBlendEnable", 206, FXV_BOOL}, {"SrcBlendAlpha", 207, FXV_BLEND},
    {"DestBlendAlpha", 208, FXV_BLEND}, {"BlendOpAlpha", 209, FXV_BLENDOP},
};

const FxStateName kFxStageStates[] = {
    {"ColorOp", 1, FXV_TOP}, {"ColorArg1", 2, FXV_TA}, {"ColorArg2", 3, FXV_TA}, {"AlphaOp", 4, FXV_TOP},
    {"AlphaArg1", 5, FXV_TA}, {"AlphaArg2", 6, FXV_TA}, {"TexCoordIndex", 11, FXV_NUMBER},
    {"TextureTransformFlags", 24, FXV_TTFF}, {"ColorArg0", 26, FXV_TA}, {"AlphaArg0", 27, FXV_TA},
    {"ResultArg", 28, FXV_TA}, {"Constant", 32, FXV_NUMBER},
};

const FxStateName kFxSamplerStates[] = {
    {"AddressU", 1, FXV_ADDRESS}, {"AddressV", 2, FXV_ADDRESS}, {"AddressW", 3, FXV_ADDRESS},
    {"BorderColor", 4, FXV_NUMBER}, {"MagFilter", 5, FXV_FILTER}, {"MinFilter", 6, FXV_FILTER},
    {"MipFilter", 7, FXV_FILTER}, {"MipMapLodBias", 8, FXV_FLOAT}, {"MaxMipLevel", 9, FXV_NUMBER},
    {"MaxAnisotropy", 10, FXV_NUMBER}, {"SRGBTexture", 11, FXV_BOOL},
};

struct FxNamedValue {
    const char* Name;
    uint32_t Value;
};

const FxNamedValue kFxCull[] = {{"None", 1}, {"CW", 2}, {"CCW", 3}};
const FxNamedValue kFxCmp[] = {{"Never", 1}, {"Less", 2}, {"Equal", 3}, {"LessEqual", 4},
                               {"Greater", 5}, {"NotEqual", 6}, {"GreaterEqual", 7}, {"Always", 8}};
const FxNamedValue kFxBlend[] = {{"Zero", 1}, {"One", 2}, {"SrcColor", 3}, {"InvSrcColor", 4}, {"SrcAlpha", 5},
                                 {"InvSrcAlpha", 6}, {"DestAlpha", 7}, {"InvDestAlpha", 8}, {"DestColor", 9},
                                 {"InvDestColor", 10}, {"SrcAlphaSat", 11}, {"BothSrcAlpha", 12},
                                 {"BothInvSrcAlpha", 13}, {"BlendFactor", 14}, {"InvBlendFactor", 15}};
const FxNamedValue kFxBlendOp[] = {{"Add", 1}, {"Subtract", 2}, {"RevSubtract", 3}, {"Min", 4}, {"Max", 5}};
const FxNamedValue kFxFill[] = {{"Point", 1}, {"Wireframe", 2}, {"Solid", 3}};
const FxNamedValue kFxShade[] = {{"Flat", 1}, {"Gouraud", 2}, {"Phong", 3}};
const FxNamedValue kFxZB[] = {{"False", 0}, {"True", 1}, {"UseW", 2}};
const FxNamedValue kFxStencilOp[] = {{"Keep", 1}, {"Zero", 2}, {"Replace", 3}, {"IncrSat", 4},
                                     {"DecrSat", 5}, {"Invert", 6}, {"Incr", 7}, {"Decr", 8}};
const FxNamedValue kFxFog[] = {{"None", 0}, {"Exp", 1}, {"Exp2", 2}, {"Linear", 3}};
const FxNamedValue kFxAddress[] = {{"Wrap", 1}, {"Mirror", 2}, {"Clamp", 3}, {"Border", 4}, {"MirrorOnce", 5}};
const FxNamedValue kFxFilter[] = {{"None", 0}, {"Point", 1}, {"Linear", 2}, {"Anisotropic", 3},
                                  {"PyramidalQuad", 6}, {"GaussianQuad", 7}};
const FxNamedValue kFxTop[] = {{"Disable", 1}, {"SelectArg1", 2}, {"SelectArg2", 3}, {"Modulate", 4},
                               {"Modulate2x", 5}, {"Modulate4x", 6}, {"Add", 7}, {"AddSigned", 8},
                               {"AddSigned2x", 9}, {"Subtract", 10}, {"AddSmooth", 11},
                               {"BlendDiffuseAlpha", 12}, {"BlendTextureAlpha", 13}, {"BlendFactorAlpha", 14},
                               {"BlendTextureAlphaPM", 15}, {"BlendCurrentAlpha", 16}, {"PreModulate", 17},
                               {"DotProduct3", 24}, {"MultiplyAdd", 25}, {"Lerp", 26}};
const FxNamedValue kFxTA[] = {{"Diffuse", 0}, {"Current", 1}, {"Texture", 2}, {"TFactor", 3}, {"Specular", 4},
                              {"Temp", 5}, {"Constant", 6}, {"Complement", 0x10}, {"AlphaReplicate", 0x20}};
const FxNamedValue kFxColorWrite[] = {{"Red", 1}, {"Green", 2}, {"Blue", 4}, {"Alpha", 8}};
const FxNamedValue kFxMCS[] = {{"Material", 0}, {"Color1", 1}, {"Color2", 2}};
const FxNamedValue kFxTTFF[] = {{"Disable", 0}, {"Count1", 1}, {"Count2", 2}, {"Count3", 3}, {"Count4", 4},
                                {"Projected", 0x100}};
const FxNamedValue kFxFVF[] = {{"XYZ", 0x002}, {"XYZRHW", 0x004}, {"XYZB1", 0x006}, {"XYZB2", 0x008},
                               {"XYZB3", 0x00A}, {"XYZB4", 0x00C}, {"Normal", 0x010}, {"PSize", 0x020},
                               {"Diffuse", 0x040}, {"Specular", 0x080}, {"Tex1", 0x100}, {"Tex2", 0x200},
                               {"Tex3", 0x300}, {"Tex4", 0x400}};

template <size_t N>
bool FxFindNamed(const FxNamedValue (&table)[N], const std::string& name, uint32_t* value) {
    const std::string lower = FxLower(name);
    for (const FxNamedValue& v : table)
        if (FxLower(v.Name) == lower) {
            *value = v.Value;
            return true;
        }
    return false;
}

template <size_t N>
const FxStateName* FxFindState(const FxStateName (&table)[N], const std::string& name) {
    const std::string lower = FxLower(name);
    for (const FxStateName& s : table)
        if (FxLower(s.Name) == lower) return &s;
    return nullptr;
}

bool FxNamedValueOf(FxValueKind kind, const std::string& name, uint32_t* value) {
    const std::string lower = FxLower(name);
    if (lower == "true") {
        *value = 1;
        return true;
    }
    if (lower == "false") {
        *value = 0;
        return true;
    }
    switch (kind) {
    case FXV_CULL: return FxFindNamed(kFxCull, name, value);
    case FXV_CMP: return FxFindNamed(kFxCmp, name, value);
    case FXV_BLEND: return FxFindNamed(kFxBlend, name, value);
    case FXV_BLENDOP: return FxFindNamed(kFxBlendOp, name, value);
    case FXV_FILL: return FxFindNamed(kFxFill, name, value);
    case FXV_SHADE: return FxFindNamed(kFxShade, name, value);
    case FXV_ZB: return FxFindNamed(kFxZB, name, value);
    case FXV_STENCILOP: return FxFindNamed(kFxStencilOp, name, value);
    case FXV_FOG: return FxFindNamed(kFxFog, name, value);
    case FXV_ADDRESS: return FxFindNamed(kFxAddress, name, value);
    case FXV_FILTER: return FxFindNamed(kFxFilter, name, value);
    case FXV_TOP: return FxFindNamed(kFxTop, name, value);
    case FXV_TA: return FxFindNamed(kFxTA, name, value);
    case FXV_COLORWRITE: return FxFindNamed(kFxColorWrite, name, value);
    case FXV_MCS: return FxFindNamed(kFxMCS, name, value);
    case FXV_TTFF: return FxFindNamed(kFxTTFF, name, value);
    default: return false;
    }
}

// Light fields by name: index into a Light read as floats (see PassState).
struct FxLightField {
    const char* Name;
    uint32_t Offset;  // in floats, Type first
    uint32_t Count;
};
const FxLightField kFxLightFields[] = {
    {"LightType", 0, 1}, {"LightDiffuse", 1, 4}, {"LightSpecular", 5, 4}, {"LightAmbient", 9, 4},
    {"LightPosition", 13, 3}, {"LightDirection", 16, 3}, {"LightRange", 19, 1}, {"LightFalloff", 20, 1},
    {"LightAttenuation0", 21, 1}, {"LightAttenuation1", 22, 1}, {"LightAttenuation2", 23, 1},
    {"LightTheta", 24, 1}, {"LightPhi", 25, 1},
};
const FxLightField kFxMaterialFields[] = {
    {"MaterialDiffuse", 0, 4}, {"MaterialAmbient", 4, 4}, {"MaterialSpecular", 8, 4},
    {"MaterialEmissive", 12, 4}, {"MaterialPower", 16, 1},
};

uint32_t FxFloatBits(float f) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}

// ---------------------------------------------------------------------------
// The description's parser

class FxParser {
public:
    FxParser(File* file, std::vector<FxToken>&& tokens, const std::vector<FxLoc>& locs)
        : m_pkFile(file), m_kTokens(std::move(tokens)), m_kLocs(locs) {}

    bool Run() {
        while (!AtEnd()) {
            if (Peek().TokenKind == FxToken::PUNCT && Peek().Text == ";") {
                ++m_uiPos;
                continue;
            }
            if (IsWord("technique")) {
                if (!ParseTechnique()) return false;
            } else if (!ParseParameter()) {
                return false;
            }
        }
        return true;
    }

    std::string Error;

private:
    File* m_pkFile;
    std::vector<FxToken> m_kTokens;
    const std::vector<FxLoc>& m_kLocs;
    size_t m_uiPos = 0;

    const FxToken& Peek(size_t ahead = 0) const {
        const size_t i = std::min(m_uiPos + ahead, m_kTokens.size() - 1);
        return m_kTokens[i];
    }
    bool AtEnd() const { return Peek().TokenKind == FxToken::END; }
    bool IsPunct(const char* p, size_t ahead = 0) const {
        return Peek(ahead).TokenKind == FxToken::PUNCT && Peek(ahead).Text == p;
    }
    bool IsWord(const char* w) const { return Peek().TokenKind == FxToken::IDENT && Peek().Text == w; }
    int LineOf(const FxToken& t) const { return t.Loc >= 0 ? m_kLocs[t.Loc].Line : 0; }

    bool Fail(const std::string& message) {
        if (Error.empty()) {
            const FxToken& t = Peek();
            if (t.Loc >= 0)
                Error = m_kLocs[t.Loc].Path + "(" + std::to_string(m_kLocs[t.Loc].Line) + "): " + message;
            else
                Error = m_pkFile->Path + ": " + message;
        }
        return false;
    }
    bool Expect(const char* p) {
        if (!IsPunct(p)) return Fail(std::string("expects '") + p + "' before '" + Peek().Text + "'");
        ++m_uiPos;
        return true;
    }
    bool Ident(std::string* out) {
        if (Peek().TokenKind != FxToken::IDENT) return Fail("expects a name before '" + Peek().Text + "'");
        *out = Peek().Text;
        ++m_uiPos;
        return true;
    }

    // Type words: "float4x4", "int2", "texture2D", "samplerCUBE", ...
    bool ParseType(const std::string& word, ParameterDesc* d) {
        d->Rows = 1;
        d->Columns = 1;
        const std::string lower = FxLower(word);
        auto dims = [&](const std::string& rest) {
            if (rest.empty()) {
                d->Class = D3DXPC_SCALAR;
                return true;
            }
            if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '4') {
                d->Class = D3DXPC_VECTOR;
                d->Columns = static_cast<uint32_t>(rest[0] - '0');
                return true;
            }
            if (rest.size() == 3 && rest[0] >= '1' && rest[0] <= '4' && rest[1] == 'x' && rest[2] >= '1' &&
                rest[2] <= '4') {
                d->Class = D3DXPC_MATRIX_COLUMNS;
                d->Rows = static_cast<uint32_t>(rest[0] - '0');
                d->Columns = static_cast<uint32_t>(rest[2] - '0');
                return true;
            }
            return false;
        };
        struct Base {
            const char* Name;
            ParameterType Type;
        };
        static const Base bases[] = {{"float", D3DXPT_FLOAT}, {"half", D3DXPT_FLOAT}, {"int", D3DXPT_INT},
                                     {"bool", D3DXPT_BOOL}, {"dword", D3DXPT_INT}};
        for (const Base& b : bases) {
            const size_t n = std::strlen(b.Name);
            if (lower.compare(0, n, b.Name) == 0 && dims(lower.substr(n))) {
                d->Type = b.Type;
                return true;
            }
        }
        d->Class = D3DXPC_OBJECT;
        if (lower == "matrix") {
            d->Type = D3DXPT_FLOAT;
            d->Class = D3DXPC_MATRIX_COLUMNS;
            d->Rows = d->Columns = 4;
            return true;
        }
        if (lower == "vector") {
            d->Type = D3DXPT_FLOAT;
            d->Class = D3DXPC_VECTOR;
            d->Columns = 4;
            return true;
        }
        static const std::pair<const char*, ParameterType> objects[] = {
            {"string", D3DXPT_STRING}, {"texture", D3DXPT_TEXTURE}, {"texture1d", D3DXPT_TEXTURE1D},
            {"texture2d", D3DXPT_TEXTURE2D}, {"texture3d", D3DXPT_TEXTURE3D}, {"texturecube", D3DXPT_TEXTURECUBE},
            {"sampler", D3DXPT_SAMPLER}, {"sampler1d", D3DXPT_SAMPLER1D}, {"sampler2d", D3DXPT_SAMPLER2D},
            {"sampler3d", D3DXPT_SAMPLER3D}, {"samplercube", D3DXPT_SAMPLERCUBE}};
        for (const auto& [name, type] : objects)
            if (lower == name) {
                d->Type = type;
                d->Rows = d->Columns = 0;
                return true;
            }
        return false;
    }

    static uint32_t ComponentsOf(const ParameterDesc& d) {
        return d.Class == D3DXPC_OBJECT ? 0 : d.Rows * d.Columns;
    }

    static void SetBytes(ParameterDesc* d) {
        const uint32_t count = d->Elements ? d->Elements : 1;
        d->Bytes = d->Class == D3DXPC_OBJECT ? static_cast<uint32_t>(sizeof(void*)) * count
                                             : ComponentsOf(*d) * 4 * count;
    }

    // A list of numbers (flattening braces and constructor calls).
    bool ParseNumbers(std::vector<double>* values) {
        if (IsPunct("{")) {
            ++m_uiPos;
            while (!IsPunct("}")) {
                if (AtEnd()) return Fail("expects '}'");
                if (!ParseNumbers(values)) return false;
                if (IsPunct(",")) ++m_uiPos;
                else if (!IsPunct("}")) return Fail("expects ',' or '}' before '" + Peek().Text + "'");
            }
            ++m_uiPos;
            return true;
        }
        if (Peek().TokenKind == FxToken::IDENT && IsPunct("(", 1)) {
            ParameterDesc ignored;
            if (!ParseType(Peek().Text, &ignored)) return Fail("unknown constructor " + Peek().Text);
            m_uiPos += 2;
            while (!IsPunct(")")) {
                if (AtEnd()) return Fail("expects ')'");
                if (!ParseNumbers(values)) return false;
                if (IsPunct(",")) ++m_uiPos;
                else if (!IsPunct(")")) return Fail("expects ',' or ')' before '" + Peek().Text + "'");
            }
            ++m_uiPos;
            return true;
        }
        double sign = 1;
        while (IsPunct("-") || IsPunct("+")) {
            if (IsPunct("-")) sign = -sign;
            ++m_uiPos;
        }
        const FxToken& t = Peek();
        if (t.TokenKind == FxToken::NUMBER) {
            const double v = t.Text.size() > 2 && (t.Text[1] == 'x' || t.Text[1] == 'X')
                                 ? static_cast<double>(std::strtoull(t.Text.c_str(), nullptr, 16))
                                 : std::strtod(t.Text.c_str(), nullptr);
            values->push_back(sign * v);
            ++m_uiPos;
            return true;
        }
        if (t.TokenKind == FxToken::IDENT && (t.Text == "true" || t.Text == "false")) {
            values->push_back(t.Text == "true" ? 1.0 : 0.0);
            ++m_uiPos;
            return true;
        }
        return Fail("expects a value before '" + t.Text + "'");
    }

    bool StoreNumbers(Value* v, const std::vector<double>& numbers) {
        const uint32_t count = (v->Desc.Elements ? v->Desc.Elements : 1) * ComponentsOf(v->Desc);
        if (numbers.size() > count)
            return Fail("too many values for " + v->Desc.Name + " (" + std::to_string(numbers.size()) + " for " +
                        std::to_string(count) + ")");
        v->Words.assign(count, 0);
        for (size_t i = 0; i < numbers.size(); ++i) {
            if (v->Desc.Type == D3DXPT_FLOAT)
                v->Words[i] = FxFloatBits(static_cast<float>(numbers[i]));
            else if (v->Desc.Type == D3DXPT_BOOL)
                v->Words[i] = numbers[i] != 0 ? 1u : 0u;
            else
                v->Words[i] = static_cast<uint32_t>(static_cast<int32_t>(numbers[i]));
        }
        return true;
    }

    bool ParseAnnotations(std::vector<Value*>* annotations) {
        if (!IsPunct("<")) return true;
        ++m_uiPos;
        while (!IsPunct(">")) {
            if (AtEnd()) return Fail("expects '>'");
            std::string typeWord, name;
            if (!Ident(&typeWord)) return false;
            Value* a = m_pkFile->NewValue();
            a->IsAnnotation = true;
            a->Line = LineOf(Peek());
            if (!ParseType(typeWord, &a->Desc) ||
                (a->Desc.Class == D3DXPC_OBJECT && a->Desc.Type != D3DXPT_STRING))
                return Fail("unknown annotation type " + typeWord);
            if (!Ident(&name)) return false;
            a->Desc.Name = name;
            if (!Expect("=")) return false;
            if (a->Desc.Type == D3DXPT_STRING) {
                if (Peek().TokenKind != FxToken::STRING) return Fail("expects a string for " + name);
                while (Peek().TokenKind == FxToken::STRING) a->String += m_kTokens[m_uiPos++].Text;
            } else {
                std::vector<double> numbers;
                if (!ParseNumbers(&numbers) || !StoreNumbers(a, numbers)) return false;
            }
            SetBytes(&a->Desc);
            if (!Expect(";")) return false;
            annotations->push_back(a);
        }
        ++m_uiPos;
        return true;
    }

    // A state value: a number, true/false, a named value of the state's kind,
    // or several of them joined by '|'.
    bool ParseStateValue(FxValueKind kind, uint32_t* word) {
        uint32_t result = 0;
        for (;;) {
            uint32_t part = 0;
            bool negative = false;
            if (IsPunct("-")) {
                negative = true;
                ++m_uiPos;
            }
            const FxToken& t = Peek();
            if (t.TokenKind == FxToken::NUMBER) {
                if (kind == FXV_FLOAT) {
                    const float f = static_cast<float>(std::strtod(t.Text.c_str(), nullptr));
                    part = FxFloatBits(negative ? -f : f);
                } else {
                    const long long v = std::strtoll(t.Text.c_str(), nullptr, 0);
                    part = static_cast<uint32_t>(negative ? -v : v);
                }
            } else if (t.TokenKind == FxToken::IDENT && FxNamedValueOf(kind, t.Text, &part)) {
            } else {
                return Fail("unknown state value '" + t.Text + "'");
            }
            ++m_uiPos;
            result |= part;
            if (!IsPunct("|")) break;
            ++m_uiPos;
        }
        *word = result;
        return true;
    }

    bool ParseIndex(uint32_t* index) {
        if (!Expect("[")) return false;
        if (Peek().TokenKind != FxToken::NUMBER) return Fail("expects an index");
        *index = static_cast<uint32_t>(std::strtoul(Peek().Text.c_str(), nullptr, 0));
        ++m_uiPos;
        return Expect("]");
    }

    bool ParseSamplerState(Value* sampler) {
        if (!Expect("{")) return false;
        while (!IsPunct("}")) {
            if (AtEnd()) return Fail("expects '}'");
            std::string key;
            if (!Ident(&key)) return false;
            if (!Expect("=")) return false;
            if (FxLower(key) == "texture") {
                const bool angle = IsPunct("<"), paren = IsPunct("(");
                if (angle || paren) ++m_uiPos;
                if (!Ident(&sampler->SamplerTexture)) return false;
                if ((angle && !Expect(">")) || (paren && !Expect(")"))) return false;
                const Value* texture = m_pkFile->FindParameter(sampler->SamplerTexture);
                if (!texture || texture->Desc.Class != D3DXPC_OBJECT || texture->Desc.Type < D3DXPT_TEXTURE ||
                    texture->Desc.Type > D3DXPT_TEXTURECUBE)
                    return Fail("sampler " + sampler->Desc.Name + " names no texture " + sampler->SamplerTexture);
            } else {
                const FxStateName* s = FxFindState(kFxSamplerStates, key);
                if (!s) return Fail("unknown sampler state " + key);
                uint32_t word = 0;
                if (!ParseStateValue(s->Kind, &word)) return false;
                sampler->SamplerStates.emplace_back(s->Number, word);
            }
            if (!Expect(";")) return false;
        }
        ++m_uiPos;
        return true;
    }

    bool ParseParameter() {
        Value* v = m_pkFile->NewValue();
        v->Line = LineOf(Peek());
        std::string word;
        for (;;) {
            if (!Ident(&word)) return false;
            if (word == "row_major") v->RowMajor = true;
            else if (word == "column_major") v->RowMajor = false;
            else if (word == "uniform" || word == "shared" || word == "const" || word == "extern" ||
                     word == "static" || word == "volatile")
                continue;
            else break;
        }
        if (!ParseType(word, &v->Desc)) return Fail("unknown type " + word);
        if (v->RowMajor && v->Desc.Class == D3DXPC_MATRIX_COLUMNS) v->Desc.Class = D3DXPC_MATRIX_ROWS;
        if (!Ident(&v->Desc.Name)) return false;
        if (m_pkFile->FindParameter(v->Desc.Name)) return Fail("parameter " + v->Desc.Name + " declared twice");
        if (IsPunct("[")) {
            uint32_t n = 0;
            if (!ParseIndex(&n)) return false;
            if (n == 0) return Fail("array " + v->Desc.Name + " of no elements");
            v->Desc.Elements = n;
        }
        if (IsPunct(":")) {
            ++m_uiPos;
            if (!Ident(&v->Desc.Semantic)) return false;
            // "register(s0)" and the like: accepted and ignored.
            if (v->Desc.Semantic == "register") return Fail("register bindings are not supported");
        }
        if (!ParseAnnotations(&v->Annotations)) return false;
        v->Desc.Annotations = static_cast<uint32_t>(v->Annotations.size());
        const bool sampler = v->Desc.Type >= D3DXPT_SAMPLER && v->Desc.Type <= D3DXPT_SAMPLERCUBE;
        if (sampler && v->Desc.Elements) return Fail("sampler arrays are not supported");
        const uint32_t count = (v->Desc.Elements ? v->Desc.Elements : 1) * ComponentsOf(v->Desc);
        v->Words.assign(count, 0);
        if (IsPunct("=")) {
            ++m_uiPos;
            if (sampler) {
                if (!IsWord("sampler_state")) return Fail("expects sampler_state");
                ++m_uiPos;
                if (!ParseSamplerState(v)) return false;
            } else if (v->Desc.Type == D3DXPT_STRING) {
                while (Peek().TokenKind == FxToken::STRING) v->String += m_kTokens[m_uiPos++].Text;
            } else if (v->Desc.Class == D3DXPC_OBJECT) {
                return Fail("textures take no value");
            } else {
                std::vector<double> numbers;
                if (!ParseNumbers(&numbers) || !StoreNumbers(v, numbers)) return false;
            }
        }
        if (!Expect(";")) return false;
        SetBytes(&v->Desc);
        // Array elements: views of the parent's value.
        for (uint32_t e = 0; e < v->Desc.Elements; ++e) {
            Value* el = m_pkFile->NewValue();
            el->Desc = v->Desc;
            el->Desc.Name = v->Desc.Name + "[" + std::to_string(e) + "]";
            el->Desc.Elements = 0;
            el->Desc.Annotations = 0;
            SetBytes(&el->Desc);
            el->RowMajor = v->RowMajor;
            el->Parent = v;
            el->ElementIndex = e;
            el->Line = v->Line;
            v->Elements.push_back(el);
        }
        m_pkFile->Parameters.push_back(v);
        return true;
    }

    bool ParseProgram(Stage* stage, bool pixel) {
        stage->Assigned = true;
        if (IsWord("NULL") || IsWord("null")) {
            ++m_uiPos;
            stage->Present = false;
            return true;
        }
        if (!IsWord("compile")) return Fail("expects compile <profile> <GLSL block>");
        ++m_uiPos;
        std::string profile;
        if (!Ident(&profile)) return false;
        stage->Version = ParseShaderProfile(profile);
        const uint32_t kind = stage->Version >> 16;
        if (!stage->Version || kind != (pixel ? 0xFFFFu : 0xFFFEu))
            return Fail("unknown " + std::string(pixel ? "pixel" : "vertex") + " program profile " + profile);
        for (;;) {
            std::string block;
            if (!Ident(&block)) return false;
            if (IsPunct("(") && IsPunct(")", 1)) m_uiPos += 2;
            if (!m_pkFile->Blocks.count(block)) return Fail("no GLSL block " + block);
            stage->Blocks.push_back(block);
            if (!IsPunct("+")) break;
            ++m_uiPos;
        }
        stage->Present = true;
        return true;
    }

    bool ParsePassState(Pass* pass) {
        std::string key;
        if (!Ident(&key)) return false;
        const std::string lower = FxLower(key);
        uint32_t index = 0, index2 = 0;
        PassState s;
        if (lower == "vertexshader" || lower == "pixelshader") {
            if (!Expect("=")) return false;
            const bool pixel = lower == "pixelshader";
            return ParseProgram(pixel ? &pass->Pixel : &pass->Vertex, pixel) && Expect(";");
        }
        if (lower == "renderstate" || lower == "texturestagestate" || lower == "samplerstate") {
            if (!ParseIndex(&index)) return false;
            if (lower != "renderstate" && !ParseIndex(&index2)) return false;
            if (!Expect("=")) return false;
            s.StateKind = lower == "renderstate" ? PassState::RENDER
                          : lower == "samplerstate" ? PassState::SAMPLER : PassState::TEXTURE_STAGE;
            if (s.StateKind == PassState::RENDER) s.Type = index;
            else {
                s.Index = index;
                s.Type = index2;
            }
            if (!ParseStateValue(FXV_NUMBER, &s.Word)) return false;
            pass->States.push_back(s);
            return Expect(";");
        }
        if (lower == "fvf") {
            if (!Expect("=")) return false;
            s.StateKind = PassState::FVF;
            uint32_t word = 0;
            for (;;) {
                uint32_t part = 0;
                if (Peek().TokenKind == FxToken::NUMBER)
                    part = static_cast<uint32_t>(std::strtoul(Peek().Text.c_str(), nullptr, 0));
                else if (!(Peek().TokenKind == FxToken::IDENT && FxFindNamed(kFxFVF, Peek().Text, &part)))
                    return Fail("unknown FVF value '" + Peek().Text + "'");
                ++m_uiPos;
                word |= part;
                if (!IsPunct("|")) break;
                ++m_uiPos;
            }
            s.Word = word;
            pass->States.push_back(s);
            return Expect(";");
        }
        if (lower == "lightenable") {
            if (!ParseIndex(&s.Index) || !Expect("=")) return false;
            s.StateKind = PassState::LIGHT_ENABLE;
            if (!ParseStateValue(FXV_BOOL, &s.Word)) return false;
            pass->States.push_back(s);
            return Expect(";");
        }
        if (lower == "npatchmode") {
            if (!Expect("=")) return false;
            s.StateKind = PassState::NPATCH;
            if (!ParseStateValue(FXV_FLOAT, &s.Word)) return false;
            pass->States.push_back(s);
            return Expect(";");
        }
        if (lower == "transform" || lower == "worldtransform" || lower == "viewtransform" ||
            lower == "projectiontransform" || lower == "texturetransform") {
            if (lower == "viewtransform") s.Index = 2;
            else if (lower == "projectiontransform") s.Index = 3;
            else {
                if (!ParseIndex(&index)) return false;
                s.Index = lower == "worldtransform" ? 256 + index : lower == "texturetransform" ? 16 + index : index;
            }
            if (!Expect("=") || !Expect("<")) return false;
            s.StateKind = PassState::TRANSFORM;
            if (!Ident(&s.Parameter)) return false;
            const Value* p = m_pkFile->FindParameter(s.Parameter);
            if (!p || p->Desc.Type != D3DXPT_FLOAT || p->Desc.Rows != 4 || p->Desc.Columns != 4)
                return Fail("transform needs a float4x4 parameter, not " + s.Parameter);
            pass->States.push_back(s);
            return Expect(">") && Expect(";");
        }
        for (const FxLightField& f : kFxMaterialFields)
            if (FxLower(f.Name) == lower) return ParseRecordField(pass, PassState::MATERIAL, 0, f, 17);
        for (const FxLightField& f : kFxLightFields)
            if (FxLower(f.Name) == lower) {
                if (!ParseIndex(&index)) return false;
                return ParseRecordField(pass, PassState::LIGHT, index, f, 26);
            }
        if (const FxStateName* r = FxFindState(kFxRenderStates, key)) {
            if (!Expect("=")) return false;
            s.StateKind = PassState::RENDER;
            s.Type = r->Number;
            if (!ParseStateValue(r->Kind, &s.Word)) return false;
            pass->States.push_back(s);
            return Expect(";");
        }
        const FxStateName* stage = FxFindState(kFxStageStates, key);
        const FxStateName* sampler = FxFindState(kFxSamplerStates, key);
        if (stage || sampler) {
            if (!ParseIndex(&s.Index) || !Expect("=")) return false;
            s.StateKind = stage ? PassState::TEXTURE_STAGE : PassState::SAMPLER;
            s.Type = stage ? stage->Number : sampler->Number;
            if (!ParseStateValue(stage ? stage->Kind : sampler->Kind, &s.Word)) return false;
            pass->States.push_back(s);
            return Expect(";");
        }
        return Fail("unknown pass state " + key);
    }

    // Material and light fields gather into one state per record; the state
    // keeps the record's floats in its Parameter text's place (see Effect.cpp).
    bool ParseRecordField(Pass* pass, PassState::Kind kind, uint32_t index, const FxLightField& field,
                          uint32_t size) {
        if (!Expect("=")) return false;
        std::vector<double> numbers;
        if (!ParseNumbers(&numbers)) return false;
        if (numbers.size() > field.Count) return Fail(std::string("too many values for ") + field.Name);
        PassState* record = nullptr;
        for (PassState& s : pass->States)
            if (s.StateKind == kind && s.Index == index) record = &s;
        if (!record) {
            PassState s;
            s.StateKind = kind;
            s.Index = index;
            s.Parameter.assign(size * 4, '\0');
            pass->States.push_back(s);
            record = &pass->States.back();
        }
        for (size_t i = 0; i < numbers.size(); ++i) {
            float f = static_cast<float>(numbers[i]);
            if (kind == PassState::LIGHT && field.Offset == 0) {
                // The light type is kept as an integer word.
                const uint32_t w = static_cast<uint32_t>(numbers[i]);
                std::memcpy(&record->Parameter[0], &w, 4);
                continue;
            }
            std::memcpy(&record->Parameter[(field.Offset + i) * 4], &f, 4);
        }
        return Expect(";");
    }

    bool ParsePass(Technique* technique) {
        auto pass = std::make_unique<Pass>();
        pass->Line = LineOf(Peek());
        ++m_uiPos;  // "pass"
        if (Peek().TokenKind == FxToken::IDENT) pass->Name = m_kTokens[m_uiPos++].Text;
        if (!ParseAnnotations(&pass->Annotations)) return false;
        if (!Expect("{")) return false;
        while (!IsPunct("}")) {
            if (AtEnd()) return Fail("expects '}'");
            if (!ParsePassState(pass.get())) return false;
        }
        ++m_uiPos;
        technique->Passes.push_back(std::move(pass));
        return true;
    }

    bool ParseTechnique() {
        auto technique = std::make_unique<Technique>();
        technique->Line = LineOf(Peek());
        ++m_uiPos;  // "technique"
        if (Peek().TokenKind == FxToken::IDENT) technique->Name = m_kTokens[m_uiPos++].Text;
        for (const auto& t : m_pkFile->Techniques)
            if (!technique->Name.empty() && t->Name == technique->Name)
                return Fail("technique " + technique->Name + " declared twice");
        if (!ParseAnnotations(&technique->Annotations)) return false;
        if (!Expect("{")) return false;
        while (!IsPunct("}")) {
            if (AtEnd()) return Fail("expects '}'");
            if (!IsWord("pass")) return Fail("expects pass before '" + Peek().Text + "'");
            if (!ParsePass(technique.get())) return false;
        }
        ++m_uiPos;
        m_pkFile->Techniques.push_back(std::move(technique));
        return true;
    }
};

} // namespace

std::string GlslTypeOf(const Value& p) {
    const ParameterDesc& d = p.Desc;
    if (d.Class == D3DXPC_OBJECT) {
        switch (d.Type) {
        case D3DXPT_SAMPLER: case D3DXPT_SAMPLER2D: return "sampler2D";
        case D3DXPT_SAMPLER1D: return "sampler1D";
        case D3DXPT_SAMPLER3D: return "sampler3D";
        case D3DXPT_SAMPLERCUBE: return "samplerCube";
        default: return "";
        }
    }
    const char* scalar = d.Type == D3DXPT_FLOAT ? "float" : d.Type == D3DXPT_INT ? "int" : "bool";
    const char* prefix = d.Type == D3DXPT_FLOAT ? "" : d.Type == D3DXPT_INT ? "i" : "b";
    if (d.Class == D3DXPC_SCALAR) return scalar;
    if (d.Class == D3DXPC_VECTOR) {
        if (d.Columns == 1) return scalar;
        return std::string(prefix) + "vec" + std::to_string(d.Columns);
    }
    if (d.Type != D3DXPT_FLOAT) return "";
    // GLSL matCxR: C columns of R rows. A column-major RxC parameter fills
    // one register per column; a row-major one one register per row, which
    // the program reads as the transposed matrix.
    const uint32_t columns = d.Class == D3DXPC_MATRIX_COLUMNS ? d.Columns : d.Rows;
    const uint32_t rows = d.Class == D3DXPC_MATRIX_COLUMNS ? d.Rows : d.Columns;
    if (rows == 1 || columns == 1) return "";  // no GLSL type for one-line matrices
    if (rows == columns) return "mat" + std::to_string(columns);
    return "mat" + std::to_string(columns) + "x" + std::to_string(rows);
}

bool ParseEffectText(const std::string& text, const std::string& path, const EffectDefine* defines,
                     uint32_t defineCount, File* file, std::string* errors) {
    file->Path = path;
    FxPreprocessor pre;
    pre.Blocks = &file->Blocks;
    for (uint32_t i = 0; i < defineCount; ++i) pre.Define(defines[i].Name, defines[i].Value);
    auto report = [&](const std::vector<std::string>& list) {
        if (!errors) return;
        errors->clear();
        for (const std::string& e : list) *errors += e + "\n";
    };
    if (!pre.Run(text, path, 0)) {
        report(pre.Errors);
        return false;
    }
    std::vector<FxToken> tokens;
    std::vector<std::string> tokenErrors;
    FxTokenize(pre.Lines, &tokens, &tokenErrors, pre.Locations);
    if (!tokenErrors.empty()) {
        report(tokenErrors);
        return false;
    }
    FxParser parser(file, std::move(tokens), pre.Locations);
    if (!parser.Run()) {
        report({parser.Error});
        return false;
    }
    return true;
}

} // namespace Fx
} // namespace Dev
