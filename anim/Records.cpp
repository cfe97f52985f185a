#include "anim/Records.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Anim {

const CTypeRecord CRTTIObject::ms_kType{"CRTTIObject"};
ANIM_DEFINE_TYPE(IControllerInit, "IControllerInit")
ANIM_DEFINE_TYPE(IBehaviorInit, "IBehaviorInit")
ANIM_DEFINE_TYPE(IBehaviorActivate, "IBehaviorActivate")
ANIM_DEFINE_TYPE(IControllerData, "IControllerData")
ANIM_DEFINE_TYPE(IControllerRecordData, "IControllerRecordData")
ANIM_DEFINE_TYPE(IBehaviorData, "IBehaviorData")

namespace {

class CBinaryWriteVisitor : public IFieldVisitor {
public:
    explicit CBinaryWriteVisitor(IRecordStream& stream) : m_rStream(stream) {}
    void Float(const char*, float& value) override { m_uBytes += Binary::WriteFloat(m_rStream, value); }
    void Int(const char*, int32_t& value) override { m_uBytes += Binary::WriteInt(m_rStream, value); }
    void Bool(const char*, bool& value) override { m_uBytes += Binary::WriteBool(m_rStream, value); }
    void Byte(const char*, uint8_t& value) override { m_uBytes += Binary::WriteByte(m_rStream, value); }
    void String(const char*, std::string& value) override { m_uBytes += Binary::WriteString(m_rStream, value); }
    void Vector(const char*, PrPoint3& value) override { m_uBytes += Binary::WriteVector(m_rStream, value); }
    void Quaternion(const char*, PrQuaternion& value) override {
        m_uBytes += Binary::WriteQuaternion(m_rStream, value);
    }
    void Transform(const char*, CRigidTransform& value) override {
        m_uBytes += Binary::WriteTransform(m_rStream, value);
    }
    uint32_t m_uBytes = 0;

private:
    IRecordStream& m_rStream;
};

class CBinaryReadVisitor : public IFieldVisitor {
public:
    explicit CBinaryReadVisitor(IRecordStream& stream) : m_rStream(stream) {}
    void Float(const char*, float& value) override { Count(Binary::ReadFloat(m_rStream, value), 4); }
    void Int(const char*, int32_t& value) override { Count(Binary::ReadInt(m_rStream, value), 4); }
    void Bool(const char*, bool& value) override { Count(Binary::ReadBool(m_rStream, value), 1); }
    void Byte(const char*, uint8_t& value) override { Count(Binary::ReadByte(m_rStream, value), 1); }
    void String(const char*, std::string& value) override {
        if (m_bShort) {
            return;
        }
        // A string is complete when its zero byte was read.
        const uint32_t got = Binary::ReadString(m_rStream, value);
        m_uBytes += got;
        if (got == 0 || got < std::strlen(value.c_str()) + 1) m_bShort = true;
    }
    void Vector(const char*, PrPoint3& value) override { Count(Binary::ReadVector(m_rStream, value), 12); }
    void Quaternion(const char*, PrQuaternion& value) override {
        Count(Binary::ReadQuaternion(m_rStream, value), 16);
    }
    void Transform(const char*, CRigidTransform& value) override {
        Count(Binary::ReadTransform(m_rStream, value), 28);
    }
    uint32_t m_uBytes = 0;
    bool m_bShort = false;

private:
    void Count(uint32_t got, uint32_t expected) {
        m_uBytes += got;
        if (got < expected) m_bShort = true;
    }
    IRecordStream& m_rStream;
};

class CBinarySizeVisitor : public IFieldVisitor {
public:
    void Float(const char*, float&) override { m_uBytes += 4; }
    void Int(const char*, int32_t&) override { m_uBytes += 4; }
    void Bool(const char*, bool&) override { m_uBytes += 1; }
    void Byte(const char*, uint8_t&) override { m_uBytes += 1; }
    void String(const char*, std::string& value) override {
        m_uBytes += static_cast<uint32_t>(std::strlen(value.c_str()) + 1);
    }
    void Vector(const char*, PrPoint3&) override { m_uBytes += 12; }
    void Quaternion(const char*, PrQuaternion&) override { m_uBytes += 16; }
    void Transform(const char*, CRigidTransform&) override { m_uBytes += 28; }
    uint32_t m_uBytes = 0;
};

class CXmlReadVisitor : public IFieldVisitor {
public:
    explicit CXmlReadVisitor(const TiXmlElement* element) : m_pElement(element) {}
    void Float(const char* name, float& value) override { ParamXml::ReadFloat(m_pElement, name, value); }
    void Int(const char* name, int32_t& value) override { ParamXml::ReadInt(m_pElement, name, value); }
    void Bool(const char* name, bool& value) override { ParamXml::ReadBool(m_pElement, name, value); }
    void Byte(const char*, uint8_t&) override {}
    void String(const char* name, std::string& value) override { ParamXml::ReadString(m_pElement, name, value); }
    void Vector(const char* name, PrPoint3& value) override { ParamXml::ReadVector(m_pElement, name, value); }
    void Quaternion(const char* name, PrQuaternion& value) override {
        ParamXml::ReadQuaternion(m_pElement, name, value);
    }
    void Transform(const char* name, CRigidTransform& value) override {
        ParamXml::ReadTransform(m_pElement, name, value);
    }

private:
    const TiXmlElement* m_pElement;
};

class CXmlWriteVisitor : public IFieldVisitor {
public:
    explicit CXmlWriteVisitor(TiXmlElement* element) : m_pElement(element) {}
    void Float(const char* name, float& value) override { ParamXml::WriteFloat(m_pElement, name, value); }
    void Int(const char* name, int32_t& value) override { ParamXml::WriteInt(m_pElement, name, value); }
    void Bool(const char* name, bool& value) override { ParamXml::WriteBool(m_pElement, name, value); }
    void Byte(const char*, uint8_t&) override {}
    void String(const char* name, std::string& value) override { ParamXml::WriteString(m_pElement, name, value); }
    void Vector(const char* name, PrPoint3& value) override { ParamXml::WriteVector(m_pElement, name, value); }
    void Quaternion(const char* name, PrQuaternion& value) override {
        ParamXml::WriteQuaternion(m_pElement, name, value);
    }
    void Transform(const char* name, CRigidTransform& value) override {
        ParamXml::WriteTransform(m_pElement, name, value);
    }

private:
    TiXmlElement* m_pElement;
};

// The scalar text of a parameter element: only when its first child is text.
const char* ParamScalarText(const TiXmlElement* parent, const char* name) {
    if (parent == nullptr) return nullptr;
    const TiXmlElement* child = parent->FirstChildElement(name);
    if (child == nullptr) return nullptr;
    const TiXmlNode* first = child->FirstChild();
    if (first == nullptr || first->ToText() == nullptr) return nullptr;
    return first->Value();
}

// The child element of that name, created when missing.
TiXmlElement* ParamChild(TiXmlElement* parent, const char* name) {
    TiXmlElement* child = parent->FirstChildElement(name);
    if (child == nullptr) child = parent->InsertEndChild(TiXmlElement(name))->ToElement();
    return child;
}

void ParamSetText(TiXmlElement* parent, const char* name, const std::string& text) {
    if (parent == nullptr) return;
    TiXmlElement* child = ParamChild(parent, name);
    child->Clear();
    child->InsertEndChild(TiXmlText(text.c_str()));
}

std::string ParamFormatF(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    return buffer;
}

float ParamAttribute(const TiXmlElement* element, const char* name, float missing) {
    const char* text = element->Attribute(name);
    return text != nullptr ? static_cast<float>(std::atof(text)) : missing;
}

} // namespace

