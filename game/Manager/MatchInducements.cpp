// Inducement resolution and the computer side's pre-match purchases.

#include <algorithm>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/Utility/Random.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerTeam.h"

namespace KR {

namespace {

std::string InducementName(const CDBRow& row, size_t column) {
    std::string name = row.size() > column ? row[column].GetAsString() : std::string();
    name.erase(std::remove(name.begin(), name.end(), '%'), name.end());
    return name;
}

// A d100: a range draw from 1 to 100 (low + next value modulo the width).
int32_t InducementD100(Sdk::CRandom* random) { return random != nullptr ? 1 + random->NextInt() % 100 : 100; }

} // namespace

int CManagerMatch::PickWeightedCandidate(const std::vector<uint32_t>& weights, uint32_t draw) {
    uint64_t total = 0;
    for (uint32_t weight : weights) total += weight;
    int64_t r = static_cast<int64_t>(draw % (total + 1));
    for (size_t i = 0; i < weights.size(); ++i) {
        r -= weights[i];
        if (r < 1) return static_cast<int>(i);
    }
    return weights.empty() ? -1 : static_cast<int>(weights.size()) - 1;
}

bool CManagerMatch::ComputeInducements(Sdk::CRandom* random) {
    Sdk::CLog* log = GetServices().m_pLog;
    SDK_LOG(log).WriteLine("Begin Compute inducements");
    struct SEnd {
        Sdk::CLog* m_pLog;
        ~SEnd() { SDK_LOG(m_pLog).WriteLine("End Compute inducements"); }
    } end{log};
    if (!m_pTeams || !m_pTeamDatabases) return false;
    if (!m_pInducementResults) m_pInducementResults = std::make_unique<std::vector<CInducementResult>>();
    std::array<CMatchTeam, 2>& teams = *m_pTeams;
    for (int t = 0; t < 2; ++t)
        if (teams[static_cast<size_t>(t)].m_ePlayerType == 1 &&
            !BuyComputerTeamInducements(m_rules, random, teams[static_cast<size_t>(t)], teams[static_cast<size_t>(1 - t)]))
            return false;
    std::array<CDBRow, kInducementCount> rows;
    for (CDBRow& row : rows) row = CDBRow(11);
    if (!LoadInducements(&rows)) return false;
    const auto price = [&rows](int k) { return static_cast<uint32_t>(rows[static_cast<size_t>(k)][7].GetInt32()); };
    const auto bonus = [&rows](int k) { return rows[static_cast<size_t>(k)][9].GetFloat(); };
    uint8_t supporters[2] = {}, hooligans[2] = {}, briberies[2] = {}, luck[2] = {}, babes[2] = {}, badLuck[2] = {},
            apothecaries[2] = {};
    std::vector<CInducementResult>& results = *m_pInducementResults;

    for (int t = 0; t < 2; ++t) {
        CMatchTeam& team = teams[static_cast<size_t>(t)];
        SDK_LOG(log).WriteLine("Begin Handling inducements of team " + InducementName(team.m_team, 1));
        for (const CMatchTeamInducement& entry : (*m_pTeamDatabases)[static_cast<size_t>(t)].m_inducements) {
            const int k = entry.m_iInducementId;
            // Identifiers the table cannot hold are skipped.
            if (k < 1 || k >= kInducementCount) continue;
            if (team.m_ePlayerType == 2) team.m_uiPettyCashUsed += price(k);
            CMatchPlayer* player = FindPlayer(entry.m_player);
            if (k >= 5 && k <= 9) {
                if (player == nullptr) continue;
                CPlayerInducementMarks& marks = m_mapPlayerMarks[entry.m_player];
                const std::string name = InducementName(player->m_player, 2);
                switch (k) {
                case 5: marks.m_bBribery = true; marks.m_iBriberTeam = t; SDK_LOG(log).WriteLine(name + " : bribery"); break;
                case 6: marks.m_bBodyguard = true; SDK_LOG(log).WriteLine(name + " : bodyguard"); break;
                case 7: marks.m_bBoost = true; SDK_LOG(log).WriteLine(name + " : boost"); break;
                case 8: marks.m_bDope = true; SDK_LOG(log).WriteLine(name + " : dope"); break;
                default:
                    marks.m_bDopeTest = true;
                    marks.m_iDopeTestTeam = t;
                    marks.m_iBriberTeam = t;
                    SDK_LOG(log).WriteLine(name + " : dope test");
                    break;
                }
                continue;
            }
            switch (k) {
            case 1:
                team.m_bHasWizard = true;
                SDK_LOG(log).WriteLine("Has wizard");
                results.push_back({t, 1, {}, true, 1});
                break;
            case 2: ++supporters[t]; SDK_LOG(log).WriteLine("Add supporter"); break;
            case 3: ++hooligans[t]; SDK_LOG(log).WriteLine("Add hooligan"); break;
            case 4:
            case 17: ++briberies[t]; SDK_LOG(log).WriteLine("Add bribery of referee"); break;
            case 10: ++luck[t]; SDK_LOG(log).WriteLine("Add luck"); break;
            case 11: ++babes[t]; SDK_LOG(log).WriteLine("Add grogmeister babes"); break;
            case 12: ++badLuck[t]; SDK_LOG(log).WriteLine("Add bad luck"); break;
            case 13: ++apothecaries[t]; SDK_LOG(log).WriteLine("Add apothecary"); break;
            case 14:
            case 15:
                team.m_bHalflingMasterChef = true;
                SDK_LOG(log).WriteLine("Has master chef");
                results.push_back({t, k, {}, true, 1});
                break;
            case 16:
                team.m_bIgor = true;
                SDK_LOG(log).WriteLine("Has igor");
                results.push_back({t, 16, {}, true, 1});
                break;
            default: break;
            }
        }
        if (supporters[t] > hooligans[1 - t])
            SDK_LOG(log).WriteLine("Has " + std::to_string(supporters[t] - hooligans[1 - t]) + " supporters");
        SDK_LOG(log).WriteLine("End Handling inducements of team " + InducementName(team.m_team, 1));
    }

    SDK_LOG(log).WriteLine("Begin Process inducements on players");
    for (auto& [ref, marks] : m_mapPlayerMarks) {
        CMatchPlayer* player = FindPlayer(ref);
        if (player == nullptr) continue;
        const int s = ref.m_iSide;
        if (marks.m_bBribery) {
            CInducementResult bribery{marks.m_iBriberTeam, 5, ref, true, 1};
            if (marks.m_bBodyguard) {
                SDK_LOG(log).WriteLine("Has bodyguard");
                bribery.m_bApplied = false;
                results.push_back({s, 6, ref, true, 1});
            } else {
                player->m_afDebuffCharacteristics[0] = std::min(player->m_afDebuffCharacteristics[0] + bonus(5), 100.0f);
            }
            SDK_LOG(log).WriteLine("Bribery of player " + std::string(bribery.m_bApplied ? "succeed" : "failed"));
            results.push_back(bribery);
        } else if (marks.m_bBodyguard) {
            SDK_LOG(log).WriteLine("Has bodyguard but has no bribery of player");
            results.push_back({s, 6, ref, false, 1});
        }
        if (marks.m_bDope || marks.m_bBoost || marks.m_bDopeTest) {
            const bool clean = !marks.m_bDopeTest;
            if (marks.m_bDopeTest) SDK_LOG(log).WriteLine("Has dope test");
            CMatchTeam& own = teams[static_cast<size_t>(s)];
            if (marks.m_bDope) {
                results.push_back({s, 8, ref, clean, 1});
                SDK_LOG(log).WriteLine("Dope " + std::string(clean ? "succeed" : "failed"));
                if (clean) {
                    ++own.m_uiNbDopedPlayers;
                    player->m_afBuffCharacteristics[2] = std::min(player->m_afBuffCharacteristics[2] + bonus(8), 100.0f);
                }
            }
            if (marks.m_bBoost) {
                results.push_back({s, 7, ref, clean, 1});
                SDK_LOG(log).WriteLine("Boost " + std::string(clean ? "succeed" : "failed"));
                if (clean) {
                    ++own.m_uiNbDopedPlayers;
                    player->m_afBuffCharacteristics[1] = std::min(player->m_afBuffCharacteristics[1] + bonus(7), 100.0f);
                }
            }
            if (marks.m_bDopeTest) {
                const bool caught = marks.m_bDope || marks.m_bBoost;
                results.push_back({marks.m_iDopeTestTeam, 9, ref, caught, 1});
                if (!caught) SDK_LOG(log).WriteLine("Has dope test but has no dope or boost");
                else {
                    player->m_player[34].SetInt32(1);
                    SDK_LOG(log).WriteLine("Is suspended");
                }
            }
        }
    }
    SDK_LOG(log).WriteLine("End Process inducements on players");

    std::map<int32_t, int> stars;
    for (int t = 0; t < 2; ++t) {
        const int o = 1 - t;
        CMatchTeam& team = teams[static_cast<size_t>(t)];
        if (briberies[t] > 0) {
            results.push_back({t, 4, {}, true, briberies[t]});
            team.m_uiNbBriberyOfReferee = briberies[t];
        }
        if (hooligans[t] > 0) {
            const uint8_t worked = supporters[o] > 0 ? std::min(hooligans[t], supporters[o]) : uint8_t{0};
            SDK_LOG(log).WriteLine(std::to_string(worked) + " hooligan(s) worked");
            results.push_back({t, 3, {}, supporters[o] > 0, worked});
        }
        if (babes[t] > 0) {
            results.push_back({t, 11, {}, true, babes[t]});
            team.m_uiNbGrogmeisterBabe = babes[t];
        }
        if (apothecaries[t] > 0) {
            results.push_back({t, 13, {}, true, apothecaries[t]});
            team.m_uiNbApothecary = static_cast<uint8_t>(team.m_uiNbApothecary + apothecaries[t]);
        }
        if (supporters[t] > 0) {
            const uint8_t left = supporters[t] > hooligans[o] ? static_cast<uint8_t>(supporters[t] - hooligans[o]) : 0;
            if (left > 0) team.m_uiSpectatorsboost = static_cast<uint8_t>(left * static_cast<int32_t>(bonus(2)));
            results.push_back({t, 2, {}, left > 0, left});
        }
        if (luck[t] > 0 || badLuck[o] > 0) {
            const int8_t old = static_cast<int8_t>(team.m_team[13].GetInt32());
            const int8_t delta = static_cast<int8_t>(luck[t] - badLuck[o]);
            int8_t now = static_cast<int8_t>(old + delta);
            if (now < 0) now = 0;
            team.m_team[13].SetInt32(now);
            team.m_iRerollModifer = delta;
            if (luck[t] > 0) results.push_back({t, 10, {}, true, luck[t]});
            if (badLuck[o] > 0) results.push_back({o, 12, {}, true, badLuck[o]});
            SDK_LOG(log).WriteLine("Has " + std::to_string(now) + " rerolls (had " + std::to_string(old) + ")");
        }
        for (CMatchPlayer& player : team.m_vecPlayersInit) {
            if (player.m_player[40].GetInt32() != 0) ++stars[player.m_player[3].GetInt32()];
            if (player.m_player[34].GetInt32() == 1) continue;
            for (int i = 0; i < 4; ++i) {
                player.m_afBuffCharacteristics[i] = player.m_afBuffCharacteristics[i] >= static_cast<float>(InducementD100(random)) ? 1.0f : 0.0f;
                player.m_afDebuffCharacteristics[i] = player.m_afDebuffCharacteristics[i] >= static_cast<float>(InducementD100(random)) ? 1.0f : 0.0f;
            }
        }
    }
    for (const auto& [type, count] : stars) {
        if (count != 2) continue;
        for (CMatchTeam& team : teams) {
            auto found = std::find_if(team.m_vecPlayersInit.begin(), team.m_vecPlayersInit.end(),
                                      [type = type](const CMatchPlayer& p) { return p.m_player[3].GetInt32() == type; });
            if (found == team.m_vecPlayersInit.end()) continue;
            team.m_vecRemovedStarPlayers.push_back(type);
            team.m_vecPlayersInit.erase(found);
        }
    }
    return true;
}

bool CManagerMatch::BuyComputerTeamInducements(const CDBRow& rules, Sdk::CRandom* random, CMatchTeam& team,
                                               CMatchTeam& opponent) {
    Sdk::CLog* log = GetServices().m_pLog;
    const CInducementsAISettings settings = m_pInducementAISettings ? *m_pInducementAISettings : CInducementsAISettings();
    std::vector<CMatchPlayer*> own;
    if (!GetAvailablePlayerRefs(team.m_eTeam, &own)) return false;
    int32_t players = static_cast<int32_t>(own.size());
    SDK_LOG(log).WriteLine("Team has " + std::to_string(players) + " players");
    int64_t cash = team.m_uiPettyCashTotal;
    bool hired = false;
    if (players < 12) {
        std::map<int32_t, int32_t> perType;
        for (const CMatchPlayer* p : own) ++perType[p->m_player[3].GetInt32()];
        std::vector<CDBRow> types = team.m_playerTypes;
        std::stable_sort(types.begin(), types.end(), [](const CDBRow& a, const CDBRow& b) { return a[11].GetInt32() > b[11].GetInt32(); });
        for (const CDBRow& type : types) {
            if (type[4].GetInt32() == 0) continue;
            if (players >= 12) break;
            const int64_t cost = static_cast<int64_t>(type[11].GetInt32()) + 30000;
            while (perType[type[0].GetInt32()] < type[12].GetInt32() && cost <= cash && players < 12) {
                CDBRow row(44);
                if (m_pCharacters == nullptr || !m_pCharacters->GenerateRookiePlayer(type[0].GetInt32(), GetTeamDatabase(team.m_eTeam), &row))
                    return false;
                AddPlayerToMatchTeam(team.m_eTeam, row, 0);
                cash -= cost;
                ++perType[type[0].GetInt32()];
                ++players;
                hired = true;
            }
        }
    }
    SDK_LOG(log).WriteLine("Team has now " + std::to_string(players) + " players");
    const int32_t upper = m_pTeamManager != nullptr ? m_pTeamManager->GetRangeNbPlayers().second : 0;
    if (rules.size() > 33 && rules[33].GetInt32() != 0 && !(hired && players < 12) && players < upper) {
        std::vector<CDBRow> starRows;
        if (m_pRaces == nullptr || !m_pRaces->LoadStarPlayersOfRace(team.m_team[2].GetInt32(), GetTeamDatabase(team.m_eTeam), &starRows))
            return false;
        for (const CDBRow& star : starRows)
            if (star[27].GetInt32() <= cash) {
                AddPlayerToMatchTeam(team.m_eTeam, star, 0);
                cash -= star[27].GetInt32();
                break;
            }
    }
    std::vector<CMatchPlayer*> targets;
    std::vector<CDBRow> offered;
    if (!GetAvailablePlayerRefs(opponent.m_eTeam, &targets) || !ListInducementsForRace(team.m_iRaceId, &offered)) return false;
    const bool extended = rules.size() > 42 && rules[42].GetInt32() != 0;
    const uint32_t rerolls = static_cast<uint8_t>(team.m_team[13].GetInt32());
    const int32_t ownCount = static_cast<int32_t>(own.size());
    Sdk::CRandomBag briberyBag, testBag, guardBag, boostBag, dopeBag;
    const auto setUp = [random](Sdk::CRandomBag& bag, size_t n) {
        if (n > 0) bag.Init(0, static_cast<int32_t>(n) - 1, random);
    };
    setUp(briberyBag, targets.size());
    setUp(testBag, targets.size());
    setUp(guardBag, own.size());
    setUp(boostBag, own.size());
    setUp(dopeBag, own.size());
    int32_t briberyLeft = static_cast<int32_t>(targets.size()), testLeft = briberyLeft, guardLeft = ownCount, boostLeft = ownCount;
    int32_t bought[kInducementCount] = {};
    while (settings.m_uiStopWhenCashLessThan < cash) {
        std::vector<const CDBRow*> candidates;
        std::vector<uint32_t> weights;
        for (const CDBRow& row : offered) {
            const int32_t k = row[0].GetInt32();
            uint32_t w = 0;
            switch (k) {
            case 1: w = settings.m_uiWizardWeight; break;
            case 4: case 17: w = settings.m_uiBriberyOfRefereeWeight; break;
            case 2: w = team.m_bHasWizard ? settings.m_uiSupporterWeightIfWizardBought : 0; break;
            case 3: w = opponent.m_uiPettyCashTotal > settings.m_uiHooliganOpponentCashThreshold ? settings.m_uiHooliganWeightIfMore : settings.m_uiHooliganWeightIfLess; break;
            case 5: w = briberyLeft > 0 ? settings.m_uiBriberyOfPlayerWeight : 0; break;
            case 6: w = guardLeft > 0 ? settings.m_uiBodyguardWeight : 0; break;
            case 9: w = testLeft > 0 ? settings.m_uiDopeTestWeight : 0; break;
            case 7: w = boostLeft <= 0 ? 0 : static_cast<uint32_t>(ownCount) > settings.m_uiBoostPlayersThreshold ? settings.m_uiBoostWeightIfMore : settings.m_uiBoostWeightIfLess; break;
            case 8: w = static_cast<uint32_t>(ownCount) > settings.m_uiDopePlayersThreshold ? settings.m_uiDopeWeightIfMore : settings.m_uiDopeWeightIfLess; break;
            case 10: w = rerolls < settings.m_uiLuckRerollsThreshold ? settings.m_uiLuckWeightIfLess : settings.m_uiLuckWeightIfMore; break;
            case 12: w = rerolls < settings.m_uiBadLuckRerollsThreshold ? settings.m_uiBadLuckWeightIfLess : settings.m_uiBadLuckWeightIfMore; break;
            default: w = 0; break;
            }
            if (!extended && k != 1 && k != 4 && k != 10 && k != 11 && k != 13 && k != 16 && k != 17) w = 0;
            if (k < 0 || k >= kInducementCount) continue;
            if (row[7].GetInt32() < cash && bought[k] < row[8].GetInt32() && w != 0) {
                candidates.push_back(&row);
                weights.push_back(w);
            }
        }
        if (candidates.empty()) break;
        const int pick = PickWeightedCandidate(weights, random != nullptr ? static_cast<uint32_t>(random->NextInt()) : 0u);
        const CDBRow& row = *candidates[static_cast<size_t>(pick)];
        const int32_t k = row[0].GetInt32();
        cash -= row[7].GetInt32();
        ++bought[k];
        CMatchPlayerRef target;
        const auto pickFrom = [](Sdk::CRandomBag& bag, const std::vector<CMatchPlayer*>& list, int side) {
            if (list.empty()) return CMatchPlayerRef{};
            bool restarted = false;
            const int32_t index = bag.Draw(&restarted);
            return CMatchPlayerRef{side, list[static_cast<size_t>(index)]->GetId()};
        };
        switch (k) {
        case 5: target = pickFrom(briberyBag, targets, opponent.m_eTeam); --briberyLeft; break;
        case 6: target = pickFrom(guardBag, own, team.m_eTeam); --guardLeft; break;
        case 7: target = pickFrom(boostBag, own, team.m_eTeam); --boostLeft; break;
        case 8: target = pickFrom(dopeBag, own, team.m_eTeam); break;
        case 9: target = pickFrom(testBag, targets, opponent.m_eTeam); --testLeft; break;
        default: break;
        }
        AppendInducement(team.m_eTeam, k, target);
    }
    team.m_uiPettyCashUsed += static_cast<uint32_t>(static_cast<int64_t>(team.m_uiPettyCashTotal) - cash);
    return true;
}

} // namespace KR
