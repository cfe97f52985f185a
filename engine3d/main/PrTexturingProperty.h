#pragma once
// PrTexturingProperty: which textures a scene object is drawn with and how.
// Slots: 0 base, 1 dark, 2 detail, 3 gloss, 4 glow, 5 bump (always a BumpMap),
// 6 and up decals; shader maps are addressed by number.

#include <memory>
#include <tuple>
#include <vector>

#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrTexture.h"

class PrTexturingProperty : public PrProperty {
    PrDeclareRTTI(PrTexturingProperty)
public:
    static constexpr int TYPE = TEXTURING;
    enum ClampMode : int32_t { CLAMP_S_CLAMP_T, CLAMP_S_WRAP_T, WRAP_S_CLAMP_T, WRAP_S_WRAP_T };
    enum FilterMode : int32_t {
        FILTER_NEAREST, FILTER_BILERP, FILTER_TRILERP, FILTER_NEAREST_MIPNEAREST, FILTER_NEAREST_MIPLERP,
        FILTER_BILERP_MIPNEAREST
    };
    enum MapSlot : uint32_t { BASE_INDEX, DARK_INDEX, DETAIL_INDEX, GLOSS_INDEX, GLOW_INDEX, BUMP_INDEX, DECAL_BASE };

    // Transform of a map's texture coordinates. The setters mark it changed
    // when a value differs from the stored one; computing the matrix clears
    // the mark.
    struct MapTransform {
        float m_fTranslateU = 0.0f, m_fTranslateV = 0.0f;
        float m_fScaleU = 1.0f, m_fScaleV = 1.0f;
        float m_fRotate = 0.0f;  // radians
        int32_t m_eMethod = 0;
        float m_fCenterU = 0.5f, m_fCenterV = 0.5f;
        PrMatrix3 m_kMatrix;
        bool m_bChanged = true;

        void SetTranslate(float u, float v) { Store(m_fTranslateU, u), Store(m_fTranslateV, v); }
        void SetRotate(float radians) { Store(m_fRotate, radians); }
        void SetScale(float u, float v) { Store(m_fScaleU, u), Store(m_fScaleV, v); }
        bool IsChanged() const { return m_bChanged; }
        // The matrix, recomputed first when the transform changed.
        const PrMatrix3& GetMatrix() {
            if (m_bChanged) UpdateMatrix();
            return m_kMatrix;
        }
        // Recomputes the matrix from the values (methods 0 and 1; other
        // methods keep it) and clears the changed mark.
        void UpdateMatrix();
        // The values in the order of the map record.
        auto StreamFields() {
            return std::tie(m_fTranslateU, m_fTranslateV, m_fScaleU, m_fScaleV, m_fRotate, m_eMethod, m_fCenterU,
                            m_fCenterV);
        }
        auto StreamFields() const {
            return std::tie(m_fTranslateU, m_fTranslateV, m_fScaleU, m_fScaleV, m_fRotate, m_eMethod, m_fCenterU,
                            m_fCenterV);
        }
        bool operator==(const MapTransform& o) const { return StreamFields() == o.StreamFields(); }

    private:
        void Store(float& field, float value) {
            if (field != value) {
                field = value;
                m_bChanged = true;
            }
        }
    };

    class Map {
    public:
        Map() = default;
        Map(const Map& other);
        virtual ~Map();
        virtual void LoadBinary(PrStream& stream);
        virtual void StoreBinary(PrStream& stream) const;
        virtual bool Matches(const Map& other) const;
        virtual Map* Copy() const { return new Map(*this); }

        PrTexture* GetTexture() const { return m_spTexture; }
        void SetTexture(PrTexture* texture) { m_spTexture = texture; }
        MapTransform* GetTransform() const { return m_pkTransform.get(); }
        void SetTransform(std::unique_ptr<MapTransform> transform) { m_pkTransform = std::move(transform); }

        int32_t m_eClamp = WRAP_S_WRAP_T;
        int32_t m_eFilter = FILTER_BILERP;
        uint32_t m_uiTexCoord = 0;
        int16_t m_sL = 0;
        int16_t m_sK = -75;

    private:
        PrPointer<PrTexture> m_spTexture;
        std::unique_ptr<MapTransform> m_pkTransform;
    };

    class BumpMap : public Map {
    public:
        void LoadBinary(PrStream& stream) override;
        void StoreBinary(PrStream& stream) const override;
        bool Matches(const Map& other) const override;
        Map* Copy() const override { return new BumpMap(*this); }

        float m_fLumaScale = 1.0f, m_fLumaOffset = 0.0f;
        float m_fBumpMat00 = 0.5f, m_fBumpMat01 = 0.0f, m_fBumpMat10 = 0.0f, m_fBumpMat11 = 0.5f;
    };

    class ShaderMap : public Map {
    public:
        explicit ShaderMap(uint32_t id = 0) : m_uiID(id) {}
        void LoadBinary(PrStream& stream) override;
        void StoreBinary(PrStream& stream) const override;
        bool Matches(const Map& other) const override;
        Map* Copy() const override { return new ShaderMap(*this); }

        uint32_t m_uiID;
    };

    PrTexturingProperty();
    ~PrTexturingProperty() override;
    int GetType() const override { return TYPE; }

    uint32_t GetApplyMode() const { return m_uiApplyMode; }
    void SetApplyMode(uint32_t mode) { m_uiApplyMode = mode; }
    uint32_t GetMapCount() const { return static_cast<uint32_t>(m_kMaps.size()); }
    Map* GetMap(uint32_t slot) const { return slot < m_kMaps.size() ? m_kMaps[slot].get() : nullptr; }
    // Stores a map at a slot (the property owns it; slot 5 takes a BumpMap).
    void SetMap(uint32_t slot, Map* map);
    Map* GetBaseMap() const { return GetMap(BASE_INDEX); }
    void SetBaseTexture(PrTexture* texture);
    uint32_t GetDecalCount() const { return m_uiDecalCount; }
    bool GetMultiTexture() const { return m_bMultiTexture; }
    uint32_t GetShaderMapCount() const { return m_pkShaderMaps ? static_cast<uint32_t>(m_pkShaderMaps->size()) : 0; }
    ShaderMap* GetShaderMap(uint32_t index) const;
    // Stores a shader map (owned) at an index: the array is made on first use;
    // below its size the old map is deleted and replaced, at or beyond it a
    // non-null map grows the array.
    void StoreShaderMap(uint32_t index, ShaderMap* map);
    void SetShaderMap(uint32_t index, ShaderMap* map) { StoreShaderMap(index, map); }

    PrObject* CreateClone(PrCloneContext& context) override;
    // Copies the object members, apply mode, decal count and extra-maps flag,
    // and new maps (same kinds, shared textures, copied transforms).
    void CopyMembers(PrTexturingProperty* clone, PrCloneContext& context);
    PrDeclareStreamable(PrTexturingProperty)
    static PrObject* CreateObject();

private:
    void UpdateCounts();

    uint32_t m_uiApplyMode = 2;
    bool m_bMultiTexture = false;
    std::vector<std::unique_ptr<Map>> m_kMaps;
    uint32_t m_uiDecalCount = 0;
    std::unique_ptr<std::vector<std::unique_ptr<ShaderMap>>> m_pkShaderMaps;
};
