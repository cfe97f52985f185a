#pragma once
// Gfx::CObjectLoader: reads model files (".pmf") and animated-model
// descriptions (".kfm") through one engine stream, keeps every loaded model
// in a cache keyed by its file path, and hands out the cached model or
// clones of it. It decides where textures are looked up (folders relative to
// the model, loader-wide and per-load folders, ".dds" first, texture
// renames; found textures are shared through the stream's texture palette),
// re-partitions skinned geometry for the vertex-shader version in use and
// switches fog off on geometry that must not be fogged.
//
// The graphics renderer's frame layer owns one loader (Gfx::CRenderer::
// CreateObjectLoader); graphics objects, effect units and the cell spawner
// use it. The loader has no lock of its own (graphics objects serialise
// their loads with their own mutex).
//
// Cache: a model loaded with cloneShared becomes its entry's master and
// callers receive clones; without it the first caller receives the loaded
// model itself, and a pristine copy is kept to clone later loads from (a
// caller may change its model). Masters of shared loads stay until Release;
// a private copy goes with the entry's last instance.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine3d/animation/PrKFMTool.h"
#include "engine3d/main/PrBinaryStream.h"
#include "engine3d/main/PrRefObject.h"

class PrActorManager;
class PrAVObject;
class PrCloneContext;
class PrNode;
class PrObject;
class PrRenderer;
class PrStream;
class PrTexture;
class PrTexturePalette;

namespace Sdk {
class CFileSystem;
}

namespace Gfx {

class CRenderer;
class CObjectInit;

// The KFM description of an animated graphics object.
class CObjectKFMTool : public PrKFMTool {
public:
    CObjectKFMTool() = default;
    ~CObjectKFMTool() override;
};

// Reads the KFM file into a new tool; null when it cannot be read. Sequence
// animation files keep their file names only; the model path is modelFile
// made relative to the KFM's folder, else the KFM's base name + ".pmf"; the
// base path is the KFM's folder followed by "/".
CObjectKFMTool* CreateKFMTool(const std::string& kfmFile, const std::string& modelFile);

// The texture search path installed on the loader's stream for one load.
// Pass 0 tries every candidate with the extension ".dds", pass 1 with the
// texture's own extension. Candidates of a pass: the model-relative folders
// joined to the model's folder and the as-given folders (in the order the
// search-order flag picks), then the name itself, then the model's folder
// joined with the name. Remaps rename the candidate's base name.
class CObjectTexturePrSearchPath : public PrSearchPath {
public:
    CObjectTexturePrSearchPath(const std::string& modelPath, std::vector<std::string> modelFolders,
                               std::vector<std::string> givenFolders,
                               std::vector<std::pair<std::string, std::string>> remaps, bool givenFirst);
    ~CObjectTexturePrSearchPath() override;

    virtual void Reset();
    // The next candidate (at most 259 characters); false after the last.
    virtual bool GetNextSearchPath(std::string& out);

    // The engine's texture readers ask through these.
    void Restart() override { Reset(); }
    bool NextCandidate(std::string& out) override { return GetNextSearchPath(out); }

    uint32_t GetTotal() const { return m_uiTotal; }

private:
    std::string m_strModelPath;
    std::string m_strModelFolder;
    std::vector<std::string> m_kModelFolders;
    std::vector<std::string> m_kGivenFolders;
    std::vector<std::pair<std::string, std::string>> m_kRemaps;
    uint32_t m_uiTotal = 0;
    uint32_t m_uiPass = 0;
    bool m_bGivenFirst = false;
};

// Tells the renderer that a load makes progress (its OnLoadProgress, with
// no text). The loader owns one; whoever reads on the loader's behalf may
// call it.
class CLoadProgressListener {
public:
    explicit CLoadProgressListener(CRenderer* renderer) : m_pkRenderer(renderer) {}
    virtual ~CLoadProgressListener() = default;
    virtual void OnProgress();
    void SetRenderer(CRenderer* renderer) { m_pkRenderer = renderer; }
    CRenderer* GetRenderer() const { return m_pkRenderer; }

private:
    CRenderer* m_pkRenderer;
};

class CObjectLoader {
public:
    // One cached file: its master (may be none) and the objects handed out.
    struct CCacheEntry {
        PrPointer<PrRefObject> m_spMaster;
        std::set<PrPointer<PrRefObject>> m_kInstances;
        // The master is a private pristine copy of a load without clone
        // sharing: it leaves with the last instance.
        bool m_bPrivateMaster = false;
    };
    using Cache = std::map<std::string, CCacheEntry>;

    // Reads of a model that keep failing are tried this often in all, with
    // this pause between them.
    static constexpr int kReadAttempts = 9;
    static constexpr uint32_t kRetryPauseMs = 100;

    CObjectLoader(const Sdk::CFileSystem* fileSystem, CRenderer* renderer);
    ~CObjectLoader();
    CObjectLoader(const CObjectLoader&) = delete;
    CObjectLoader& operator=(const CObjectLoader&) = delete;

    // Copy mode of clones: 1 exact names, 2 unique names, else none. True.
    bool Init(int32_t copyMode);
    // Drops the stream, the cloning settings, the model and actor caches
    // (the texture cache stays), the folder lists and the remaps.
    void Release();

