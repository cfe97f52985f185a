#include "Gfx/ObjectLoader.h"

#include <strings.h>

#include <chrono>
#include <thread>

#include "Gfx/Object.h"
#include "Gfx/Renderer.h"
#include "Gfx/SceneVisitors.h"
#include "Sdk/Common/Output.h"
#include "Sdk/File/PathName.h"
#include "engine3d/animation/PrActorManager.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrShaderToolkit.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTexture.h"
#include "engine3d/main/PrTexturePalette.h"

namespace Gfx {

namespace {

bool EndsWithNoCase(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, suffix) == 0;
}

// Installs a search path on a stream for one load and puts a plain one back.
class CSearchPathGuard {
public:
    CSearchPathGuard(PrStream* stream, std::unique_ptr<PrSearchPath> path) : m_pkStream(stream) {
        if (m_pkStream) m_pkStream->SetSearchPath(std::move(path));
    }
    ~CSearchPathGuard() {
        if (m_pkStream) m_pkStream->SetSearchPath(std::make_unique<PrSearchPath>());
    }
    CSearchPathGuard(const CSearchPathGuard&) = delete;
    CSearchPathGuard& operator=(const CSearchPathGuard&) = delete;

private:
    PrStream* m_pkStream;
};

} // namespace

// ---------------------------------------------------------------- KFM tool

CObjectKFMTool::~CObjectKFMTool() = default;

namespace {

// The KFM text read through the engine's file hooks (so that it may come
// from the game's data file system, like the model and its KF files).
bool ReadKFMBytes(const std::string& file, std::vector<char>& bytes) {
    constexpr size_t kMaxKFMBytes = 16u << 20;
    std::unique_ptr<PrBinaryStream> in = PrCreateFile(file.c_str(), PrFile::READ_ONLY, PrStream::FILE_BUFFER_SIZE);
    if (!in || !in->IsReady()) return false;
    char chunk[8192];
    for (uint32_t got; (got = in->Read(chunk, sizeof chunk)) > 0;) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > kMaxKFMBytes) return false;
    }
    return true;
}

bool ReadKFMFile(PrKFMTool& tool, const std::string& file) {
    std::vector<char> bytes;
    return ReadKFMBytes(file, bytes) && tool.ReadBuffer(bytes.data(), bytes.size(), file.c_str()) == PrKFMTool::KFM_OK;
}

} // namespace

CObjectKFMTool* CreateKFMTool(const std::string& kfmFile, const std::string& modelFile) {
    auto* tool = new CObjectKFMTool;
    if (!ReadKFMFile(*tool, kfmFile)) {
        delete tool;
        return nullptr;
    }
    for (uint32_t code : tool->GetSequenceCodes()) {
        const PrKFMTool::Sequence* sequence = tool->GetSequence(code);
        tool->SetSequenceFilename(code, Sdk::CPathName::GetFileName(sequence->m_kFilename));
    }
    const std::string folder = Sdk::CPathName::GetDirectory(Sdk::CPathName::Normalize(kfmFile));
    if (!modelFile.empty())
        tool->SetModelPath(folder.empty() ? Sdk::CPathName::Normalize(modelFile)
                                          : Sdk::MakeRelativePath(modelFile, folder));
    else
        tool->SetModelPath(Sdk::CPathName::GetBaseName(kfmFile) + ".pmf");
    // A KFM in the working folder: its files are relative to "./".
    tool->SetBasePath((folder.empty() ? std::string(".") : folder) + "/");
    return tool;
}

// ---------------------------------------------------------------- texture search path

CObjectTexturePrSearchPath::CObjectTexturePrSearchPath(const std::string& modelPath,
                                                       std::vector<std::string> modelFolders,
                                                       std::vector<std::string> givenFolders,
                                                       std::vector<std::pair<std::string, std::string>> remaps,
                                                       bool givenFirst)
    : m_strModelPath(Sdk::CPathName::Normalize(modelPath)),
      m_kModelFolders(std::move(modelFolders)),
      m_kGivenFolders(std::move(givenFolders)),
      m_kRemaps(std::move(remaps)),
      m_bGivenFirst(givenFirst) {
    m_strModelFolder = Sdk::CPathName::GetDirectory(m_strModelPath);
    m_uiTotal = static_cast<uint32_t>(m_kModelFolders.size() + m_kGivenFolders.size() + 2);
}

