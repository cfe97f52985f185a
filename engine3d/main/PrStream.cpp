#include "engine3d/main/PrStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrContainers.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrParticles.h"
#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrTexturePalette.h"
#include "engine3d/main/PrTimeController.h"

namespace {

// Class name to create function; names compared byte-wise, case matters.
PrTStringPointerMap<PrStream::CreateFunction>& Registry() {
    static PrTStringPointerMap<PrStream::CreateFunction> registry(59);
    return registry;
}

std::vector<PrStream::PostLoadFunction>& PostLoadFunctions() {
    static std::vector<PrStream::PostLoadFunction> functions;
    return functions;
}

constexpr uint32_t kMaxClassName = 255;
constexpr uint32_t kMaxErrorText = 259;
// Reads bigger than this from a stream that cannot tell its length are refused.
constexpr uint64_t kMaxBlindRead = 256u * 1024u * 1024u;

} // namespace

PrStream::PrStream()
    : m_pkSearchPath(std::make_unique<PrSearchPath>()), m_spTexturePalette(new PrDefaultTexturePalette(false)) {}

PrStream::~PrStream() {
    ReleaseLoadedObjects();
    RemoveAllTopObjects();
}

std::recursive_mutex& PrStream::ObjectArrayLock() {
    static std::recursive_mutex lock;
    return lock;
}

uint32_t PrStream::ParseVersionString(const char* text) {
    if (!text) return 0;
    char buffer[16] = {};
    std::strncpy(buffer, text, sizeof(buffer) - 1);
    uint32_t version = 0;
    const char* part = buffer;
    for (int k = 0; k < 4 && part; ++k) {
        version |= static_cast<uint32_t>(std::atoi(part)) << (24 - 8 * k);
        part = std::strchr(part, '.');
        if (part) ++part;
    }
    return version;
}

// ---------------------------------------------------------------------------
// Load steering

void PrStream::SetLoadState(uint32_t state) {
    {
        std::lock_guard<std::mutex> guard(m_kStateLock);
        m_uiLoadState = state;
    }
    m_kStateChanged.notify_all();
}

uint32_t PrStream::GetLoadState() const {
    std::lock_guard<std::mutex> guard(m_kStateLock);
    return m_uiLoadState;
}

void PrStream::Resume() {
    {
        std::lock_guard<std::mutex> guard(m_kStateLock);
        if (m_uiLoadState == LOAD_PAUSE || m_uiLoadState == LOAD_PAUSED) m_uiLoadState = LOAD_RUNNING;
    }
    m_kStateChanged.notify_all();
}

bool PrStream::CheckLoadState(LoadPhase phase, uint32_t index, uint32_t count, bool canCancel) {
    if (m_pkProgress) m_pkProgress->OnProgress(*this, phase, index, count);
    return WaitIfPaused(canCancel);
}

bool PrStream::WaitIfPaused(bool canCancel) {
    std::unique_lock<std::mutex> guard(m_kStateLock);
    if (canCancel && m_uiLoadState == LOAD_CANCEL) return false;
    if (m_uiLoadState == LOAD_PAUSE) {
        m_uiLoadState = LOAD_PAUSED;
        m_kStateChanged.notify_all();
        m_kStateChanged.wait(guard, [this] { return m_uiLoadState != LOAD_PAUSED; });
        if (canCancel && m_uiLoadState == LOAD_CANCEL) return false;
    }
    return true;
}

void PrStream::SetTexturePalette(PrTexturePalette* palette) { m_spTexturePalette = palette; }

PrTexture* PrStream::FindTexture(const std::string& name, const PrTexture* exclude) const {
    return m_spTexturePalette ? m_spTexturePalette->FindTexture(name, exclude) : nullptr;
}

void PrStream::AddTexture(const std::string& name, PrTexture* texture) {
    if (m_spTexturePalette) m_spTexturePalette->AddTexture(name, texture);
}

void PrStream::SetSearchPath(std::unique_ptr<PrSearchPath> path) {
    if (path) m_pkSearchPath = std::move(path);
}

// ---------------------------------------------------------------------------
// Whole-file operations

