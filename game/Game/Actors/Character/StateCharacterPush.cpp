// The block dice, the push destination and the follow-up.

#include "game/Game/Actors/Character/StateCharacterPush.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Common/StrFormat.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/ChoiceAnswerHandlers.h"
#include "game/Game/Actors/Character/StateCharacterBlock.h"
#include "game/Game/Actors/Character/StateCharacterChoices.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Dice.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Net/NetCommandManager.h"

SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowDiceBlock, "CStateCharacterThrowDiceBlock",
                    &KR::CStateCharacterThrowDice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChoosePushDestination, "CStateCharacterChoosePushDestination",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseIfFollow, "CStateCharacterChooseIfFollow",
                    &KR::CStateCharacter::GetClassDesc())

namespace KR {

namespace {

// Scenario hooks of the block dice and the follow-up.
constexpr int kHookBlockDie1Value = 0;
constexpr int kHookDontFollowPushed = 16;
constexpr int kHookBlockDefenderDown = 39;
constexpr int kHookBlockAttackerDown = 40;
constexpr int kPushLogKindRoll = 2;

// The game variable "ForceBlockDice" (debug mode only; 0: not forced).
int ForcedBlockDieOfDebug() {
    IMatchRulesHost& host = GetMatchRulesHost();
    if (!host.IsDebug()) return 0;
    return std::atoi(host.GetGameVariableString("ForceBlockDice", "0").c_str());
}

CActorBall* PushMatchBall() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr ? match->GetBall(false) : nullptr;
}

} // namespace

int GetBlockFaceOfValue(float value) {
    switch (static_cast<int>(std::floor(value + 0.5f))) {
    case 1: return 0;
    case 2: return 1;
    case 3:
    case 4: return 2;
    case 5: return 3;
    case 6: return 4;
    default: return -1;
    }
}

// ============================================================== block dice

CActorCharacter* CStateCharacterThrowDiceBlock::GetDefender() const {
    return m_pSubject != nullptr ? m_pSubject->GetActionTarget() : nullptr;
}

CActorCharacter* CStateCharacterThrowDiceBlock::GetChooser() const {
    CActorCharacter* attacker = m_pSubject;
    CActorCharacter* defender = GetDefender();
    if (attacker == nullptr || defender == nullptr) return attacker;
    const IMatchCharacter* chooser = GetBlockDiceChooser(*attacker, attacker->GetCell(), *defender, 0);
    return chooser == defender ? defender : attacker;
}

CActorTeam* CStateCharacterThrowDiceBlock::GetBlockChooserTeam() {
    CActorCharacter* chooser = GetChooser();
    return chooser != nullptr ? chooser->GetTeam() : m_pTeam;
}

int CStateCharacterThrowDiceBlock::GetFace(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_vDice.size()) return -1;
    return GetBlockFaceOfValue(m_vDice[static_cast<size_t>(index)]);
}

int CStateCharacterThrowDiceBlock::CountFaces(int face) const {
    int count = 0;
    for (size_t i = 0; i < m_vDice.size(); ++i)
        if (GetFace(static_cast<int>(i)) == face) ++count;
    return count;
}

int CStateCharacterThrowDiceBlock::ScoreFace(int face) const {
    const CActorCharacter* attacker = m_pSubject;
    const CActorCharacter* defender = GetDefender();
    auto can = [](const CActorCharacter* c, int skill) { return c != nullptr && c->CanUseSkill(skill, true); };
    switch (face) {
    case 0: return -2;
    case 1:
        if (can(attacker, SKILL_BLOCK)) return can(defender, SKILL_BLOCK) ? 0 : 2;
        return defender != nullptr && CActorBall::IsCarrier(defender) && !can(defender, SKILL_BLOCK) ? 2 : -1;
    case 2: return 1;
    case 3: return can(defender, SKILL_DODGE) && !can(attacker, SKILL_TACKLE) ? 1 : 3;
    case 4: return 3;
    default: return 0;
    }
}

uint8_t CStateCharacterThrowDiceBlock::GetBestDieIndex() const {
    uint8_t best = 0;
    int bestScore = -2;
    for (size_t i = 0; i < m_vDice.size(); ++i) {
        const int score = ScoreFace(GetFace(static_cast<int>(i)));
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<uint8_t>(i);
        }
    }
    return best;
}

uint8_t CStateCharacterThrowDiceBlock::GetWorstDieIndex() const {
    uint8_t worst = 0;
    int worstScore = 3;
    for (size_t i = 0; i < m_vDice.size(); ++i) {
        const int score = ScoreFace(GetFace(static_cast<int>(i)));
        if (score < worstScore) {
            worstScore = score;
            worst = static_cast<uint8_t>(i);
        }
    }
    return worst;
}

uint8_t CStateCharacterThrowDiceBlock::GetResultDieIndex() {
    return GetChooser() == GetDefender() && GetDefender() != nullptr ? GetWorstDieIndex() : GetBestDieIndex();
}

