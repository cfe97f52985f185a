#pragma once
// Messages of the pre-match screens and the lobby's stadium choice, built
// from executed commands. Most go to the GUI actor; the "over" messages of
// the pre-match steps go to the whole actor tree.

#include "game/Game/Actors/Game/StateMsgArgs.h"

namespace KR {

KR_DECLARE_ARGS_MSG(CStateMsgGuiGCStadiumChoice, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgGuiPreMatchRaceChoice, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgGuiPreMatchTeamChoice, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgGuiPreMatchTeamChoiceNotFound, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgGuiPreMatchPlayerReady, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgGuiPreMatchLaunchMatch, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgGuiPreMatchSetTraining, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgPreMatchAddRecruitedPlayer, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgPreMatchRecruitmentsOver, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgPreMatchAddPlayerInducement, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgPreMatchAddTeamInducement, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgPreMatchInducementsOver, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgPreMatchInducementsResultsOver, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgPreMatchPettyCashTeamChoice, CStateMsgArgs)
// The tackle-zone display was toggled: value 0 is the new state (1 shown).
KR_DECLARE_ARGS_MSG(CStateMsgGuiToggleTackleZones, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgGuiToggleCamera, CStateMsgArgs)
// The pitch grid is to be hidden.
KR_DECLARE_ARGS_MSG(CStateMsgGuiHideGrid, CStateMsgArgs)

} // namespace KR