bool PrStream::LoadBinaryStream(PrBinaryStream* stream) {
    if (!stream || !stream->IsReady()) return false;
    m_pkInput = stream;
    const bool ok = ReadObjects();
    m_pkInput = nullptr;
    return ok;
}

bool PrStream::LoadBuffer(const void* buffer, uint32_t size) {
    PrMemStream memory(buffer, size);
    return LoadBinaryStream(&memory);
}

bool PrStream::LoadFile(const char* path) {
    // The whole path is opened, however long.
    const std::string fullPath = path ? path : "";
    m_strFileName = fullPath;
    m_pkSearchPath->SetBaseFromFile(fullPath.c_str());
    std::unique_ptr<PrBinaryStream> file = PrCreateFile(fullPath.c_str(), PrFile::READ_ONLY, FILE_BUFFER_SIZE);
    if (!file || !file->IsReady()) {
        m_bFailed = false;
        SetLoadError(ERR_CANNOT_OPEN, "Cannot open file.");
        return false;
    }
    return LoadBinaryStream(file.get());
}

bool PrStream::SaveBinaryStream(PrBinaryStream* stream) {
    if (!stream) return false;
    m_pkOutput = stream;
    const bool ok = WriteObjects();
    m_pkOutput = nullptr;
    return ok && stream->IsReady();
}

bool PrStream::SaveBuffer(std::vector<char>& out) {
    PrMemStream memory;
    const bool ok = SaveBinaryStream(&memory);
    out = memory.Detach();
    return ok;
}

bool PrStream::SaveFile(const char* path) {
    const std::string fullPath = path ? path : "";
    m_strFileName = fullPath;
    m_pkSearchPath->SetBaseFromFile(fullPath.c_str());
    std::unique_ptr<PrBinaryStream> file = PrCreateFile(fullPath.c_str(), PrFile::WRITE_ONLY, FILE_BUFFER_SIZE);
    if (!file || !file->IsReady()) return false;
    bool ok = SaveBinaryStream(file.get());
    // A file whose last bytes cannot be written is not a saved file.
    if (auto* disk = dynamic_cast<PrFile*>(file.get())) ok = disk->FlushBuffer() && ok;
    return ok;
}

// ---------------------------------------------------------------------------
// Save side

bool PrStream::EnlistForSave(PrObject* object) {
    if (!object || m_kSaveMap.count(object)) return false;
    m_kSaveMap[object] = static_cast<uint32_t>(m_kObjects.size());
    m_kObjects.emplace_back(object);
    return true;
}

uint32_t PrStream::GetLinkID(const PrObject* object) const {
    if (!object) return NULL_LINKID;
    auto it = m_kSaveMap.find(object);
    return it == m_kSaveMap.end() ? NULL_LINKID : it->second;
}

void PrStream::WriteLinkReference(const PrObject* object) { WriteValue(GetLinkID(object)); }

void PrStream::ReplaceCurrentObject(PrObject* object) {
    if (m_bLoading && m_uiLoadIndex < m_kObjects.size()) m_kObjects[m_uiLoadIndex] = object;
}

void PrStream::AddTopObject(PrObject* object) { m_kTopObjects.emplace_back(object); }

PrObject* PrStream::GetTopObjectAt(uint32_t index) const {
    return index < m_kTopObjects.size() ? m_kTopObjects[index].Get() : nullptr;
}

void PrStream::RemoveAllTopObjects() {
    std::lock_guard<std::recursive_mutex> guard(ObjectArrayLock());
    m_kTopObjects.clear();
}

// ---------------------------------------------------------------------------
// Links

bool PrStream::CheckLinkID(uint32_t id) {
    if (id == NULL_LINKID || id < m_uiObjectCount) return true;
    SetLoadError(ERR_BAD_VALUE, "Link ID out of range.");
    return false;
}

void PrStream::ReadLinkID() {
    uint32_t id = NULL_LINKID;
    if (!ReadValue(id) || !CheckLinkID(id)) id = NULL_LINKID;
    m_kLinkIDs.push_back(id);
}

uint32_t PrStream::ReadLinkIDs() {
    uint32_t count = 0;
    if (!ReadValue(count) || !CheckBytes(count, 4)) count = 0;
    PushLinkCount(count);
    for (uint32_t i = 0; i < count && !m_bFailed; ++i) ReadLinkID();
    return count;
}

