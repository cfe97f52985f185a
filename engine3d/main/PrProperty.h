#pragma once
// Render properties: small render-state objects attached to scene objects.
// Pushing the property state down a tree gives every geometry one
// PrPropertyState: one property per type, from the nearest object on its path
// from the root that has one, else the process-wide default of that type.

#include <atomic>
#include <cstdint>
#include <tuple>
#include <utility>

#include "engine3d/main/PrObjectNET.h"

class PrRenderer;

class PrProperty : public PrObjectNET {
    PrDeclareRTTI(PrProperty)
public:
    enum Type : int {
        ALPHA = 0, DITHER, FOG, MATERIAL, RENDERER_SPECIFIC, SHADE, SPECULAR, STENCIL,
        TEXTURING, VERTEX_COLOR, WIREFRAME, ZBUFFER, MAX_TYPES
    };

    // The type number: the property's slot in a PrPropertyState.
    virtual int GetType() const = 0;
    // Runs the property's own controllers in chain order.
    virtual void RunControllers(float time);
    // Older names of the two operations above, kept for their callers.
    int Type() const { return GetType(); }
    void Update(float time) { RunControllers(time); }
    void ListDebugStrings(PrDebugStrings& strings) const override;

    // The process-wide default property of a type (null before the library start-up).
    static PrProperty* GetDefault(int type);
    static void SetDefault(int type, PrProperty* property);

protected:
    // The clone of a class whose cloning copies exactly its Fields().
    template <class T>
    static T* CloneFields(T* source, PrCloneContext& context) {
        auto* clone = new T;
        source->CopyMembers(clone, context);
        clone->Fields() = std::as_const(*source).Fields();
        return clone;
    }
};

// One property per type.
class PrPropertyState : public PrRefObject {
public:
    // Every slot holds the default property of its type.
    PrPropertyState();
    PrPropertyState(const PrPropertyState& other);
    PrPropertyState& operator=(const PrPropertyState& other);

    PrProperty* operator[](int type) const { return type >= 0 && type < PrProperty::MAX_TYPES ? m_aspProps[type].Get() : nullptr; }
    void SetProperty(PrProperty* property);
    template <class T>
    T* Get() const { return static_cast<T*>(m_aspProps[T::TYPE].Get()); }

private:
    PrPointer<PrProperty> m_aspProps[PrProperty::MAX_TYPES];
};

// The members a property class copies when cloned and writes after the
// PrObjectNET record, in stream order (also the members most classes compare).
#define PR_PROPERTY_FIELDS(...)                                          \
public:                                                                  \
    auto Fields() { return std::tie(__VA_ARGS__); }                      \
    auto Fields() const { return std::tie(__VA_ARGS__); }

#define PR_PROPERTY_COMMON(cls, type)                                    \
    PrDeclareRTTI(cls)                                                   \
public:                                                                  \
    static constexpr int TYPE = type;                                    \
    int GetType() const override { return TYPE; }                       \
    PrObject* CreateClone(PrCloneContext& context) override;             \
    void LoadBinary(PrStream& stream) override;                          \
    void StoreBinary(PrStream& stream) override;                         \
    bool MatchesObject(const PrObject* other) const override;            \
    void ListDebugStrings(PrDebugStrings& strings) const override;       \
    static PrObject* CreateObject();

class PrAlphaProperty : public PrProperty {
    PR_PROPERTY_COMMON(PrAlphaProperty, ALPHA)
    enum AlphaFunction : uint16_t {
        ALPHA_ONE, ALPHA_ZERO, ALPHA_SRCCOLOR, ALPHA_INVSRCCOLOR, ALPHA_DESTCOLOR, ALPHA_INVDESTCOLOR,
        ALPHA_SRCALPHA, ALPHA_INVSRCALPHA, ALPHA_DESTALPHA, ALPHA_INVDESTALPHA, ALPHA_SRCALPHASAT
    };
    enum TestFunction : uint16_t {
        TEST_ALWAYS, TEST_LESS, TEST_EQUAL, TEST_LESSEQUAL, TEST_GREATER, TEST_NOTEQUAL, TEST_GREATEREQUAL, TEST_NEVER
    };
    PrAlphaProperty() = default;

    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t flags) { m_usFlags = flags; }
    bool GetAlphaBlending() const { return m_usFlags & 0x0001; }
    void SetAlphaBlending(bool on) { SetBits(0x0001, 0, on ? 1 : 0); }
    AlphaFunction GetSrcBlendMode() const { return static_cast<AlphaFunction>((m_usFlags >> 1) & 0xF); }
    void SetSrcBlendMode(AlphaFunction f) { SetBits(0x001E, 1, f); }
    AlphaFunction GetDestBlendMode() const { return static_cast<AlphaFunction>((m_usFlags >> 5) & 0xF); }
    void SetDestBlendMode(AlphaFunction f) { SetBits(0x01E0, 5, f); }
    bool GetAlphaTesting() const { return m_usFlags & 0x0200; }
    void SetAlphaTesting(bool on) { SetBits(0x0200, 9, on ? 1 : 0); }
    TestFunction GetTestMode() const { return static_cast<TestFunction>((m_usFlags >> 10) & 0x7); }
    void SetTestMode(TestFunction f) { SetBits(0x1C00, 10, f); }
    bool GetNoSorter() const { return m_usFlags & 0x2000; }
    void SetNoSorter(bool on) { SetBits(0x2000, 13, on ? 1 : 0); }
    uint8_t GetTestRef() const { return m_ucTestRef; }
    void SetTestRef(uint8_t ref) { m_ucTestRef = ref; }

