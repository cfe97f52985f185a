#include "tests/support/MatchWorldBuilder.h"

namespace MatchWorld {

namespace {

// The turn-based action state of the character tests' world: the match
// counts as acting, but no turn runs (no drive starts, no selection comes
// back once everything has settled), so that each test drives its
// characters alone. The flow tests put the real states on the match.
class CStateMatchActionTTStill : public KR::CStateMatchActionTT {
public:
    void Enter(Sdk::CState* previous) override { KR::CStateMatch::Enter(previous); }
    void Exit(Sdk::CState* next) override { KR::CStateMatch::Exit(next); }
    bool Step(int32_t dt) override { return KR::CStateMatch::Step(dt); }
};

} // namespace

std::unique_ptr<Sdk::CDataTree> LoadShippedConfiguration() {
    return Sdk::CDataParser::Load(nullptr, KRUNBALL_DATA_DIR "/KrunballEvergild.xml");
}

std::vector<KR::SInjuryTypeRow> ShippedInjuryRows() {
    return {{1, 206001, 206101, 2, "Stunned"}, {2, 206002, 206102, 8, "KO"}, {3, 206003, 206103, 10, "Casualty"}};
}

std::vector<KR::SCasualtyTypeRow> ShippedCasualtyRows() {
    std::vector<KR::SCasualtyTypeRow> rows;
    const uint8_t limits[] = {50, 52, 54, 56, 58, 60, 62, 64, 66, 68, 70, 72, 74, 76, 78, 80, 83, 100};
    for (int i = 0; i < 18; ++i) {
        KR::SCasualtyTypeRow row;
        row.iId = i + 1;
        row.iTextId = 205001 + i;
        row.iEffectTextId = 205101 + i;
        row.uProbability = limits[i];
        rows.push_back(row);
    }
    rows.back().strKey = "Dead";
    return rows;
}

CMatchWorld::CMatchWorld() : m_log(::Test::CLogCapture::kCurrent) {}

CMatchWorld::~CMatchWorld() { Destroy(); }

bool CMatchWorld::Fail(const char* what) {
    m_strBuildError = std::string("match world: ") + what;
    return false;
}

bool CMatchWorld::Build(const SWorldOptions& options) {
    m_strBuildError.clear();
    m_options = options;
    m_config = LoadShippedConfiguration();
    if (m_config == nullptr) return Fail("no shipped configuration (" KRUNBALL_DATA_DIR "/KrunballEvergild.xml)");
    KR::CActorCharacterInit::SetTestConfigurationRoot(m_config.get());
    KR::CActorGameInit init(m_config->FindChild("Actors/Game"));
    m_pGame = static_cast<KR::CActorGame*>(m_store.AddActor(new KR::CActorGame(), &init));
    if (m_pGame == nullptr) return Fail("the game actor did not start");
    KR::CActorInit plain;
    m_pGui = static_cast<KR::CActorGui*>(m_store.AddActor(new KR::CActorGui(), &plain));
    m_pGame->AddChild(m_pGui);
    m_pGame->SetGuiActor(m_pGui);

    m_random = std::make_unique<KR::CRandomMersenneTwister>(options.uSeed, 0);
    KR::CActorMatch* match = options.bRealTime ? new KR::CActorMatchRT() : new KR::CActorMatch();
    m_pMatch = static_cast<KR::CActorMatch*>(m_store.AddActor(match, &plain));
    m_pGame->AddChild(m_pMatch);
    m_pGame->SetMatchActor(m_pMatch);
    m_pMatch->SetRandom(m_random.get());
    m_pMatch->SetInjuryTypes(ShippedInjuryRows());
    m_pMatch->SetCasualtyTypes(ShippedCasualtyRows());
    const Sdk::CDataTree* matchConfig = m_config->FindChild("Actors/Game/Match");
    if (matchConfig == nullptr) return Fail("no \"Actors/Game/Match\" node in the configuration");
    if (!m_pMatch->LoadConfiguration(*matchConfig)) return Fail("the match configuration did not load");
    m_pMatch->SetTurnNumber(1);

    m_pBall = static_cast<KR::CActorBall*>(m_store.AddActor(new KR::CActorBall(), &plain));
    m_pGame->AddChild(m_pBall);
    m_pMatch->SetBall(m_pBall);

    // The rules host answers the characters' Init already (the flow of
    // the match picks their going-for-it object).
    KR::RegisterGameRulesHost(m_pGame);
    for (int t = 0; t < 2; ++t) BuildTeam(t);
    m_pMatch->SetActiveTeam(m_apTeams[0]);

    if (options.bActionPhase) {
        if (options.bRealTime) {
            m_pMatch->ChangeState(new KR::CStateMatchGameplayRT());
        } else {
            m_pMatch->ChangeState(new CStateMatchActionTTStill());
        }
    }

    m_net = std::make_unique<KR::CNetCommandManager>();
    m_net->SetGameLog(m_log.Log());
    m_net->SetLocalTurnDuration(100);
    if (!m_net->InitLocal(nullptr)) return Fail("the command manager did not start in local mode");
    return true;
}

void CMatchWorld::Destroy() {
    m_hooks.reset();
    if (m_net) {
        m_net->Release();
        m_net.reset();
    }
    KR::RegisterGameRulesHost(nullptr);
    if (m_pGame != nullptr) {
        m_pGame->SetMatchActor(nullptr);
        m_pGame->ResetTeams();
    }
    m_store.DestroyAllActors();
    KR::CActorCharacterInit::SetTestConfigurationRoot(nullptr);
    m_skills.clear();
    m_pGame = nullptr;
}

void CMatchWorld::Place(int t, int n, int x, int y) {
    KR::CActorCharacter* character = Character(t, n);
    KR::CCell* cell = Cell(x, y);
    character->SetOccupiedCell(cell);
    const KR::SPitchPoint centre = cell->GetCentre();
    character->SetPosition2D(centre.x, centre.y);
    character->SetZone(0);
    character->m_pNextPathCell = cell;
    character->m_pDestinationCell = cell;
    character->m_pWaypointCell = cell;
}

bool CMatchWorld::StandIdle(int t, int n, int x, int y) {
    Place(t, n, x, y);
    return Character(t, n)->ChangeStateIdle();
}

void CMatchWorld::ForceHooks(std::initializer_list<std::pair<int, int32_t>> hooks) {
    m_hooks.reset();
    m_hooks = std::make_unique<::Test::CScenarioHooks>(*m_pGame, hooks);
}

void CMatchWorld::ClearHooks() {
    m_hooks.reset();
    KR::RegisterGameRulesHost(m_pGame);
}

void CMatchWorld::RunFrame(int32_t dt) {
    bool mayStep = false;
    m_net->UpdateTurnClock(static_cast<uint32_t>(dt), mayStep);
    m_pGame->Update(dt);
    m_pGame->Process(dt);
}

void CMatchWorld::RunFrames(int frames, int32_t dt) {
    for (int i = 0; i < frames; ++i) RunFrame(dt);
}

std::vector<std::string> CMatchWorld::MatchLogDigest() const {
    std::vector<std::string> digest;
    for (const KR::SMatchLogEntry& entry : m_pGui->GetMatchLog()) {
        std::string line = std::to_string(entry.iKind) + "/" + std::to_string(entry.iTextId) + "/" +
                           std::to_string(entry.iResult);
        for (const auto& [key, value] : entry.args) line += " " + key + "=" + value;
        digest.push_back(line);
    }
    return digest;
}

void CMatchWorld::BuildTeam(int t) {
    KR::CActorInit plain;
    auto* team = static_cast<KR::CActorTeam*>(m_store.AddActor(new KR::CActorTeam(), &plain));
    team->SetIndex(t);
    team->SetSide(t == 0 ? 1 : 0);
    team->SetTeamId(100 + t);
    team->SetTeamName(t == 0 ? "Home" : "Away");
    team->SetPlayerKind(1);
    team->SetReRolls(m_options.iReRolls);
    team->SetApothecaries(m_options.uApothecaries);
    m_pGame->AddChild(team);
    m_pGame->SetTeam(static_cast<size_t>(t), team);
    auto* playerTeam = static_cast<KR::CActorPlayerTeam*>(m_store.AddActor(new KR::CActorPlayerTeam(), &plain));
    team->SetPlayerTeam(playerTeam);
    m_pGame->AddChild(playerTeam);

    std::vector<SCharacterRow> rows = m_options.rows[static_cast<size_t>(t)];
    // Rows given by the caller keep their names; default rows are "Home n"
    // and "Away n".
    const bool named = !rows.empty();
    if (rows.empty()) rows.resize(static_cast<size_t>(m_options.iCharactersPerTeam));
    m_players[static_cast<size_t>(t)].resize(rows.size());
    for (size_t n = 0; n < rows.size(); ++n) {
        const SCharacterRow& row = rows[n];
        // The character's player record: its id, type and name.
        KR::CMatchPlayer& player = m_players[static_cast<size_t>(t)][n];
        player.m_player[0] = Sdk::CAny(static_cast<int32_t>(100 * (t + 1) + static_cast<int32_t>(n)));
        player.m_player[2].SetString(named ? row.strName : (t == 0 ? "Home " : "Away ") + std::to_string(n));
        player.m_player[3] = Sdk::CAny(row.iPlayerTypeId);
        player.m_strTypeName = "Lineman";
        KR::CActorCharacterInit characterInit(m_config->FindChild("Actors/Game/Team/Character"), &player, nullptr, nullptr,
                                              KR::CActorTeam::ZONE_RESERVES, 100 + t, t);
        auto* character = static_cast<KR::CActorCharacter*>(m_store.AddActor(new KR::CActorCharacter(), &characterInit));
        team->AddCharacter(character);
        team->AddChild(character);
        character->SetPlayerTypeId(row.iPlayerTypeId);
        KR::CCharacteristics& c = character->GetCharacteristics();
        c.m_fBaseMA = KR::StarsToRating(row.iMA);
        c.m_fBaseST = KR::TenScaleToValue(row.iST);
        c.m_fBaseAG = KR::FacesToPercent(row.iAG);
        c.m_fBaseAV = KR::ThresholdStepToPercent(row.iAV);
        // The run speed of the row's movement on the match's speed keys
        // (Init took it before the row's characteristics were set).
        const KR::CMatchRulesTuning& speeds = m_pMatch->GetRulesTuning();
        character->m_fRunSpeed = KR::CActorCharacter::ComputeRunSpeed(character->GetMovementAllowance(),
                                                                       speeds.m_fSlowestSpeed, speeds.m_fFastestSpeed);
        auto skills = std::make_unique<KR::CSkillsManager>();
        std::vector<KR::CRulesRow> skillRows;
        std::vector<int32_t> listed;
        for (const auto& [id, value] : row.skills) {
            KR::CRulesRow skillRow(KR::SKILL_COL_COUNT);
            skillRow[KR::SKILL_COL_ID] = Sdk::CAny(id);
            skillRow[KR::SKILL_COL_NAME_TEXT] = Sdk::CAny(static_cast<int32_t>(201000 + id));
            skillRow[KR::SKILL_COL_INFO_TEXT] = Sdk::CAny(static_cast<int32_t>(202000 + id));
            skillRow[KR::SKILL_COL_CATEGORY] = Sdk::CAny(1);
            Sdk::CAny bonus;
            bonus.SetFloat(value);
            skillRow[KR::SKILL_COL_BONUS] = bonus;
            skillRow[KR::SKILL_COL_COOLDOWN] = Sdk::CAny(0);
            skillRow[KR::SKILL_COL_DURATION] = Sdk::CAny(0);
            skillRows.push_back(skillRow);
            listed.push_back(id);
        }
        skills->LoadFromRows(character, skillRows, listed);
        character->SetSkills(skills.get());
        m_skills.push_back(std::move(skills));
        character->SetZone(KR::CActorTeam::ZONE_RESERVES);
    }
    m_apTeams[static_cast<size_t>(t)] = team;
}

} // namespace MatchWorld