uint32_t IBinaryRecord::WriteBinary(IRecordStream& stream) const {
    CBinaryWriteVisitor visitor(stream);
    const_cast<IBinaryRecord*>(this)->VisitFields(visitor);
    return visitor.m_uBytes;
}

uint32_t IBinaryRecord::ReadBinary(IRecordStream& stream) {
    CBinaryReadVisitor visitor(stream);
    VisitFields(visitor);
    return visitor.m_uBytes;
}

bool IBinaryRecord::ReadBinaryComplete(IRecordStream& stream) {
    CBinaryReadVisitor visitor(stream);
    VisitFields(visitor);
    return !visitor.m_bShort;
}

uint32_t IBinaryRecord::GetBinarySize() const {
    CBinarySizeVisitor visitor;
    const_cast<IBinaryRecord*>(this)->VisitFields(visitor);
    return visitor.m_uBytes;
}

void IParamRecord::ReadParams(const TiXmlElement* element) {
    if (element == nullptr) return;
    CXmlReadVisitor visitor(element);
    VisitFields(visitor);
}

void IParamRecord::WriteParams(TiXmlElement* element) const {
    if (element == nullptr) return;
    CXmlWriteVisitor visitor(element);
    const_cast<IParamRecord*>(this)->VisitFields(visitor);
}

