#pragma once
// Small services of the match-load steps:
//
// - KR::CPreCacheList: scene nodes shown one at a time, so that the load
//   draws each object alone once and its resources are in place before play.
//   The list keeps {name, node} entries; it hides a node through its
//   application-culled flag and never owns the nodes.
// - KR::RegisterAnimatedObject: an animated 3D object joins the animation
//   set that the load builds and hands to the animation manager.
// - one-line helpers of the load steps (formatted log lines, the folder of a
//   path joined with a file name, the scenario builder's release).
//
// Main thread only, like the load itself.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PrAVObject;
class PrActorManager;

namespace Anim {
struct CManagerParams;
}

namespace Gfx {
class CObject;
class PrTargetInterface;
}

namespace Sdk {
class CLog;
}

namespace KR {

class CActorCharacter;
class CCharacter3D;

namespace ScenarioMatch {
class CBuilder;
}

class CPreCacheList {
public:
    struct SEntry {
        std::string m_strName;
        PrAVObject* m_pNode = nullptr;  // not owned
    };

    CPreCacheList() = default;
    CPreCacheList(const CPreCacheList&) = delete;
    CPreCacheList& operator=(const CPreCacheList&) = delete;

    // Appends {name, node}; a null node is ignored.
    void Add(const std::string& name, PrAVObject* node);
    // When the object is a scene-graph node: each of its child slots in
    // order, named "<name> <position>:/<slot count>" (empty slots are
    // skipped). Otherwise nothing.
    void AddChildren(const std::string& name, PrAVObject* object);
    // Erases the first entry of the node; false when there is none.
    bool Remove(const PrAVObject* node);
    size_t GetCount() const { return m_kEntries.size(); }
    // The node of entry n (null outside the list).
    PrAVObject* GetNode(size_t n) const;
    const std::string& GetName(size_t n) const;
    // Sets / clears the application-culled flag of every entry's node.
    void HideAll();
    void ShowAll();
    // Logs the entry and leaves its node alone drawable: every other entry's
    // node is culled. An n outside the list culls every node and logs
    // nothing.
    void ShowOnly(size_t n, Sdk::CLog* log);

private:
    std::vector<SEntry> m_kEntries;
};

// One animated object of the animation set the load builds.
struct SAnimatedObjectEntry {
    // The object's animation target (not owned).
    Gfx::PrTargetInterface* m_pTarget = nullptr;
    // The object's animation controller, or null (not owned).
    PrActorManager* m_pController = nullptr;
    // The controller's sequence count (0 without controller).
    uint32_t m_uiSequenceCount = 0;
    std::string m_strSetName;
    // The object's behaviour file (".xml").
    std::string m_strBehaviorFile;
    // The object's animation entry id, written when the animation manager
    // registers it (not owned; null for none).
    int32_t* m_pEntryId = nullptr;
};

class CAnimatedObjectSet {
public:
    SAnimatedObjectEntry& AddEntry() { return m_kEntries.emplace_back(); }
    const std::vector<SAnimatedObjectEntry>& GetEntries() const { return m_kEntries; }
    size_t GetCount() const { return m_kEntries.size(); }
    void Clear() { m_kEntries.clear(); }
    // One start-up actor of the animation manager per entry: controller,
    // entry id and behaviour file.
    void AppendTo(Anim::CManagerParams& params) const;

private:
    std::vector<SAnimatedObjectEntry> m_kEntries;
};

// The set name every registered object gets.
inline constexpr const char* kAnimatedObjectSetName = "Default";

// The behaviour file of a model file: every ".kfm", then every ".motion",
// replaced by ".xml" (exact case).
std::string BehaviorFileOf(const std::string& modelFile);

// Adds the object to the set (set name "Default", the object's target,
// controller and its sequence count, the behaviour file of fileName). False,
// nothing added, without set or object.
bool RegisterAnimatedObject(CAnimatedObjectSet* set, Gfx::CObject* object, const std::string& fileName);
// The character model with its own model file.
bool RegisterAnimatedObject(CAnimatedObjectSet* set, CCharacter3D* object);
// The character's model; false when it has none.
bool RegisterAnimatedObject(CAnimatedObjectSet* set, CActorCharacter* character);

// A log line of six floats / two integers in the given printf format (the
// load's glow-parameter and progress lines). Nothing without log or format.
void LogLineFloats(Sdk::CLog* log, const char* format, float a, float b, float c, float d, float e, float f);
void LogLineInts(Sdk::CLog* log, const char* format, int32_t a, int32_t b);

// The folder of path joined with file ("a/b/c.xml", "d.xml" -> "a/b/d.xml";
// a path without folder gives the file alone).
std::string JoinWithFolderOf(const std::string& path, const std::string& file);

// Deletes the builder and sets the pointer to null (nothing for null).
void ReleaseScenarioBuilder(ScenarioMatch::CBuilder*& builder);

// A pointer with a copy of a text (a named item of the load's lists).
template <class T>
struct SNamedPointer {
    T* m_pPointer = nullptr;
    std::string m_strName;
};
template <class T>
SNamedPointer<T> MakeNamedPointer(T* pointer, const char* name) {
    return {pointer, name ? std::string(name) : std::string()};
}

} // namespace KR
