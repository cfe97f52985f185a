#pragma once
// The records of the animation system. Parameter records (initialisation
// records of controllers and behaviours, activation records of behaviours)
// come from their class pool, are disposed of with Release, read and write
// their parameters as XML child elements and as little-endian binary records.
// Data records hold per-actor running state (heap objects); recorded-data
// records hold one recorded snapshot of a controller's data (pooled, binary).
//
// A concrete record lists its fields once, in declaration order, through
// VisitFields; the XML and binary forms and the binary size follow from it.

#include <cstdint>
#include <string>

#include "anim/ObjectPool.h"
#include "anim/RTTI.h"
#include "anim/RecordStream.h"
#include "anim/RigidMath.h"

class TiXmlElement;

namespace Anim {

// Walks the serialised fields of a record, in their binary order.
class IFieldVisitor {
public:
    virtual ~IFieldVisitor() = default;
    virtual void Float(const char* name, float& value) = 0;
    virtual void Int(const char* name, int32_t& value) = 0;
    virtual void Bool(const char* name, bool& value) = 0;
    // One byte in the binary form (no XML form).
    virtual void Byte(const char* name, uint8_t& value) = 0;
    virtual void String(const char* name, std::string& value) = 0;
    virtual void Vector(const char* name, PrPoint3& value) = 0;
    virtual void Quaternion(const char* name, PrQuaternion& value) = 0;
    virtual void Transform(const char* name, CRigidTransform& value) = 0;
};

// The binary interface.
class IBinaryRecord {
public:
    virtual ~IBinaryRecord() = default;
    // The bytes written (the sum of what each field write reported).
    virtual uint32_t WriteBinary(IRecordStream& stream) const;
    // The bytes read; fields past the end of the stream keep their values.
    virtual uint32_t ReadBinary(IRecordStream& stream);
    // A constant, plus length + 1 per string.
    virtual uint32_t GetBinarySize() const;
    // ReadBinary, false when the stream ended inside a field (a short record).
    bool ReadBinaryComplete(IRecordStream& stream);
    // The fields in binary order; records without fields visit nothing.
    virtual void VisitFields(IFieldVisitor& visitor) = 0;
};

// Initialisation and activation records.
class IParamRecord : public CRTTIObject, public IBinaryRecord {
public:
    // Back to the class pool (destructor in place). The only way a user
    // disposes of a record obtained from a pool.
    virtual void Release() = 0;
    // Reads each parameter from its child element; a missing one keeps its
    // value.
    virtual void ReadParams(const TiXmlElement* element);
    // Writes every parameter as a child element (created or replaced).
    virtual void WriteParams(TiXmlElement* element) const;
    // A new record of the same class with every field copied (also the
    // references that are no parameters); null when the pool cannot grow.
    virtual IParamRecord* Clone() const = 0;
};

class IControllerInit : public IParamRecord {
    ANIM_DECLARE_TYPE()
};

class IBehaviorInit : public IParamRecord {
    ANIM_DECLARE_TYPE()
};

class IBehaviorActivate : public IParamRecord {
    ANIM_DECLARE_TYPE()
};

// Per-actor running state of a controller in one block (heap object).
class IControllerData : public CRTTIObject {
    ANIM_DECLARE_TYPE()
};

// One recorded snapshot of a controller's data (pooled).
class IControllerRecordData : public CRTTIObject, public IBinaryRecord {
    ANIM_DECLARE_TYPE()
public:
    virtual void Release() = 0;
};

// Per-actor running state of a behaviour (heap object, deleted by the
// behaviour library when the behaviour ends).
class IBehaviorData : public CRTTIObject {
    ANIM_DECLARE_TYPE()
};

// The pooled parameter record Self over its interface Base (one of the
// three above): Create, Release and Clone through Self's class pool. Self
// declares its type (ANIM_DECLARE_TYPE) and VisitFields.
template <class Self, class Base>
class TParamRecord : public Base {
public:
    static Self* Create() { return PoolNew<Self>(); }
    void Release() override { PoolDelete(static_cast<Self*>(this)); }
    IParamRecord* Clone() const override {
        Self* copy = PoolNew<Self>();
        if (copy != nullptr) *copy = static_cast<const Self&>(*this);
        return copy;
    }
};

// The pooled recorded-data record Self.
template <class Self>
class TRecordData : public IControllerRecordData {
public:
    static Self* Create() { return PoolNew<Self>(); }
    void Release() override { PoolDelete(static_cast<Self*>(this)); }
};

// XML encoding of single values (also for records' own helpers).
namespace ParamXml {
// Scalars are taken only when the element exists and its first child is
// text; vectors and quaternions are overwritten whenever the element exists.
bool ReadFloat(const TiXmlElement* parent, const char* name, float& value);
bool ReadInt(const TiXmlElement* parent, const char* name, int32_t& value);
bool ReadBool(const TiXmlElement* parent, const char* name, bool& value);
bool ReadString(const TiXmlElement* parent, const char* name, std::string& value);
bool ReadVector(const TiXmlElement* parent, const char* name, PrPoint3& value);
bool ReadQuaternion(const TiXmlElement* parent, const char* name, PrQuaternion& value);
bool ReadTransform(const TiXmlElement* parent, const char* name, CRigidTransform& value);
void WriteFloat(TiXmlElement* parent, const char* name, float value);
void WriteInt(TiXmlElement* parent, const char* name, int32_t value);
void WriteBool(TiXmlElement* parent, const char* name, bool value);
void WriteString(TiXmlElement* parent, const char* name, const std::string& value);
void WriteVector(TiXmlElement* parent, const char* name, const PrPoint3& value);
void WriteQuaternion(TiXmlElement* parent, const char* name, const PrQuaternion& value);
void WriteTransform(TiXmlElement* parent, const char* name, const CRigidTransform& value);
// The float as text: up to 32 significant digits, the shortest form.
std::string FormatFloat(float value);
} // namespace ParamXml

} // namespace Anim