bool CStateCharacterThrowDiceBlock::IsSuccess(int index) {
    const int face = GetFace(index);
    const CActorCharacter* chooser = GetChooser();
    if (chooser != nullptr && chooser == GetDefender()) return face != 4;
    return face == 4;
}

void CStateCharacterThrowDiceBlock::GetRollName(std::string& out) { out = CDiceLinks::GetText(kTextName); }

bool CStateCharacterThrowDiceBlock::IsOptionalSkillQuestionEnabled() {
    return CDiceLinks::GetOptionalSkillQuestionBit(0);
}

void CStateCharacterThrowDiceBlock::GetDetailText(std::string& out, CActorCharacter* character) {
    const int face = GetFace(m_uResultDie);
    out = CDiceLinks::GetFormattedText(
        kTextDetail, CTextArgs{{"RESULT", face >= 0 ? CDiceLinks::GetText(kTextFirstFace + face) : std::string()},
                               {"PLAYER", character != nullptr ? character->GetName() : std::string()}});
}

// The forcing order: the debug variable, the defender-down and
// attacker-down hooks, the per-die hook values (0 leaves the die out), the
// real-time fight's lost disengagements, then the team's block die.
bool CStateCharacterThrowDiceBlock::ForcedOrRolledValue(int index, float& value) const {
    const SDie die = GetTeamDie(m_pTeam, 6);
    if (const int forced = ForcedBlockDieOfDebug(); forced != 0) {
        value = static_cast<float>(forced);
        return true;
    }
    if (IsHookActive(kHookBlockDefenderDown)) {
        value = static_cast<float>(std::max(die.m_uLow, die.m_uHigh));
        return true;
    }
    if (IsHookActive(kHookBlockAttackerDown)) {
        value = static_cast<float>(std::min(die.m_uLow, die.m_uHigh));
        return true;
    }
    IMatchRulesHost& host = GetMatchRulesHost();
    bool anyHookValue = false;
    for (int i = 0; i < 3; ++i)
        if (host.GetScenarioHookValue(kHookBlockDie1Value + i) != 0) anyHookValue = true;
    if (anyHookValue) {
        const int32_t forced = index < 3 ? host.GetScenarioHookValue(kHookBlockDie1Value + index) : 0;
        if (forced == 0) return false;
        value = static_cast<float>(forced);
        return true;
    }
    if (IsRealTimeFlow()) {
        const CActorCharacter* attacker = m_pSubject;
        const CActorCharacter* defender = GetDefender();
        if (attacker != nullptr && attacker->GetStatus()->m_bDisengageTried && attacker->GetStatus()->m_bDisengageFailed) {
            value = 1.0f;
            return true;
        }
        if (defender != nullptr && defender->GetStatus()->m_bDisengageTried && defender->GetStatus()->m_bDisengageFailed) {
            value = 6.0f;
            return true;
        }
    }
    value = static_cast<float>(RollDie(die));
    return true;
}

void CStateCharacterThrowDiceBlock::Throw() {
    m_bDiceBoxShown = false;
    CActorCharacter* attacker = m_pSubject;
    CActorCharacter* defender = GetDefender();
    if (attacker == nullptr || defender == nullptr) return;
    if (CActorBall* ball = PushMatchBall(); ball != nullptr && ball->GetCarrier() == defender) ball->AddCarrierBlock();
    const int count = GetBlockDiceCountFor(*attacker, attacker->GetCell(), *defender, 0);
    for (int i = 0; i < count; ++i) {
        float value = 0.0f;
        if (ForcedOrRolledValue(i, value)) AddDie(value);
    }
    CDiceLinks::PostToGame(CStateMsgMatchDiceBlock());
}

void CStateCharacterThrowDiceBlock::Announce() {
    static const char* const kTags[3] = {"DICERESULT", "DICE2RESULT", "DICE3RESULT"};
    std::string name;
    GetRollName(name);
    CTextArgs args{{"TEAM", CDiceLinks::GetTeamDisplayName(m_pTeam)},
                   {"ACTION", name + " "},
                   {"REQUIREDRESULT", Sdk::StrFormat("%d", ConvertValueByKind(GetDiceKind(), GetRequiredResult()))},
                   {"CHARA", m_pSubject != nullptr ? m_pSubject->GetCharacteristics().m_strName : std::string()},
                   {"IDCHARA", CActorCharacter::NumberTextOf(m_pSubject)},
                   {"DETAIL", ""}};
    for (size_t i = 0; i < 3; ++i) {
        std::string text;
        if (i < m_vDice.size()) {
            const int face = GetFace(static_cast<int>(i));
            text = "[" + (face >= 0 ? CDiceLinks::GetText(kTextFirstFace + face) : std::string()) + "]";
            if (i + 1 < m_vDice.size()) text += " -";
        }
        args.emplace_back(kTags[i], text);
    }
    CDiceLinks::AddMatchLogEntry(kPushLogKindRoll, kTextRoll, args, 0);
    CDiceLinks::PostToGame(CStateMsgMatchDice());
}