PrObject* PrStream::ReadLinkNow() {
    uint32_t id = NULL_LINKID;
    if (!ReadValue(id) || !CheckLinkID(id)) return nullptr;
    return id < m_kObjects.size() ? m_kObjects[id].Get() : nullptr;
}

void PrStream::PushLinkCount(uint32_t count) { m_kLinkCounts.push_back(count); }
void PrStream::PushLinkID(uint32_t id) { m_kLinkIDs.push_back(id); }

PrObject* PrStream::GetNextLink() {
    if (m_uiLinkIndex >= m_kLinkIDs.size()) {
        SetLoadError(ERR_BAD_VALUE, "Link list exhausted.");
        return nullptr;
    }
    const uint32_t id = m_kLinkIDs[m_uiLinkIndex++];
    return id < m_kObjects.size() ? m_kObjects[id].Get() : nullptr;
}

uint32_t PrStream::GetNextCount() {
    if (m_uiCountIndex >= m_kLinkCounts.size()) {
        SetLoadError(ERR_BAD_VALUE, "Link count list exhausted.");
        return 0;
    }
    return m_kLinkCounts[m_uiCountIndex++];
}

void PrStream::SetBadLink(const PrObject* object, const char* wanted) {
    SetLoadError(ERR_BAD_LINK, std::string(GetCurrentClassName()) + ": link to " + object->GetClassName() +
                                   " where " + wanted + " is expected.");
}

// ---------------------------------------------------------------------------
// Primitives

bool PrStream::Read(void* data, uint32_t bytes) {
    if (!bytes) return !m_bFailed;
    uint32_t got = 0;
    if (!m_bFailed && m_pkInput) got = m_pkInput->Read(data, bytes);
    if (got < bytes) {
        std::memset(static_cast<char*>(data) + got, 0, bytes - got);
        SetLoadError(ERR_TRUNCATED, "Unexpected end of file.");
        return false;
    }
    return true;
}

bool PrStream::FitsInFile(uint64_t count, uint64_t elementSize) const {
    if (!count || !elementSize) return true;
    if (count > UINT32_MAX / elementSize) return false;
    uint64_t left = 0;
    if (m_pkInput && m_pkInput->GetBytesLeft(left)) return count * elementSize <= left;
    return count * elementSize <= kMaxBlindRead;
}

bool PrStream::CheckBytes(uint64_t count, uint64_t elementSize) {
    if (m_bFailed) return false;
    if (FitsInFile(count, elementSize)) return true;
    uint64_t left = 0;
    const bool known = m_pkInput && m_pkInput->GetBytesLeft(left);
    if (known && count <= UINT32_MAX / elementSize)
        SetLoadError(ERR_TRUNCATED, "Unexpected end of file.");
    else
        SetLoadError(ERR_BAD_VALUE, "Count out of range.");
    return false;
}

bool PrStream::ReadBool(bool& value) {
    uint8_t b = 0;
    const bool ok = ReadValue(b);
    value = b != 0;
    return ok;
}

bool PrStream::ReadBool32(bool& value) {
    uint32_t b = 0;
    const bool ok = ReadValue(b);
    value = b != 0;
    return ok;
}

bool PrStream::ReadString(std::string& text) {
    text.clear();
    int32_t length = 0;
    if (!ReadValue(length)) return false;
    if (length < 1) return true;
    if (!CheckBytes(static_cast<uint32_t>(length), 1)) return false;
    text.resize(static_cast<size_t>(length));
    return Read(text.data(), static_cast<uint32_t>(length));
}

void PrStream::Write(const void* data, uint32_t bytes) {
    if (m_pkOutput && bytes) m_pkOutput->Write(data, bytes);
}

void PrStream::WriteBool(bool value) { WriteValue(static_cast<uint8_t>(value ? 1 : 0)); }

void PrStream::WriteString(const std::string& text) {
    WriteValue(static_cast<uint32_t>(text.size()));
    Write(text.data(), static_cast<uint32_t>(text.size()));
}

void PrStream::WriteMatrix3(PrMatrix3 m) {
    m.SnapToZero();
    Write(&m, sizeof(m));
}

