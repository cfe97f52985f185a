// Effects: compiling a read effect file's passes to GLSL programs, the
// reflection surface, values and drawing through a state manager.

#include "platform/Device/Effect.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/Device/EffectModel.h"
#include "platform/Device/GlslReflection.h"

namespace Dev {

namespace {

using Fx::Pass;
using Fx::PassState;
using Fx::Stage;
using Fx::Technique;
using Fx::Value;

bool FxNamesEqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

float FxWordToFloat(const Value& v, uint32_t w) {
    if (v.Desc.Type == D3DXPT_FLOAT) {
        float f;
        std::memcpy(&f, &w, 4);
        return f;
    }
    return static_cast<float>(static_cast<int32_t>(w));
}

uint32_t FxFloatToWord(const Value& v, float f) {
    if (v.Desc.Type == D3DXPT_FLOAT) {
        uint32_t w;
        std::memcpy(&w, &f, 4);
        return w;
    }
    if (v.Desc.Type == D3DXPT_BOOL) return f != 0.0f ? 1u : 0u;
    return static_cast<uint32_t>(static_cast<int32_t>(f));
}

uint32_t FxIntToWord(const Value& v, int32_t i) {
    if (v.Desc.Type == D3DXPT_FLOAT) return FxFloatToWord(v, static_cast<float>(i));
    if (v.Desc.Type == D3DXPT_BOOL) return i != 0 ? 1u : 0u;
    return static_cast<uint32_t>(i);
}

int32_t FxWordToInt(const Value& v, uint32_t w) {
    if (v.Desc.Type == D3DXPT_FLOAT) return static_cast<int32_t>(FxWordToFloat(v, w));
    return static_cast<int32_t>(w);
}

// Forwards every state to the device (an effect without a state manager).
class FxDeviceStates final : public EffectStateManager {
public:
    explicit FxDeviceStates(Device* device) : m_pkDevice(device) {}
    Result QueryInterface(const Guid& iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_ID3DXEffectStateManager) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    Result SetTransform(uint32_t state, const Matrix& m) override { return m_pkDevice->SetTransform(state, m); }
    Result SetMaterial(const Material& m) override { return m_pkDevice->SetMaterial(m); }
    Result SetLight(uint32_t i, const Light& l) override { return m_pkDevice->SetLight(i, l); }
    Result LightEnable(uint32_t i, bool e) override { return m_pkDevice->LightEnable(i, e); }
    Result SetRenderState(uint32_t s, uint32_t v) override { return m_pkDevice->SetRenderState(s, v); }
    Result SetTexture(uint32_t s, BaseTexture* t) override { return m_pkDevice->SetTexture(s, t); }
    Result SetTextureStageState(uint32_t s, uint32_t t, uint32_t v) override {
        return m_pkDevice->SetTextureStageState(s, t, v);
    }
    Result SetSamplerState(uint32_t s, uint32_t t, uint32_t v) override {
        return m_pkDevice->SetSamplerState(s, t, v);
    }
    Result SetNPatchMode(float) override { return D3D_OK; }  // no N-patches on these devices
    Result SetFVF(uint32_t fvf) override { return m_pkDevice->SetFVF(fvf); }
    Result SetVertexShader(Shader* s) override { return m_pkDevice->SetVertexShader(s); }
    Result SetVertexShaderConstantF(uint32_t r, const float* d, uint32_t n) override {
        return m_pkDevice->SetVertexShaderConstantF(r, d, n);
    }
    Result SetVertexShaderConstantI(uint32_t r, const int32_t* d, uint32_t n) override {
        return m_pkDevice->SetVertexShaderConstantI(r, d, n);
    }
    Result SetVertexShaderConstantB(uint32_t r, const int32_t* d, uint32_t n) override {
        return m_pkDevice->SetVertexShaderConstantB(r, d, n);
    }
    Result SetPixelShader(Shader* s) override { return m_pkDevice->SetPixelShader(s); }
    Result SetPixelShaderConstantF(uint32_t r, const float* d, uint32_t n) override {
        return m_pkDevice->SetPixelShaderConstantF(r, d, n);
    }
    Result SetPixelShaderConstantI(uint32_t r, const int32_t* d, uint32_t n) override {
        return m_pkDevice->SetPixelShaderConstantI(r, d, n);
    }
    Result SetPixelShaderConstantB(uint32_t r, const int32_t* d, uint32_t n) override {
        return m_pkDevice->SetPixelShaderConstantB(r, d, n);
    }

private:
    Device* m_pkDevice;
};

class FxEffect final : public Effect {
public:
    FxEffect(Device* device, std::unique_ptr<Fx::File> file)
        : m_spDevice(Ref<Device>::Share(device)), m_pkFile(std::move(file)), m_kDeviceStates(device) {
        for (Value& v : m_pkFile->Values) m_kValueHandles.insert(&v);
        for (auto& t : m_pkFile->Techniques) {
            m_kTechniqueHandles.insert(t.get());
            for (auto& p : t->Passes) m_kPassHandles.insert(p.get());
        }
        if (!m_pkFile->Techniques.empty()) m_pkCurrentTechnique = m_pkFile->Techniques.front().get();
    }

    ~FxEffect() override {
        if (m_pkManager) m_pkManager->Release();
    }

    // Compiles every pass; false with the messages in errors.
    bool Compile(const EffectDefine* defines, uint32_t defineCount, std::string* errors);

    Device* GetDevice() const override { return m_spDevice.Get(); }

    Result GetDesc(EffectDesc* desc) const override {
        if (!desc) return D3DERR_INVALIDCALL;
        desc->Creator = "Krunball effect compiler";
        desc->Parameters = static_cast<uint32_t>(m_pkFile->Parameters.size());
        desc->Techniques = static_cast<uint32_t>(m_pkFile->Techniques.size());
        desc->Functions = 0;
        return D3D_OK;
    }