void CStateCharacterThrowDiceBlock::Enter(Sdk::CState* previous) {
    CStateCharacterThrowDice::Enter(previous);
    if (ResumeAfterPro(previous)) {
        // The dice of this roll are thrown (the Pro re-roll threw them again
        // or the old ones stand): Step must not throw anew.
        m_bThrown = true;
        return;
    }
    m_bDiceBoxShown = false;
}

void CStateCharacterThrowDiceBlock::Exit(Sdk::CState* next) {
    if (!Sdk::IsKindOf<CStateCharacterThrowDicePro>(next)) {
        CTextArgs args{{"TEAM", CDiceLinks::GetTeamDisplayName(m_pTeam)}};
        const int face = GetFace(m_uResultDie);
        if (face >= 0) args.emplace_back("DICERESULT", CDiceLinks::GetText(kTextFirstFace + face));
        args.emplace_back("CHARA", m_pSubject != nullptr ? m_pSubject->GetCharacteristics().m_strName : std::string());
        args.emplace_back("IDCHARA", CActorCharacter::NumberTextOf(m_pSubject));
        CDiceLinks::AddMatchLogEntry(kPushLogKindRoll, kTextKeptFace, args, 0);
    }
    CStateCharacterThrowDice::Exit(next);
}

bool CStateCharacterThrowDiceBlock::Step(int32_t /*dt*/) {
    const int a = m_pSubject != nullptr ? m_pSubject->GetTeamIndex() : -1;
    if (a < 0 || a > 1) return true;
    const int b = a == 0 ? 1 : 0;
    if (!m_bThrown) {
        ClearDice();
        Throw();
        m_bThrown = true;
    }
    if (!m_bFinished && !m_bOffered) {
        Announce();
        OfferReroll(GetRerollSkill(), IsTeamRerollAllowed(), IsProAllowed(), HasFreeReroll());
    }
    if (m_bFinished) {
        if (CDiceLinks::AreBothSidesLocalHumans()) {
            if (!m_abAsked[a] && !m_abAnswered[a]) {
                AskOptionalSkills(CDiceLinks::GetTeam(a));
                m_abAsked[a] = true;
            } else if (m_abAnswered[a] && !m_abAsked[b] && !m_abAnswered[b]) {
                const CActorPlayerTeam* first = CDiceLinks::GetController(CDiceLinks::GetTeam(a));
                const Sdk::CState* shown = first != nullptr ? first->GetState(0) : nullptr;
                if (!Sdk::IsKindOf<CStatePlayerTeamChooseOptionalSkills>(shown)) {
                    AskOptionalSkills(CDiceLinks::GetTeam(b));
                    m_abAsked[b] = true;
                }
            }
        } else if (!m_abAsked[0] && !m_abAsked[1] && !m_abAnswered[0] && !m_abAnswered[1]) {
            AskOptionalSkills(CDiceLinks::GetTeam(a));
            AskOptionalSkills(CDiceLinks::GetTeam(b));
            m_abAsked[a] = m_abAsked[b] = true;
        }
    }
    if (!m_abAnswered[a] || !m_abAnswered[b] || !m_bFinished) return true;
    if (m_bRerolled) Announce();
    if (Sdk::CStateMachine* machine = GetOwner()) machine->PopStateIfCurrent(this);
    return true;
}

// ============================================================== push destination