void PrStream::WriteQuaternion(PrQuaternion q) {
    q.SnapToZero();
    Write(&q, sizeof(q));
}

// ---------------------------------------------------------------------------
// Groups, errors

PrObjectGroup* PrStream::GetGroupFromIndex(uint32_t index) {
    if (index == 0) return nullptr;
    if (index < m_kGroups.size()) return m_kGroups[index];
    SetLoadError(ERR_BAD_VALUE, "Object group index out of range.");
    return nullptr;
}

uint32_t PrStream::GetGroupIndex(const PrObjectGroup* group) const {
    if (!group) return 0;
    for (size_t i = 1; i < m_kGroups.size(); ++i)
        if (m_kGroups[i].Get() == group) return static_cast<uint32_t>(i);
    return 0;
}

void PrStream::SetLoadError(uint32_t code, const std::string& message) {
    if (m_bFailed) return;
    m_bFailed = true;
    m_uiErrorCode = code;
    m_strErrorMessage = message.substr(0, kMaxErrorText);
}

// File class names of the records, for the records that need to know under
// which name they were written.
const char* PrStream::GetCurrentClassName() const {
    if (m_bLoading && m_uiLoadIndex < m_kLoaded.size() && m_kLoaded[m_uiLoadIndex])
        return m_kLoaded[m_uiLoadIndex]->GetClassName();
    return "";
}

// ---------------------------------------------------------------------------
// Registries

void PrStream::CreateRegistries() {
    Registry();
    PostLoadFunctions();
}

void PrStream::DestroyRegistries() {
    Registry().RemoveAll();
    PostLoadFunctions().clear();
}

void PrStream::RegisterCreateFunction(const char* name, CreateFunction func) {
    if (name && func) Registry().SetAt(name, func);
}

void PrStream::UnregisterCreateFunction(const char* name) {
    if (name) Registry().Erase(name);
}

PrStream::CreateFunction PrStream::FindCreateFunction(const char* name) {
    CreateFunction func = nullptr;
    if (name) Registry().GetAt(name, func);
    return func;
}

std::vector<std::string> PrStream::GetRegisteredClassNames() {
    std::vector<std::string> names;
    Registry().ForEach([&names](const std::string& name, CreateFunction) { names.push_back(name); });
    std::sort(names.begin(), names.end());
    return names;
}

int PrStream::AddPostLoadFunction(PostLoadFunction func) {
    if (!func) return -1;
    auto& functions = PostLoadFunctions();
    for (size_t i = 0; i < functions.size(); ++i) {
        if (!functions[i]) {
            functions[i] = func;
            return static_cast<int>(i);
        }
    }
    functions.push_back(func);
    return static_cast<int>(functions.size() - 1);
}

