#pragma once
// A small match for the command-layer tests: a game actor in a store with a
// match actor (ball, grid), two teams of three characters each with their
// player-team and real-time computer-team actors and wizards, all children
// of the game actor so that messages to the game reach them. A watcher
// actor under the game actor records the class of every message the tree
// receives.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/App/ActorStore.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "tests/support/LogCapture.h"
#include "game/Game/Actors/AI/ActorAITeam.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Game/ActorGameInit.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Manager/MatchPlayerInit.h"
#include "game/Game/Actors/Wizard/ActorWizard.h"
#include "game/Net/NetManager.h"

namespace NetTest {

// Holds a UDP port the way another program would, while it lives.
class CHeldPort {
public:
    explicit CHeldPort(uint16_t port) {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        m_bHeld = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~CHeldPort() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CHeldPort(const CHeldPort&) = delete;
    CHeldPort& operator=(const CHeldPort&) = delete;
    // False when another program held it already (it is taken all the same).
    bool IsHeldHere() const { return m_bHeld; }

private:
    int m_fd = -1;
    bool m_bHeld = false;
};

// Records the class name of every message delivered to it, with the
// current turn of the net manager.
class CWatcherActor : public KR::CActor {
public:
    bool OnPreMessage(const Sdk::CStateMsg& msg) override {
        m_messages.push_back(msg.GetType().GetName());
        const KR::CNetManager* net = KR::CNetManager::GetInstance();
        m_timeline.emplace_back(net != nullptr ? net->GetCurrentTurn() : 0u, msg.GetType().GetName());
        if (m_onMessage) m_onMessage(msg);
        return false;
    }
    size_t Count(const std::string& name) const {
        size_t n = 0;
        for (const std::string& m : m_messages) n += m == name ? 1 : 0;
        return n;
    }
    std::vector<std::string> m_messages;
    std::vector<std::pair<uint32_t, std::string>> m_timeline;
    // Runs on every message (after it is recorded).
    std::function<void(const Sdk::CStateMsg&)> m_onMessage;
};

class CTestMatch {
public:
    explicit CTestMatch(bool realTime = true) {
        m_config = Sdk::CDataTree::ParseText("<Actors><Game/></Actors>");
        KR::CActorGameInit init(m_config->FindChild("Game"));
        m_pGame = static_cast<KR::CActorGame*>(m_store.AddActor(new KR::CActorGame(), &init));
        KR::CActorInit plain;
        m_pWatcher = static_cast<CWatcherActor*>(m_store.AddActor(new CWatcherActor(), &plain));
        m_pGame->AddChild(m_pWatcher);
        m_pMatch = static_cast<KR::CActorMatch*>(
            m_store.AddActor(realTime ? new KR::CActorMatchRT() : new KR::CActorMatch(), &plain));
        m_pGame->AddChild(m_pMatch);
        m_pGame->SetMatchActor(m_pMatch);
        m_pBall = static_cast<KR::CActorBall*>(m_store.AddActor(new KR::CActorBall(), &plain));
        m_pMatch->SetBall(m_pBall);
        for (int t = 0; t < 2; ++t) {
            auto* team = static_cast<KR::CActorTeam*>(m_store.AddActor(new KR::CActorTeam(), &plain));
            team->SetIndex(t);
            team->SetSide(t == 0 ? 1 : 0);
            m_pGame->AddChild(team);
            m_pGame->SetTeam(static_cast<size_t>(t), team);
            auto* playerTeam = static_cast<KR::CActorPlayerTeam*>(m_store.AddActor(new KR::CActorPlayerTeam(), &plain));
            auto* ai = static_cast<KR::CActorAITeamRT*>(m_store.AddActor(new KR::CActorAITeamRT(), &plain));
            auto* wizard = static_cast<KR::CActorWizard*>(m_store.AddActor(new KR::CActorWizard(), &plain));
            playerTeam->SetAITeam(ai);
            team->SetPlayerTeam(playerTeam);
            team->SetWizard(wizard);
            for (int c = 0; c < 3; ++c) {
                KR::CMatchPlayer& player = m_players[t][c];
                player.m_player[0] = Sdk::CAny(int32_t(t * 10 + c + 1));
                player.m_strTypeName = "Lineman";
                KR::CActorCharacterInit characterInit(m_config.get(), &player, nullptr, nullptr, 0);
                auto* character =
                    static_cast<KR::CActorCharacter*>(m_store.AddActor(new KR::CActorCharacter(), &characterInit));
                team->AddCharacter(character);
                team->AddChild(character);
                character->SetCell(m_pMatch->GetCell(static_cast<uint8_t>(5 + c), static_cast<uint8_t>(5 + 10 * t)));
                ai->GetRecords().push_back(KR::SAICharacterRecord{});
                ai->GetRecords().back().pCharacter = character;
            }
            m_apTeams[t] = team;
        }
        // The characters' loading messages are not the tests' concern.
        m_pWatcher->m_messages.clear();
        m_pWatcher->m_timeline.clear();
    }
    ~CTestMatch() { m_store.DestroyAllActors(); }
    CTestMatch(const CTestMatch&) = delete;
    CTestMatch& operator=(const CTestMatch&) = delete;

    KR::CActorCharacter* Character(int team, int number) const { return m_apTeams[team]->GetCharacter(number); }
    KR::CActorAITeamRT* AI(int team) const {
        return static_cast<KR::CActorAITeamRT*>(m_apTeams[team]->GetPlayerTeam()->GetAITeam());
    }

    std::unique_ptr<Sdk::CDataTree> m_config;
    // The players of the characters (team, number).
    KR::CMatchPlayer m_players[2][3];
    Sdk::CActorStore m_store;
    KR::CActorGame* m_pGame = nullptr;
    CWatcherActor* m_pWatcher = nullptr;
    KR::CActorMatch* m_pMatch = nullptr;
    KR::CActorBall* m_pBall = nullptr;
    KR::CActorTeam* m_apTeams[2] = {nullptr, nullptr};
};

// A log that keeps its lines (handed to the managers, not made current).
struct CMemoryLog : ::Test::CLogCapture {
    CMemoryLog() : CLogCapture(kNotCurrent) {}
    Sdk::CLog* Get() { return Log(); }
    // Lines containing the text.
    size_t Count(const std::string& text) const { return static_cast<size_t>(CLogCapture::Count(text)); }
};

} // namespace NetTest