    EffectHandle GetParameter(EffectHandle parent, uint32_t index) const override {
        if (!parent) return index < m_pkFile->Parameters.size() ? m_pkFile->Parameters[index] : nullptr;
        const Value* p = AsValue(parent);
        if (!p || index >= p->Elements.size()) return nullptr;
        return p->Elements[index];
    }
    EffectHandle GetParameterByName(EffectHandle parent, const std::string& name) const override {
        if (parent) {
            const Value* p = AsValue(parent);
            if (!p) return nullptr;
            for (const Value* e : p->Elements)
                if (e->Desc.Name == name) return e;
            return nullptr;
        }
        return m_pkFile->FindParameter(name);
    }
    EffectHandle GetParameterBySemantic(EffectHandle parent, const std::string& semantic) const override {
        if (parent) return nullptr;
        for (const Value* v : m_pkFile->Parameters)
            if (!v->Desc.Semantic.empty() && FxNamesEqualNoCase(v->Desc.Semantic, semantic)) return v;
        return nullptr;
    }
    EffectHandle GetParameterElement(EffectHandle parameter, uint32_t index) const override {
        const Value* p = AsValue(parameter);
        if (!p || index >= p->Elements.size()) return nullptr;
        return p->Elements[index];
    }
    Result GetParameterDesc(EffectHandle parameter, ParameterDesc* desc) const override {
        const Value* p = AsValue(parameter);
        if (!p || !desc) return D3DERR_INVALIDCALL;
        *desc = p->Desc;
        return D3D_OK;
    }

    EffectHandle GetAnnotation(EffectHandle object, uint32_t index) const override {
        const std::vector<Value*>* list = AnnotationsOf(object);
        if (!list || index >= list->size()) return nullptr;
        return (*list)[index];
    }
    EffectHandle GetAnnotationByName(EffectHandle object, const std::string& name) const override {
        const std::vector<Value*>* list = AnnotationsOf(object);
        if (!list) return nullptr;
        for (const Value* a : *list)
            if (a->Desc.Name == name) return a;
        return nullptr;
    }

    EffectHandle GetTechnique(uint32_t index) const override {
        return index < m_pkFile->Techniques.size() ? m_pkFile->Techniques[index].get() : nullptr;
    }
    EffectHandle GetTechniqueByName(const std::string& name) const override {
        for (const auto& t : m_pkFile->Techniques)
            if (t->Name == name) return t.get();
        return nullptr;
    }
    Result GetTechniqueDesc(EffectHandle technique, TechniqueDesc* desc) const override {
        const Technique* t = AsTechnique(technique);
        if (!t || !desc) return D3DERR_INVALIDCALL;
        desc->Name = t->Name;
        desc->Passes = static_cast<uint32_t>(t->Passes.size());
        desc->Annotations = static_cast<uint32_t>(t->Annotations.size());
        return D3D_OK;
    }
    EffectHandle GetPass(EffectHandle technique, uint32_t index) const override {
        const Technique* t = AsTechnique(technique);
        if (!t || index >= t->Passes.size()) return nullptr;
        return t->Passes[index].get();
    }
    EffectHandle GetPassByName(EffectHandle technique, const std::string& name) const override {
        const Technique* t = AsTechnique(technique);
        if (!t) return nullptr;
        for (const auto& p : t->Passes)
            if (p->Name == name) return p.get();
        return nullptr;
    }
    Result GetPassDesc(EffectHandle pass, PassDesc* desc) const override {
        const Pass* p = AsPass(pass);
        if (!p || !desc) return D3DERR_INVALIDCALL;
        desc->Name = p->Name;
        desc->Annotations = static_cast<uint32_t>(p->Annotations.size());
        desc->VertexShaderVersion = p->Vertex.Present ? p->Vertex.Version : 0;
        desc->PixelShaderVersion = p->Pixel.Present ? p->Pixel.Version : 0;
        desc->VertexInputs = p->VertexInputs;
        return D3D_OK;
    }
    const EffectStageInfo* GetPassStage(EffectHandle pass, bool pixel) const override {
        const Pass* p = AsPass(pass);
        if (!p) return nullptr;
        const Stage& s = pixel ? p->Pixel : p->Vertex;
        return s.Present ? &s.Info : nullptr;
    }

    bool IsParameterUsed(EffectHandle parameter, EffectHandle technique) const override {
        const Value* p = AsValue(parameter);
        const Technique* t = AsTechnique(technique);
        if (!p || !t || p->IsAnnotation) return false;
        if (p->Parent) p = p->Parent;
        for (const auto& pass : t->Passes)
            for (const Value* used : pass->UsedParameters)
                if (used == p) return true;
        return false;
    }

    Result ValidateTechnique(EffectHandle technique) const override {
        const Technique* t = AsTechnique(technique);
        if (!t) return D3DERR_INVALIDCALL;
        if (!m_spDevice) return D3D_OK;
        Caps caps;
        if (Failed(m_spDevice->GetDeviceCaps(&caps))) return E_FAIL;
        for (const auto& p : t->Passes) {
            if (p->Vertex.Present && ((p->Vertex.Version & 0xFFFF) > (caps.VertexShaderVersion & 0xFFFF) ||
                                      !p->Vertex.Program))
                return E_FAIL;
            if (p->Pixel.Present && ((p->Pixel.Version & 0xFFFF) > (caps.PixelShaderVersion & 0xFFFF) ||
                                     !p->Pixel.Program))
                return E_FAIL;
        }
        return D3D_OK;
    }
    Result FindNextValidTechnique(EffectHandle after, EffectHandle* next) const override {
        if (!next) return D3DERR_INVALIDCALL;
        *next = nullptr;
        size_t start = 0;
        if (after) {
            const Technique* a = AsTechnique(after);
            if (!a) return D3DERR_INVALIDCALL;
            while (start < m_pkFile->Techniques.size() && m_pkFile->Techniques[start].get() != a) ++start;
            ++start;
        }
        for (size_t i = start; i < m_pkFile->Techniques.size(); ++i)
            if (Succeeded(ValidateTechnique(m_pkFile->Techniques[i].get()))) {
                *next = m_pkFile->Techniques[i].get();
                return D3D_OK;
            }
        return D3D_OK;
    }

