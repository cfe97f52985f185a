#pragma once
// What the data managers ask of the game object.

#include "game/Manager/ManagerBase.h"

namespace KR {

class CGame;

class CGameManagerLink : public CManagerGameLink {
public:
    explicit CGameManagerLink(CGame& game) : m_game(game) {}

    bool IsDebug() const override;
    // The handheld-style menu set (the platform flag 8).
    bool IsHandheldPlatform() const override;
    // Delivered to the game actor, which hands it to the whole actor tree.
    void SendToGameActor(Sdk::CStateMsg& message) override;
    // The in-game log line and the floating text go to the actor tree as
    // KR::CStateMsgGuiGameLogLine / KR::CStateMsgGuiCharacterFloatingText,
    // for the GUI actor to show.
    void PostGameLogMessage(const std::string& text, int category) override;
    void ShowCharacterFloatingText(IMatchCharacter& character, const std::string& text, int kind,
                                   float height) override;

private:
    CGame& m_game;
};

} // namespace KR