CObjectTexturePrSearchPath::~CObjectTexturePrSearchPath() = default;

void CObjectTexturePrSearchPath::Reset() {
    m_uiTry = 0;
    m_uiPass = 0;
}

bool CObjectTexturePrSearchPath::GetNextSearchPath(std::string& out) {
    if (m_uiPass == 1 && m_uiTry >= m_uiTotal) return false;
    if (m_strFileName.empty()) return false;
    std::string name = Sdk::CPathName::Normalize(m_strFileName);
    if (m_uiPass == 0 && !EndsWithNoCase(name, ".dds")) name = Sdk::CPathName::ChangeExtension(name, ".dds");

    const size_t local = m_kModelFolders.size();
    const size_t given = m_kGivenFolders.size();
    const size_t i = m_uiTry;
    std::string candidate;
    if (i == local + given) {
        candidate = name;
    } else if (i == local + given + 1) {
        candidate = Sdk::CPathName::Join(m_strModelFolder, name);
    } else if (!m_bGivenFirst) {
        candidate = i < local ? Sdk::CPathName::Join(Sdk::CPathName::Join(m_strModelFolder, m_kModelFolders[i]), name)
                              : Sdk::CPathName::Join(m_kGivenFolders[i - local], name);
    } else {
        candidate = i < given ? Sdk::CPathName::Join(m_kGivenFolders[i], name)
                              : Sdk::CPathName::Join(Sdk::CPathName::Join(m_strModelFolder, m_kModelFolders[i - given]),
                                                     name);
    }

    if (!m_kRemaps.empty()) {
        const std::string base = Sdk::CPathName::GetBaseName(candidate);
        for (const auto& [from, to] : m_kRemaps) {
            if (strcasecmp(base.c_str(), from.c_str()) != 0) continue;
            const std::string folder = Sdk::CPathName::GetDirectory(candidate);
            const std::string renamed = to + Sdk::CPathName::GetExtension(candidate);
            candidate = folder.empty() ? renamed : Sdk::CPathName::Join(folder, renamed);
            break;
        }
    }

    out = candidate.substr(0, 259);
    if (++m_uiTry >= m_uiTotal && m_uiPass == 0) {
        m_uiPass = 1;
        m_uiTry = 0;
    }
    return true;
}

// ---------------------------------------------------------------- progress

void CLoadProgressListener::OnProgress() {
    if (m_pkRenderer) m_pkRenderer->OnLoadProgress();
}

// ---------------------------------------------------------------- loader

CObjectLoader::CObjectLoader(const Sdk::CFileSystem* fileSystem, CRenderer* renderer)
    : m_pkFileSystem(fileSystem), m_pkProgressListener(std::make_unique<CLoadProgressListener>(renderer)) {}

CObjectLoader::~CObjectLoader() { Release(); }

bool CObjectLoader::Init(int32_t copyMode) {
    m_pkCloning = std::make_unique<PrCloneContext>();
    m_iCopyMode = copyMode == 1 ? PrCloneContext::COPY_EXACT
                : copyMode == 2 ? PrCloneContext::COPY_UNIQUE
                                : PrCloneContext::COPY_NONE;
    m_pkCloning->m_eCopyType = m_iCopyMode;
    m_pkStream = std::make_unique<PrStream>();
    // Models read through the loader share their textures.
    m_pkStream->SetTexturePalette(new PrDefaultTexturePalette);
    m_kModelFolders.push_back("Textures");
    m_kModelFolders.push_back("../Textures");
    return true;
}

void CObjectLoader::Release() {
    m_pkCloning.reset();
    m_pkStream.reset();
    m_kModelCache.clear();
    m_kActorCache.clear();
    m_kModelFolders.clear();
    m_kLoaderFolders.clear();
    m_kLoadFolders.clear();
    m_kTextureRemaps.clear();
    m_bLoadFoldersFirst = false;
}