    Result SetTechnique(EffectHandle technique) override {
        Technique* t = AsTechnique(technique);
        if (!t || m_bInBegin) return D3DERR_INVALIDCALL;
        m_pkCurrentTechnique = t;
        return D3D_OK;
    }
    EffectHandle GetCurrentTechnique() const override { return m_pkCurrentTechnique; }

    Result Begin(uint32_t* passes, uint32_t) override {
        if (!m_spDevice || !m_pkCurrentTechnique || m_bInBegin) return D3DERR_INVALIDCALL;
        m_bInBegin = true;
        if (passes) *passes = static_cast<uint32_t>(m_pkCurrentTechnique->Passes.size());
        return D3D_OK;
    }
    Result BeginPass(uint32_t pass) override {
        if (!m_bInBegin || m_pkPass || pass >= m_pkCurrentTechnique->Passes.size()) return D3DERR_INVALIDCALL;
        m_pkPass = m_pkCurrentTechnique->Passes[pass].get();
        ApplyPass();
        return D3D_OK;
    }
    Result CommitChanges() override {
        if (!m_pkPass) return D3DERR_INVALIDCALL;
        Upload(false);
        return D3D_OK;
    }
    Result EndPass() override {
        if (!m_pkPass) return D3DERR_INVALIDCALL;
        m_pkPass = nullptr;
        return D3D_OK;
    }
    Result End() override {
        if (!m_bInBegin || m_pkPass) {
            m_pkPass = nullptr;
            m_bInBegin = false;
            return D3DERR_INVALIDCALL;
        }
        m_bInBegin = false;
        return D3D_OK;
    }

    Result SetValue(EffectHandle parameter, const void* data, uint32_t bytes) override {
        Value* v = AsValue(parameter);
        uint32_t* words;
        uint32_t count;
        if (!v || !data || !Numeric(v, &words, &count)) return D3DERR_INVALIDCALL;
        std::memcpy(words, data, std::min<size_t>(bytes, size_t{count} * 4));
        Changed(v);
        return D3D_OK;
    }
    Result GetValue(EffectHandle parameter, void* data, uint32_t bytes) const override {
        Value* v = AsValue(parameter);
        uint32_t* words;
        uint32_t count;
        if (!v || !data || !Numeric(v, &words, &count)) return D3DERR_INVALIDCALL;
        std::memcpy(data, words, std::min<size_t>(bytes, size_t{count} * 4));
        return D3D_OK;
    }
    Result SetBool(EffectHandle parameter, bool value) override {
        const int32_t i = value ? 1 : 0;
        return SetInts(parameter, &i, 1);
    }
    Result GetBool(EffectHandle parameter, bool* value) const override {
        int32_t i = 0;
        const Result r = GetInts(parameter, &i, 1);
        if (Succeeded(r) && value) *value = i != 0;
        return value ? r : D3DERR_INVALIDCALL;
    }
    Result SetBoolArray(EffectHandle parameter, const int32_t* values, uint32_t count) override {
        return SetInts(parameter, values, count);
    }
    Result SetInt(EffectHandle parameter, int32_t value) override { return SetInts(parameter, &value, 1); }
    Result GetInt(EffectHandle parameter, int32_t* value) const override { return GetInts(parameter, value, 1); }
    Result SetIntArray(EffectHandle parameter, const int32_t* values, uint32_t count) override {
        return SetInts(parameter, values, count);
    }
    Result SetFloat(EffectHandle parameter, float value) override { return SetFloats(parameter, &value, 1); }
    Result GetFloat(EffectHandle parameter, float* value) const override {
        return GetFloats(parameter, value, 1);
    }
    Result SetFloatArray(EffectHandle parameter, const float* values, uint32_t count) override {
        return SetFloats(parameter, values, count);
    }
    Result GetFloatArray(EffectHandle parameter, float* values, uint32_t count) const override {
        return GetFloats(parameter, values, count);
    }
    Result SetVector(EffectHandle parameter, const float* xyzw) override {
        return SetVectorArray(parameter, xyzw, 1);
    }
    Result GetVector(EffectHandle parameter, float* xyzw) const override {
        Value* v = AsValue(parameter);
        uint32_t* words;
        uint32_t count;
        if (!v || !xyzw || !Numeric(v, &words, &count) || v->Desc.Class > D3DXPC_VECTOR) return D3DERR_INVALIDCALL;
        for (uint32_t i = 0; i < 4; ++i) xyzw[i] = i < v->Desc.Columns && i < count ? FxWordToFloat(*v, words[i]) : 0.0f;
        return D3D_OK;
    }
    Result SetVectorArray(EffectHandle parameter, const float* xyzw, uint32_t vectors) override {
        Value* v = AsValue(parameter);
        uint32_t* words;
        uint32_t count;
        if (!v || !xyzw || !Numeric(v, &words, &count) || v->Desc.Class > D3DXPC_VECTOR) return D3DERR_INVALIDCALL;
        const uint32_t columns = v->Desc.Columns;
        for (uint32_t e = 0; e < vectors && (e + 1) * columns <= count; ++e)
            for (uint32_t c = 0; c < columns; ++c) words[e * columns + c] = FxFloatToWord(*v, xyzw[e * 4 + c]);
        Changed(v);
        return D3D_OK;
    }
    Result SetMatrix(EffectHandle parameter, const Matrix& matrix) override {
        return PutMatrices(parameter, &matrix, 1, false);
    }
    Result GetMatrix(EffectHandle parameter, Matrix* matrix) const override {
        return TakeMatrices(parameter, matrix, 1, false);
    }
    Result SetMatrixArray(EffectHandle parameter, const Matrix* matrices, uint32_t count) override {
        return PutMatrices(parameter, matrices, count, false);
    }
    Result GetMatrixArray(EffectHandle parameter, Matrix* matrices, uint32_t count) const override {
        return TakeMatrices(parameter, matrices, count, false);
    }
    Result SetMatrixTranspose(EffectHandle parameter, const Matrix& matrix) override {
        return PutMatrices(parameter, &matrix, 1, true);
    }
    Result GetMatrixTranspose(EffectHandle parameter, Matrix* matrix) const override {
        return TakeMatrices(parameter, matrix, 1, true);
    }
    Result SetMatrixTransposeArray(EffectHandle parameter, const Matrix* matrices, uint32_t count) override {
        return PutMatrices(parameter, matrices, count, true);
    }
    Result GetMatrixTransposeArray(EffectHandle parameter, Matrix* matrices, uint32_t count) const override {
        return TakeMatrices(parameter, matrices, count, true);
    }
    Result GetString(EffectHandle parameter, std::string* value) const override {
        const Value* v = AsValue(parameter);
        if (!v || !value || v->Desc.Type != D3DXPT_STRING) return D3DERR_INVALIDCALL;
        *value = v->String;
        return D3D_OK;
    }
    Result SetTexture(EffectHandle parameter, BaseTexture* texture) override {
        Value* v = AsValue(parameter);
        if (!v || v->IsAnnotation || !IsTexture(*v)) return D3DERR_INVALIDCALL;
        v->Texture = Ref<BaseTexture>::Share(texture);
        Changed(v);
        return D3D_OK;
    }
    Result GetTexture(EffectHandle parameter, BaseTexture** texture) const override {
        const Value* v = AsValue(parameter);
        if (!v || !texture || !IsTexture(*v)) return D3DERR_INVALIDCALL;
        *texture = v->Texture.Get();
        if (*texture) (*texture)->AddRef();
        return D3D_OK;
    }

