#include "game/Game/Scenario/Task.h"

#include <type_traits>

#include "Sdk/Common/Any.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"

namespace KR::Scenario {

SDK_IMPLEMENT_CLASS(KR::Scenario::CTask, "CTask")

CTask::~CTask() = default;

bool CTask::ReadParams(const Sdk::CDataTree* node) { return ReadParamsFrom(SParamSource{node, nullptr}); }
bool CTask::ReadParamsText(const std::string& text) { return ReadParamsFrom(SParamSource{nullptr, &text}); }
bool CTask::ReadParamsFrom(const SParamSource& /*source*/) { return true; }

void SParamSource::Read(std::initializer_list<const char*> keys, std::initializer_list<ParamDest> dests) const {
    if (pText != nullptr) CTask::ReadTypedParamsText(*pText, dests);
    else CTask::ReadTypedParams(pNode, keys, dests);
}
bool CTask::Update(int32_t /*frameTime*/) { return true; }
bool CTask::Step(uint32_t /*frameMs*/) { return true; }
void CTask::OnMessage(const Sdk::CStateMsg& /*msg*/) {}
bool CTask::IsDone() const { return true; }

int32_t ParseScenarioInt(const std::string& text) {
    return static_cast<int32_t>(Sdk::CAny::ParseInt64(text.c_str()));
}

namespace {

std::string StripSpaces(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

} // namespace

void CTask::ConvertParam(const std::string& text, const ParamDest& dest) {
    const int64_t number = Sdk::CAny::ParseInt64(text.c_str());
    std::visit(
        [&](auto out) {
            using P = decltype(out);
            if constexpr (std::is_same_v<P, std::monostate>) {
                return;
            } else {
            using T = std::remove_pointer_t<P>;
            if (out == nullptr) return;
            if constexpr (std::is_same_v<T, std::string>) {
                *out = text;
            } else if constexpr (std::is_same_v<T, bool>) {
                *out = static_cast<int32_t>(number) != 0;
            } else if constexpr (std::is_same_v<T, float>) {
                *out = static_cast<float>(Sdk::CAny::ParseDouble(text.c_str()));
            } else if constexpr (std::is_same_v<T, SCellParam>) {
                std::vector<std::string> items;
                if (Sdk::ParseNestedList(text, items) && items.size() == 2) {
                    out->x = static_cast<uint8_t>(Sdk::CAny::ParseInt64(items[0].c_str()));
                    out->y = static_cast<uint8_t>(Sdk::CAny::ParseInt64(items[1].c_str()));
                }
            } else if constexpr (std::is_same_v<T, std::vector<float>>) {
                std::vector<std::string> items;
                out->clear();
                if (Sdk::ParseNestedList(text, items))
                    for (const std::string& item : items)
                        out->push_back(static_cast<float>(Sdk::CAny::ParseDouble(item.c_str())));
            } else {
                *out = static_cast<T>(number);
            }
            }
        },
        dest);
}

bool CTask::ReadTypedParams(const Sdk::CDataTree* node, std::initializer_list<const char*> keys,
                            std::initializer_list<ParamDest> dests) {
    if (node == nullptr) return true;
    std::vector<std::string> stripped;
    for (const char* key : keys) stripped.push_back(StripSpaces(key));
    const std::vector<ParamDest> targets(dests);
    for (const auto& child : node->GetChildren()) {
        const std::string name = StripSpaces(child->GetName());
        bool matched = false;
        for (size_t i = 0; i < stripped.size(); ++i) {
            if (!Sdk::DataNameEquals(name, stripped[i])) continue;
            matched = true;
            if (i < targets.size() && targets[i].index() != 0) ConvertParam(child->GetValueString(), targets[i]);
            break;
        }
        if (!matched) SDK_WARNING("Undefined param type: '" + child->GetName() + "'");
    }
    return true;
}

bool CTask::ReadTypedParamsText(const std::string& text, std::initializer_list<ParamDest> dests) {
    std::vector<std::string> items;
    if (!Sdk::ParseNestedList(text, items)) return true;
    size_t i = 0;
    for (const ParamDest& dest : dests) {
        if (i >= items.size()) break;
        if (dest.index() != 0) ConvertParam(items[i], dest);
        ++i;
    }
    return true;
}

} // namespace KR::Scenario
