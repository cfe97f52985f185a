#pragma once
// The match flow: the toss, weather and drive-start states.

#include <cstdint>

#include "game/Game/Actors/Match/StateMatchBase.h"

namespace KR {

class CActorCharacter;
class CCell;

class CStateMatchTossCreateResults : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchTossCreateResults)
public:
    // Takes the toss's random seed.
    void Randomize(uint32_t value);
    bool HasSeed() const { return m_bHasSeed; }
    uint32_t GetSeed() const { return m_uSeed; }

private:
    uint32_t m_uSeed = 0;
    bool m_bHasSeed = false;
};

class CStateMatchTossScene : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchTossScene)
};

class CStateMatchTossChooseGob : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchTossChooseGob)
};

class CStateMatchTossChooseRole : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchTossChooseRole)
};

class CStateMatchWeather : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchWeather)
};

class CStateMatchPrePlacementReferee : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchPrePlacementReferee)
};

} // namespace KR