    Result SetStateManager(EffectStateManager* manager) override {
        if (manager) manager->AddRef();
        if (m_pkManager) m_pkManager->Release();
        m_pkManager = manager;
        return D3D_OK;
    }
    Result GetStateManager(EffectStateManager** manager) const override {
        if (!manager) return D3DERR_INVALIDCALL;
        *manager = m_pkManager;
        if (m_pkManager) m_pkManager->AddRef();
        return D3D_OK;
    }

    Result OnLostDevice() override {
        // Programs live with the device: they are made again at the reset.
        ForEachStage([](Stage& s) { s.Program.Reset(); });
        return D3D_OK;
    }
    Result OnResetDevice() override {
        if (!m_spDevice) return D3D_OK;
        Result result = D3D_OK;
        std::unordered_map<std::string, Ref<Shader>> made;
        for (auto& t : m_pkFile->Techniques)
            for (auto& p : t->Passes)
                for (bool pixel : {false, true}) {
                    Stage& s = pixel ? p->Pixel : p->Vertex;
                    if (s.Present && !s.Program) {
                        const Result r = MakeProgram(s, pixel, made);
                        if (Failed(r)) result = r;
                    }
                }
        return result;
    }

private:
    Ref<Device> m_spDevice;
    std::unique_ptr<Fx::File> m_pkFile;
    FxDeviceStates m_kDeviceStates;
    EffectStateManager* m_pkManager = nullptr;
    std::unordered_set<const void*> m_kValueHandles, m_kTechniqueHandles, m_kPassHandles;
    Technique* m_pkCurrentTechnique = nullptr;
    Pass* m_pkPass = nullptr;
    bool m_bInBegin = false;
    uint32_t m_uiSerial = 0;
    // What the current pass last sent: per upload (vertex then pixel) and per
    // sampler, the value's serial.
    std::vector<uint32_t> m_kSentUploads;
    std::vector<uint32_t> m_kSentSamplers;

    Value* AsValue(EffectHandle h) const {
        return h && m_kValueHandles.count(h) ? const_cast<Value*>(static_cast<const Value*>(h)) : nullptr;
    }
    Technique* AsTechnique(EffectHandle h) const {
        return h && m_kTechniqueHandles.count(h) ? const_cast<Technique*>(static_cast<const Technique*>(h))
                                                 : nullptr;
    }
    Pass* AsPass(EffectHandle h) const {
        return h && m_kPassHandles.count(h) ? const_cast<Pass*>(static_cast<const Pass*>(h)) : nullptr;
    }
    const std::vector<Value*>* AnnotationsOf(EffectHandle h) const {
        if (const Value* v = AsValue(h)) return &v->Annotations;
        if (const Technique* t = AsTechnique(h)) return &t->Annotations;
        if (const Pass* p = AsPass(h)) return &p->Annotations;
        return nullptr;
    }
    static bool IsTexture(const Value& v) {
        return v.Desc.Class == D3DXPC_OBJECT && v.Desc.Type >= D3DXPT_TEXTURE && v.Desc.Type <= D3DXPT_TEXTURECUBE;
    }

    template <class F>
    void ForEachStage(F f) {
        for (auto& t : m_pkFile->Techniques)
            for (auto& p : t->Passes) {
                f(p->Vertex);
                f(p->Pixel);
            }
    }

