#include "game/Gfx/Ball3D.h"

#include "engine3d/main/PrNode.h"
#include "game/Gfx/SceneLinks.h"

SDK_IMPLEMENT_CLASS(KR::CBall3D, "CBall3D", &KR::CObject::GetClassDesc())

namespace KR {

CBall3D::CBall3D() = default;

CBall3D::~CBall3D() {
    ReleaseBoundsMarker();
}

bool CBall3D::Load(const Gfx::CObjectInit& init) {
    return CObject::Load(init);
}

void CBall3D::Unload() {
    ReleaseBoundsMarker();
    CObject::Unload();
}

bool CBall3D::CreateBoundsMarker(const Gfx::CObjectInit& init) {
    ReleaseBoundsMarker();
    m_fMarkerScale = 1.0f;
    m_pBoundsTarget = GetRoot();
    m_pBoundsMarker = CreateSceneBoundsMarker(init, m_pBoundsTarget);
    return true;
}

void CBall3D::ReleaseBoundsMarker() {
    m_fMarkerScale = 1.0f;
    m_pBoundsTarget = nullptr;
    ReleaseSceneBoundsMarker(m_pBoundsMarker);
}

void CBall3D::ShowBoundsMarker(bool show) {
    ShowSceneBoundsMarker(m_pBoundsMarker, show);
}

bool CBall3D::IsBoundsMarkerShown() const {
    return IsSceneBoundsMarkerShown(m_pBoundsMarker);
}

void CBall3D::SetBoundsTarget(PrNode* node) {
    if (node != nullptr) m_pBoundsTarget = node;
}

const PrPoint3* CBall3D::GetBoundsTargetCentre() const {
    return m_pBoundsTarget != nullptr ? &m_pBoundsTarget->GetWorldBound().m_kCenter : nullptr;
}

bool CBall3D::Update(uint32_t elapsedMs) {
    if (!CObject::Update(elapsedMs)) return false;
    if (IsBoundsMarkerShown() && m_pBoundsTarget != nullptr) {
        PrNode* marker = m_pBoundsMarker->GetRoot();
        marker->SetTranslate(m_pBoundsTarget->GetWorldBound().m_kCenter);
        marker->SetScale(m_fMarkerScale * 100.0f);
    }
    return true;
}

} // namespace KR
