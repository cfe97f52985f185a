#pragma once
// PrKFMTool: the description of an animated model read from a KFM file: the
// model file and the object that receives the controller manager, the
// sequences (integer event codes naming an animation index in a KF file),
// the transition for every allowed pair of sequences, and layered groups.
// Files come in a line-oriented text form and a binary form; there is no
// writer.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/main/PrRefObject.h"

class PrKFMTool : public PrRefObject {
public:
    enum KFM_RC : uint32_t {
        KFM_OK = 0,
        KFM_ERR_SEQUENCE_ID = 2,
        KFM_ERR_TRANSITION = 3,
        KFM_ERR_TRANSITION_TYPE = 4,
        KFM_ERR_NO_KEYS = 6,
        KFM_ERR_CHAIN_LOOP = 10,
        KFM_ERR_GROUP_ID = 11,
        KFM_ERR_FILE_OPEN = 13,
        KFM_ERR_FILE_FORMAT = 14,
        KFM_ERR_FILE_VERSION = 15,
    };
    enum TransitionType : uint32_t {
        TYPE_BLEND = 0,
        TYPE_MORPH = 1,
        TYPE_CROSSFADE = 2,
        TYPE_CHAIN = 3,
        TYPE_DEFAULT_SYNC = 4,
        TYPE_DEFAULT_NONSYNC = 5,
    };
    static constexpr uint32_t NO_SEQUENCE = 0xFFFFFFFEu;  // -2
    static constexpr uint32_t MAX_CHAIN = 1000;
    static constexpr uint32_t MAX_LINE = 255;
    static constexpr uint32_t VERSION_1_2_4 = 0x01020400u;

    struct BlendPair {
        std::string m_kStartKey;  // empty: none
        std::string m_kTargetKey;
    };
    struct ChainInfo {
        uint32_t m_uiSequenceID = 0;
        float m_fDuration = -1.0f;  // -1: until that sequence's "end" key
    };
    struct Transition {
        uint32_t m_eType = TYPE_BLEND;
        float m_fDuration = 0.25f;
        std::vector<BlendPair> m_kBlendPairs;
        std::vector<ChainInfo> m_kChain;
        uint32_t m_eKind = 6;  // 4 default sync, 5 default non-sync, 6 explicit
    };
    struct Sequence {
        uint32_t m_uiEventCode = 0;
        std::string m_kName;
        std::string m_kFilename;
        uint32_t m_uiAnimIndex = 0;
        std::map<uint32_t, std::shared_ptr<Transition>> m_kTransitions;
    };
    struct GroupMember {
        uint32_t m_uiEventCode = 0;
        int32_t m_iPriority = 0;
        float m_fWeight = 1.0f, m_fEaseIn = 0.0f, m_fEaseOut = 0.0f;
        uint32_t m_uiSynchronizeTo = NO_SEQUENCE;
    };
    struct Group {
        uint32_t m_uiGroupID = 0;
        std::string m_kName;
        std::vector<GroupMember> m_kMembers;
    };

    explicit PrKFMTool(const char* basePath = nullptr);

    // Reads a KFM file (text or binary); sets the base path to its folder.
    uint32_t ReadFile(const char* path);
    // The same from bytes already in memory (the path gives the base path).
    uint32_t ReadBuffer(const char* data, size_t size, const char* path);

    uint32_t AddSequence(uint32_t code, const std::string& name, const std::string& filename, uint32_t animIndex);
    uint32_t SetTransition(uint32_t source, uint32_t destination, uint32_t type, float duration);
    uint32_t AddChainStep(uint32_t source, uint32_t destination, uint32_t step, float duration);
    uint32_t AddBlendPair(uint32_t source, uint32_t destination, const char* startKey, const char* targetKey);
    uint32_t AddSequenceGroup(uint32_t id, const std::string& name);
    uint32_t AddGroupMember(uint32_t group, uint32_t code, int32_t priority, float weight, float easeIn,
                            float easeOut, uint32_t synchronizeTo);
    void FinishChains();
    // The codes of a chain from source to destination, nested chains expanded.
    void ExpandChain(uint32_t source, uint32_t destination, const Transition* transition,
                     std::vector<uint32_t>& out) const;

    Transition* GetTransition(uint32_t source, uint32_t destination) const;
    // 2 for an unknown source, else 0 with `exists` telling whether a transition is defined.
    uint32_t HasTransition(uint32_t source, uint32_t destination, bool& exists) const;
    const Sequence* GetSequence(uint32_t code) const;
    // Replaces a sequence's KF file name (transitions kept); false for an unknown code.
    bool SetSequenceFilename(uint32_t code, const std::string& filename);
    std::vector<uint32_t> GetSequenceCodes() const;
    const Group* GetGroup(uint32_t id) const;
    Transition* GetDefaultSyncTransition() const { return m_spDefaultSync.get(); }
    Transition* GetDefaultNonSyncTransition() const { return m_spDefaultNonSync.get(); }

    const std::string& GetBasePath() const { return m_kBasePath; }
    void SetBasePath(const std::string& path) { m_kBasePath = path; }
    const std::string& GetModelPath() const { return m_kModelPath; }
    void SetModelPath(const std::string& path) { m_kModelPath = path; }
    const std::string& GetModelRootName() const { return m_kModelRootName; }
    void SetModelRootName(const std::string& name) { m_kModelRootName = name; }
    // The model path and a sequence's KF file joined to the base path (an
    // absolute path is kept); empty without a base path or such a code.
    std::string GetFullModelPath() const;
    std::string GetFullKFFilename(uint32_t code) const;
    // The joining rule of both.
    std::string JoinToBase(const std::string& path) const;
    // Version text "a.b.c" packed one number per byte from the top.
    static uint32_t PackVersion(const std::string& text);

private:
    uint32_t ReadText(const std::vector<std::string>& lines, size_t first, uint32_t version, bool dialect);
    uint32_t ReadBinary(const char* data, size_t size, size_t offset, uint32_t version);

    std::string m_kBasePath;
    std::string m_kModelPath;
    std::string m_kModelRootName;
    std::map<uint32_t, Sequence> m_kSequences;
    std::map<uint32_t, Group> m_kGroups;
    std::shared_ptr<Transition> m_spDefaultSync;
    std::shared_ptr<Transition> m_spDefaultNonSync;
};