std::string CObjectLoader::ActorKey(const std::string& kfmFile, const std::string& variant) {
    std::string key;
    key.reserve(kfmFile.size() + variant.size() + 1);
    for (size_t i = 0; i < kfmFile.size();) {
        if (i + 4 <= kfmFile.size() && strncasecmp(kfmFile.c_str() + i, ".kfm", 4) == 0) {
            key += "_" + variant + kfmFile.substr(i, 4);
            i += 4;
        } else {
            key += kfmFile[i++];
        }
    }
    return key;
}

uint32_t CObjectLoader::BonesPerPartition(uint32_t vertexShaderVersion) {
    CObjectPostLoadingOptimizeSkinning visitor;
    return visitor.BonesFor(true, vertexShaderVersion, true);
}

std::unique_ptr<CObjectTexturePrSearchPath> CObjectLoader::MakeSearchPath(const std::string& file) const {
    std::vector<std::string> given = m_kLoaderFolders;
    given.insert(given.end(), m_kLoadFolders.begin(), m_kLoadFolders.end());
    return std::make_unique<CObjectTexturePrSearchPath>(file, m_kModelFolders, std::move(given), m_kTextureRemaps,
                                                        m_bLoadFoldersFirst);
}

PrPointer<PrNode> CObjectLoader::ReadModel(const std::string& file) {
    if (!m_pkStream) return nullptr;
    // A missing file is reported at once (no read is retried for it).
    if (!PrFileAccess(file.c_str(), PrFile::READ_ONLY)) {
        SDK_WARNING("Cannot open file. (" + file + ")");
        return nullptr;
    }
    bool loaded = false;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        m_pkStream->RemoveAllTopObjects();
        loaded = m_pkStream->LoadFile(file.c_str());
        if (loaded) break;
        // Only a file that could not be opened or ended early (it may be
        // being written) is worth another try; a malformed one fails now.
        const uint32_t code = m_pkStream->GetErrorCode();
        if (code != PrStream::ERR_CANNOT_OPEN && code != PrStream::ERR_TRUNCATED) break;
        if (attempt + 1 < kReadAttempts) std::this_thread::sleep_for(std::chrono::milliseconds(kRetryPauseMs));
    }
    if (!loaded) {
        SDK_WARNING(m_pkStream->GetErrorMessage() + " (" + file + ")");
        m_pkStream->RemoveAllTopObjects();
        return nullptr;
    }
    PrPointer<PrNode> node =
        m_pkStream->GetTopObjectCount() > 0 ? PrObject::CastTo<PrNode>(m_pkStream->GetTopObjectAt(0)) : nullptr;
    m_pkStream->RemoveAllTopObjects();
    return node;
}

void CObjectLoader::PostProcess(PrAVObject* root, bool optimizeSkinning) {
    if (root == nullptr) return;
    if (optimizeSkinning) {
        CObjectPostLoadingOptimizeSkinning skinning(4, true, false);
        // The graphics renderer's engine renderer, else the engine's own.
        PrDX9Renderer* renderer = GetRenderer() ? GetRenderer()->GetRenderer() : nullptr;
        if (renderer == nullptr) renderer = PrObject::CastTo<PrDX9Renderer>(PrRenderer::GetRenderer());
        skinning.SetVertexShaderVersion(renderer ? renderer->GetVertexShaderVersion() : 0, renderer != nullptr);
        Walk(root, skinning, -1);
    }
    PrPointer<PrFogProperty> fogOff = new PrFogProperty;
    fogOff->SetFog(false);
    fogOff->SetDepth(1.0f);
    CFogRemovalVisitor fog(fogOff);
    Walk(root, fog, -1);
}

PrObject* CObjectLoader::CloneObject(PrObject* object) {
    if (object == nullptr) return nullptr;
    // Every clone starts with empty maps and the loader's copy settings.
    PrCloneContext context;
    if (m_pkCloning) {
        context.m_eCopyType = m_pkCloning->m_eCopyType;
        context.m_cAppendChar = m_pkCloning->m_cAppendChar;
    } else {
        context.m_eCopyType = m_iCopyMode;
    }
    return object->CreateDeepCopy(context);
}