namespace {

// Neighbour offsets of a pushed character's cell, in the order the
// candidates are offered.
constexpr int kPushOffsets[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};

bool PushIsTeamLeader(const CActorCharacter* character) {
    const CActorTeam* team = character != nullptr ? character->GetTeam() : nullptr;
    return team != nullptr && team->GetLeaderCharacter() == character;
}

bool PushCanUse(const CActorCharacter* character, int skill) {
    return character != nullptr && character->CanUseSkill(skill, true);
}

bool PushHasFreeNeighbour(const CCell* cell) { return cell != nullptr && cell->HasFreeNeighbour(); }

// The candidate is on the pitch and nobody stands there.
bool PushIsFree(const SPushCandidate& candidate) {
    const CCell* cell = candidate.GetCell();
    return cell != nullptr && cell->GetOccupant() == nullptr;
}

// The scores of a candidate for the automatic choice (whole octile
// distances): to the ball, to the nearest pitch edge, and forward for the
// chooser's side.
struct SPushScores {
    int ball = 0;
    int edge = 0;
    int forward = 0;
};

SPushScores PushScoresOf(const SPushCandidate& candidate, const CCell* ballCell, int chooserSide) {
    SPushScores scores;
    const CCell* cell = candidate.GetCell();
    if (cell == nullptr) return scores;
    if (ballCell != nullptr) scores.ball = static_cast<int>(CCell::GetDistance(*cell, *ballCell));
    const CActorMatch* match = CActorMatch::GetCurrent();
    const int w = GetFieldCellCountX();
    const int h = GetFieldCellCountY();
    int edge = w + h;
    if (match != nullptr) {
        const CCell* points[4] = {match->GetCell(0, cell->GetY()), match->GetCell(static_cast<uint8_t>(w - 1), cell->GetY()),
                                  match->GetCell(cell->GetX(), 0), match->GetCell(cell->GetX(), static_cast<uint8_t>(h - 1))};
        for (const CCell* point : points)
            if (point != nullptr) edge = std::min(edge, static_cast<int>(CCell::GetDistance(*cell, *point)));
    }
    scores.edge = edge;
    scores.forward = chooserSide == 1 ? cell->GetY() : h - cell->GetY();
    return scores;
}

// The automatic choice among the candidates: the pusher's rules by the
// ball, or the pushed character's when it side-steps. The lowest and the
// highest are taken among the free candidates on the pitch, the first one
// winning ties; candidate 0 is the starting choice.
size_t PushPickCandidate(const std::vector<SPushCandidate>& candidates, const CActorCharacter* pusher,
                         const CActorCharacter* pushed, bool sideStep) {
    if (candidates.empty()) return 0;
    const CActorCharacter* chooser = sideStep ? pushed : pusher;
    const CActorTeam* chooserTeam = chooser != nullptr ? chooser->GetTeam() : nullptr;
    const int side = chooserTeam != nullptr ? chooserTeam->GetSide() : 0;
    const CActorBall* ball = PushMatchBall();
    const CActorCharacter* carrier = ball != nullptr ? ball->GetCarrier() : nullptr;
    const CCell* ballCell = carrier != nullptr ? carrier->GetCell() : ball != nullptr ? ball->GetCell() : nullptr;
    std::vector<SPushScores> scores;
    for (const SPushCandidate& candidate : candidates) scores.push_back(PushScoresOf(candidate, ballCell, side));
    auto pick = [&](int SPushScores::*metric, bool lowest) {
        if (lowest && candidates.size() == 3 && PushIsFree(candidates[1])) return static_cast<size_t>(1);
        size_t best = 0;
        bool found = false;
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (!PushIsFree(candidates[i])) continue;
            const int value = scores[i].*metric;
            if (!found || (lowest ? value < scores[best].*metric : value > scores[best].*metric)) {
                best = i;
                found = true;
            }
        }
        return best;
    };
    if (sideStep) {
        size_t index = pick(&SPushScores::edge, false);
        if (scores[index].edge <= 3) return pick(&SPushScores::edge, true);
        index = pick(&SPushScores::ball, false);
        if (scores[index].ball <= 5) return index;
        const int row = pushed != nullptr && pushed->GetCell() != nullptr ? pushed->GetCell()->GetY() : 0;
        const bool beyondHalf = row > GetLastCellBeforeHalfway();
        return pick(&SPushScores::forward, (side == 0 && beyondHalf) || (side == 1 && !beyondHalf));
    }
    if (carrier == nullptr) {
        const size_t index = pick(&SPushScores::edge, true);
        return scores[index].edge > 2 ? pick(&SPushScores::ball, true) : index;
    }
    if (pusher != nullptr && carrier->GetTeam() == pusher->GetTeam()) return pick(&SPushScores::ball, true);
    size_t index = pick(&SPushScores::edge, false);
    if (scores[index].edge <= 3) return index;
    index = pick(&SPushScores::ball, false);
    if (scores[index].ball <= 5) return index;
    return pick(&SPushScores::forward, true);
}

} // namespace

bool SPushCandidate::IsOnPitch() const {
    return x >= 0 && y >= 0 && x < GetFieldCellCountX() && y < GetFieldCellCountY();
}

CCell* SPushCandidate::GetCell() const {
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (!IsOnPitch() || match == nullptr) return nullptr;
    return match->GetCell(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
}

bool CStateCharacterChoosePushDestination::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    m_vCandidates.clear();
    m_vPushChain.clear();
    m_vAnswered.clear();
    m_pRequester = nullptr;
    m_pSideStepper = nullptr;
    m_pCell = nullptr;
    m_bCrowdPush = false;
    m_bDone = false;
    return true;
}

bool CStateCharacterChoosePushDestination::Release() {
    m_vCandidates.clear();
    m_pRequester = nullptr;
    m_pSideStepper = nullptr;
    m_bCrowdPush = false;
    return CStateCharacter::Release();
}

std::vector<SPushCandidate> CStateCharacterChoosePushDestination::ComputeCandidatesFrom(const CCell* pusherCell,
                                                                                      const CCell* pushedCell,
                                                                                      bool allNeighbours,
                                                                                      bool realTime) {
    std::vector<SPushCandidate> out;
    if (pusherCell == nullptr || pushedCell == nullptr) return out;
    const int px = pusherCell->GetX(), py = pusherCell->GetY();
    const int dx = pushedCell->GetX(), dy = pushedCell->GetY();
    const int bx = 2 * dx - px, by = 2 * dy - py;
    for (const auto& offset : kPushOffsets) {
        SPushCandidate candidate;
        candidate.x = static_cast<int8_t>(dx + offset[0]);
        candidate.y = static_cast<int8_t>(dy + offset[1]);
        if (!allNeighbours) {
            const bool behind = std::abs(candidate.x - bx) <= 1 && std::abs(candidate.y - by) <= 1;
            const bool besidePusher = std::abs(candidate.x - px) <= 1 && std::abs(candidate.y - py) <= 1;
            if (!behind || besidePusher) continue;
        }
        if (realTime) {
            const CCell* cell = candidate.GetCell();
            if (cell != nullptr && cell->GetOccupant() != nullptr) continue;
        }
        out.push_back(candidate);
    }
    return out;
}

