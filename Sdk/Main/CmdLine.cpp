#include "Sdk/Main/CmdLine.h"

#include "Sdk/Common/Log.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/Utility/BoundedStringList.h"

namespace Sdk {

SDK_IMPLEMENT_CLASS(CCmdLine, "CCmdLine")
SDK_IMPLEMENT_CLASS(CCmdLineStd, "CCmdLineStd", &CCmdLine::GetClassDesc())

namespace {

const char* const kArgFile = "@argfile";

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += "\n";
        out += lines[i];
    }
    return out;
}

} // namespace

CCmdLine::CCmdLine() = default;
CCmdLine::~CCmdLine() = default;

bool CCmdLine::IsSwitch(const CCmdLineArg* argument) { return Sdk::IsKindOf<CCmdLineArgFlag>(argument); }

bool CCmdLine::AddArgument(CCmdLineArg* argument) {
    if (argument == nullptr) return false;
    for (const CCmdLineArg* own : m_arguments) {
        if (own == argument) return false;
    }
    m_arguments.push_back(argument);
    return true;
}

bool CCmdLine::RegisterArgument(CCmdLineArg* argument, const std::string& name, const std::string& description) {
    if (argument == nullptr || !argument->Init(name, description)) return false;
    return AddArgument(argument);
}

CCmdLineArg* CCmdLine::FindArgument(const std::string& name) const {
    for (CCmdLineArg* argument : m_arguments) {
        if (argument->GetName() == name) return argument;
    }
    return nullptr;
}

// ------------------------------------------------------------------------ usage

void CCmdLine::Usage(CBoundedStringList& lines, const std::string& program) const {
    std::string line = "Usage :";
    line += " " + program;
    if (m_bArgumentFiles) line += std::string(" ") + "[" + kArgFile + "]";
    for (const CCmdLineArg* argument : m_arguments) line += " " + argument->Syntax(IsSwitch(argument) ? "/" : "");
    lines.Add(line);
    if (m_bArgumentFiles) lines.Add(std::string(kArgFile) + " : " + "Read arguments from a file");
    for (const CCmdLineArg* argument : m_arguments) argument->HelpLines(lines, IsSwitch(argument) ? "/" : "");
}

std::string CCmdLine::GetUsageText(const std::string& program) const {
    CBoundedStringList lines;
    Usage(lines, program);
    return lines.Join("\n");
}

// ---------------------------------------------------------------------- parsing

std::vector<std::string> CCmdLine::Tokenize(const std::string& text) {
    std::vector<std::string> tokens;
    std::string current;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            if (!current.empty()) tokens.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) tokens.push_back(current);
    return tokens;
}

bool CCmdLine::ParseText(const std::string& text, uint32_t /*flags*/, bool skipFirst) {
    std::vector<std::string> tokens = Tokenize(text);
    if (skipFirst && !tokens.empty()) tokens.erase(tokens.begin());
    return Parse(tokens);
}

bool CCmdLine::ParseArgv(int count, const char* const* values, uint32_t /*flags*/, bool skipFirst) {
    std::vector<std::string> tokens;
    for (int i = skipFirst ? 1 : 0; values != nullptr && i < count; ++i) {
        if (values[i] != nullptr) tokens.emplace_back(values[i]);
    }
    return Parse(tokens);
}

bool CCmdLine::Parse(const std::vector<std::string>& tokens) {
    const size_t errorsBefore = m_errors.size();
    m_strLastMatched.clear();
    m_iArgumentFileDepth = 0;
    if (!ParseTokens(tokens)) return false;
    for (const CCmdLineArg* argument : m_arguments) {
        if (!argument->HasValue()) {
            AddError("Expected argument '" + argument->GetName() + "'.");
            return false;
        }
    }
    return m_errors.size() == errorsBefore;
}

bool CCmdLine::ParseTokens(const std::vector<std::string>& tokens) {
    for (const std::string& token : tokens) {
        const char first = token.empty() ? '\0' : token[0];
        if (token.size() > 1 && (first == '/' || first == '-' || first == '+')) {
            ParseSwitch(token);
        } else if (token.size() > 1 && first == '@' && m_bArgumentFiles) {
            if (!ReadArgumentFile(token.substr(1))) return false;
        } else if (!ParseParameter(token)) {
            return false;
        }
    }
    return true;
}

