#include "engine3d/main/PrAccumulator.h"

#include <algorithm>
#include <limits>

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

namespace {

// Sorts items and keys together by ascending key: quicksort with the median
// of the first, middle and last key as pivot and Hoare's partition. The
// smaller part is sorted by recursion, the larger one by the loop.
void SortByKey(PrGeometry** items, float* keys, int64_t lo, int64_t hi) {
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        const float a = keys[lo], b = keys[mid], c = keys[hi];
        const float pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));
        int64_t i = lo - 1, j = hi + 1;
        for (;;) {
            do ++i; while (keys[i] < pivot);
            do --j; while (keys[j] > pivot);
            if (i >= j) break;
            std::swap(keys[i], keys[j]);
            std::swap(items[i], items[j]);
        }
        if (j - lo < hi - j) {
            SortByKey(items, keys, lo, j);
            lo = j + 1;
        } else {
            SortByKey(items, keys, j + 1, hi);
            hi = j;
        }
    }
}

} // namespace

void PrBackToFrontAccumulator::SortCollected() {
    const size_t n = m_kItems.size();
    m_uiSortedCount = static_cast<uint32_t>(n);
    if (!n) return;
    if (m_kSorted.size() < n) {
        m_kSorted.assign(n, nullptr);
        m_kDepths.assign(n, 0.0f);
    }
    for (size_t i = 0; i < n; ++i) {
        m_kSorted[i] = m_kItems[i];
        const float depth = Depth(m_kItems[i]);
        // A NaN depth counts as the nearest.
        m_kDepths[i] = depth != depth ? -std::numeric_limits<float>::infinity() : depth;
    }
    SortByKey(m_kSorted.data(), m_kDepths.data(), 0, static_cast<int64_t>(n) - 1);
}

void PrBackToFrontAccumulator::DrawCollected() {
    PrRenderer* renderer = m_pkCamera ? m_pkCamera->GetRenderer() : nullptr;
    const uint32_t count = m_uiSortedCount;
    m_kItems.clear();
    if (renderer)
        for (uint32_t i = count; i-- > 0;) m_kSorted[i]->RenderImmediate(renderer);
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
    // Culled by a culling process: the geometry this subtree adds is marked
    // "no sorting" when sorting is off here, and unmarked otherwise.
    if (PrCullingProcess* process = camera ? camera->GetCullingProcess() : nullptr) {
        const size_t first = process->GetCollected().size();
        PrNode::OnVisible(camera);
        const auto& collected = process->GetCollected();
        for (size_t i = first; i < collected.size(); ++i) collected[i]->SetNoSort(m_uiSortingMode == SORTING_OFF);
        return;
    }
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