std::vector<SPushCandidate> CStateCharacterChoosePushDestination::ComputePushCandidates(CActorCharacter* pusher,
                                                                                      CActorCharacter* pushed,
                                                                                      bool grabAllowed,
                                                                                      bool sideStepAllowed,
                                                                                      bool* sideStepApplies) {
    m_vCandidates.clear();
    if (sideStepApplies != nullptr) *sideStepApplies = false;
    if (pusher == nullptr || pushed == nullptr) return m_vCandidates;
    const bool pushedSideStep = PushCanUse(pushed, SKILL_SIDE_STEP);
    const bool pusherGrab = PushCanUse(pusher, SKILL_GRAB);
    bool sideStep = sideStepAllowed && pushedSideStep && PushHasFreeNeighbour(pushed->GetCell());
    const bool grab = grabAllowed && pusherGrab && !PushIsTeamLeader(pusher) && PushHasFreeNeighbour(pusher->GetCell());
    if (sideStep && pusherGrab) sideStep = false;
    const bool ordinary = (pushedSideStep && pusherGrab) || (!sideStep && !grab);
    m_vCandidates = ComputeCandidatesFrom(pusher->GetCell(), pushed->GetCell(), !ordinary, IsRealTimeFlow());
    if (sideStepApplies != nullptr) *sideStepApplies = sideStep && !ordinary;
    return m_vCandidates;
}

bool CStateCharacterChoosePushDestination::HasCandidateOffPitch(const std::vector<SPushCandidate>& candidates) {
    return std::any_of(candidates.begin(), candidates.end(), [](const SPushCandidate& c) { return !c.IsOnPitch(); });
}

bool CStateCharacterChoosePushDestination::AllCandidatesOffPitch(const std::vector<SPushCandidate>& candidates) {
    return std::none_of(candidates.begin(), candidates.end(), [](const SPushCandidate& c) { return c.IsOnPitch(); });
}

bool CStateCharacterChoosePushDestination::GetPushParties(const std::vector<CCell*>& chain, size_t index,
                                                          const CCell*& pusherCell, CActorCharacter*& pusher,
                                                          CActorCharacter*& pushed) const {
    pusherCell = nullptr;
    pusher = nullptr;
    pushed = nullptr;
    if (index == 0) {
        CActorCharacter* attacker = GetCharacter();
        if (attacker == nullptr) return false;
        pusher = attacker;
        pushed = attacker->GetActionTarget();
        const CCharacterStatus* status = attacker->GetStatus();
        if (IsRealTimeFlow() && status->m_bInFight && status->m_bDisengageTried && status->m_bDisengageFailed &&
            pushed != nullptr)
            std::swap(pusher, pushed);
        pusherCell = pusher->GetCell();
        return pushed != nullptr && pusherCell != nullptr && pushed->GetCell() != nullptr;
    }
    if (index > chain.size() || index >= kMaxChain || chain[index - 1] == nullptr) return false;
    const CCell* previousCell = nullptr;
    CActorCharacter* previousPusher = nullptr;
    CActorCharacter* previousPushed = nullptr;
    if (!GetPushParties(chain, index - 1, previousCell, previousPusher, previousPushed)) return false;
    pusher = previousPushed;
    pusherCell = previousPushed->GetCell();
    pushed = CActorCharacter::OnCell(chain[index - 1]);
    return pushed != nullptr && pushed != previousPushed && pusherCell != nullptr;
}

std::vector<SPushCandidate> CStateCharacterChoosePushDestination::GetCandidatesOfPush(const std::vector<CCell*>& chain,
                                                                                    size_t index,
                                                                                    bool* sideStepApplies) {
    if (sideStepApplies != nullptr) *sideStepApplies = false;
    const CCell* pusherCell = nullptr;
    CActorCharacter* pusher = nullptr;
    CActorCharacter* pushed = nullptr;
    if (!GetPushParties(chain, index, pusherCell, pusher, pushed)) return {};
    if (index == 0) return ComputePushCandidates(pusher, pushed, true, true, sideStepApplies);
    return ComputeCandidatesFrom(pusherCell, pushed->GetCell(), false, IsRealTimeFlow());
}