void PrStream::RemovePostLoadFunction(PostLoadFunction func) {
    for (auto& f : PostLoadFunctions()) {
        if (f == func) {
            f = nullptr;
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Loading

bool PrStream::ReadHeader() {
    char line[128];
    m_pkInput->ReadTextLine(line, sizeof(line));
    if (!std::strstr(line, "File Format")) {
        SetLoadError(ERR_NOT_PMF, "Not a PMF file");
        return false;
    }
    if (!ReadValue(m_uiFileVersion)) return false;
    if (m_uiFileVersion < OLDEST_VERSION) {
        SetLoadError(ERR_TOO_OLD, "PMF version is too old.");
        return false;
    }
    if (m_uiFileVersion > CURRENT_VERSION) {
        SetLoadError(ERR_UNKNOWN_VERSION, "Unknown PMF version.");
        return false;
    }
    if (m_uiFileVersion >= PR_VERSION(10, 0, 1, 8)) {
        if (!ReadValue(m_uiUserVersion)) return false;
        if (m_uiUserVersion < ms_uiMinUserVersion) {
            SetLoadError(ERR_TOO_OLD, "PMF user defined version is too old.");
            return false;
        }
        if (m_uiUserVersion > CURRENT_USER_VERSION) {
            SetLoadError(ERR_UNKNOWN_VERSION, "Unknown PMF user defined version.");
            return false;
        }
    }
    uint32_t count = 0;
    if (!ReadValue(count)) return false;
    // Every object takes at least its two-byte class index (or a class name
    // length in the oldest files).
    const uint32_t least = m_uiFileVersion >= PR_VERSION(5, 0, 0, 1) ? 2 : 4;
    if (count == NULL_LINKID || !FitsInFile(count, least)) {
        SetLoadError(ERR_BAD_VALUE, "Object count out of range.");
        return false;
    }
    m_uiObjectCount = count;
    m_kObjects.reserve(count);
    m_kLoaded.reserve(count);
    return true;
}

bool PrStream::ReadClassTable() {
    uint16_t classCount = 0;
    if (!ReadValue(classCount) || !CheckBytes(classCount, 4)) return false;
    std::vector<CreateFunction> functions(classCount);
    for (uint16_t c = 0; c < classCount; ++c) {
        std::string name;
        if (!ReadClassName(name)) return false;
        functions[c] = FindCreateFunction(name.c_str());
        if (!functions[c]) {
            SetLoadError(ERR_NO_CREATE_FUNC, name + ": cannot find create function.");
            return false;
        }
    }
    for (uint32_t i = 0; i < m_uiObjectCount; ++i) {
        uint16_t index = 0;
        if (!ReadValue(index)) return false;
        if (index >= classCount) {
            SetLoadError(ERR_BAD_VALUE, "Class index out of range.");
            return false;
        }
        PrObject* object = functions[index]();
        if (!object) {
            SetLoadError(ERR_NO_CREATE_FUNC, "Create function failed.");
            return false;
        }
        m_kObjects.emplace_back(object);
        m_kLoaded.emplace_back(object);
    }
    return true;
}

// A class name: u32 length and the bytes, at most 255 of them; a name is cut
// at an embedded zero byte.
bool PrStream::ReadClassName(std::string& name) {
    uint32_t length = 0;
    if (!ReadValue(length)) return false;
    if (length > kMaxClassName) {
        SetLoadError(ERR_BAD_VALUE, "Class name too long.");
        return false;
    }
    name.assign(length, '\0');
    if (!Read(name.data(), length)) return false;
    name.resize(std::strlen(name.c_str()));
    return true;
}

bool PrStream::ReadInlineObject() {
    std::string name;
    if (!ReadClassName(name)) return false;
    CreateFunction function = FindCreateFunction(name.c_str());
    PrObject* object = function ? function() : nullptr;
    if (!object) {
        SetLoadError(ERR_NO_CREATE_FUNC, name + ": cannot find create function.");
        return false;
    }
    m_kObjects.emplace_back(object);
    m_kLoaded.emplace_back(object);
    object->LoadBinary(*this);
    return !m_bFailed;
}

bool PrStream::ReadObjectGroups() {
    uint32_t count = 0;
    if (!ReadValue(count) || !CheckBytes(count, 4)) return false;
    m_kGroups.clear();
    m_kGroups.emplace_back(nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t size = 0;
        if (!ReadValue(size)) return false;
        m_kGroups.emplace_back(new PrObjectGroup(size));
    }
    return true;
}

bool PrStream::ReadTopObjects() {
    uint32_t count = 0;
    if (!ReadValue(count) || !CheckBytes(count, 4)) return false;
    m_kTopObjects.clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id = NULL_LINKID;
        if (!ReadValue(id) || !CheckLinkID(id)) return false;
        m_kTopObjects.emplace_back(id < m_kObjects.size() ? m_kObjects[id].Get() : nullptr);
    }
    return true;
}

bool PrStream::ValidateLoadedGraph() {
    // The controller chains and old extra-data chains are lists threaded through
    // the objects: a file can make them loop. Colour each list node: 1 on the
    // walk in progress, 2 finished.
    auto checkChains = [this](auto getNext) {
        std::unordered_map<const PrObject*, int> colour;
        for (const auto& start : m_kLoaded) {
            std::vector<const PrObject*> path;
            const PrObject* node = start;
            while (node && colour[node] == 0) {
                colour[node] = 1;
                path.push_back(node);
                node = getNext(node);
            }
            if (node && colour[node] == 1) return false;
            for (const PrObject* p : path) colour[p] = 2;
        }
        return true;
    };
    const bool controllersOk = checkChains([](const PrObject* o) -> const PrObject* {
        const auto* c = PrObject::CastTo<PrTimeController>(o);
        return c ? c->GetNext() : nullptr;
    });
    const bool extraOk = checkChains([](const PrObject* o) -> const PrObject* {
        const auto* e = PrObject::CastTo<PrExtraData>(o);
        return e ? e->GetOldChainNext() : nullptr;
    });
    if (!controllersOk || !extraOk) {
        SetLoadError(ERR_BAD_LINK, "Object links form a loop.");
        return false;
    }
    // A mesh-particle container must not reach, directly or through other
    // containers, a geometry drawing the container's own data.
    std::unordered_map<const PrObject*, int> state;
    std::function<bool(const PrParticleMeshesData*)> visit = [&](const PrParticleMeshesData* data) {
        state[data] = 1;
        std::vector<const PrAVObject*> pending;
        if (data->GetContainerNode()) pending.push_back(data->GetContainerNode());
        while (!pending.empty()) {
            const PrAVObject* object = pending.back();
            pending.pop_back();
            if (auto* node = PrObject::CastTo<PrNode>(object)) {
                for (uint32_t i = 0; i < node->GetArrayCount(); ++i)
                    if (const PrAVObject* child = node->GetAt(i)) pending.push_back(child);
            } else if (auto* geometry = PrObject::CastTo<PrGeometry>(object)) {
                auto* inner = PrObject::CastTo<PrParticleMeshesData>(geometry->GetModelData());
                if (!inner) continue;
                if (state[inner] == 1 || (state[inner] == 0 && !visit(inner))) return false;
            }
        }
        state[data] = 2;
        return true;
    };
    for (const auto& object : m_kLoaded) {
        auto* data = PrObject::CastTo<PrParticleMeshesData>(object.Get());
        if (data && state[data] == 0 && !visit(data)) {
            SetLoadError(ERR_BAD_LINK, "PrParticleMeshesData: the container holds the particles themselves.");
            return false;
        }
    }
    // Skinned geometry: bones and root parent live in the geometry's own tree
    // (they are not held by the skin), partitions name existing vertices and bones.
    auto treeRoot = [](const PrAVObject* object) {
        while (object->GetParent()) object = object->GetParent();
        return object;
    };
    for (const auto& object : m_kLoaded) {
        auto* geometry = PrObject::CastTo<PrGeometry>(object.Get());
        PrSkinInstance* skin = geometry ? geometry->GetSkinInstance() : nullptr;
        if (!skin) continue;
        const PrAVObject* root = treeRoot(geometry);
        bool ok = !skin->GetRootParent() || treeRoot(skin->GetRootParent()) == root;
        for (const PrAVObject* bone : skin->GetBones()) ok = ok && (!bone || treeRoot(bone) == root);
        const uint32_t vertices = geometry->GetModelData() ? geometry->GetModelData()->GetVertexCount() : 0;
        const uint32_t bones = skin->GetSkinData() ? skin->GetSkinData()->GetBoneCount() : 0;
        if (const PrSkinPartition* partition = skin->GetSkinPartition()) {
            for (const auto& p : partition->GetPartitions()) {
                for (uint16_t v : p.m_kVertexMap) ok = ok && v < vertices;
                for (uint16_t b : p.m_kBones) ok = ok && (b < bones || (b == 0 && bones == 0));
            }
        }
        if (!ok) {
            SetLoadError(ERR_BAD_LINK, "Skinned geometry whose skin names objects outside its scene or its data.");
            return false;
        }
    }
    // A camera drawing a scene that holds the camera would keep both alive forever.
    for (const auto& object : m_kLoaded) {
        auto* camera = PrObject::CastTo<PrCamera>(object.Get());
        if (!camera || !camera->GetScene()) continue;
        for (const PrAVObject* p = camera; p; p = p->GetParent()) {
            if (p == camera->GetScene()) {
                SetLoadError(ERR_BAD_LINK, "PrCamera: the camera's scene holds the camera.");
                return false;
            }
        }
    }
    // A controller's target holds no reference to it: a target that does not
    // hold the controller in its chain could go away under it.
    for (const auto& object : m_kLoaded) {
        auto* controller = PrObject::CastTo<PrTimeController>(object.Get());
        if (controller && controller->GetTarget() && !controller->GetTarget()->HasController(controller))
            controller->ForgetTarget();
    }
    return true;
}

void PrStream::UpgradeOldFlags() {
    auto upgrade = [](auto& self, PrAVObject* object) -> void {
        object->SetFlags(static_cast<uint16_t>((object->GetFlags() | 0x000E) & ~0x0010));
        if (auto* node = PrObject::CastTo<PrNode>(object)) {
            for (uint32_t i = 0; i < node->GetArrayCount(); ++i)
                if (PrAVObject* child = node->GetAt(i)) self(self, child);
        }
    };
    for (const auto& object : m_kObjects) {
        auto* av = PrObject::CastTo<PrAVObject>(object.Get());
        if (av && !av->GetParent()) upgrade(upgrade, av);
    }
}

void PrStream::ReleaseLoadedObjects() {
    std::lock_guard<std::recursive_mutex> guard(ObjectArrayLock());
    m_bLoading = false;
    m_kObjects.clear();
    m_kLoaded.clear();
    m_kLinkIDs.clear();
    m_kLinkCounts.clear();
    m_uiLinkIndex = 0;
    m_uiCountIndex = 0;
    m_kGroups.clear();
}

bool PrStream::ReadObjects() {
    // Whatever way the load ends, the next one starts running.
    struct StateReset {
        PrStream* m_pkStream;
        ~StateReset() { m_pkStream->SetLoadState(LOAD_RUNNING); }
    } stateReset{this};
    m_bFailed = false;
    ReleaseLoadedObjects();
    m_uiObjectCount = 0;
    m_uiLoadIndex = 0;
    m_usOldFlags = 0;
    m_bLoading = true;
    auto fail = [this]() {
        // Textures of a failed load must not be shared by later loads.
        for (const auto& object : m_kLoaded) {
            if (auto* texture = PrObject::CastTo<PrTexture>(object.Get()); texture && m_spTexturePalette)
                m_spTexturePalette->RemoveTexture(texture);
            // A refused file may have linked its controllers into a loop.
            if (auto* controller = PrObject::CastTo<PrTimeController>(object.Get())) controller->SetNext(nullptr);
            // ... or a camera into the scene that holds it.
            if (auto* camera = PrObject::CastTo<PrCamera>(object.Get())) camera->SetScene(nullptr);
            if (auto* meshes = PrObject::CastTo<PrParticleMeshesData>(object.Get())) meshes->SetContainerNode(nullptr);
        }
        ReleaseLoadedObjects();
        RemoveAllTopObjects();
        return false;
    };
    if (!ReadHeader()) return fail();
    RemoveAllTopObjects();
    const uint32_t version = m_uiFileVersion;
    if (version >= PR_VERSION(5, 0, 0, 1) && !ReadClassTable()) return fail();
    if (version >= PR_VERSION(5, 0, 0, 6) && !ReadObjectGroups()) return fail();
    if (version < PR_VERSION(5, 0, 0, 6)) m_kGroups.assign(1, nullptr);

    for (m_uiLoadIndex = 0; m_uiLoadIndex < m_uiObjectCount; ++m_uiLoadIndex) {
        if (!CheckLoadState(PHASE_READ, m_uiLoadIndex, m_uiObjectCount, true)) return fail();
        if (version >= PR_VERSION(5, 0, 0, 1)) {
            m_kLoaded[m_uiLoadIndex]->LoadBinary(*this);
            if (m_bFailed) return fail();
        } else if (!ReadInlineObject()) {
            return fail();
        }
    }
    m_uiLoadIndex = 0;
    if (!ReadTopObjects()) return fail();

    const auto count = static_cast<uint32_t>(m_kLoaded.size());
    for (m_uiLoadIndex = 0; m_uiLoadIndex < count; ++m_uiLoadIndex) {
        CheckLoadState(PHASE_LINK, m_uiLoadIndex, count, false);
        m_kLoaded[m_uiLoadIndex]->LinkObject(*this);
        if (m_bFailed) return fail();
    }
    m_uiLoadIndex = 0;
    if (!ValidateLoadedGraph()) return fail();
    for (m_uiLoadIndex = 0; m_uiLoadIndex < count; ++m_uiLoadIndex) {
        CheckLoadState(PHASE_AFTER_LINK, m_uiLoadIndex, count, false);
        // A record that was replaced by another object is only kept until the end of the load.
        if (m_kLoaded[m_uiLoadIndex].Get() != m_kObjects[m_uiLoadIndex].Get()) continue;
        m_kLoaded[m_uiLoadIndex]->AfterLink(*this);
        if (m_bFailed) return fail();
    }
    m_uiLoadIndex = 0;

    // A cancel asked for during the link passes takes effect here.
    if (!WaitIfPaused(true)) return fail();
    const auto functions = PostLoadFunctions();
    bool anyFunction = false;
    for (PostLoadFunction f : functions) anyFunction = anyFunction || f;
    if (anyFunction) {
        for (uint32_t i = 0; i < GetTopObjectCount(); ++i) {
            if (m_pkProgress) m_pkProgress->OnProgress(*this, PHASE_POST_LOAD, i, GetTopObjectCount());
            PrObject* top = m_kTopObjects[i];
            if (!top) continue;
            for (PostLoadFunction f : functions)
                if (f) f(*this, top);
        }
    }
    if (GetLoadState() == LOAD_CANCEL) return fail();
    if (version <= PR_VERSION(4, 1, 0, 11)) UpgradeOldFlags();
    ReleaseLoadedObjects();
    return true;
}

// ---------------------------------------------------------------------------
// Saving

void PrStream::WriteHeader() {
    Write(HEADER_TEXT, static_cast<uint32_t>(std::strlen(HEADER_TEXT)));
    WriteValue(CURRENT_VERSION);
    WriteValue(CURRENT_USER_VERSION);
    WriteValue(static_cast<uint32_t>(m_kObjects.size()));
}

void PrStream::WriteClassTable() {
    std::vector<std::string> names;
    std::unordered_map<std::string, uint16_t> indices;
    std::vector<uint16_t> objectClasses;
    objectClasses.reserve(m_kObjects.size());
    for (const auto& object : m_kObjects) {
        const std::string name = object->GetClassName();
        auto it = indices.find(name);
        if (it == indices.end()) {
            it = indices.emplace(name, static_cast<uint16_t>(names.size())).first;
            names.push_back(name);
        }
        objectClasses.push_back(it->second);
    }
    WriteValue(static_cast<uint16_t>(names.size()));
    for (const auto& name : names) WriteString(name);
    for (uint16_t index : objectClasses) WriteValue(index);
}

void PrStream::WriteObjectGroups() {
    m_kGroups.assign(1, nullptr);
    for (const auto& object : m_kObjects) {
        PrObjectGroup* group = object->GetObjectGroup();
        if (group && !GetGroupIndex(group)) {
            group->SetSize(0);
            m_kGroups.emplace_back(group);
        }
    }
    for (const auto& object : m_kObjects) {
        if (PrObjectGroup* group = object->GetObjectGroup())
            group->SetSize(group->GetSize() + object->GetGroupBlockSize());
    }
    WriteValue(static_cast<uint32_t>(m_kGroups.size() - 1));
    for (size_t i = 1; i < m_kGroups.size(); ++i) WriteValue(m_kGroups[i]->GetSize());
}

void PrStream::EnlistTopObjects() {
    for (const auto& top : m_kTopObjects)
        if (top) top->RegisterStreamables(*this);
}

void PrStream::WriteTopObjects() {
    WriteValue(static_cast<uint32_t>(m_kTopObjects.size()));
    for (const auto& top : m_kTopObjects) WriteLinkReference(top);
}

bool PrStream::WriteObjects() {
    m_kObjects.clear();
    m_kSaveMap.clear();
    m_uiFileVersion = CURRENT_VERSION;
    m_uiUserVersion = CURRENT_USER_VERSION;
    EnlistTopObjects();
    WriteHeader();
    WriteClassTable();
    WriteObjectGroups();
    // A record may enlist nothing new while being written; iterate by index.
    for (size_t i = 0; i < m_kObjects.size(); ++i) m_kObjects[i]->StoreBinary(*this);
    WriteTopObjects();
    m_kObjects.clear();
    m_kSaveMap.clear();
    m_kGroups.clear();
    return true;
}
