#pragma once
// Test controllers and behaviours of the animation tests: a controller that
// adds its tag to bone 0's local x (so a pose tells which blocks ran), and a
// behaviour that records how it was called.

#include <string>
#include <vector>

#include "anim/Actor.h"
#include "anim/Behavior.h"
#include "anim/Controller.h"
#include "anim/Pipeline.h"

namespace AnimTest {

class CTagInit : public Anim::TParamRecord<CTagInit, Anim::IControllerInit> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(Anim::IFieldVisitor& v) override { v.Int("Tag", m_iTag); }
    int32_t m_iTag = 1;
};

class CTagData : public Anim::IControllerData {
    ANIM_DECLARE_TYPE()
public:
    int32_t m_iTag = 0;
    int m_iActivations = 0;
    int m_iDeactivations = 0;
    float m_fTime = 0.0f;
    // What input 1 held when the block computed (-1: empty).
    float m_fSecondInput = -1.0f;
};

class CTagRecord : public Anim::TRecordData<CTagRecord> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(Anim::IFieldVisitor& v) override {
        v.Int("Tag", m_iTag);
        v.Float("Time", m_fTime);
    }
    int32_t m_iTag = 0;
    float m_fTime = 0.0f;
};

class CTagController : public Anim::TController<CTagInit, CTagData, CTagRecord> {
    ANIM_DECLARE_TYPE()
protected:
    void TypedUpdate(Anim::CActor*, CTagData& data, float dt) override { data.m_fTime += dt; }
    void TypedCompute(Anim::CActor*, CTagData& data, Anim::CBlock* block) override {
        Anim::CPose* pose = block->GetInput(0);
        if (pose == nullptr || pose->BoneCount() == 0) return;
        const Anim::CPose* second = block->GetInput(1);
        data.m_fSecondInput = second != nullptr && second->BoneCount() > 0 ? second->GetLocal(0).m_kTranslate.x : -1.0f;
        PrPoint3 t = pose->GetLocal(0).m_kTranslate;
        t.x += static_cast<float>(data.m_iTag);
        pose->SetLocalTranslation(0, t);
    }
    bool TypedActivate(Anim::CActor*, CTagData& data, CTagInit& init) override {
        data.m_iTag = init.m_iTag;
        ++data.m_iActivations;
        return init.m_iTag >= 0;
    }
    void TypedDeactivate(Anim::CActor*, CTagData& data) override { ++data.m_iDeactivations; }
    CTagRecord* TypedRecord(Anim::CActor*, CTagData& data) override {
        CTagRecord* record = CTagRecord::Create();
        record->m_iTag = data.m_iTag;
        record->m_fTime = data.m_fTime;
        return record;
    }
    void TypedRestore(Anim::CActor*, CTagData& data, CTagRecord* a, CTagRecord* b, float t) override {
        data.m_iTag = b->m_iTag;
        data.m_fTime = a->m_fTime * (1.0f - t) + b->m_fTime * t;
    }
};

// A second controller class with the same records' shapes (for type tests).
class COtherController : public CTagController {
    ANIM_DECLARE_TYPE()
};

// Behaviour records and the behaviour that logs its calls.
class CLogInit : public Anim::TParamRecord<CLogInit, Anim::IBehaviorInit> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(Anim::IFieldVisitor& v) override { v.Int("KeyFrameBlockId", m_iKeyFrameBlockId); }
    int32_t m_iKeyFrameBlockId = 7;
};

class CLogActivate : public Anim::TParamRecord<CLogActivate, Anim::IBehaviorActivate> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(Anim::IFieldVisitor& v) override { v.Int("Value", m_iValue); }
    int32_t m_iValue = 0;
};

class CLogData : public Anim::IBehaviorData {
    ANIM_DECLARE_TYPE()
public:
    int32_t m_iValue = 0;
    int m_iActivations = 0;
};

struct CCallLog {
    std::vector<std::string> m_kCalls;
    bool m_bLetGo = true;
};
CCallLog& CallLog();

class CLogBehavior : public Anim::TBehavior<CLogInit, CLogActivate, CLogData> {
    ANIM_DECLARE_TYPE()
protected:
    CLogData* TypedActivate(Anim::CActor*, Anim::CPipeline*, CLogActivate& activation, CLogData* data) override {
        CallLog().m_kCalls.push_back((data != nullptr ? "re" : "") + std::string("activate ") +
                                     std::to_string(activation.m_iValue));
        if (data == nullptr) data = new CLogData;
        data->m_iValue = activation.m_iValue;
        ++data->m_iActivations;
        return data;
    }
    void TypedDeactivate(Anim::CActor*, Anim::CPipeline*, CLogData& data) override {
        CallLog().m_kCalls.push_back("deactivate " + std::to_string(data.m_iValue));
    }
    bool TypedCanDeactivate(Anim::CActor*, Anim::CPipeline*, CLogData&) override { return CallLog().m_bLetGo; }
};

} // namespace AnimTest
