#pragma once
// Artists' user properties: the free text a modelling tool stores with an
// object as the string extra data "UserPropBuffer" (lines "Key value"). The
// graphics library reads it with the kit's configuration-text parser, whose
// handlers take the value text of each key: grass-generator marks and
// parameters, and trail parameters.

#include <cstdint>
#include <string>

#include "Gfx/TrailController.h"
#include "Sdk/Data/DataHandler.h"

class PrAVObject;
class PrExtraData;
class PrTexture;

namespace Gfx {

namespace Win32 {

// A float value (atof).
class CGrassHandler : public Sdk::CDataHandler {
public:
    explicit CGrassHandler(float value = -1.0f) : m_fValue(value) {}
    void SetValue(const std::string& valueText) override;
    float m_fValue;
};

// Two counts from a parenthesised list "(x,y)"; counts the list does not
// give keep their values.
class CGrassNumberHandler : public Sdk::CDataHandler {
public:
    void SetValue(const std::string& valueText) override;
    int32_t m_iFirst = 0;
    int32_t m_iSecond = 0;
};

// Swallows keys that have no handler.
class CDefaultHandler : public Sdk::CDataHandler {};

} // namespace Win32

// One value of a key: float (atof), or an integer (atoi) cut to the type's bits.
template <class T>
class CUniqueHandler : public Sdk::CDataHandler {
public:
    explicit CUniqueHandler(T value = T()) : m_kValue(value) {}
    void SetValue(const std::string& valueText) override;
    T m_kValue;
};

template <>
void CUniqueHandler<float>::SetValue(const std::string& valueText);
template <>
void CUniqueHandler<unsigned char>::SetValue(const std::string& valueText);
template <>
void CUniqueHandler<unsigned short>::SetValue(const std::string& valueText);

// Grass of a generator mesh; a value of 0 or less means the generator's own.
struct GrassParams {
    float m_fSize = -1.0f;
    float m_fSpace = -1.0f;
    float m_fHeight = -1.0f;
    float m_fTileFactor = -1.0f;
    PrTexture* m_pkTexture = nullptr;
};

// The "UserPropBuffer" text of the object, else of its parent; null for none.
const std::string* GetUserPropText(PrAVObject* object);
// The object (or, without text of its own, its parent) carries "GrassGenerator" (any case).
bool IsGrassGenerator(PrAVObject* object);
// "Size", "Space", "Height", "TileFactor" (-1.0 when absent), the base
// texture of the object's texturing property and the "Number" counts.
void ReadGrassParameters(PrAVObject* object, GrassParams& out, int32_t& countX, int32_t& countY);
// "Life", "Active", "NbQuads", "NoRotation" of the extra data's text over
// the values in inOut; without extra data inOut stays.
void ReadTrailParameters(CTrailParams& inOut, PrExtraData* extraData);

} // namespace Gfx
