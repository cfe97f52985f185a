#pragma once
// Messages of the pre-match screens and the lobby's stadium choice, built
// from executed commands. Most go to the GUI actor; the "over" messages of
// the pre-match steps go to the whole actor tree.

#include "game/Game/Actors/Game/StateMsgArgs.h"

namespace KR {

KR_DECLARE_ARGS_MSG(CStateMsgGui, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgGuiGCStadiumChoice, CStateMsgGui)
KR_DECLARE_ARGS_MSG(CStateMsgGuiPreMatchRaceChoice, CStateMsgGui)
KR_DECLARE_ARGS_MSG(CStateMsgGuiPreMatchTeamChoice, CStateMsgGui)
KR_DECLARE_ARGS_MSG(CStateMsgGuiPreMatchTeamChoiceNotFound, CStateMsgGui)
KR_DECLARE_ARGS_MSG(CStateMsgGuiPreMatchPlayerReady, CStateMsgGui)
KR_DECLARE_ARGS_MSG(CStateMsgGuiPreMatchLaunchMatch, CStateMsgGui)
KR_DECLARE_ARGS_MSG(CStateMsgGuiPreMatchSetTraining, CStateMsgGui)
KR_DECLARE_ARGS_MSG(CStateMsgPreMatchAddRecruitedPlayer, CStateMsgGui)
KR_DECLARE_ARGS_MSG(CStateMsgPreMatchRecruitmentsOver, CStateMsgGui)
KR_DECLARE_ARGS_MSG(CStateMsgPreMatchAddPlayerInducement, CStateMsgGui)
KR_DECLARE_ARGS_MSG(CStateMsgPreMatchAddTeamInducement, CStateMsgGui)
KR_DECLARE_ARGS_MSG(CStateMsgPreMatchInducementsOver, CStateMsgGui)
KR_DECLARE_ARGS_MSG(CStateMsgPreMatchInducementsResultsOver, CStateMsgGui)
KR_DECLARE_ARGS_MSG(CStateMsgPreMatchPettyCashTeamChoice, CStateMsgGui)

} // namespace KR
