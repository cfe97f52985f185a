#pragma once
// The optional-skill choices: shadowing, tentacles, diving tackle, stab,
// juggernaut and wrestle. Each puts its question to the side that decides
// and brings the answer back as a lockstep command.

#include <cstdint>
#include <vector>

#include "game/Game/Actors/Character/StateCharacter.h"

namespace KR {

class CActorCharacter;

class CStateCharacterChooseUseShadowing : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseShadowing)
public:
    CActorCharacter* GetAsked() const { return m_pAsked; }

protected:
    std::vector<CActorCharacter*>* m_pCandidates = nullptr;
    CActorCharacter* m_pAsked = nullptr;
};

class CStateCharacterChooseUseTentacles : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseTentacles)
public:
    CActorCharacter* GetTentacler() const { return m_pTentacler; }

protected:
    CActorCharacter* m_pTentacler = nullptr;
};

class CStateCharacterChooseUseDivingTackle : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseDivingTackle)
public:
    void Answer(uint8_t use) { SetAnswer(use); }
    // The dodge roll asks this diver (answer 1: it dives).
    void SetCandidate(CActorCharacter* diver) { m_pCandidate = diver; }
    CActorCharacter* GetCandidate() const { return m_pCandidate; }
    // The diver may dive on the dodger: an opponent that stands and can use
    // DivingTackle (34).
    static bool IsEligible(const CActorCharacter* diver, const CActorCharacter* dodger);

private:
    CActorCharacter* m_pCandidate = nullptr;
};

class CStateCharacterChooseUseStab : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseStab)
public:
    bool IsUsed() const { return m_bUse; }

protected:
    bool m_bUse = false;
};

class CStateCharacterChooseUseJuggernaut : public CStateCharacterChooseAndPop {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseJuggernaut)
};

class CStateCharacterChooseUseWrestle : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterChooseUseWrestle)
public:
    bool IsUsed() const { return m_bUse; }
    CActorCharacter* GetWrestler() const { return m_pWrestler; }

protected:
    bool m_bUse = false;
    CActorCharacter* m_pWrestler = nullptr;
};

} // namespace KR