PrPointer<PrActorManager> CObjectLoader::CloneActor(PrActorManager* actor, PrAVObject* root) {
    if (actor == nullptr) return nullptr;
    PrPointer<PrActorManager> clone = root ? actor->CloneForRoot(root, nullptr, false) : actor->Clone();
    if (clone) clone->Reset();
    return clone;
}

PrRefObject* CObjectLoader::CloneSource(const CCacheEntry& entry) {
    if (entry.m_spMaster) return entry.m_spMaster;
    return entry.m_kInstances.empty() ? nullptr : entry.m_kInstances.begin()->Get();
}

PrPointer<PrRefObject> CObjectLoader::Store(Cache& cache, const std::string& key, PrRefObject* loaded,
                                            bool cloneShared, bool actor) {
    PrPointer<PrRefObject> hold(loaded);
    CCacheEntry& entry = cache[key];
    auto copy = [&](PrRefObject* source) -> PrPointer<PrRefObject> {
        if (!actor) return PrPointer<PrRefObject>(CloneObject(static_cast<PrObject*>(source)));
        auto* manager = static_cast<PrActorManager*>(source);
        return PrPointer<PrRefObject>(CloneActor(manager, m_pkActorModelForClone).Get());
    };
    if (cloneShared) {
        entry.m_spMaster = loaded;
        entry.m_bPrivateMaster = false;
        PrPointer<PrRefObject> clone = copy(loaded);
        if (clone) entry.m_kInstances.insert(clone);
        return clone;
    }
    if (!entry.m_spMaster) {
        // A pristine copy to clone later loads from: the caller may change its own.
        entry.m_spMaster = copy(loaded);
        entry.m_bPrivateMaster = true;
    }
    entry.m_kInstances.insert(hold);
    return hold;
}

PrPointer<PrNode> CObjectLoader::LoadPMF(const std::string& file, bool optimizeSkinning, bool cloneShared) {
    if (file.empty()) return nullptr;
    auto it = m_kModelCache.find(file);
    if (it != m_kModelCache.end()) {
        CCacheEntry& entry = it->second;
        PrRefObject* source = CloneSource(entry);
        if (source) {
            PrPointer<PrNode> node = PrObject::CastTo<PrNode>(CloneObject(static_cast<PrObject*>(source)));
            if (!node) return nullptr;
            if (cloneShared) entry.m_bPrivateMaster = false;
            entry.m_kInstances.insert(PrPointer<PrRefObject>(node.Get()));
            return node;
        }
    }

    PrPointer<PrNode> node;
    {
        CSearchPathGuard guard(m_pkStream.get(), MakeSearchPath(file));
        node = ReadModel(file);
    }
    if (!node) return nullptr;
    PostProcess(node, optimizeSkinning);
    m_pkActorModelForClone = nullptr;
    PrPointer<PrRefObject> result = Store(m_kModelCache, file, node, cloneShared, false);
    return PrObject::CastTo<PrNode>(static_cast<PrObject*>(result.Get()));
}

PrPointer<PrActorManager> CObjectLoader::CreateActor(const std::string& kfmFile, PrKFMTool* tool, PrAVObject* model,
                                                     bool flagA, bool flagB) {
    if (tool == nullptr) return nullptr;
    if (model) return PrActorManager::CreateForModel(tool, kfmFile.c_str(), model, flagA, flagB);
    if (!flagB) return PrActorManager::CreateFromTool(tool, kfmFile.c_str(), flagA, false);
    // The model is read through the loader's stream (texture search, shared
    // textures); the actor then takes it.
    const std::string modelPath = tool->GetFullModelPath();
    if (modelPath.empty()) return nullptr;
    PrPointer<PrNode> root;
    {
        CSearchPathGuard guard(m_pkStream.get(), MakeSearchPath(kfmFile));
        root = ReadModel(modelPath);
    }
    if (!root) return nullptr;
    return PrActorManager::CreateForModel(tool, kfmFile.c_str(), root, flagA, true);
}

