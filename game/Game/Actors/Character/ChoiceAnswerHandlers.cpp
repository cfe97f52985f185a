// The answer handlers of a character's yes/no questions.
#include "game/Game/Actors/Character/ChoiceAnswerHandlers.h"

#include <utility>

#include "Sdk/Common/ClassDesc.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Net/NetCommandManager.h"

namespace KR {

CChoiceAnswerHandlers::CChoiceAnswerHandlers(EQuestion question, CStateCharacter* state, Closer closer)
    : m_eQuestion(question), m_pState(state), m_closer(std::move(closer)) {}

int32_t CChoiceAnswerHandlers::GetCommandType() const {
    switch (m_eQuestion) {
    case QUESTION_FOLLOW_PUSHED: return NetCmdFollowPushed;
    case QUESTION_USE_SHADOWING: return NetCmdUseShadowing;
    case QUESTION_USE_TENTACLES: return NetCmdUseTentacles;
    case QUESTION_NO_FURTHER_VICTIM: return NetCmdUseMultiBlock;
    case QUESTION_SECOND_MULTI_BLOCK: return NetCmdSecondMultiBlock;
    case QUESTION_USE_DIVING_TACKLE: return NetCmdDivingTackle;
    case QUESTION_USE_STAB: return NetCmdUseStab;
    case QUESTION_CONFIRM_FOUL: return NetCmdBribery;
    }
    return -1;
}

void CChoiceAnswerHandlers::Close(bool withWaitBox) const {
    if (m_closer) m_closer(withWaitBox);
}

bool CChoiceAnswerHandlers::Answer(uint8_t answer) {
    if (m_pState == nullptr) return false;
    auto* commands = Sdk::DynamicCast<CNetCommandManager>(CNetManager::GetInstance());
    CActorCharacter* character = m_pState->GetCharacter();
    auto make = [&](const auto& maker) {
        if (commands != nullptr) maker(*commands);
    };
    switch (m_eQuestion) {
    case QUESTION_FOLLOW_PUSHED: make([&](CNetCommandManager& m) { m.MakeFollowPushed(answer); }); break;
    case QUESTION_USE_SHADOWING:
        make([&](CNetCommandManager& m) { m.MakeUseShadowing(answer, nullptr); });
        Close(true);
        break;
    case QUESTION_USE_TENTACLES:
        make([&](CNetCommandManager& m) { m.MakeUseTentacles(answer); });
        Close(true);
        break;
    case QUESTION_NO_FURTHER_VICTIM: make([](CNetCommandManager& m) { m.MakeUseMultiBlock(nullptr); }); break;
    case QUESTION_SECOND_MULTI_BLOCK:
        Close(false);
        make([&](CNetCommandManager& m) { m.MakeSecondMultiBlock(character, answer); });
        break;
    case QUESTION_USE_DIVING_TACKLE:
        Close(false);
        make([&](CNetCommandManager& m) { m.MakeDivingTackle(character, answer); });
        break;
    case QUESTION_USE_STAB:
        make([&](CNetCommandManager& m) { m.MakeUseStab(character, answer); });
        Close(false);
        break;
    case QUESTION_CONFIRM_FOUL:
        Close(false);
        make([&](CNetCommandManager& m) { m.MakeBribery(character, answer); });
        break;
    }
    return true;
}

} // namespace KR