private:
    void SetBits(uint16_t mask, int pos, uint16_t value) {
        m_usFlags = static_cast<uint16_t>((m_usFlags & ~mask) | ((value << pos) & mask));
    }
    uint16_t m_usFlags = 0x00EC;
    uint8_t m_ucTestRef = 0;
    PR_PROPERTY_FIELDS(m_usFlags, m_ucTestRef)
};

// The four properties made of one flag word whose bit 0 is the setting.
class PrFlagProperty : public PrProperty {
    PrDeclareRTTI(PrFlagProperty)
public:
    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t flags) { m_usFlags = flags; }
    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;

protected:
    explicit PrFlagProperty(uint16_t flags) : m_usFlags(flags) {}
    bool GetBit() const { return m_usFlags & 1; }
    void SetBit(bool on) { m_usFlags = static_cast<uint16_t>(on ? m_usFlags | 1 : m_usFlags & ~1); }
    uint16_t m_usFlags;
    PR_PROPERTY_FIELDS(m_usFlags)
};

#define PR_FLAG_PROPERTY(cls, type, label, def, getter, setter)          \
    class cls : public PrFlagProperty {                                  \
        PrDeclareRTTI(cls)                                               \
    public:                                                              \
        static constexpr int TYPE = type;                                \
        cls() : PrFlagProperty(def) {}                                   \
        int GetType() const override { return TYPE; }                   \
        bool getter() const { return GetBit(); }                         \
        void setter(bool on) { SetBit(on); }                             \
        PrObject* CreateClone(PrCloneContext& context) override;         \
        void ListDebugStrings(PrDebugStrings& strings) const override;   \
        static PrObject* CreateObject();                                 \
    };

PR_FLAG_PROPERTY(PrDitherProperty, DITHER, "m_bDither", 0, GetDithering, SetDithering)
PR_FLAG_PROPERTY(PrShadeProperty, SHADE, "m_bSmooth", 1, GetSmooth, SetSmooth)
PR_FLAG_PROPERTY(PrSpecularProperty, SPECULAR, "m_bSpec", 0, GetSpecular, SetSpecular)
PR_FLAG_PROPERTY(PrWireframeProperty, WIREFRAME, "m_bWireframe", 0, GetWireframe, SetWireframe)

class PrFogProperty : public PrProperty {
    PR_PROPERTY_COMMON(PrFogProperty, FOG)
    enum FogFunction : uint16_t { FOG_Z_LINEAR, FOG_RANGE_SQ, FOG_VERTEX_ALPHA };
    PrFogProperty() = default;
    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t flags) { m_usFlags = flags; }
    bool GetFog() const { return m_usFlags & 1; }
    void SetFog(bool on) { m_usFlags = static_cast<uint16_t>(on ? m_usFlags | 1 : m_usFlags & ~1); }
    FogFunction GetFogFunction() const { return static_cast<FogFunction>((m_usFlags >> 1) & 3); }
    void SetFogFunction(FogFunction f) { m_usFlags = static_cast<uint16_t>((m_usFlags & ~6) | ((f & 3) << 1)); }
    float GetDepth() const { return m_fDepth; }
    void SetDepth(float d) { m_fDepth = d; }
    const PrColor& GetFogColor() const { return m_kColor; }
    void SetFogColor(const PrColor& c) { m_kColor = c; }

private:
    uint16_t m_usFlags = 0;
    float m_fDepth = 1.0f;
    PrColor m_kColor;
    PR_PROPERTY_FIELDS(m_usFlags, m_fDepth, m_kColor)
};