    PrPointer<PrNode> LoadPMF(const std::string& file, bool optimizeSkinning, bool cloneShared);
    // flagA and flagB go to the engine's actor creation (cumulative
    // animation, load the sequence files); graphics objects pass false, true.
    PrPointer<PrActorManager> LoadActor(const std::string& kfmFile, CObjectKFMTool* tool, bool flagA, bool flagB,
                                        bool optimizeSkinning, bool cloneShared, const std::string& variant);
    PrPointer<PrActorManager> LoadActorWithModel(const std::string& kfmFile, const std::string& modelFile,
                                                 CObjectKFMTool* tool, bool flagA, bool flagB,
                                                 bool optimizeSkinning, bool cloneShared);
    // Shared textures: the same file gives the same texture; empty: none.
    PrPointer<PrTexture> LoadTexture(const std::string& file);

    // Give back an object handed out by the model or the actor cache.
    void ReleaseNode(PrPointer<PrNode>& node);
    void ReleaseActor(PrPointer<PrActorManager>& actor);

    // A folder relative to the model's folder.
    void AddTextureFolder(const std::string& folder);
    // A loader-wide folder used as given.
    void AddLoaderTextureFolder(const std::string& folder);
    // Empties every folder list (even "Textures") and the remaps.
    void ClearSearchSettings();

    // Shader release and re-attachment of every cached model (the device
    // objects are invalidated and restored).
    void DetachShaders(PrRenderer* renderer);
    void ReattachShaders(PrRenderer* renderer);

    // Cache key of an animated model: every ".kfm" (any case) of the file
    // text becomes "_" + variant + ".kfm".
    static std::string ActorKey(const std::string& kfmFile, const std::string& variant);

    // The master of an entry, else its first instance; null for none.
    static PrRefObject* CloneSource(const CCacheEntry& entry);

    // Inspection.
    const Cache& GetModelCache() const { return m_kModelCache; }
    const Cache& GetActorCache() const { return m_kActorCache; }
    const std::vector<std::string>& GetModelFolders() const { return m_kModelFolders; }
    const std::vector<std::string>& GetLoaderFolders() const { return m_kLoaderFolders; }
    const std::vector<std::string>& GetLoadFolders() const { return m_kLoadFolders; }
    const std::vector<std::pair<std::string, std::string>>& GetTextureRemaps() const { return m_kTextureRemaps; }
    bool GetLoadFoldersFirst() const { return m_bLoadFoldersFirst; }
    PrStream* GetStream() const { return m_pkStream.get(); }
    CRenderer* GetRenderer() const { return m_pkProgressListener->GetRenderer(); }
    CLoadProgressListener* GetProgressListener() const { return m_pkProgressListener.get(); }
    // The bones per skin partition that the renderer's vertex-shader
    // version asks for: 4 up to 1.0, 20 below 2.0, else 60.
    static uint32_t BonesPerPartition(uint32_t vertexShaderVersion);

private:
    friend class CObjectLoadScope;

    // The search path of a load from the file (installed on the stream
    // until the guard goes).
    std::unique_ptr<CObjectTexturePrSearchPath> MakeSearchPath(const std::string& file) const;
    // Reads a model file (retries, warnings); the first top object as a node.
    PrPointer<PrNode> ReadModel(const std::string& file);
    // Skinning optimisation (when asked) and the fog fix-up.
    void PostProcess(PrAVObject* root, bool optimizeSkinning);
    PrObject* CloneObject(PrObject* object);
    // A clone reset to no sequence; onto root when given (else the actor's
    // own model root is copied).
    PrPointer<PrActorManager> CloneActor(PrActorManager* actor, PrAVObject* root);
    // A clone of the actor cached under the key (onto model when given);
    // cached tells whether the cache had one to clone.
    PrPointer<PrActorManager> CloneCachedActor(const std::string& key, PrAVObject* model, bool cloneShared,
                                               bool& cached);
    // The engine's actor creation over an already read model, or over the
    // KFM's model read through the loader's stream.
    PrPointer<PrActorManager> CreateActor(const std::string& kfmFile, PrKFMTool* tool, PrAVObject* model, bool flagA,
                                          bool flagB);
    // Stores a new load under the key and returns what the caller gets.
    PrPointer<PrRefObject> Store(Cache& cache, const std::string& key, PrRefObject* loaded, bool cloneShared,
                                 bool actor);
    void ReleaseFrom(Cache& cache, PrRefObject* object);

    std::unique_ptr<PrStream> m_pkStream;
    Cache m_kModelCache;
    Cache m_kActorCache;
    Cache m_kTextureCache;
    const Sdk::CFileSystem* m_pkFileSystem = nullptr;
    std::unique_ptr<PrCloneContext> m_pkCloning;
    int32_t m_iCopyMode = 0;
    std::vector<std::string> m_kModelFolders;
    std::vector<std::string> m_kLoaderFolders;
    std::vector<std::string> m_kLoadFolders;
    std::vector<std::pair<std::string, std::string>> m_kTextureRemaps;
    bool m_bLoadFoldersFirst = false;
    std::unique_ptr<CLoadProgressListener> m_pkProgressListener;
    // While an actor with its own model is stored: the model its clones animate.
    PrAVObject* m_pkActorModelForClone = nullptr;
};

// The per-load search settings of one graphics object's load: its folders,
// remaps and order flag apply until the scope ends. A null loader does nothing.
class CObjectLoadScope {
public:
    CObjectLoadScope(CObjectLoader* loader, const CObjectInit& init);
    ~CObjectLoadScope();
    CObjectLoadScope(const CObjectLoadScope&) = delete;
    CObjectLoadScope& operator=(const CObjectLoadScope&) = delete;

private:
    CObjectLoader* m_pkLoader;
};

} // namespace Gfx
