#pragma once
// The shared match world for the catch, pick-up, kick-off and touchdown
// tests: characters standing idle, a listener actor in the game actor's
// tree that records the names of the messages it sees, and access to the
// ball and the match log.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/App/StateMachine/StateMsg.h"
#include "game/Game/Actors/Character/CatchLinks.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "tests/game/Game/Actors/Character/StandingFixture.h"

namespace CatchTest {

// Records every message the actor tree hands it, in order; handles none.
class CMessageListener : public KR::CActor {
public:
    bool OnPreMessage(const Sdk::CStateMsg& msg) override {
        m_names.push_back(msg.GetType().GetName());
        if (const auto* args = dynamic_cast<const KR::CMsgArgs*>(&msg)) m_characters.push_back(args->GetCharacter());
        else m_characters.push_back(nullptr);
        return false;
    }
    size_t Count(const std::string& name) const {
        return static_cast<size_t>(std::count(m_names.begin(), m_names.end(), name));
    }
    // The position of the first message of that name (-1 none).
    int IndexOf(const std::string& name) const {
        auto it = std::find(m_names.begin(), m_names.end(), name);
        return it == m_names.end() ? -1 : static_cast<int>(it - m_names.begin());
    }
    KR::CActorCharacter* CharacterOf(const std::string& name) const {
        const int index = IndexOf(name);
        return index < 0 ? nullptr : m_characters[static_cast<size_t>(index)];
    }
    std::vector<std::string> m_names;
    std::vector<KR::CActorCharacter*> m_characters;
};

class CCatchFixture : public MatchWorld::CStandingFixture {
protected:
    void TearDown() override {
        KR::CCatchLinks::UnloadAllLayouts();
        MatchWorld::CStandingFixture::TearDown();
    }
    // Builds the world and hangs a listener into the game actor's tree and
    // one under the GUI actor (the store owns them).
    void BuildCatchWorld(const MatchWorld::SWorldOptions& options = MatchWorld::SWorldOptions()) {
        BuildWorld(options);
        KR::CActorInit plain;
        m_pListener = static_cast<CMessageListener*>(Game().GetStore()->AddActor(new CMessageListener(), &plain));
        Game().AddChild(m_pListener);
        m_pGuiListener = static_cast<CMessageListener*>(Game().GetStore()->AddActor(new CMessageListener(), &plain));
        Gui().AddChild(m_pGuiListener);
    }
    // The messages the game actor's tree saw, and those the GUI actor saw.
    CMessageListener& Messages() { return *m_pListener; }
    CMessageListener& GuiMessages() { return *m_pGuiListener; }
    // The match-log entries of a kind and text.
    size_t LogCount(int kind, int32_t textId) { return Gui().CountMatchLogEntries(kind, textId); }
    size_t FloatingTexts(int32_t textId) {
        size_t n = 0;
        for (const KR::SFloatingText& text : Gui().GetFloatingTexts())
            if (text.iTextId == textId) ++n;
        return n;
    }

    CMessageListener* m_pListener = nullptr;
    CMessageListener* m_pGuiListener = nullptr;
};

} // namespace CatchTest