class PrMaterialProperty : public PrProperty {
    PR_PROPERTY_COMMON(PrMaterialProperty, MATERIAL)
    PrMaterialProperty();
    ~PrMaterialProperty() override;
    uint32_t GetIndex() const { return m_uiIndex; }
    const PrColor& GetAmbientColor() const { return m_kAmb; }
    void SetAmbientColor(const PrColor& c) { m_kAmb = c; }
    const PrColor& GetDiffuseColor() const { return m_kDiff; }
    void SetDiffuseColor(const PrColor& c) { m_kDiff = c; }
    const PrColor& GetSpecularColor() const { return m_kSpec; }
    void SetSpecularColor(const PrColor& c) { m_kSpec = c; }
    const PrColor& GetEmittance() const { return m_kEmit; }
    void SetEmittance(const PrColor& c) { m_kEmit = c; }
    float GetShineness() const { return m_fShine; }
    void SetShineness(float s) { m_fShine = s; }
    float GetAlpha() const { return m_fAlpha; }
    void SetAlpha(float a) { m_fAlpha = a; }
    uint32_t GetRevision() const { return m_uiRevision; }
    void IncrementRevision() { ++m_uiRevision; }
    // Data the renderer keeps for the material (released through PurgeMaterial).
    void* GetRendererData() const { return m_pvRendererData; }
    void SetRendererData(void* data) { m_pvRendererData = data; }

private:
    uint32_t m_uiIndex;
    PrColor m_kAmb{0.5f, 0.5f, 0.5f};
    PrColor m_kDiff{0.5f, 0.5f, 0.5f};
    PrColor m_kSpec;
    PrColor m_kEmit;
    float m_fShine = 4.0f;
    float m_fAlpha = 1.0f;
    uint32_t m_uiRevision = 1;
    void* m_pvRendererData = nullptr;
    static inline std::atomic<uint32_t> ms_uiNextIndex{0};
    PR_PROPERTY_FIELDS(m_kAmb, m_kDiff, m_kSpec, m_kEmit, m_fShine, m_fAlpha)
};

// Renderer-defined data that can clone itself.
class PrRendererSpecificData {
public:
    virtual ~PrRendererSpecificData() = default;
    virtual PrRendererSpecificData* Clone(PrCloneContext& context) const = 0;
};

class PrRendererSpecificProperty : public PrProperty {
    PR_PROPERTY_COMMON(PrRendererSpecificProperty, RENDERER_SPECIFIC)
    PrRendererSpecificProperty() = default;
    ~PrRendererSpecificProperty() override;
    void SetData(PrRendererSpecificData* data);
    PrRendererSpecificData* GetData() const { return m_pkData; }

private:
    PrRendererSpecificData* m_pkData = nullptr;
};

class PrStencilProperty : public PrProperty {
    PR_PROPERTY_COMMON(PrStencilProperty, STENCIL)
    enum TestFunction : int32_t {
        TEST_NEVER, TEST_LESS, TEST_EQUAL, TEST_LESSEQUAL, TEST_GREATER, TEST_NOTEQUAL, TEST_GREATEREQUAL, TEST_ALWAYS
    };
    enum Action : int32_t { ACTION_KEEP, ACTION_ZERO, ACTION_REPLACE, ACTION_INCREMENT, ACTION_DECREMENT, ACTION_INVERT };
    enum DrawMode : int32_t { DRAW_CCW_OR_BOTH, DRAW_CCW, DRAW_CW, DRAW_BOTH };
    PrStencilProperty() = default;

    uint8_t m_bEnable = 0;
    int32_t m_eTest = TEST_GREATER;
    uint32_t m_uiRef = 0;
    uint32_t m_uiMask = 0xFFFFFFFFu;
    int32_t m_eFailAct = ACTION_KEEP;
    int32_t m_eZFailAct = ACTION_KEEP;
    int32_t m_ePassAct = ACTION_INCREMENT;
    int32_t m_eDrawMode = DRAW_CCW_OR_BOTH;
    PR_PROPERTY_FIELDS(m_bEnable, m_eTest, m_uiRef, m_uiMask, m_eFailAct, m_eZFailAct, m_ePassAct, m_eDrawMode)
};

class PrVertexColorProperty : public PrProperty {
    PR_PROPERTY_COMMON(PrVertexColorProperty, VERTEX_COLOR)
    enum SourceVertexMode : int32_t { SOURCE_IGNORE, SOURCE_EMISSIVE, SOURCE_AMB_DIFF };
    enum LightingMode : int32_t { LIGHTING_E, LIGHTING_E_A_D };
    PrVertexColorProperty() = default;

    uint16_t m_usFlags = 0;
    int32_t m_eSource = SOURCE_IGNORE;
    int32_t m_eLighting = LIGHTING_E_A_D;
    PR_PROPERTY_FIELDS(m_usFlags, m_eSource, m_eLighting)
};

class PrZBufferProperty : public PrProperty {
    PR_PROPERTY_COMMON(PrZBufferProperty, ZBUFFER)
    PrZBufferProperty() = default;
    bool GetZBufferTest() const { return m_usFlags & 1; }
    void SetZBufferTest(bool on) { m_usFlags = static_cast<uint16_t>(on ? m_usFlags | 1 : m_usFlags & ~1); }
    bool GetZBufferWrite() const { return m_usFlags & 2; }
    void SetZBufferWrite(bool on) { m_usFlags = static_cast<uint16_t>(on ? m_usFlags | 2 : m_usFlags & ~2); }

    uint16_t m_usFlags = 3;
    int32_t m_eTest = 3;  // TEST_LESSEQUAL of the alpha test numbering
    PR_PROPERTY_FIELDS(m_usFlags, m_eTest)
};