CCell* CStateCharacterChoosePushDestination::ChooseAutomatically(bool& noCell) {
    noCell = true;
    const CCell* pusherCell = nullptr;
    CActorCharacter* pusher = nullptr;
    CActorCharacter* pushed = nullptr;
    if (!GetPushParties({}, 0, pusherCell, pusher, pushed)) {
        m_vCandidates.clear();
        m_bCrowdPush = false;
        return nullptr;
    }
    bool sideStep = false;
    const std::vector<SPushCandidate> candidates = ComputePushCandidates(pusher, pushed, true, true, &sideStep);
    if (PushCanUse(pusher, SKILL_GRAB) && !PushIsTeamLeader(pusher) && !PushCanUse(pushed, SKILL_SIDE_STEP) &&
        PushHasFreeNeighbour(pusherCell))
        pusher->UseSkill(SKILL_GRAB);
    if (candidates.empty()) {
        m_bCrowdPush = false;
        return nullptr;
    }
    if (AllCandidatesOffPitch(candidates)) {
        m_bCrowdPush = true;
        return nullptr;
    }
    const SPushCandidate& chosen = candidates[PushPickCandidate(candidates, pusher, pushed, sideStep)];
    noCell = !chosen.IsOnPitch();
    return chosen.GetCell();
}

void CStateCharacterChoosePushDestination::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    if (m_bDone) return;
    CActorCharacter* attacker = GetCharacter();
    if (attacker == nullptr) return;
    if (IsRealTimeFlow()) {
        bool noCell = true;
        CCell* cell = ChooseAutomatically(noCell);
        if (!m_vCandidates.empty() && (m_vPushChain.empty() || (cell != nullptr && cell->GetOccupant() == nullptr)))
            m_vPushChain.push_back(cell);
        Finish();
        return;
    }
    CActorCharacter* defender = attacker->GetActionTarget();
    CActorTeam* chooserTeam = attacker->GetTeam();
    if (!IsRulesVersionAbove(1, 1, 2, 2) && PushCanUse(defender, SKILL_SIDE_STEP) && !PushCanUse(attacker, SKILL_GRAB) &&
        defender != nullptr && PushHasFreeNeighbour(defender->GetCell())) {
        defender->UseSkill(SKILL_SIDE_STEP);
        chooserTeam = defender->GetTeam();
    }
    CActorPlayerTeam* chooser = chooserTeam != nullptr ? chooserTeam->GetPlayerTeam() : nullptr;
    if (chooser != nullptr && chooser->AskPushCharacter(false, attacker)) return;
    // No side to ask: the push is settled by the computer's rules here.
    SDK_ERRORF("Push of character %u: no player team to choose, chosen automatically",
               static_cast<unsigned>(attacker->GetNumber()));
    std::vector<CCell*> cells;
    AIChoosePushChain(*this, cells, false);
    m_vPushChain = cells;
    m_vAnswered.assign(cells.size(), true);
    Finish();
}

bool CStateCharacterChoosePushDestination::OnMessage(const Sdk::CStateMsg& msg) {
    const auto* request = Sdk::DynamicCast<CStateMsgCharacterRequestSideStep>(&msg);
    if (request == nullptr || m_bDone) return false;
    m_pRequester = request->GetCharacter();
    m_pSideStepper = request->GetOtherCharacter();
    if (m_pRequester == nullptr || m_pSideStepper == nullptr) return true;
    CActorTeam* stepperTeam = m_pSideStepper->GetTeam();
    CActorTeam* requesterTeam = m_pRequester->GetTeam();
    CActorTeam* waitingTeam = requesterTeam;
    if (stepperTeam == requesterTeam) waitingTeam = CDiceLinks::GetOpposingTeam(m_pSideStepper);
    CActorPlayerTeam* chooser = stepperTeam != nullptr ? stepperTeam->GetPlayerTeam() : nullptr;
    CActorPlayerTeam* waiting = waitingTeam != nullptr ? waitingTeam->GetPlayerTeam() : nullptr;
    if (chooser != nullptr && chooser->AskPushSideStepCharacter(m_pSideStepper)) {
        if (auto* choice = Sdk::DynamicCast<CStatePlayerTeamChoice>(chooser->GetState(0)))
            choice->SetOtherCharacter(m_pRequester);
    }
    // Only a real-time human side shows the waiting state; the others wait
    // by their own entry.
    const uint32_t realTimeHuman = CActorPlayerTeam::FLAG_REAL_TIME | CActorPlayerTeam::FLAG_HUMAN;
    if (waiting != nullptr && waiting != chooser && waiting->GetControllerFlags() == realTimeHuman)
        waiting->PushWaiting(false);
    if (chooser != nullptr) chooser->SetDecisionPending(true);
    if (waiting != nullptr && waiting != chooser) waiting->SetDecisionPending(false);
    return true;
}