PrPointer<PrActorManager> CObjectLoader::CloneCachedActor(const std::string& key, PrAVObject* model,
                                                          bool cloneShared, bool& cached) {
    cached = false;
    auto it = m_kActorCache.find(key);
    if (it == m_kActorCache.end()) return nullptr;
    CCacheEntry& entry = it->second;
    PrRefObject* source = CloneSource(entry);
    if (source == nullptr) return nullptr;
    cached = true;
    PrPointer<PrActorManager> clone = CloneActor(static_cast<PrActorManager*>(source), model);
    if (!clone) return nullptr;
    if (cloneShared) entry.m_bPrivateMaster = false;
    entry.m_kInstances.insert(PrPointer<PrRefObject>(clone.Get()));
    return clone;
}

PrPointer<PrActorManager> CObjectLoader::LoadActor(const std::string& kfmFile, CObjectKFMTool* tool, bool flagA,
                                                   bool flagB, bool optimizeSkinning, bool cloneShared,
                                                   const std::string& variant) {
    if (kfmFile.empty()) return nullptr;
    const std::string key = ActorKey(kfmFile, variant);
    bool cached = false;
    PrPointer<PrActorManager> clone = CloneCachedActor(key, nullptr, cloneShared, cached);
    if (cached) return clone;

    PrPointer<PrKFMTool> ownTool;
    PrKFMTool* useTool = tool;
    if (useTool == nullptr) {
        ownTool = new PrKFMTool;
        if (!ReadKFMFile(*ownTool, kfmFile)) return nullptr;
        useTool = ownTool;
    }
    PrPointer<PrActorManager> actor = CreateActor(kfmFile, useTool, nullptr, flagA, flagB);
    if (m_pkStream) m_pkStream->RemoveAllTopObjects();
    if (!actor || actor->GetModelRoot() == nullptr) return nullptr;
    PostProcess(actor->GetModelRoot(), optimizeSkinning);
    m_pkActorModelForClone = nullptr;
    PrPointer<PrRefObject> result = Store(m_kActorCache, key, actor.Get(), cloneShared, true);
    return static_cast<PrActorManager*>(result.Get());
}

PrPointer<PrActorManager> CObjectLoader::LoadActorWithModel(const std::string& kfmFile, const std::string& modelFile,
                                                            CObjectKFMTool* tool, bool flagA, bool flagB,
                                                            bool optimizeSkinning, bool cloneShared) {
    if (kfmFile.empty() || modelFile.empty() || tool == nullptr) return nullptr;
    PrPointer<PrNode> model = LoadPMF(modelFile, optimizeSkinning, cloneShared);
    if (!model) return nullptr;
    // Keyed by the KFM text itself (apart from the variant keys of LoadActor).
    const std::string& key = kfmFile;
    bool cached = false;
    PrPointer<PrActorManager> clone = CloneCachedActor(key, model, cloneShared, cached);
    if (cached) return clone;
    PrPointer<PrActorManager> actor;
    {
        CSearchPathGuard guard(m_pkStream.get(), MakeSearchPath(kfmFile));
        actor = CreateActor(kfmFile, tool, model, flagA, flagB);
    }
    if (!actor || actor->GetModelRoot() == nullptr) return nullptr;
    if (optimizeSkinning) PostProcess(actor->GetModelRoot(), true);
    // Clones of this actor animate the same model.
    m_pkActorModelForClone = model;
    PrPointer<PrRefObject> result = Store(m_kActorCache, key, actor.Get(), cloneShared, true);
    m_pkActorModelForClone = nullptr;
    return static_cast<PrActorManager*>(result.Get());
}

PrPointer<PrTexture> CObjectLoader::LoadTexture(const std::string& file) {
    if (file.empty()) return nullptr;
    CCacheEntry& entry = m_kTextureCache[file];
    if (entry.m_spMaster) return static_cast<PrTexture*>(entry.m_spMaster.Get());
    if (!entry.m_kInstances.empty()) return static_cast<PrTexture*>(entry.m_kInstances.begin()->Get());
    PrPointer<PrTexture> texture = PrSourceTexture::CreateFromFile(file);
    if (!texture) {
        m_kTextureCache.erase(file);
        return nullptr;
    }
    entry.m_kInstances.insert(PrPointer<PrRefObject>(texture.Get()));
    return texture;
}

