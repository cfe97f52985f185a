#pragma once
// Every state of the match flow (one header per stage of a match).

#include "game/Game/Actors/Match/StateMatchBase.h"
#include "game/Game/Actors/Match/StateMatchEnd.h"
#include "game/Game/Actors/Match/StateMatchEndScenes.h"
#include "game/Game/Actors/Match/StateMatchKickoff.h"
#include "game/Game/Actors/Match/StateMatchKickoffEvents.h"
#include "game/Game/Actors/Match/StateMatchPreMatch.h"
#include "game/Game/Actors/Match/StateMatchScenes.h"
#include "game/Game/Actors/Match/StateMatchStopAll.h"
#include "game/Game/Actors/Match/StateMatchToss.h"
#include "game/Game/Actors/Match/StateMatchTurns.h"