bool CCmdLine::ParseSwitch(const std::string& token) {
    const std::string name = token.substr(1);
    for (CCmdLineArg* argument : m_arguments) {
        if (IsSwitch(argument) && argument->HasName(name)) {
            argument->SetSet(true);
            m_strLastMatched = argument->GetName();
            return true;
        }
    }
    AddWarning("Unrecognized argument '" + token + "'.");
    return false;
}

CCmdLineArg* CCmdLine::FindParameterTarget(CCmdLineArg** firstTaking) const {
    const size_t count = m_arguments.size();
    size_t start = 0;
    if (!m_strLastMatched.empty()) {
        for (size_t i = 0; i < count; ++i) {
            if (m_arguments[i]->GetName() == m_strLastMatched) {
                start = i + 1;
                break;
            }
        }
    }
    CCmdLineArg* fallback = nullptr;
    *firstTaking = nullptr;
    for (size_t k = 0; k < count; ++k) {
        CCmdLineArg* argument = m_arguments[(start + k) % count];
        if (IsSwitch(argument) || !argument->TakesValue()) continue;
        if (*firstTaking == nullptr) *firstTaking = argument;
        if (!argument->CanTakeValue()) continue;
        if (!argument->HasValue()) return argument;
        if (fallback == nullptr) fallback = argument;
    }
    return fallback;
}

bool CCmdLine::ParseParameter(const std::string& token) {
    CCmdLineArg* firstTaking = nullptr;
    CCmdLineArg* target = FindParameterTarget(&firstTaking);
    if (target == nullptr) {
        if (firstTaking != nullptr)
            AddError("Argument '" + firstTaking->GetName() + "' cannot accept another parameter: '" + token + "'.");
        else
            AddError("Argument '" + m_strLastMatched + "' cannot accept parameter: '" + token + "'.");
        return false;
    }
    if (token.empty()) {
        AddError("Argument '" + target->GetName() + "' expects a parameter.");
        return false;
    }
    if (!target->Parse(token)) {
        AddError("Argument '" + target->GetName() + "' cannot accept parameter: '" + token + "'.");
        return false;
    }
    target->SetSet(true);
    m_strLastMatched = target->GetName();
    return true;
}

bool CCmdLine::ReadArgumentFile(const std::string& name) {
    if (m_iArgumentFileDepth >= kMaxArgumentFileDepth) {
        AddError("Argument file '" + name + "' is nested too deeply.");
        return false;
    }
    std::string text;
    if (!ReadWholeFile(name, text)) {
        AddError("Cannot read argument file '" + name + "'.");
        return false;
    }
    ++m_iArgumentFileDepth;
    const bool ok = ParseTokens(Tokenize(text));
    --m_iArgumentFileDepth;
    return ok;
}

// --------------------------------------------------------------- error texts

bool CCmdLine::Validate() const {
    if (m_pUsageArgument != nullptr && m_pUsageArgument->IsSet()) return false;
    return m_errors.empty();
}

void CCmdLine::ClearError() {
    m_errors.clear();
    m_warnings.clear();
}

std::string CCmdLine::GetError() const { return JoinLines(m_errors); }
std::string CCmdLine::GetWarning() const { return JoinLines(m_warnings); }

void CCmdLine::AddError(const std::string& text) {
    m_errors.push_back(text);
    SDK_LOG(m_pLog ? m_pLog : CLog::GetCurrent()).WriteLine("Command line error : " + text);
}

void CCmdLine::AddWarning(const std::string& text) {
    m_warnings.push_back(text);
    SDK_LOG(m_pLog ? m_pLog : CLog::GetCurrent()).WriteLine("Command line warning : " + text);
}

// ------------------------------------------------------------------ CCmdLineStd

CCmdLineStd::CCmdLineStd(const std::vector<std::string>& heapNames) {
    RegisterArgument(&m_usage, "?", "Show usage");
    m_usage.AddName("h");
    m_usage.AddName("help");
    RegisterArgument(&m_version, "v", "Show version");
    m_version.AddName("version");
    RegisterArgument(&m_heap, "heap", "Select memory system heap");
    m_heap.SetDefault("heap_default");
    if (heapNames.empty())
        m_heap.AddAllowedValue("heap_default");
    else
        m_heap.SetAllowedValues(heapNames);
    EnableArgumentFiles(true);
    SetUsageArgument(&m_usage);
}

CCmdLineStd::~CCmdLineStd() = default;

} // namespace Sdk
