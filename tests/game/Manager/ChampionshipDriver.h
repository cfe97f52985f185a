#pragma once
// Drives a competition headless as the menus' processing states do: the
// start-of-championship processing runs the first start of phase; after
// each match day the end-of-match processing runs the stages in their
// calling order (end of day, end of phase, end of season or start of phase,
// the forced end of a season once the user's team is out of the running),
// then the computer teams, the saved match and the caches. With the game
// variable "SimulateUserMatch" in debug mode the user's matches are
// simulated too, so a whole season plays without the pitch. Every step is
// bounded: a processing that does not end within its steps fails.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/Manager/Manager.h"
#include "game/Manager/ManagerCampaign.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerMessages.h"

namespace Test {

// The game link of the driver: debug mode, and the message-box texts the
// processing posts (the GUI texts of the menus).
class DriverGameLink : public KR::CManagerGameLink {
public:
    bool IsDebug() const override { return m_bDebug; }
    void SendToGameActor(Sdk::CStateMsg& message) override {
        if (auto* box = dynamic_cast<KR::CStateMsgGuiMsgBoxUpdate*>(&message)) m_texts.push_back(box->m_strText);
    }
    void AddTickerLine(const std::string& text) override { m_ticker.push_back(text); }

    bool m_bDebug = true;
    std::vector<std::string> m_texts;
    std::vector<std::string> m_ticker;
};

class ChampionshipDriver {
public:
    // Called around each end of phase (before: true, then false) with the kind that ended.
    using TObserver = std::function<void(int32_t endedKind, bool before)>;

    ChampionshipDriver(KR::CManager& managers, TObserver observer = nullptr)
        : m_managers(managers), m_observer(std::move(observer)) {}

    KR::CManagerChampionship& Champ() const { return *m_managers.GetManagerChampionship(); }

    // The start-of-championship processing: the first phase of the rules'
    // format, started (groups, calendar, rankings, sponsors).
    bool StartChampionship() {
        KR::CDBRow rules(KR::DBColumnCount_Rule_Listing);
        if (!Champ().LoadCurrentRules(&rules) || !Champ().SetStartingPhase(rules)) return Fail("starting phase");
        return StartOfPhase() && EndProcessing();
    }

    // One end-of-match processing (after the user's match of the day).
    bool ProcessDay() {
        KR::CManagerChampionship& champ = Champ();
        if (!champ.CreateCaches(champ.GetDatabase())) return Fail("caches");
        // A campaign's ended season runs the campaign's end of period instead.
        const KR::CManagerCampaign* campaign = m_managers.GetManagerCampaign();
        if (campaign && campaign->IsEndOfPeriod()) return EndProcessing();
        if (champ.IsStartOfPhase()) {
            if (!StartOfPhase()) return false;
            return champ.IsUserTeamInRunning() ? EndProcessing() : ForcedEndOfSeason();
        }
        if (!champ.StartEndOfDay()) return Fail("StartEndOfDay");
        if (!Repeat([&] { return champ.IsEndOfDay(); }, [&] { return champ.StepEndOfDay(&m_elapsed); }, "StepEndOfDay"))
            return false;
        if (!champ.IsUserTeamInRunning()) return ForcedEndOfSeason();
        if (!champ.IsEndOfPhase()) return EndProcessing();
        // End of phase.
        const int32_t ended = champ.GetEndedPhaseKind();
        if (m_observer) m_observer(ended, true);
        if (!champ.InitEndOfPhase()) return Fail("InitEndOfPhase");
        if (m_observer) m_observer(ended, false);
        if (!Repeat([&] { return champ.IsEndOfPhase(); }, [&] { return champ.StepEndOfPhase(&m_elapsed); },
                    "StepEndOfPhase"))
            return false;
        if (champ.IsEndOfSeason()) {
            if (!champ.InitEndOfSeason()) return Fail("InitEndOfSeason");
            if (!Repeat([&] { return champ.IsEndOfSeason(); }, [&] { return champ.StepEndOfSeason(); },
                        "StepEndOfSeason"))
                return false;
            return EndProcessing();
        }
        if (champ.IsStartOfPhase()) {
            if (!StartOfPhase()) return false;
            if (!champ.IsUserTeamInRunning()) return ForcedEndOfSeason();
        }
        return EndProcessing();
    }

    // Processes days until the season has ended (the next season's first
    // phase pending) or the bound of days is reached.
    bool PlaySeason(uint32_t season, int maxDays = 200) {
        for (int day = 0; day < maxDays; ++day) {
            if (!ProcessDay()) return false;
            ++m_days;
            if (Champ().GetCurrentSeason() > season) return true;
        }
        return Fail("the season did not end");
    }

    int GetDays() const { return m_days; }
    int GetForcedSteps() const { return m_forcedSteps; }
    const std::string& GetFailure() const { return m_failure; }

private:
    bool Fail(const std::string& what) {
        m_failure = what;
        return false;
    }
    // Calls step while pending holds, at most a bounded number of times.
    template <class TPending, class TStep>
    bool Repeat(TPending pending, TStep step, const char* name, int bound = 2000) {
        for (int i = 0; pending(); ++i) {
            if (i >= bound) return Fail(std::string(name) + " does not end");
            if (!step()) return Fail(name);
        }
        return true;
    }
    bool StartOfPhase() {
        KR::CManagerChampionship& champ = Champ();
        if (!champ.InitStartOfPhase()) return Fail("InitStartOfPhase");
        return Repeat([&] { return champ.IsStartOfPhase(); }, [&] { return champ.StepStartOfPhase(&m_elapsed); },
                      "StepStartOfPhase");
    }
    bool ForcedEndOfSeason() {
        KR::CManagerChampionship& champ = Champ();
        if (!champ.InitForceEndOfSeason()) return Fail("InitForceEndOfSeason");
        const bool done = Repeat([&] { return champ.IsForceEndOfSeason(); },
                                 [&] {
                                     ++m_forcedSteps;
                                     return champ.StepForceEndOfSeason(&m_elapsed);
                                 },
                                 "StepForceEndOfSeason", 20000);
        champ.DeleteCaches();
        return done;
    }
    bool EndProcessing() {
        KR::CManagerChampionship& champ = Champ();
        if (!champ.ProcessAITeams()) return Fail("ProcessAITeams");
        if (!champ.ClearSavedMatch()) return Fail("ClearSavedMatch");
        champ.DeleteCaches();
        return true;
    }

    KR::CManager& m_managers;
    TObserver m_observer;
    int32_t m_elapsed = 16;
    int m_days = 0;
    int m_forcedSteps = 0;
    std::string m_failure;
};

} // namespace Test