void CObjectLoader::ReleaseFrom(Cache& cache, PrRefObject* object) {
    if (object == nullptr) return;
    PrPointer<PrRefObject> key(object);
    for (auto it = cache.begin(); it != cache.end();) {
        CCacheEntry& entry = it->second;
        entry.m_kInstances.erase(key);
        const bool empty = entry.m_kInstances.empty() && (!entry.m_spMaster || entry.m_bPrivateMaster);
        it = empty ? cache.erase(it) : std::next(it);
    }
}

void CObjectLoader::ReleaseNode(PrPointer<PrNode>& node) {
    ReleaseFrom(m_kModelCache, node.Get());
    node = nullptr;
}

void CObjectLoader::ReleaseActor(PrPointer<PrActorManager>& actor) {
    ReleaseFrom(m_kActorCache, actor.Get());
    actor = nullptr;
}

void CObjectLoader::AddTextureFolder(const std::string& folder) { m_kModelFolders.push_back(folder); }

void CObjectLoader::AddLoaderTextureFolder(const std::string& folder) { m_kLoaderFolders.push_back(folder); }

void CObjectLoader::ClearSearchSettings() {
    m_kModelFolders.clear();
    m_kLoaderFolders.clear();
    m_kLoadFolders.clear();
    m_kTextureRemaps.clear();
    m_bLoadFoldersFirst = false;
}

namespace {

// The scene of a cache entry: its master or first instance (an actor's model root).
PrAVObject* CachedScene(const CObjectLoader::CCacheEntry& entry, bool actor) {
    PrRefObject* object = CObjectLoader::CloneSource(entry);
    if (object == nullptr) return nullptr;
    if (actor) return static_cast<PrActorManager*>(object)->GetModelRoot();
    return PrObject::CastTo<PrAVObject>(static_cast<PrObject*>(object));
}

} // namespace

void CObjectLoader::DetachShaders(PrRenderer* /*renderer*/) {
    PrShaderToolkit* toolkit = PrShaderToolkit::Get();
    for (const auto& [key, entry] : m_kModelCache)
        if (PrAVObject* scene = CachedScene(entry, false)) toolkit->StripSceneShaders(scene, true);
    for (const auto& [key, entry] : m_kActorCache)
        if (PrAVObject* scene = CachedScene(entry, true)) toolkit->StripSceneShaders(scene, true);
}

void CObjectLoader::ReattachShaders(PrRenderer* renderer) {
    PrShaderToolkit* toolkit = PrShaderToolkit::Get();
    for (const auto& [key, entry] : m_kModelCache)
        if (PrAVObject* scene = CachedScene(entry, false)) toolkit->CheckScene(scene, renderer);
    for (const auto& [key, entry] : m_kActorCache)
        if (PrAVObject* scene = CachedScene(entry, true)) toolkit->CheckScene(scene, renderer);
}

// ---------------------------------------------------------------- load scope

CObjectLoadScope::CObjectLoadScope(CObjectLoader* loader, const CObjectInit& init) : m_pkLoader(loader) {
    if (m_pkLoader == nullptr) return;
    if (init.m_bLoadFoldersFirst) m_pkLoader->m_bLoadFoldersFirst = true;
    m_pkLoader->m_kLoadFolders.insert(m_pkLoader->m_kLoadFolders.end(), init.m_kTextureFolders.begin(),
                                      init.m_kTextureFolders.end());
    m_pkLoader->m_kTextureRemaps.insert(m_pkLoader->m_kTextureRemaps.end(), init.m_kTextureRemaps.begin(),
                                        init.m_kTextureRemaps.end());
}

CObjectLoadScope::~CObjectLoadScope() {
    if (m_pkLoader == nullptr) return;
    m_pkLoader->m_bLoadFoldersFirst = false;
    m_pkLoader->m_kLoadFolders.clear();
    m_pkLoader->m_kTextureRemaps.clear();
}

} // namespace Gfx
