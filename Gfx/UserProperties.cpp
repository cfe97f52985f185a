#include "Gfx/UserProperties.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "Sdk/Common/ListParse.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTexturingProperty.h"

namespace Gfx {

namespace Win32 {

void CGrassHandler::SetValue(const std::string& valueText) { m_fValue = static_cast<float>(std::atof(valueText.c_str())); }

void CGrassNumberHandler::SetValue(const std::string& valueText) {
    std::vector<int32_t> items;
    size_t pos = 0;
    if (!Sdk::ParseList(valueText.c_str(), pos, items)) return;
    if (items.size() >= 1) m_iFirst = items[0];
    if (items.size() >= 2) m_iSecond = items[1];
}

} // namespace Win32

template <>
void CUniqueHandler<float>::SetValue(const std::string& valueText) {
    m_kValue = static_cast<float>(std::atof(valueText.c_str()));
}

template <>
void CUniqueHandler<unsigned char>::SetValue(const std::string& valueText) {
    m_kValue = static_cast<unsigned char>(std::atoi(valueText.c_str()));
}

template <>
void CUniqueHandler<unsigned short>::SetValue(const std::string& valueText) {
    m_kValue = static_cast<unsigned short>(std::atoi(valueText.c_str()));
}

namespace {

const std::string* OwnUserPropText(PrAVObject* object) {
    if (object == nullptr) return nullptr;
    auto* text = PrObject::CastTo<PrStringExtraData>(object->GetExtraData("UserPropBuffer"));
    return text ? &text->GetValue() : nullptr;
}

} // namespace

const std::string* GetUserPropText(PrAVObject* object) {
    if (object == nullptr) return nullptr;
    if (const std::string* own = OwnUserPropText(object)) return own;
    return OwnUserPropText(object->GetParent());
}

bool IsGrassGenerator(PrAVObject* object) {
    const std::string* text = GetUserPropText(object);
    if (text == nullptr) return false;
    static const std::string kMark = "grassgenerator";
    auto it = std::search(text->begin(), text->end(), kMark.begin(), kMark.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it != text->end();
}

void ReadGrassParameters(PrAVObject* object, GrassParams& out, int32_t& countX, int32_t& countY) {
    if (object == nullptr) return;
    Win32::CDefaultHandler other;
    Win32::CGrassHandler size, height, space, tile;
    Win32::CGrassNumberHandler number;
    Sdk::CDataParser parser;
    parser.SetDefaultHandler(&other);
    parser.RegisterHandler("Size", &size);
    parser.RegisterHandler("Height", &height);
    parser.RegisterHandler("Space", &space);
    parser.RegisterHandler("TileFactor", &tile);
    parser.RegisterHandler("Number", &number);
    if (const std::string* text = GetUserPropText(object)) parser.ParseConfigText(*text);
    out.m_fSize = size.m_fValue;
    out.m_fSpace = space.m_fValue;
    out.m_fHeight = height.m_fValue;
    out.m_fTileFactor = tile.m_fValue;
    out.m_pkTexture = nullptr;
    if (auto* geometry = PrObject::CastTo<PrGeometry>(object)) {
        if (PrPropertyState* state = geometry->GetPropertyState()) {
            auto* texturing = static_cast<PrTexturingProperty*>((*state)[PrProperty::TEXTURING]);
            if (texturing && texturing->GetBaseMap()) out.m_pkTexture = texturing->GetBaseMap()->GetTexture();
        }
    }
    countX = number.m_iFirst;
    countY = number.m_iSecond;
}

void ReadTrailParameters(CTrailParams& inOut, PrExtraData* extraData) {
    auto* text = PrObject::CastTo<PrStringExtraData>(extraData);
    if (text == nullptr) return;
    CUniqueHandler<float> life(inOut.m_fLife);
    CUniqueHandler<unsigned char> active(inOut.m_bActive ? 1 : 0);
    CUniqueHandler<unsigned short> quads(inOut.m_usNbQuads);
    CUniqueHandler<unsigned char> noRotation(inOut.m_bNoRotation ? 1 : 0);
    Sdk::CDataHandler other;
    Sdk::CDataParser parser;
    parser.SetDefaultHandler(&other);
    parser.RegisterHandler("Life", &life);
    parser.RegisterHandler("Active", &active);
    parser.RegisterHandler("NbQuads", &quads);
    parser.RegisterHandler("NoRotation", &noRotation);
    parser.ParseConfigText(text->GetValue());
    inOut.m_fLife = life.m_kValue;
    inOut.m_bActive = active.m_kValue != 0;
    inOut.m_usNbQuads = quads.m_kValue;
    inOut.m_bNoRotation = noRotation.m_kValue != 0;
}

} // namespace Gfx
