#include "game/UserData/VideoMode.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Sdk/Common/StrFormat.h"
#include "Sdk/Data/DataTree.h"

namespace KR {

namespace {

int32_t ChildInt(const Sdk::CDataTree* node, const char* name, int32_t def) {
    const Sdk::CDataTree* child = node->FindChild(name);
    return child ? std::atoi(child->GetValueString().c_str()) : def;
}

bool Matches(const SDisplayMode& a, const SDisplayMode& b) {
    return a.iWidth == b.iWidth && a.iHeight == b.iHeight && a.iDepth == b.iDepth && a.iFrequency == b.iFrequency;
}

} // namespace

bool ParseIntPair(const std::string& text, int32_t out[2]) {
    const size_t open = text.find('(');
    if (open == std::string::npos) return false;
    const size_t close = text.find(')', open);
    const std::string inner = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    const size_t comma = inner.find(',');
    out[0] = std::atoi(inner.c_str());
    out[1] = comma == std::string::npos ? 0 : std::atoi(inner.c_str() + comma + 1);
    return true;
}

std::vector<std::pair<int32_t, int32_t>> ParsePairList(const std::string& text) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    const size_t outer = text.find('(');
    if (outer == std::string::npos) return pairs;
    size_t pos = outer + 1;
    while (true) {
        const size_t open = text.find('(', pos);
        if (open == std::string::npos) break;
        int32_t pair[2] = {0, 0};
        ParseIntPair(text.substr(open), pair);
        pairs.emplace_back(pair[0], pair[1]);
        const size_t close = text.find(')', open);
        if (close == std::string::npos) break;
        pos = close + 1;
    }
    return pairs;
}

bool C3DVideoMode::Init(const Sdk::CDataTree* node) {
    if (node == nullptr) return false;
    iDepth = ChildInt(node, "Depth", iDepth);
    iFrequency = ChildInt(node, "Frequency", iFrequency);
    iAdapter = ChildInt(node, "Adapter", iAdapter);
    if (const Sdk::CDataTree* resolution = node->FindChild("Resolution")) {
        int32_t size[2] = {iWidth, iHeight};
        if (ParseIntPair(resolution->GetValueString(), size)) {
            iWidth = size[0];
            iHeight = size[1];
        }
    }
    if (node->FindChild("Fullscreen")) bFullscreen = ChildInt(node, "Fullscreen", 0) != 0;
    return true;
}

bool C3DVideoMode::Save(Sdk::CDataTree* node) const {
    if (node == nullptr) return false;
    node->GetOrCreateChild("Depth")->SetValue(Sdk::CAny(std::to_string(iDepth)));
    node->GetOrCreateChild("Frequency")->SetValue(Sdk::CAny(std::to_string(iFrequency)));
    node->GetOrCreateChild("Adapter")->SetValue(Sdk::CAny(std::to_string(iAdapter)));
    node->GetOrCreateChild("Resolution")->SetValue(Sdk::CAny(Sdk::StrFormat("(%d,%d)", iWidth, iHeight)));
    node->GetOrCreateChild("Fullscreen")->SetValue(Sdk::CAny(std::string(bFullscreen ? "1" : "0")));
    return true;
}

std::string C3DVideoMode::ToString() const {
    return Sdk::StrFormat("%s (%04dx%04dx%02d) %03dHz", bFullscreen ? "F" : "W", iWidth, iHeight, iDepth, iFrequency);
}

std::vector<SAdapterModes> EnumerateSystemVideoModes() {
    std::vector<SAdapterModes> adapters;
    const bool started = SDL_WasInit(SDL_INIT_VIDEO) == 0;
    if (started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const SDisplayMode fallback{1024, 768, 32, kUnknownRefreshRate, 0};
        adapters.push_back({{fallback}, {fallback}});
        return adapters;
    }
    const int displays = SDL_GetNumVideoDisplays();
    for (int display = 0; display < displays; ++display) {
        SAdapterModes adapter;
        const int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode{};
            if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
            const int depth = static_cast<int>(SDL_BITSPERPIXEL(mode.format)) == 24 ? 32
                                                                                     : SDL_BITSPERPIXEL(mode.format);
            // A display that does not tell its refresh rate (0, as the
            // headless driver does) counts as 60 Hz, the rate the
            // options' limits and the frame cap expect of a screen.
            const int frequency = mode.refresh_rate > 0 ? mode.refresh_rate : kUnknownRefreshRate;
            adapter.modes.push_back({mode.w, mode.h, depth, frequency, display});
        }
        adapter.displaySettings = adapter.modes;
        adapters.push_back(std::move(adapter));
    }
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (adapters.empty() || adapters.front().modes.empty()) {
        const SDisplayMode fallback{1024, 768, 32, kUnknownRefreshRate, 0};
        adapters.assign(1, {{fallback}, {fallback}});
    }
    return adapters;
}

