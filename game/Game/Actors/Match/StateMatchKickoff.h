#pragma once
// The match flow: the kick-off states.

#include <cstdint>

#include "game/Game/Actors/Match/StateMatchBase.h"

namespace KR {

class CActorCharacter;
class CCell;

class CStateMatchEngagement : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagement)
};

class CStateMatchEngagementKickoffBegin : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementKickoffBegin)
};

class CStateMatchEngagementKickoffEnd : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementKickoffEnd)
};

class CStateMatchEngagementKickoffreturn : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementKickoffreturn)
public:
    void ChooseReturn(CActorCharacter* character, CCell* cell) { m_pCharacter = character; m_pCell = cell; }
    CActorCharacter* GetChosen() const { return m_pCharacter; }
    CCell* GetChosenCell() const { return m_pCell; }

private:
    CActorCharacter* m_pCharacter = nullptr;
    CCell* m_pCell = nullptr;
};

class CStateMatchEngagementKickoffreturnTT : public CStateMatchEngagementKickoffreturn {
    SDK_DECLARE_CLASS(CStateMatchEngagementKickoffreturnTT)
};

class CStateMatchEngagementKickoffreturnRT : public CStateMatchEngagementKickoffreturn {
    SDK_DECLARE_CLASS(CStateMatchEngagementKickoffreturnRT)
};

class CStateMatchEngagementTouchback : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchEngagementTouchback)
public:
    void ChooseCharacter(CActorCharacter* character) { m_pCharacter = character; m_bChosen = true; }
    CActorCharacter* GetChosen() const { return m_pCharacter; }
    bool IsChosen() const { return m_bChosen; }

private:
    CActorCharacter* m_pCharacter = nullptr;
    bool m_bChosen = false;
};

} // namespace KR