void CStateCharacterChoosePushDestination::ChooseDestination(CCell* cell, uint8_t index, uint8_t last) {
    if (m_bDone) return;
    CActorCharacter* attacker = GetCharacter();
    const unsigned number = attacker != nullptr ? attacker->GetNumber() : 0u;
    if (index >= kMaxChain) {
        SDK_ERRORF("Push of character %u: push %u beyond the chain refused", number, static_cast<unsigned>(index));
        return;
    }
    bool known = m_vAnswered.size() >= index;
    for (size_t i = 0; known && i < index; ++i) known = m_vAnswered[i];
    if (known) {
        const std::vector<SPushCandidate> candidates = GetCandidatesOfPush(m_vPushChain, index);
        bool valid = false;
        if (cell == nullptr) {
            valid = HasCandidateOffPitch(candidates);
        } else {
            const SPushCandidate wanted{static_cast<int8_t>(cell->GetX()), static_cast<int8_t>(cell->GetY())};
            valid = std::find(candidates.begin(), candidates.end(), wanted) != candidates.end();
        }
        if (!valid) {
            SDK_ERRORF("Push of character %u: destination of push %u is not a candidate, refused", number,
                       static_cast<unsigned>(index));
            return;
        }
    }
    if (m_vPushChain.size() <= index) {
        m_vPushChain.resize(index + 1u, nullptr);
        m_vAnswered.resize(index + 1u, false);
    }
    m_vPushChain[index] = cell;
    m_vAnswered[index] = true;
    m_pCell = cell;
    SetAnswer(index);
    if (last == 0) return;
    for (size_t i = 0; i <= index; ++i)
        if (!m_vAnswered[i]) return;
    m_vPushChain.resize(index + 1u);
    m_vAnswered.resize(index + 1u);
    Finish();
}

void CStateCharacterChoosePushDestination::Finish() {
    m_bDone = true;
    m_bCrowdPush = !m_vPushChain.empty() && m_vPushChain.back() == nullptr;
    CActorCharacter* attacker = GetCharacter();
    CActorTeam* team = attacker != nullptr ? attacker->GetTeam() : nullptr;
    if (CActorPlayerTeam* playerTeam = team != nullptr ? team->GetPlayerTeam() : nullptr) {
        auto* choice = Sdk::DynamicCast<CStatePlayerTeamPushCharacter>(playerTeam->GetState(0));
        if (choice != nullptr && !choice->IsAnswered()) playerTeam->PostPopState(choice);
    }
    if (Sdk::CStateMachine* machine = GetOwner()) machine->PopStateIfCurrent(this);
}

bool AIChoosePushChain(CStateCharacterChoosePushDestination& push, std::vector<CCell*>& cells, bool firstOffered) {
    cells.clear();
    const CActorCharacter* attacker = push.GetCharacter();
    for (size_t k = 0; k < CStateCharacterChoosePushDestination::kMaxChain; ++k) {
        bool sideStep = false;
        const std::vector<SPushCandidate> candidates = push.GetCandidatesOfPush(cells, k, &sideStep);
        if (candidates.empty()) return !cells.empty();
        const CCell* pusherCell = nullptr;
        CActorCharacter* pusher = nullptr;
        CActorCharacter* pushed = nullptr;
        push.GetPushParties(cells, k, pusherCell, pusher, pushed);
        // A cell whose occupant takes part already cannot continue the chain.
        auto usable = [&](const SPushCandidate& candidate) {
            const CActorCharacter* occupant = CActorCharacter::OnCell(candidate.GetCell());
            if (occupant == nullptr) return true;
            if (occupant == attacker || occupant == pusher) return false;
            for (const CCell* cell : cells)
                if (CActorCharacter::OnCell(cell) == occupant) return false;
            return true;
        };
        const SPushCandidate* chosen = nullptr;
        if (firstOffered) {
            for (const SPushCandidate& candidate : candidates)
                if (usable(candidate)) {
                    chosen = &candidate;
                    break;
                }
        } else {
            const SPushCandidate& picked = candidates[PushPickCandidate(candidates, pusher, pushed, sideStep)];
            if (PushIsFree(picked)) chosen = &picked;
            for (size_t i = 0; chosen == nullptr && i < candidates.size(); ++i)
                if (!candidates[i].IsOnPitch()) chosen = &candidates[i];
            for (size_t i = 0; chosen == nullptr && i < candidates.size(); ++i)
                if (usable(candidates[i])) chosen = &candidates[i];
        }
        if (chosen == nullptr) return !cells.empty();
        CCell* cell = chosen->GetCell();
        cells.push_back(cell);
        if (cell == nullptr || cell->GetOccupant() == nullptr) return true;
    }
    return true;
}

CCell* AIChooseSideStepCell(CStateCharacterChoosePushDestination& push, CActorCharacter* pusher,
                            CActorCharacter* pushed) {
    std::vector<SPushCandidate> candidates = push.ComputePushCandidates(pusher, pushed, false, true);
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [](const SPushCandidate& c) { return !PushIsFree(c); }),
                     candidates.end());
    if (candidates.empty()) return nullptr;
    return candidates[PushPickCandidate(candidates, pusher, pushed, true)].GetCell();
}

// ============================================================== follow-up

bool AIDecideFollow(const CActorCharacter* attacker, const CActorCharacter* /*defender*/, int /*blockResult*/) {
    return attacker != nullptr && !CActorBall::IsCarrier(attacker);
}

bool CStateCharacterChooseIfFollow::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    m_bFollow = false;
    m_pFollowCell = nullptr;
    m_bWaiting = false;
    m_bBoxShown = false;
    return true;
}

void CStateCharacterChooseIfFollow::PopSelf() {
    m_bWaiting = false;
    if (Sdk::CStateMachine* machine = GetOwner()) machine->PopStateIfCurrent(this);
}