SVideoLimits SVideoLimits::Read(const Sdk::CDataTree* limits) {
    SVideoLimits out;
    const Sdk::CDataTree* video = limits ? limits->FindChild("Video") : nullptr;
    if (video == nullptr) return out;
    if (const Sdk::CDataTree* n = video->FindChild("DepthMin")) {
        out.uDepthMin = static_cast<uint32_t>(std::strtoul(n->GetValueString().c_str(), nullptr, 10));
    }
    if (const Sdk::CDataTree* n = video->FindChild("Dimensions/Min")) ParseIntPair(n->GetValueString(), out.minSize);
    if (const Sdk::CDataTree* n = video->FindChild("Dimensions/Max")) ParseIntPair(n->GetValueString(), out.maxSize);
    if (const Sdk::CDataTree* n = video->FindChild("Ratios")) out.ratios = ParsePairList(n->GetValueString());
    if (const Sdk::CDataTree* n = video->FindChild("RefreshRate/Range")) {
        ParseIntPair(n->GetValueString(), out.refreshRange);
    }
    return out;
}

std::vector<SDisplayMode> FilterVideoModes(const SAdapterModes& adapter, const SVideoLimits& limits) {
    auto depthOk = [&](const SDisplayMode& m) { return static_cast<uint32_t>(m.iDepth) >= limits.uDepthMin; };
    auto sizeOk = [&](const SDisplayMode& m) {
        if (m.iWidth < limits.minSize[0] || m.iWidth > limits.maxSize[0]) return false;
        if (m.iHeight < limits.minSize[1] || m.iHeight > limits.maxSize[1]) return false;
        if (limits.ratios.empty()) return true;
        return std::any_of(limits.ratios.begin(), limits.ratios.end(), [&](const auto& r) {
            return static_cast<int64_t>(m.iWidth) * r.second == static_cast<int64_t>(m.iHeight) * r.first;
        });
    };
    auto refreshOk = [&](const SDisplayMode& m) {
        return m.iFrequency >= limits.refreshRange[0] && m.iFrequency <= limits.refreshRange[1];
    };
    auto listed = [&](const SDisplayMode& m) {
        return std::any_of(adapter.displaySettings.begin(), adapter.displaySettings.end(),
                           [&](const SDisplayMode& s) { return Matches(s, m); });
    };
    const std::function<bool(const SDisplayMode&)> stages[] = {
        [&](const SDisplayMode& m) { return depthOk(m) && sizeOk(m) && refreshOk(m) && listed(m); },
        [&](const SDisplayMode& m) { return depthOk(m) && sizeOk(m) && refreshOk(m); },
        [&](const SDisplayMode& m) { return depthOk(m) && sizeOk(m); },
        [&](const SDisplayMode& m) { return depthOk(m); },
        [](const SDisplayMode&) { return true; },
    };
    for (const auto& keep : stages) {
        std::vector<SDisplayMode> kept;
        std::copy_if(adapter.modes.begin(), adapter.modes.end(), std::back_inserter(kept), keep);
        if (!kept.empty()) return kept;
    }
    return {};
}

float GetVideoModeDistance(const C3DVideoMode& r, const C3DVideoMode& c) {
    auto term = [](int32_t a, int32_t b, float range, float weight) {
        const float t = std::min(static_cast<float>(std::abs(a - b)) / range, 1.0f);
        return weight * t;
    };
    return 1111.0f + term(r.iAdapter, c.iAdapter, 10.0f, 9000.0f) + term(r.iWidth, c.iWidth, 3200.0f, 900.0f) +
           term(r.iHeight, c.iHeight, 2400.0f, 90.0f) + term(r.iDepth, c.iDepth, 32.0f, 9.0f) +
           term(r.iFrequency, c.iFrequency, 200.0f, 1.0f);
}

const C3DVideoMode* FindClosestVideoMode(const std::vector<std::unique_ptr<C3DVideoMode>>& list,
                                         const C3DVideoMode& requested) {
    const C3DVideoMode* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& mode : list) {
        const float distance = GetVideoModeDistance(requested, *mode);
        if (best == nullptr || distance < bestDistance) {
            best = mode.get();
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace KR
