#include "engine3d/main/PrAccumulator.h"

#include <algorithm>
#include <numeric>

#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrAccumulator, PrObject);
PrImplementRTTI(PrBackToFrontAccumulator, PrAccumulator);
PrImplementRTTI(PrAlphaAccumulator, PrBackToFrontAccumulator);
PrImplementRTTI(PrSortAdjustNode, PrNode);

bool PrAccumulator::BeginCollect(PrCamera* camera) {
    if (m_pkCamera) return false;
    m_pkCamera = camera;
    return true;
}

void PrAccumulator::EndCollect() {
    if (!m_pkCamera) return;
    SortCollected();
    DrawCollected();
    m_pkCamera = nullptr;
}

// ---------------------------------------------------------------------------

bool PrBackToFrontAccumulator::Collect(PrGeometry* geometry) {
    if (!geometry) return false;
    m_kItems.push_back(geometry);
    return true;
}

float PrBackToFrontAccumulator::Depth(const PrGeometry* geometry) const {
    return m_pkCamera ? m_pkCamera->GetWorldDirection().Dot(geometry->GetWorldBound().m_kCenter) : 0.0f;
}

void PrBackToFrontAccumulator::SortCollected() {
    const size_t n = m_kItems.size();
    if (!n) return;
    m_kDepths.resize(n);
    for (size_t i = 0; i < n; ++i) m_kDepths[i] = Depth(m_kItems[i]);
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    // Ascending depth; a NaN depth sorts as the nearest.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const float da = m_kDepths[a], db = m_kDepths[b];
        if (da != da) return db == db;
        return db == db && da < db;
    });
    std::vector<PrGeometry*> items(n);
    std::vector<float> depths(n);
    for (size_t i = 0; i < n; ++i) {
        items[i] = m_kItems[order[i]];
        depths[i] = m_kDepths[order[i]];
    }
    m_kItems.swap(items);
    m_kDepths.swap(depths);
}

void PrBackToFrontAccumulator::DrawCollected() {
    PrRenderer* renderer = m_pkCamera ? m_pkCamera->GetRenderer() : nullptr;
    std::vector<PrGeometry*> items;
    items.swap(m_kItems);
    if (renderer)
        for (auto it = items.rbegin(); it != items.rend(); ++it) (*it)->RenderImmediate(renderer);
}

PrObject* PrBackToFrontAccumulator::CreateClone(PrCloneContext& context) {
    if (!IsExactKindOf(&PrBackToFrontAccumulator::ms_RTTI)) return nullptr;
    auto* clone = new PrBackToFrontAccumulator;
    CopyMembers(clone, context);
    return clone;
}

bool PrBackToFrontAccumulator::MatchesObject(const PrObject* other) const { return PrObject::MatchesObject(other); }

// ---------------------------------------------------------------------------

PrObject* PrAlphaAccumulator::CreateObject() { return new PrAlphaAccumulator; }

bool PrAlphaAccumulator::Collect(PrGeometry* geometry) {
    if (!geometry) return false;
    const PrPropertyState* state = geometry->GetPropertyState();
    const auto* alpha = state ? state->Get<PrAlphaProperty>() : nullptr;
    if (!alpha || !alpha->GetAlphaBlending()) return false;
    if (m_bObserveNoSortHint && alpha->GetNoSorter()) return false;
    return PrBackToFrontAccumulator::Collect(geometry);
}

float PrAlphaAccumulator::Depth(const PrGeometry* geometry) const {
    const float depth = PrBackToFrontAccumulator::Depth(geometry);
    return m_bSortByClosestPoint ? depth - geometry->GetWorldBound().m_fRadius : depth;
}

PrObject* PrAlphaAccumulator::CreateClone(PrCloneContext& context) {
    auto* clone = new PrAlphaAccumulator;
    CopyMembers(clone, context);
    clone->m_bObserveNoSortHint = m_bObserveNoSortHint;
    clone->m_bSortByClosestPoint = m_bSortByClosestPoint;
    return clone;
}

// ---------------------------------------------------------------------------

PrObject* PrSortAdjustNode::CreateObject() { return new PrSortAdjustNode; }

void PrSortAdjustNode::OnVisible(PrCamera* camera) {
    PrRenderer* renderer = camera ? camera->GetRenderer() : nullptr;
    if (!renderer || m_uiSortingMode == SORTING_INHERIT) {
        PrNode::OnVisible(camera);
        return;
    }
    PrPointer<PrAccumulator> previous = renderer->GetSorter();
    if (m_uiSortingMode == SORTING_SUBSORT && m_spOwnSorter && m_spOwnSorter->BeginCollect(camera)) {
        renderer->SetSorter(m_spOwnSorter);
        PrNode::OnVisible(camera);
        m_spOwnSorter->EndCollect();
    } else {
        // Sorting off, or a sub-sort without a usable sorter: drawn unsorted.
        renderer->SetSorter(nullptr);
        PrNode::OnVisible(camera);
    }
    renderer->SetSorter(previous);
}

PrObject* PrSortAdjustNode::CreateClone(PrCloneContext& context) {
    auto* clone = new PrSortAdjustNode;
    CopyInto(clone, context);
    clone->m_uiSortingMode = m_uiSortingMode;
    if (m_spOwnSorter)
        clone->m_spOwnSorter = PrObject::CastTo<PrAccumulator>(m_spOwnSorter->FindOrCreateClone(context));
    return clone;
}

void PrSortAdjustNode::LoadBinary(PrStream& stream) {
    PrNode::LoadBinary(stream);
    stream.ReadValue(m_uiSortingMode);
    if (!stream.HasFailed() && m_uiSortingMode > SORTING_SUBSORT)
        stream.SetLoadError(PrStream::ERR_BAD_VALUE, "PrSortAdjustNode: unknown sorting mode.");
    stream.ReadLinkID();
}

void PrSortAdjustNode::LinkObject(PrStream& stream) {
    PrNode::LinkObject(stream);
    m_spOwnSorter = stream.GetNextLinkAs<PrAccumulator>();
}

bool PrSortAdjustNode::RegisterStreamables(PrStream& stream) {
    if (!PrNode::RegisterStreamables(stream)) return false;
    if (m_spOwnSorter) m_spOwnSorter->RegisterStreamables(stream);
    return true;
}

void PrSortAdjustNode::StoreBinary(PrStream& stream) {
    PrNode::StoreBinary(stream);
    stream.WriteValue(m_uiSortingMode);
    stream.WriteLinkReference(m_spOwnSorter);
}

bool PrSortAdjustNode::MatchesObject(const PrObject* other) const {
    if (!PrNode::MatchesObject(other)) return false;
    const auto* o = CastTo<PrSortAdjustNode>(other);
    if (!o || m_uiSortingMode != o->m_uiSortingMode) return false;
    const PrAccumulator *a = m_spOwnSorter, *b = o->m_spOwnSorter;
    return (a == nullptr) == (b == nullptr) && (!a || a->MatchesObject(b));
}

void PrSortAdjustNode::ListDebugStrings(PrDebugStrings& strings) const {
    PrNode::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrSortAdjustNode"));
    static const char* const kModes[] = {"SORTING_INHERIT", "SORTING_OFF", "SORTING_SUBSORT"};
    strings.push_back(PrDebugEnum("m_eSortingMode", m_uiSortingMode, kModes, 3));
}