namespace ParamXml {

std::string FormatFloat(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.32g", static_cast<double>(value));
    return buffer;
}

bool ReadFloat(const TiXmlElement* parent, const char* name, float& value) {
    const char* text = ParamScalarText(parent, name);
    if (text == nullptr) return false;
    value = std::strtof(text, nullptr);
    return true;
}

bool ReadInt(const TiXmlElement* parent, const char* name, int32_t& value) {
    const char* text = ParamScalarText(parent, name);
    if (text == nullptr) return false;
    value = std::atoi(text);
    return true;
}

bool ReadBool(const TiXmlElement* parent, const char* name, bool& value) {
    const char* text = ParamScalarText(parent, name);
    if (text == nullptr) return false;
    value = std::atoi(text) != 0;
    return true;
}

bool ReadString(const TiXmlElement* parent, const char* name, std::string& value) {
    const char* text = ParamScalarText(parent, name);
    if (text == nullptr) return false;
    value = text;
    return true;
}

bool ReadVector(const TiXmlElement* parent, const char* name, PrPoint3& value) {
    const TiXmlElement* child = parent != nullptr ? parent->FirstChildElement(name) : nullptr;
    if (child == nullptr) return false;
    value = {ParamAttribute(child, "X", 0.0f), ParamAttribute(child, "Y", 0.0f), ParamAttribute(child, "Z", 0.0f)};
    return true;
}

bool ReadQuaternion(const TiXmlElement* parent, const char* name, PrQuaternion& value) {
    const TiXmlElement* child = parent != nullptr ? parent->FirstChildElement(name) : nullptr;
    if (child == nullptr) return false;
    value = {ParamAttribute(child, "W", 1.0f), ParamAttribute(child, "X", 0.0f), ParamAttribute(child, "Y", 0.0f),
             ParamAttribute(child, "Z", 0.0f)};
    return true;
}

bool ReadTransform(const TiXmlElement* parent, const char* name, CRigidTransform& value) {
    const TiXmlElement* child = parent != nullptr ? parent->FirstChildElement(name) : nullptr;
    if (child == nullptr) return false;
    ReadQuaternion(child, "Rotate", value.m_kRotate);
    ReadVector(child, "Translate", value.m_kTranslate);
    return true;
}

void WriteFloat(TiXmlElement* parent, const char* name, float value) {
    ParamSetText(parent, name, FormatFloat(value));
}

void WriteInt(TiXmlElement* parent, const char* name, int32_t value) {
    ParamSetText(parent, name, std::to_string(value));
}

void WriteBool(TiXmlElement* parent, const char* name, bool value) { ParamSetText(parent, name, value ? "1" : "0"); }

void WriteString(TiXmlElement* parent, const char* name, const std::string& value) {
    ParamSetText(parent, name, value);
}

void WriteVector(TiXmlElement* parent, const char* name, const PrPoint3& value) {
    if (parent == nullptr) return;
    TiXmlElement* child = ParamChild(parent, name);
    child->SetAttribute("X", ParamFormatF(value.x));
    child->SetAttribute("Y", ParamFormatF(value.y));
    child->SetAttribute("Z", ParamFormatF(value.z));
}

void WriteQuaternion(TiXmlElement* parent, const char* name, const PrQuaternion& value) {
    if (parent == nullptr) return;
    TiXmlElement* child = ParamChild(parent, name);
    child->SetAttribute("W", ParamFormatF(value.w));
    child->SetAttribute("X", ParamFormatF(value.x));
    child->SetAttribute("Y", ParamFormatF(value.y));
    child->SetAttribute("Z", ParamFormatF(value.z));
}

void WriteTransform(TiXmlElement* parent, const char* name, const CRigidTransform& value) {
    if (parent == nullptr) return;
    TiXmlElement* child = ParamChild(parent, name);
    WriteQuaternion(child, "Rotate", value.m_kRotate);
    WriteVector(child, "Translate", value.m_kTranslate);
}

} // namespace ParamXml

} // namespace Anim