    // The words of a numeric value (an element: its own words only).
    static bool Numeric(Value* v, uint32_t** words, uint32_t* count) {
        if (v->Desc.Class == D3DXPC_OBJECT) return false;
        if (v->Parent) {
            const uint32_t per = v->Desc.Rows * v->Desc.Columns;
            *words = v->Parent->Words.data() + v->ElementIndex * per;
            *count = per;
        } else {
            *words = v->Words.data();
            *count = static_cast<uint32_t>(v->Words.size());
        }
        return *count > 0;
    }
    void Changed(Value* v) {
        Value* owner = v->Parent ? v->Parent : v;
        owner->Serial = ++m_uiSerial;
    }
    Result SetInts(EffectHandle parameter, const int32_t* values, uint32_t n) {
        Value* v = AsValue(parameter);
        uint32_t* words;
        uint32_t count;
        if (!v || !values || !Numeric(v, &words, &count)) return D3DERR_INVALIDCALL;
        for (uint32_t i = 0; i < n && i < count; ++i) words[i] = FxIntToWord(*v, values[i]);
        Changed(v);
        return D3D_OK;
    }
    Result GetInts(EffectHandle parameter, int32_t* values, uint32_t n) const {
        Value* v = AsValue(parameter);
        uint32_t* words;
        uint32_t count;
        if (!v || !values || !Numeric(v, &words, &count)) return D3DERR_INVALIDCALL;
        for (uint32_t i = 0; i < n && i < count; ++i) values[i] = FxWordToInt(*v, words[i]);
        return D3D_OK;
    }
    Result SetFloats(EffectHandle parameter, const float* values, uint32_t n) {
        Value* v = AsValue(parameter);
        uint32_t* words;
        uint32_t count;
        if (!v || !values || !Numeric(v, &words, &count)) return D3DERR_INVALIDCALL;
        for (uint32_t i = 0; i < n && i < count; ++i) words[i] = FxFloatToWord(*v, values[i]);
        Changed(v);
        return D3D_OK;
    }
    Result GetFloats(EffectHandle parameter, float* values, uint32_t n) const {
        Value* v = AsValue(parameter);
        uint32_t* words;
        uint32_t count;
        if (!v || !values || !Numeric(v, &words, &count)) return D3DERR_INVALIDCALL;
        for (uint32_t i = 0; i < n && i < count; ++i) values[i] = FxWordToFloat(*v, words[i]);
        return D3D_OK;
    }
    static bool IsMatrix(const Value& v) {
        return v.Desc.Class == D3DXPC_MATRIX_ROWS || v.Desc.Class == D3DXPC_MATRIX_COLUMNS;
    }
    Result PutMatrices(EffectHandle parameter, const Matrix* matrices, uint32_t n, bool transpose) {
        Value* v = AsValue(parameter);
        uint32_t* words;
        uint32_t count;
        if (!v || !matrices || !Numeric(v, &words, &count) || !IsMatrix(*v)) return D3DERR_INVALIDCALL;
        const uint32_t rows = v->Desc.Rows, columns = v->Desc.Columns, per = rows * columns;
        for (uint32_t e = 0; e < n && (e + 1) * per <= count; ++e)
            for (uint32_t r = 0; r < rows; ++r)
                for (uint32_t c = 0; c < columns; ++c)
                    words[e * per + r * columns + c] =
                        FxFloatToWord(*v, transpose ? matrices[e].m[c][r] : matrices[e].m[r][c]);
        Changed(v);
        return D3D_OK;
    }
    Result TakeMatrices(EffectHandle parameter, Matrix* matrices, uint32_t n, bool transpose) const {
        Value* v = AsValue(parameter);
        uint32_t* words;
        uint32_t count;
        if (!v || !matrices || !Numeric(v, &words, &count) || !IsMatrix(*v)) return D3DERR_INVALIDCALL;
        const uint32_t rows = v->Desc.Rows, columns = v->Desc.Columns, per = rows * columns;
        for (uint32_t e = 0; e < n; ++e) {
            matrices[e] = Matrix();
            if ((e + 1) * per > count) continue;
            for (uint32_t r = 0; r < rows; ++r)
                for (uint32_t c = 0; c < columns; ++c) {
                    const float f = FxWordToFloat(*v, words[e * per + r * columns + c]);
                    (transpose ? matrices[e].m[c][r] : matrices[e].m[r][c]) = f;
                }
        }
        return D3D_OK;
    }

    EffectStateManager* States() { return m_pkManager ? m_pkManager : &m_kDeviceStates; }

    Result MakeProgram(Stage& s, bool pixel, std::unordered_map<std::string, Ref<Shader>>& made);

