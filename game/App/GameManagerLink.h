#pragma once
// What the data managers ask of the game object.

#include "game/Manager/ManagerBase.h"

namespace KR {

class CGame;

class CGameManagerLink : public CManagerGameLink {
public:
    explicit CGameManagerLink(CGame& game) : m_game(game) {}

    bool IsDebug() const override;
    // Delivered to the game actor, which hands it to the whole actor tree.
    void SendToGameActor(Sdk::CStateMsg& message) override;

private:
    CGame& m_game;
};

} // namespace KR
