#include "engine3d/animation/PrKFMTool.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Sdk/Common/Log.h"

namespace {

constexpr const char* KFM_HEADER = ";Prism KFM File Version ";
constexpr const char* KFM_DIALECT_HEADER = ";ZiZovedev Version ";
constexpr size_t KFM_MAX_FILE = 16u << 20;

// Lines of at most 255 characters: a line feed ends a line and is dropped,
// carriage returns are dropped, a longer line comes back in pieces.
std::vector<std::string> SplitKFMLines(const char* data, size_t size, size_t& headerEnd) {
    std::vector<std::string> lines;
    std::string line;
    headerEnd = size;
    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\n') {
            if (lines.empty() && headerEnd == size) headerEnd = i + 1;
            lines.push_back(line);
            line.clear();
            continue;
        }
        if (c == '\r') continue;
        line.push_back(c);
        if (line.size() == PrKFMTool::MAX_LINE) {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Tokens of one text line: value tokens end at '#', keyword tokens at ' ';
// leading delimiters are skipped.
class KFMTokens {
public:
    explicit KFMTokens(const std::string& line) : m_kLine(line) {}
    bool Value(std::string& out) { return Next("#", out); }
    bool Keyword(std::string& out) { return Next(" ", out); }
    bool Expect(const char* keyword) {
        std::string k;
        return Keyword(k) && k == keyword;
    }
    bool PeekKeyword(const char* keyword) const {
        size_t save = m_uiPos;
        std::string k;
        const bool ok = const_cast<KFMTokens*>(this)->Keyword(k) && k == keyword;
        const_cast<KFMTokens*>(this)->m_uiPos = save;
        return ok;
    }
    bool Number(uint32_t& out) {
        std::string v;
        if (!Value(v)) return false;
        out = static_cast<uint32_t>(std::strtol(v.c_str(), nullptr, 10));
        return true;
    }
    bool Float(float& out) {
        std::string v;
        if (!Value(v)) return false;
        out = std::strtof(v.c_str(), nullptr);
        return true;
    }

private:
    bool Next(const char* delimiters, std::string& out) {
        while (m_uiPos < m_kLine.size() && std::strchr(delimiters, m_kLine[m_uiPos])) ++m_uiPos;
        if (m_uiPos >= m_kLine.size()) return false;
        const size_t start = m_uiPos;
        while (m_uiPos < m_kLine.size() && !std::strchr(delimiters, m_kLine[m_uiPos])) ++m_uiPos;
        out = m_kLine.substr(start, m_uiPos - start);
        if (m_uiPos < m_kLine.size()) ++m_uiPos;
        return true;
    }
    const std::string& m_kLine;
    size_t m_uiPos = 0;
};

// Little-endian reader over a buffer; every read is bounds-checked.
class KFMBinary {
public:
    KFMBinary(const char* data, size_t size, size_t offset) : m_pcData(data), m_uiSize(size), m_uiPos(offset) {}
    bool I32(int32_t& v) { return Raw(&v, 4); }
    bool U32(uint32_t& v) { return Raw(&v, 4); }
    bool F32(float& v) { return Raw(&v, 4); }
    bool U8(uint8_t& v) { return Raw(&v, 1); }
    bool Str(std::string& s) {
        int32_t len = 0;
        if (!I32(len)) return false;
        s.clear();
        if (len <= 0) return true;
        if (static_cast<size_t>(len) > m_uiSize - m_uiPos) return false;
        s.assign(m_pcData + m_uiPos, static_cast<size_t>(len));
        m_uiPos += static_cast<size_t>(len);
        return true;
    }
    // False when count records of the size cannot be in the rest.
    bool Fits(int64_t count, size_t size) const {
        return count >= 0 && static_cast<uint64_t>(count) * size <= m_uiSize - m_uiPos;
    }

private:
    bool Raw(void* out, size_t n) {
        if (n > m_uiSize - m_uiPos) return false;
        std::memcpy(out, m_pcData + m_uiPos, n);
        m_uiPos += n;
        return true;
    }
    const char* m_pcData;
    size_t m_uiSize;
    size_t m_uiPos;
};

} // namespace

PrKFMTool::PrKFMTool(const char* basePath)
    : m_kBasePath(basePath ? basePath : ""),
      m_spDefaultSync(std::make_shared<Transition>()),
      m_spDefaultNonSync(std::make_shared<Transition>()) {
    m_spDefaultSync->m_eType = TYPE_MORPH;
    m_spDefaultSync->m_eKind = TYPE_DEFAULT_SYNC;
    m_spDefaultNonSync->m_eType = TYPE_CROSSFADE;
    m_spDefaultNonSync->m_eKind = TYPE_DEFAULT_NONSYNC;
}

uint32_t PrKFMTool::PackVersion(const std::string& text) {
    uint32_t version = 0;
    int shift = 24;
    size_t at = 0;
    while (shift >= 0 && at <= text.size()) {
        const size_t dot = text.find('.', at);
        const std::string part = text.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        version |= (static_cast<uint32_t>(std::atoi(part.c_str())) & 0xFF) << shift;
        shift -= 8;
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    return version;
}

// ---------------------------------------------------------------------------
// Building

uint32_t PrKFMTool::AddSequence(uint32_t code, const std::string& name, const std::string& filename,
                                uint32_t animIndex) {
    Sequence& s = m_kSequences[code];
    s = Sequence();
    s.m_uiEventCode = code;
    s.m_kName = name;
    s.m_kFilename = filename;
    s.m_uiAnimIndex = animIndex;
    return KFM_OK;
}

bool PrKFMTool::SetSequenceFilename(uint32_t code, const std::string& filename) {
    auto it = m_kSequences.find(code);
    if (it == m_kSequences.end()) return false;
    it->second.m_kFilename = filename;
    return true;
}

uint32_t PrKFMTool::SetTransition(uint32_t source, uint32_t destination, uint32_t type, float duration) {
    auto it = m_kSequences.find(source);
    if (it == m_kSequences.end()) return KFM_ERR_SEQUENCE_ID;
    std::shared_ptr<Transition> t;
    if (type == TYPE_DEFAULT_SYNC) {
        t = m_spDefaultSync;
    } else if (type == TYPE_DEFAULT_NONSYNC) {
        t = m_spDefaultNonSync;
    } else {
        t = std::make_shared<Transition>();
        t->m_eType = type;
        t->m_fDuration = duration;
        t->m_eKind = 6;
    }
    it->second.m_kTransitions[destination] = t;
    return KFM_OK;
}

PrKFMTool::Transition* PrKFMTool::GetTransition(uint32_t source, uint32_t destination) const {
    auto it = m_kSequences.find(source);
    if (it == m_kSequences.end()) return nullptr;
    auto t = it->second.m_kTransitions.find(destination);
    return t == it->second.m_kTransitions.end() ? nullptr : t->second.get();
}

uint32_t PrKFMTool::HasTransition(uint32_t source, uint32_t destination, bool& exists) const {
    exists = false;
    if (!m_kSequences.count(source)) return KFM_ERR_SEQUENCE_ID;
    exists = GetTransition(source, destination) != nullptr;
    return KFM_OK;
}

void PrKFMTool::ExpandChain(uint32_t source, uint32_t destination, const Transition* transition,
                            std::vector<uint32_t>& out) const {
    if (!transition || transition->m_eType != TYPE_CHAIN || out.size() > MAX_CHAIN) return;
    out.push_back(source);
    uint32_t previous = source;
    for (const ChainInfo& step : transition->m_kChain) {
        if (out.size() > MAX_CHAIN) return;
        const Transition* inner = GetTransition(previous, step.m_uiSequenceID);
        if (inner && inner->m_eType == TYPE_CHAIN) ExpandChain(previous, step.m_uiSequenceID, inner, out);
        else out.push_back(step.m_uiSequenceID);
        previous = step.m_uiSequenceID;
    }
    out.push_back(destination);
}

uint32_t PrKFMTool::AddChainStep(uint32_t source, uint32_t destination, uint32_t step, float duration) {
    if (!m_kSequences.count(source)) return KFM_ERR_SEQUENCE_ID;
    Transition* t = GetTransition(source, destination);
    if (!t) return KFM_ERR_TRANSITION;
    if (t->m_eType != TYPE_CHAIN) return KFM_ERR_TRANSITION_TYPE;
    t->m_kChain.push_back({step, duration});
    std::vector<uint32_t> codes;
    ExpandChain(source, destination, t, codes);
    if (codes.size() > MAX_CHAIN) {
        t->m_kChain.pop_back();
        return KFM_ERR_CHAIN_LOOP;
    }
    return KFM_OK;
}

uint32_t PrKFMTool::AddBlendPair(uint32_t source, uint32_t destination, const char* startKey, const char* targetKey) {
    if (!m_kSequences.count(source)) return KFM_ERR_SEQUENCE_ID;
    Transition* t = GetTransition(source, destination);
    if (!t) return KFM_ERR_TRANSITION;
    if (t->m_eType != TYPE_BLEND) return KFM_ERR_TRANSITION_TYPE;
    if (!startKey && !targetKey) return KFM_ERR_NO_KEYS;
    t->m_kBlendPairs.push_back({startKey ? startKey : "", targetKey ? targetKey : ""});
    return KFM_OK;
}

uint32_t PrKFMTool::AddSequenceGroup(uint32_t id, const std::string& name) {
    Group& g = m_kGroups[id];
    g = Group();
    g.m_uiGroupID = id;
    g.m_kName = name;
    return KFM_OK;
}

uint32_t PrKFMTool::AddGroupMember(uint32_t group, uint32_t code, int32_t priority, float weight, float easeIn,
                                   float easeOut, uint32_t synchronizeTo) {
    auto it = m_kGroups.find(group);
    if (it == m_kGroups.end()) return KFM_ERR_GROUP_ID;
    it->second.m_kMembers.push_back({code, priority, weight, easeIn, easeOut, synchronizeTo});
    return KFM_OK;
}

void PrKFMTool::FinishChains() {
    for (auto& [code, sequence] : m_kSequences) {
        for (auto& [destination, transition] : sequence.m_kTransitions) {
            if (transition->m_eType != TYPE_CHAIN) continue;
            auto& chain = transition->m_kChain;
            for (size_t i = 0; i < chain.size(); ++i) {
                if (chain[i].m_fDuration != -1.0f) continue;
                const uint32_t next = i + 1 < chain.size() ? chain[i + 1].m_uiSequenceID : destination;
                const Transition* onward = GetTransition(chain[i].m_uiSequenceID, next);
                if (onward && onward->m_eType == TYPE_BLEND && onward->m_kBlendPairs.size() == 1 &&
                    onward->m_kBlendPairs[0].m_kStartKey == "end")
                    chain[i].m_fDuration = 0.0f;
            }
        }
    }
}

const PrKFMTool::Sequence* PrKFMTool::GetSequence(uint32_t code) const {
    auto it = m_kSequences.find(code);
    return it == m_kSequences.end() ? nullptr : &it->second;
}

const PrKFMTool::Group* PrKFMTool::GetGroup(uint32_t id) const {
    auto it = m_kGroups.find(id);
    return it == m_kGroups.end() ? nullptr : &it->second;
}

std::vector<uint32_t> PrKFMTool::GetSequenceCodes() const {
    std::vector<uint32_t> codes;
    for (const auto& [code, sequence] : m_kSequences) codes.push_back(code);
    return codes;
}

std::string PrKFMTool::JoinToBase(const std::string& path) const {
    if (path.find(':') != std::string::npos || path.rfind("\\\\", 0) == 0 || path.rfind('/', 0) == 0) return path;
    if (m_kBasePath.empty()) return "";
    const char last = m_kBasePath.back();
    return last == '/' || last == '\\' ? m_kBasePath + path : m_kBasePath + "/" + path;
}

std::string PrKFMTool::GetFullModelPath() const { return m_kModelPath.empty() ? "" : JoinToBase(m_kModelPath); }

std::string PrKFMTool::GetFullKFFilename(uint32_t code) const {
    const Sequence* s = GetSequence(code);
    return s ? JoinToBase(s->m_kFilename) : "";
}

// ---------------------------------------------------------------------------
// Reading

uint32_t PrKFMTool::ReadFile(const char* path) {
    if (!path) return KFM_ERR_FILE_OPEN;
    std::ifstream in(path, std::ios::binary);
    if (!in) return KFM_ERR_FILE_OPEN;
    std::vector<char> bytes;
    char chunk[0x8000];
    while (in.read(chunk, sizeof(chunk)) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        if (bytes.size() > KFM_MAX_FILE) {
            SDK_LOG_CURRENT().WriteLine(std::string("KFM file too large: ") + path);
            return KFM_ERR_FILE_FORMAT;
        }
    }
    const uint32_t rc = ReadBuffer(bytes.data(), bytes.size(), path);
    if (rc != KFM_OK)
        SDK_LOG_CURRENT().WriteLine(std::string("Could not read the KFM file ") + path + " (code " + std::to_string(rc) + ")");
    return rc;
}

uint32_t PrKFMTool::ReadBuffer(const char* data, size_t size, const char* path) {
    size_t headerEnd = 0;
    const std::vector<std::string> lines = SplitKFMLines(data, size, headerEnd);
    if (lines.empty()) return KFM_ERR_FILE_VERSION;
    const std::string& header = lines[0];
    const size_t prefix = std::strlen(KFM_HEADER);
    const size_t dialectPrefix = std::strlen(KFM_DIALECT_HEADER);
    std::string versionText;
    bool binary = false, dialect = false;
    if (header.compare(0, prefix, KFM_HEADER) == 0) {
        // "a.b" or "a.b.c", then a 'b' marking the binary form.
        const size_t width = header.size() > prefix + 3 && header[prefix + 3] == '.' ? 5 : 3;
        versionText = header.substr(prefix, width);
        binary = header.size() > prefix + width && header[prefix + width] == 'b';
    } else if (header.compare(0, dialectPrefix, KFM_DIALECT_HEADER) == 0) {
        versionText = header.substr(dialectPrefix, 3);
        dialect = true;
    } else {
        return KFM_ERR_FILE_VERSION;
    }
    const uint32_t version = PackVersion(versionText);
    if (dialect ? version < 0x01010000u || version > 0x05000000u : version > VERSION_1_2_4)
        return KFM_ERR_FILE_VERSION;

    // The base path: the folder of the file ("/" or "\" both end a folder).
    std::string base = path ? path : "";
    const size_t cut = base.find_last_of("/\\");
    SetBasePath(cut == std::string::npos ? "" : base.substr(0, cut + 1));

    if (dialect || version < 0x01020000u) return ReadText(lines, 1, version, dialect);
    if (!binary) return KFM_ERR_FILE_FORMAT;
    return ReadBinary(data, size, headerEnd, version);
}

uint32_t PrKFMTool::ReadText(const std::vector<std::string>& lines, size_t first, uint32_t version, bool dialect) {
    std::string modelFolder, kfFolder;
    uint32_t source = NO_SEQUENCE;  // the sequence the transition lines belong to
    for (size_t n = first; n < lines.size(); ++n) {
        KFMTokens tokens(lines[n]);
        std::string word;
        if (!tokens.Value(word) || word.empty() || word[0] == ';') continue;
        if (word == "END_KFM_FILE") break;
        if (word == "DEFAULTPATHS") {
            uint32_t on = 0;
            if (!tokens.Number(on)) return KFM_ERR_FILE_FORMAT;
            if (on != 1 || (dialect && version < 0x02010000u)) continue;
            if (n + 2 >= lines.size()) return KFM_ERR_FILE_FORMAT;
            KFMTokens model(lines[++n]);
            std::string key, value;
            if (!model.Value(key) || key != "DEFAULTPMFPATH" || !model.Value(value)) return KFM_ERR_FILE_FORMAT;
            modelFolder = value == "NULL" ? "" : value;
            KFMTokens kf(lines[++n]);
            if (!kf.Value(key) || key != "DEFAULTKFPATH" || !kf.Value(value)) return KFM_ERR_FILE_FORMAT;
            kfFolder = value == "NULL" ? "" : value;
            continue;
        }
        if (word == "MODEL") {
            std::string path, root;
            if (!tokens.Value(path) || !tokens.Value(root)) return KFM_ERR_FILE_FORMAT;
            if (path == "NULL") path.clear();
            SetModelPath(modelFolder + path);
            SetModelRootName(root == "NULL" ? "" : root);
            continue;
        }
        if (word == "ANIMATION") {
            uint32_t code = 0, index = 0;
            std::string name, file;
            if (!tokens.Expect("EVENTCODE") || !tokens.Number(code) || !tokens.Value(name) || !tokens.Value(file) ||
                !tokens.Expect("INDEX") || !tokens.Number(index))
                return KFM_ERR_FILE_FORMAT;
            AddSequence(code, name == "NULL" ? "" : name, kfFolder + (file == "NULL" ? "" : file), index);
            source = code;
            continue;
        }
        if (word == "\tTRANSITION") {
            uint32_t destination = 0;
            std::string type;
            float duration = 0;
            if (!tokens.Expect("EVENTCODE") || !tokens.Number(destination) || !tokens.Expect("TYPE") ||
                !tokens.Value(type) || !tokens.Expect("DURATION") || !tokens.Float(duration))
                return KFM_ERR_FILE_FORMAT;
            if (type != "BLEND" && type != "MORPH") return KFM_ERR_FILE_FORMAT;
            if (SetTransition(source, destination, type == "BLEND" ? TYPE_BLEND : TYPE_MORPH, duration) != KFM_OK)
                return KFM_ERR_FILE_FORMAT;
            if (dialect && version < 0x02000000u) continue;
            uint32_t count = 0;
            if (!tokens.Expect("INTERMEDIATEANIMS") || !tokens.Number(count)) return KFM_ERR_FILE_FORMAT;
            if (count > 0) {
                GetTransition(source, destination)->m_eType = TYPE_CHAIN;
                for (uint32_t i = 0; i < count; ++i) {
                    uint32_t step = 0;
                    if (!tokens.Number(step)) return KFM_ERR_FILE_FORMAT;
                    AddChainStep(source, destination, step, -1.0f);
                }
            }
            uint32_t pairs = 1;
            if (tokens.PeekKeyword("TEXTKEYPAIRS")) {
                tokens.Expect("TEXTKEYPAIRS");
                if (!tokens.Number(pairs)) return KFM_ERR_FILE_FORMAT;
            }
            for (uint32_t i = 0; i < pairs; ++i) {
                std::string start, target;
                if (!tokens.Value(start) || !tokens.Value(target)) {
                    if (i == 0 && pairs == 1) break;  // no pair given
                    return KFM_ERR_FILE_FORMAT;
                }
                const char* s = start == "NULL" ? nullptr : start.c_str();
                const char* t = target == "NULL" ? nullptr : target.c_str();
                if (s || t) AddBlendPair(source, destination, s, t);
            }
            continue;
        }
        if (word == "LAYERGROUP") {
            uint32_t id = 0, count = 0;
            std::string name;
            if (!tokens.Expect("GROUPID") || !tokens.Number(id) || !tokens.Value(name)) return KFM_ERR_FILE_FORMAT;
            AddSequenceGroup(id, name == "NULL" ? "" : name);
            if (!tokens.Expect("LAYERS") || !tokens.Number(count)) return KFM_ERR_FILE_FORMAT;
            for (uint32_t i = 0; i < count; ++i) {
                uint32_t code = 0, priority = 0;
                if (!tokens.Number(code) || !tokens.Number(priority)) return KFM_ERR_FILE_FORMAT;
                AddGroupMember(id, code, static_cast<int32_t>(priority), 1.0f, 0.0f, 0.0f, NO_SEQUENCE);
            }
            continue;
        }
        return KFM_ERR_FILE_FORMAT;
    }
    FinishChains();
    return KFM_OK;
}

uint32_t PrKFMTool::ReadBinary(const char* data, size_t size, size_t offset, uint32_t version) {
    KFMBinary in(data, size, offset);
    std::string modelFolder, kfFolder, text;
    bool folders = false;
    if (version < 0x01020300u) {
        uint8_t has = 0;
        if (!in.U8(has)) return KFM_ERR_FILE_FORMAT;
        if (has) {
            if (!in.Str(modelFolder) || !in.Str(kfFolder)) return KFM_ERR_FILE_FORMAT;
            folders = true;
        }
    }
    std::string modelPath, root;
    if (!in.Str(modelPath) || !in.Str(root)) return KFM_ERR_FILE_FORMAT;
    SetModelPath(folders && !modelFolder.empty() ? modelFolder + modelPath : modelPath);
    SetModelRootName(root);
    if (version >= 0x01020200u) {
        int32_t syncType = 0, nonSyncType = 0;
        float syncDuration = 0, nonSyncDuration = 0;
        if (!in.I32(syncType) || !in.I32(nonSyncType) || !in.F32(syncDuration) || !in.F32(nonSyncDuration))
            return KFM_ERR_FILE_FORMAT;
        m_spDefaultSync->m_eType = static_cast<uint32_t>(syncType);
        m_spDefaultNonSync->m_eType = static_cast<uint32_t>(nonSyncType);
        m_spDefaultSync->m_fDuration = syncDuration;
        m_spDefaultNonSync->m_fDuration = nonSyncDuration;
    }
    int32_t sequences = 0;
    if (!in.I32(sequences) || !in.Fits(sequences, 20)) return KFM_ERR_FILE_FORMAT;
    for (int32_t s = 0; s < sequences; ++s) {
        int32_t code = 0, index = 0, transitions = 0;
        std::string name, file;
        if (!in.I32(code) || !in.Str(name) || !in.Str(file) || !in.I32(index) || !in.I32(transitions) ||
            !in.Fits(transitions, 8))
            return KFM_ERR_FILE_FORMAT;
        AddSequence(static_cast<uint32_t>(code), name, folders && !kfFolder.empty() ? kfFolder + file : file,
                    static_cast<uint32_t>(index));
        for (int32_t t = 0; t < transitions; ++t) {
            int32_t destination = 0, type = 0;
            if (!in.I32(destination) || !in.I32(type)) return KFM_ERR_FILE_FORMAT;
            if (type == TYPE_DEFAULT_SYNC || type == TYPE_DEFAULT_NONSYNC) {
                SetTransition(static_cast<uint32_t>(code), static_cast<uint32_t>(destination),
                              static_cast<uint32_t>(type), 0.0f);
                continue;
            }
            float duration = 0;
            int32_t pairs = 0;
            if (!in.F32(duration) || !in.I32(pairs) || !in.Fits(pairs, 8)) return KFM_ERR_FILE_FORMAT;
            SetTransition(static_cast<uint32_t>(code), static_cast<uint32_t>(destination), static_cast<uint32_t>(type),
                          duration);
            Transition* transition = GetTransition(static_cast<uint32_t>(code), static_cast<uint32_t>(destination));
            for (int32_t p = 0; p < pairs; ++p) {
                std::string start, target;
                if (!in.Str(start) || !in.Str(target)) return KFM_ERR_FILE_FORMAT;
                transition->m_kBlendPairs.push_back({start, target});
            }
            int32_t steps = 0;
            if (!in.I32(steps) || !in.Fits(steps, 8)) return KFM_ERR_FILE_FORMAT;
            int32_t first = 0;
            if (version < VERSION_1_2_4 && steps > 0) {
                int32_t dropCode = 0;
                float dropDuration = 0;
                if (!in.I32(dropCode) || !in.F32(dropDuration)) return KFM_ERR_FILE_FORMAT;
                first = 1;
            }
            for (int32_t c = first; c < steps; ++c) {
                int32_t step = 0;
                float stepDuration = 0;
                if (!in.I32(step) || !in.F32(stepDuration)) return KFM_ERR_FILE_FORMAT;
                if (type == TYPE_CHAIN)
                    AddChainStep(static_cast<uint32_t>(code), static_cast<uint32_t>(destination),
                                 static_cast<uint32_t>(step), stepDuration);
                else
                    transition->m_kChain.push_back({static_cast<uint32_t>(step), stepDuration});
            }
        }
    }
    int32_t groups = 0;
    if (!in.I32(groups) || !in.Fits(groups, 12)) return KFM_ERR_FILE_FORMAT;
    for (int32_t g = 0; g < groups; ++g) {
        int32_t id = 0, members = 0;
        std::string name;
        if (!in.I32(id) || !in.Str(name) || !in.I32(members) || !in.Fits(members, 20)) return KFM_ERR_FILE_FORMAT;
        AddSequenceGroup(static_cast<uint32_t>(id), name);
        for (int32_t m = 0; m < members; ++m) {
            int32_t code = 0, priority = 0, sync = static_cast<int32_t>(NO_SEQUENCE);
            float weight = 0, easeIn = 0, easeOut = 0;
            if (!in.I32(code) || !in.I32(priority) || !in.F32(weight) || !in.F32(easeIn) || !in.F32(easeOut))
                return KFM_ERR_FILE_FORMAT;
            if (version >= 0x01020100u && !in.I32(sync)) return KFM_ERR_FILE_FORMAT;
            AddGroupMember(static_cast<uint32_t>(id), static_cast<uint32_t>(code), priority, weight, easeIn, easeOut,
                           static_cast<uint32_t>(sync));
        }
    }
    return KFM_OK;
}