    void ApplyPass();
    void Upload(bool all);
    void SendUpload(EffectStateManager* states, bool pixel, const Stage::Upload& u);
    bool CompileStage(const Technique& t, Pass& p, bool pixel, const std::string& defines,
                      const std::vector<Value*>& samplers, std::string* errors);
};

// --- compiling -------------------------------------------------------------

// Where a name first stands as a whole word in a text.
size_t FxFirstWord(const std::string& text, const std::string& word) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool before = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
        const size_t end = at + word.size();
        const bool after = end == text.size() || !(std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_');
        if (before && after) return at;
    }
    return std::string::npos;
}

std::string FxStageText(const Fx::File& file, const Stage& stage, const std::string& defines,
                        const std::vector<Value*>& samplers) {
    std::string text = "#version 330 core\n";
    text += defines;
    // The generated prelude: every numeric parameter as a uniform of its GLSL
    // type, then the samplers (in unit order).
    for (const Value* v : file.Parameters) {
        if (v->Desc.Class == D3DXPC_OBJECT) continue;
        const std::string type = Fx::GlslTypeOf(*v);
        if (type.empty()) continue;
        text += "uniform " + type + " " + v->Desc.Name;
        if (v->Desc.Elements) text += "[" + std::to_string(v->Desc.Elements) + "]";
        text += ";\n";
    }
    for (const Value* s : samplers) text += "uniform " + Fx::GlslTypeOf(*s) + " " + s->Desc.Name + ";\n";
    for (const std::string& name : stage.Blocks) {
        const Fx::GlslBlock& block = file.Blocks.at(name);
        text += "#line " + std::to_string(block.Line) + "\n";
        text += block.Text;
        if (!block.Text.empty() && block.Text.back() != '\n') text += '\n';
    }
    return text;
}

bool FxEffect::CompileStage(const Technique& t, Pass& p, bool pixel, const std::string& defines,
                            const std::vector<Value*>& samplers, std::string* errors) {
    Stage& s = pixel ? p.Pixel : p.Vertex;
    s.Info = EffectStageInfo();
    s.Uploads.clear();
    if (!s.Present) return true;
    s.Info.Source = FxStageText(*m_pkFile, s, defines, samplers);
    GlslReflection r;
    std::string log;
    size_t index = 0;
    while (index < t.Passes.size() && t.Passes[index].get() != &p) ++index;
    const std::string where = m_pkFile->Path + ": technique " + t.Name + ", pass " +
                              (p.Name.empty() ? std::to_string(index) : p.Name) +
                              (pixel ? ", pixel program:\n" : ", vertex program:\n");
    if (!ReflectGlsl(s.Info.Source, pixel, &r, &log)) {
        *errors += where + log;
        return false;
    }
    for (const GlslUniform& u : r.Uniforms) {
        if (u.Name.compare(0, 3, "gl_") == 0) continue;
        Value* v = m_pkFile->FindParameter(u.Name);
        if (!v) {
            *errors += where + "uniform " + u.Name + " is no parameter of the effect\n";
            return false;
        }
        if (u.IsSampler()) {
            uint32_t unit = 0;
            while (unit < samplers.size() && samplers[unit] != v) ++unit;
            s.Info.Samplers.push_back({u.Name, unit});
            continue;
        }
        s.Info.Constants.push_back({u.Name, static_cast<uint32_t>(u.Set), u.Register, u.Count});
        s.Uploads.push_back({v, static_cast<uint32_t>(u.Set), u.Register, u.Count});
    }
    if (!pixel) {
        // Inputs in the order the program declares them.
        std::vector<std::pair<size_t, const GlslInput*>> ordered;
        for (const GlslInput& in : r.Inputs) ordered.emplace_back(FxFirstWord(s.Info.Source, in.Name), &in);
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        p.VertexInputs.clear();
        for (const auto& [position, input] : ordered) {
            const GlslInput& in = *input;
            ShaderSemantic semantic;
            if (!VertexInputSemantic(in.Name, &semantic)) {
                *errors += where + "vertex input " + in.Name + " names no vertex element\n";
                return false;
            }
            p.VertexInputs.push_back(semantic);
        }
    }
    return true;
}

bool FxEffect::Compile(const EffectDefine* defines, uint32_t defineCount, std::string* errors) {
    std::string defineText;
    for (uint32_t i = 0; i < defineCount; ++i)
        defineText += "#define " + defines[i].Name + " " + defines[i].Value + "\n";
    std::vector<Value*> allSamplers;
    for (Value* v : m_pkFile->Parameters)
        if (v->Desc.Type >= D3DXPT_SAMPLER && v->Desc.Type <= D3DXPT_SAMPLERCUBE) allSamplers.push_back(v);
    std::string messages;
    std::unordered_map<std::string, Ref<Shader>> made;
    for (auto& t : m_pkFile->Techniques) {
        for (auto& p : t->Passes) {
            // First with the samplers in the file's order, to learn which the
            // pass reads; then again when the live ones must come first: a
            // program's samplers take units in the order it declares them.
            if (!CompileStage(*t, *p, false, defineText, allSamplers, &messages) ||
                !CompileStage(*t, *p, true, defineText, allSamplers, &messages))
                continue;
            p->Samplers.clear();
            for (Value* s : allSamplers) {
                bool live = false;
                for (const Stage* st : {&p->Vertex, &p->Pixel})
                    for (const auto& info : st->Info.Samplers)
                        if (info.Name == s->Desc.Name) live = true;
                if (live) p->Samplers.push_back(s);
            }
            // Samplers the pass does not read stay declared (an unused
            // function may name them), after the live ones.
            std::vector<Value*> ordered = p->Samplers;
            for (Value* s : allSamplers)
                if (std::find(ordered.begin(), ordered.end(), s) == ordered.end()) ordered.push_back(s);
            if (ordered != allSamplers && (!CompileStage(*t, *p, false, defineText, ordered, &messages) ||
                                           !CompileStage(*t, *p, true, defineText, ordered, &messages)))
                continue;
            p->UsedParameters.clear();
            for (const Stage* st : {&p->Vertex, &p->Pixel})
                for (const Stage::Upload& u : st->Uploads) p->UsedParameters.push_back(u.Parameter);
            for (Value* s : p->Samplers) {
                p->UsedParameters.push_back(s);
                if (Value* texture = m_pkFile->FindParameter(s->SamplerTexture)) p->UsedParameters.push_back(texture);
            }
            for (const PassState& st : p->States)
                if (!st.Parameter.empty() && st.StateKind == PassState::TRANSFORM)
                    if (Value* v = m_pkFile->FindParameter(st.Parameter)) p->UsedParameters.push_back(v);
            if (m_spDevice) {
                for (bool pixel : {false, true}) {
                    Stage& s = pixel ? p->Pixel : p->Vertex;
                    if (s.Present && Failed(MakeProgram(s, pixel, made)))
                        messages += m_pkFile->Path + ": technique " + t->Name + ": the device refused a " +
                                    (pixel ? "pixel" : "vertex") + " program\n";
                }
            }
        }
    }
    if (!messages.empty()) {
        if (errors) *errors = messages;
        return false;
    }
    return true;
}

Result FxEffect::MakeProgram(Stage& s, bool pixel, std::unordered_map<std::string, Ref<Shader>>& made) {
    auto it = made.find(s.Info.Source);
    if (it != made.end() && it->second->IsPixelShader() == pixel) {
        s.Program = it->second;
        return D3D_OK;
    }
    Ref<Shader> program;
    const Result r = pixel ? m_spDevice->CreatePixelShader(s.Info.Source, program.Put())
                           : m_spDevice->CreateVertexShader(s.Info.Source, program.Put());
    if (Failed(r)) return r;
    s.Program = program;
    made[s.Info.Source] = program;
    return D3D_OK;
}

// --- drawing ---------------------------------------------------------------

void FxEffect::ApplyPass() {
    EffectStateManager* states = States();
    Pass& p = *m_pkPass;
    if (p.Vertex.Assigned) states->SetVertexShader(p.Vertex.Program.Get());
    if (p.Pixel.Assigned) states->SetPixelShader(p.Pixel.Program.Get());
    for (const PassState& s : p.States) {
        switch (s.StateKind) {
        case PassState::RENDER: states->SetRenderState(s.Type, s.Word); break;
        case PassState::TEXTURE_STAGE: states->SetTextureStageState(s.Index, s.Type, s.Word); break;
        case PassState::SAMPLER: states->SetSamplerState(s.Index, s.Type, s.Word); break;
        case PassState::FVF: states->SetFVF(s.Word); break;
        case PassState::LIGHT_ENABLE: states->LightEnable(s.Index, s.Word != 0); break;
        case PassState::NPATCH: {
            float f;
            std::memcpy(&f, &s.Word, 4);
            states->SetNPatchMode(f);
            break;
        }
        case PassState::TRANSFORM: {
            Matrix m;
            TakeMatrices(m_pkFile->FindParameter(s.Parameter), &m, 1, false);
            states->SetTransform(s.Index, m);
            break;
        }
        case PassState::MATERIAL: {
            float f[17];
            std::memcpy(f, s.Parameter.data(), sizeof f);
            Material m;
            m.Diffuse = {f[0], f[1], f[2], f[3]};
            m.Ambient = {f[4], f[5], f[6], f[7]};
            m.Specular = {f[8], f[9], f[10], f[11]};
            m.Emissive = {f[12], f[13], f[14], f[15]};
            m.Power = f[16];
            states->SetMaterial(m);
            break;
        }
        case PassState::LIGHT: {
            float f[26];
            std::memcpy(f, s.Parameter.data(), sizeof f);
            Light l;
            std::memcpy(&l.Type, s.Parameter.data(), 4);
            if (!l.Type) l.Type = D3DLIGHT_DIRECTIONAL;
            l.Diffuse = {f[1], f[2], f[3], f[4]};
            l.Specular = {f[5], f[6], f[7], f[8]};
            l.Ambient = {f[9], f[10], f[11], f[12]};
            for (int i = 0; i < 3; ++i) {
                l.Position[i] = f[13 + i];
                l.Direction[i] = f[16 + i];
            }
            l.Range = f[19];
            l.Falloff = f[20];
            l.Attenuation0 = f[21];
            l.Attenuation1 = f[22];
            l.Attenuation2 = f[23];
            l.Theta = f[24];
            l.Phi = f[25];
            states->SetLight(s.Index, l);
            break;
        }
        }
    }
    m_kSentUploads.assign(p.Vertex.Uploads.size() + p.Pixel.Uploads.size(), 0);
    m_kSentSamplers.assign(p.Samplers.size(), 0);
    Upload(true);
}

void FxEffect::Upload(bool all) {
    EffectStateManager* states = States();
    Pass& p = *m_pkPass;
    // Textures and their sampler states, unit by unit.
    for (size_t unit = 0; unit < p.Samplers.size(); ++unit) {
        const Value* sampler = p.Samplers[unit];
        Value* texture = m_pkFile->FindParameter(sampler->SamplerTexture);
        const uint32_t serial = (texture ? texture->Serial : 0) + 1;
        if (!all && m_kSentSamplers[unit] == serial) continue;
        states->SetTexture(static_cast<uint32_t>(unit), texture ? texture->Texture.Get() : nullptr);
        if (all)
            for (const auto& [state, value] : sampler->SamplerStates)
                states->SetSamplerState(static_cast<uint32_t>(unit), state, value);
        m_kSentSamplers[unit] = serial;
    }
    size_t i = 0;
    for (bool pixel : {false, true})
        for (const Stage::Upload& u : (pixel ? p.Pixel : p.Vertex).Uploads) {
            const uint32_t serial = u.Parameter->Serial + 1;
            if (all || m_kSentUploads[i] != serial) {
                SendUpload(states, pixel, u);
                m_kSentUploads[i] = serial;
            }
            ++i;
        }
}

// A value in the register model: one register per scalar or vector element;
// a column-major matrix one register per column, a row-major one per row.
void FxEffect::SendUpload(EffectStateManager* states, bool pixel, const Stage::Upload& u) {
    const Value& v = *u.Parameter;
    const uint32_t rows = v.Desc.Rows, columns = v.Desc.Columns;
    const bool matrix = v.Desc.Class == D3DXPC_MATRIX_ROWS || v.Desc.Class == D3DXPC_MATRIX_COLUMNS;
    const bool byColumn = v.Desc.Class == D3DXPC_MATRIX_COLUMNS;
    const uint32_t perElement = !matrix ? 1 : byColumn ? columns : rows;
    const uint32_t elements = v.Desc.Elements ? v.Desc.Elements : 1;
    const uint32_t registers = std::min(u.Count, perElement * elements);
    std::vector<uint32_t> words(size_t{registers} * 4, 0);
    for (uint32_t reg = 0; reg < registers; ++reg) {
        const uint32_t e = reg / perElement, k = reg % perElement;
        const uint32_t* src = v.Words.data() + size_t{e} * rows * columns;
        for (uint32_t j = 0; j < 4; ++j) {
            uint32_t word = 0;
            if (!matrix) {
                if (j < columns) word = src[j];
            } else if (byColumn) {
                if (j < rows) word = src[j * columns + k];
            } else if (j < columns) {
                word = src[k * columns + j];
            }
            words[size_t{reg} * 4 + j] = word;
        }
    }
    if (u.Set == GLSL_SET_FLOAT) {
        std::vector<float> f(words.size());
        for (size_t j = 0; j < words.size(); ++j) {
            // Integer and bool parameters read as floats in float registers.
            f[j] = FxWordToFloat(v, words[j]);
        }
        if (pixel) states->SetPixelShaderConstantF(u.Register, f.data(), registers);
        else states->SetVertexShaderConstantF(u.Register, f.data(), registers);
    } else if (u.Set == GLSL_SET_INT) {
        std::vector<int32_t> n(words.size());
        for (size_t j = 0; j < words.size(); ++j) n[j] = FxWordToInt(v, words[j]);
        if (pixel) states->SetPixelShaderConstantI(u.Register, n.data(), registers);
        else states->SetVertexShaderConstantI(u.Register, n.data(), registers);
    } else {
        std::vector<int32_t> b(registers);
        for (uint32_t j = 0; j < registers; ++j) b[j] = FxWordToInt(v, words[size_t{j} * 4]) != 0 ? 1 : 0;
        if (pixel) states->SetPixelShaderConstantB(u.Register, b.data(), registers);
        else states->SetVertexShaderConstantB(u.Register, b.data(), registers);
    }
}

} // namespace

