#include "game/Game/Match/Zone.h"

#include <algorithm>
#include <cctype>

#include "game/Game/Match/MatchRulesHost.h"

namespace KR {

namespace {

constexpr float kOffPitch = -666.666f;

SZonePlace MakeDefaultPlace() {
    return SZonePlace{};
}

SZonePlace MakeOffPitchPlace() {
    SZonePlace place;
    place.x = kOffPitch;
    place.y = kOffPitch;
    return place;
}

} // namespace

bool ComparePlaceholdersByName(const SZonePlaceholder& a, const SZonePlaceholder& b) {
    if (!a.node) return false;
    if (!b.node) return true;
    if (!a.hasName) return false;
    if (!b.hasName) return true;
    return a.name < b.name;
}

std::string GetZonePlaceholderPattern(const std::string& zoneName, int side) {
    return "PH_" + zoneName + "_T" + std::to_string(side + 1);
}

bool IsZonePlaceholderName(const std::string& nodeName, const std::string& zoneName, int side) {
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    return lower(nodeName).find(lower(GetZonePlaceholderPattern(zoneName, side))) != std::string::npos;
}

CZone::CZone() : m_default(MakeDefaultPlace()) {}

bool CZone::InitBase() {
    m_default = MakeOffPitchPlace();
    m_iIndex = -1;
    m_places.clear();
    return true;
}

bool CZone::Init(int /*side*/, const void* /*sceneRootA*/, const void* /*sceneRootB*/) {
    return InitBase();
}

bool CZone::Load(int side, const void* sceneRootA, const void* sceneRootB, const std::string& name) {
    if (!InitBase()) return false;
    std::vector<SZonePlaceholder> placeholders;
    if (sceneRootA || sceneRootB) {
        GetMatchRulesHost().FindZonePlaceholders(sceneRootA, sceneRootB, name, side, placeholders);
    }
    std::sort(placeholders.begin(), placeholders.end(), ComparePlaceholdersByName);
    m_places.reserve(placeholders.size());
    for (const SZonePlaceholder& placeholder : placeholders) {
        SZonePlace place;
        place.x = placeholder.x;
        place.y = placeholder.y;
        place.scale = placeholder.scale;
        std::copy(std::begin(placeholder.rotation), std::end(placeholder.rotation), place.rotation);
        m_places.push_back(place);
    }
    return true;
}

void CZone::Clear() {
    m_default = MakeDefaultPlace();
    m_iIndex = -1;
    m_places.clear();
}

SZonePlace& CZone::NextPlace() {
    if (m_places.empty()) return m_default;
    if (m_iIndex + 1 < static_cast<int>(m_places.size())) {
        ++m_iIndex;
        return m_places[m_iIndex];
    }
    return m_default;
}

SZonePlace& CZone::CurrentPlace() {
    if (m_iIndex >= 0 && m_iIndex < static_cast<int>(m_places.size())) return m_places[m_iIndex];
    return m_default;
}

void CZone::Rewind() {
    m_iIndex = 0;
}

bool CZoneField::Init(int side, const void* sceneRootA, const void* sceneRootB) {
    return CZone::Init(side, sceneRootA, sceneRootB);
}

bool CZoneReserve::Init(int side, const void* sceneRootA, const void* sceneRootB) {
    return Load(side, sceneRootA, sceneRootB, "Sub");
}

bool CZoneKnockedOut::Init(int side, const void* sceneRootA, const void* sceneRootB) {
    return Load(side, sceneRootA, sceneRootB, "KO");
}

bool CZoneDead::Init(int side, const void* sceneRootA, const void* sceneRootB) {
    return Load(side, sceneRootA, sceneRootB, "Dead");
}

bool CZoneWizard::Init(int side, const void* sceneRootA, const void* sceneRootB) {
    return Load(side, sceneRootA, sceneRootB, "Wizard");
}

bool CZoneCheerleader::Init(int side, const void* sceneRootA, const void* sceneRootB) {
    return Load(side, sceneRootA, sceneRootB, "Pom");
}

} // namespace KR