void CStateCharacterChooseIfFollow::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    if (m_bWaiting) return;
    CActorCharacter* attacker = GetCharacter();
    if (attacker == nullptr) return;
    CActorCharacter* defender = attacker->GetActionTarget();
    const bool juggernautBlitzer = PushCanUse(attacker, SKILL_JUGGERNAUT) && PushIsTeamLeader(attacker);
    if (!juggernautBlitzer && PushCanUse(defender, SKILL_FEND)) {
        m_bFollow = false;
        defender->UseSkill(SKILL_FEND);
        PopSelf();
        return;
    }
    if (PushCanUse(attacker, SKILL_FRENZY)) {
        m_bFollow = true;
        PopSelf();
        return;
    }
    if (IsRealTimeFlow()) {
        m_bFollow = false;
        PopSelf();
        return;
    }
    if (PushCanUse(attacker, SKILL_BALL_CHAIN)) {
        m_bFollow = true;
        PopSelf();
        return;
    }
    int blockResult = -1;
    const Sdk::CStateMachine* machine = GetOwner();
    if (const auto* block = machine != nullptr ? Sdk::DynamicCast<CStateCharacterBlockAction>(machine->GetState(1))
                                               : nullptr) {
        if (!block->GetPushChain().empty()) m_pFollowCell = block->GetPushChain().front();
        blockResult = block->GetBlockResult();
    }
    m_bFollow = false;
    m_bWaiting = true;
    CActorTeam* team = attacker->GetTeam();
    CActorPlayerTeam* playerTeam = team != nullptr ? team->GetPlayerTeam() : nullptr;
    if (playerTeam != nullptr) playerTeam->SetDecisionPending(true);
    CNetCommandManager* commands = CStatePlayerTeamChoice::GetCommands();
    if (IsHookActive(kHookDontFollowPushed)) {
        if (commands != nullptr) commands->MakeFollowPushed(0);
        return;
    }
    const uint32_t flags = playerTeam != nullptr ? playerTeam->GetControllerFlags() : 0u;
    if ((flags & CActorPlayerTeam::FLAG_COMPUTER) != 0) {
        if (commands != nullptr) commands->MakeFollowPushed(AIDecideFollow(attacker, defender, blockResult) ? 1 : 0);
    } else if ((flags & CActorPlayerTeam::FLAG_HUMAN) != 0) {
        // The yes/no box of the attacker's side; its buttons make command 45
        // while this state is the question's.
        const std::string text = CDiceLinks::GetFormattedText(
            kTextQuestion, CTextArgs{{"CHARA", attacker->GetName()},
                                     {"IDCHARA", CActorCharacter::NumberTextOf(attacker)},
                                     {"PUSHEDCHARA", defender != nullptr ? defender->GetName() : std::string()},
                                     {"PUSHEDIDCHARA", CActorCharacter::NumberTextOf(defender)}});
        auto answer = [this](bool yes) {
            const CActorCharacter* owner = GetCharacter();
            if (owner == nullptr || owner->GetCurrentState() != this) return;
            CChoiceAnswerHandlers handlers(CChoiceAnswerHandlers::QUESTION_FOLLOW_PUSHED, this);
            if (yes) handlers.OnYes();
            else handlers.OnNo();
        };
        CChoiceBoxes::ShowQuestion(kTextQuestion, text, team != nullptr ? team->GetIndex() : -1,
                                   [answer]() { answer(true); }, [answer]() { answer(false); });
        m_bBoxShown = true;
    }
}

bool CStateCharacterChooseIfFollow::IsHookActive(int hook) { return CDiceLinks::IsHookActive(hook); }

void CStateCharacterChooseIfFollow::Exit(Sdk::CState* next) {
    if (m_bBoxShown) CChoiceBoxes::HideQuestion();
    m_bBoxShown = false;
    CStateCharacter::Exit(next);
}

bool CStateCharacterChooseIfFollow::Update(int32_t /*dt*/) { return true; }

bool CStateCharacterChooseIfFollow::OnMessage(const Sdk::CStateMsg& msg) {
    const auto* answer = Sdk::DynamicCast<CStateMsgCharacterFollowPushed>(&msg);
    if (answer == nullptr || !m_bWaiting) return false;
    m_bFollow = answer->GetAnswer() != 0;
    CActorCharacter* attacker = GetCharacter();
    CActorTeam* team = attacker != nullptr ? attacker->GetTeam() : nullptr;
    if (CActorPlayerTeam* playerTeam = team != nullptr ? team->GetPlayerTeam() : nullptr)
        playerTeam->SetDecisionPending(false);
    PopSelf();
    return true;
}

bool CActorCharacter::PushStateThrowDiceBlock() { return PushStateTo<CStateCharacterThrowDiceBlock>(); }
bool CActorCharacter::PushStateChoosePushDestination() { return PushStateTo<CStateCharacterChoosePushDestination>(); }
bool CActorCharacter::PushStateChooseIfFollow() { return PushStateTo<CStateCharacterChooseIfFollow>(); }

} // namespace KR