Result CreateEffect(Device* device, const std::string& text, const std::string& path, const EffectDefine* defines,
                    uint32_t defineCount, uint32_t, Effect** effect, std::string* errors) {
    if (!effect) return D3DERR_INVALIDCALL;
    *effect = nullptr;
    if (errors) errors->clear();
    for (uint32_t i = 0; i < defineCount; ++i) {
        const std::string& name = defines[i].Name;
        bool ok = !name.empty() && (std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_');
        for (char c : name) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
        if (!ok || defines[i].Value.find('\n') != std::string::npos) {
            if (errors) *errors = path + ": bad define \"" + name + "\"\n";
            return E_INVALIDARG;
        }
    }
    auto file = std::make_unique<Fx::File>();
    if (!Fx::ParseEffectText(text, path, defines, defineCount, file.get(), errors)) return E_FAIL;
    auto* made = new FxEffect(device, std::move(file));
    if (!made->Compile(defines, defineCount, errors)) {
        made->Release();
        return E_FAIL;
    }
    *effect = made;
    return D3D_OK;
}

Result CreateEffectFromFile(Device* device, const std::string& path, const EffectDefine* defines,
                            uint32_t defineCount, uint32_t flags, Effect** effect, std::string* errors) {
    if (effect) *effect = nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (errors) *errors = path + ": cannot open the effect file\n";
        return D3DERR_NOTFOUND;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return CreateEffect(device, text.str(), path, defines, defineCount, flags, effect, errors);
}

uint32_t ParseShaderProfile(const std::string& profile) {
    if (profile.size() != 6 || profile[2] != '_' || profile[4] != '_') return 0;
    const std::string kind = profile.substr(0, 2);
    const char major = profile[3], minor = profile[5];
    if (major < '1' || major > '3' || (minor != '0' && minor != '1' && minor != 'x')) return 0;
    const uint32_t mj = static_cast<uint32_t>(major - '0'), mn = minor == 'x' ? 1u : static_cast<uint32_t>(minor - '0');
    if (kind == "vs" || kind == "VS") return D3DVS_VERSION(mj, mn);
    if (kind == "ps" || kind == "PS") return D3DPS_VERSION(mj, mn);
    return 0;
}

bool VertexInputSemantic(const std::string& name, ShaderSemantic* semantic) {
    struct Entry {
        const char* Name;
        uint32_t Usage;
        uint32_t MaxIndex;
    };
    static const Entry table[] = {
        {"POSITION", D3DDECLUSAGE_POSITION, 0}, {"BLENDWEIGHT", D3DDECLUSAGE_BLENDWEIGHT, 0},
        {"BLENDINDICES", D3DDECLUSAGE_BLENDINDICES, 0}, {"NORMAL", D3DDECLUSAGE_NORMAL, 0},
        {"COLOR", D3DDECLUSAGE_COLOR, 0}, {"TEXCOORD", D3DDECLUSAGE_TEXCOORD, 7},
        {"TANGENT", D3DDECLUSAGE_TANGENT, 0}, {"BINORMAL", D3DDECLUSAGE_BINORMAL, 0},
    };
    for (const Entry& e : table) {
        const size_t n = std::strlen(e.Name);
        if (name.compare(0, n, e.Name) != 0) continue;
        const std::string digits = name.substr(n);
        uint32_t index = 0;
        if (!digits.empty()) {
            if (digits.size() != 1 || !std::isdigit(static_cast<unsigned char>(digits[0]))) continue;
            index = static_cast<uint32_t>(digits[0] - '0');
        }
        if (index > e.MaxIndex) return false;
        if (semantic) *semantic = {e.Usage, index};
        return true;
    }
    return false;
}

} // namespace Dev
