#pragma once
// What the catch, pick-up, kick-off and touchdown states read and ask of the
// match around them: the ball (its carriers, its flight), the rolls of the
// catch and the pick-up, the statistics switch, the awards' points, the
// match time, floating texts and commentary, the GUI layouts of the
// cinematics and the camera. One place, so that those states read the
// match actors the same way everywhere, and headless runs stay null-safe.

#include <cstdint>
#include <string>
#include <vector>

namespace Sdk {
class CState;
}

class PrCamera;

namespace KR {

class CActorBall;
class CActorCamera;
class CActorCharacter;
struct SMatchWorldTuning;

class CCatchLinks {
public:
    // The range limit of a long bomb (position units).
    static constexpr float kLongBombLimit = 27.137929f;
    // Commentary kinds of the sound actor.
    static constexpr int kCommentBallRecoverMiss = 0;
    static constexpr int kCommentBallRecoverSuccess = 1;
    static constexpr int kCommentRestart = 17;

    // ---- the match
    // The match's ball, or the bomb while one is in play (null without).
    static CActorBall* GetBallOrBomb();
    // The match's ball itself (never the bomb; null without).
    static CActorBall* GetBall();
    // The match's character tuning (all defaults without a match).
    static const SMatchWorldTuning& GetWorldTuning();
    // The match keeps no statistics of this match (false: the match keeps
    // no such switch yet).
    static bool IsNoStatistics();
    // The match time of an event: turn-based, the turn counter plus 1;
    // real-time, the match clock (0: the match keeps none yet).
    static int32_t GetMatchTime();
    // The character stands on the end row where its team scores (row 0 for
    // the side that gains ground towards row 0, the last row for the other).
    static bool IsOnScoringRow(const CActorCharacter* character);
    // The points of an award (CActorCharacter::EBallAward) from the
    // character manager's experience gains (0 without a manager).
    static int32_t GetAwardPoints(int award);

    // ---- the ball
    static CActorCharacter* GetLastCarrier(const CActorBall& ball);
    static CActorCharacter* GetTargetReceiver(const CActorBall& ball);
    // The flight's arrival delay and target character (the ball reaches the
    // character's hands that many ms later).
    static void SetFlightArrival(CActorBall& ball, int32_t delayMs, CActorCharacter* target);
    // The ball bounces off the character (one cell in a random direction).
    static void BounceBall(CActorBall& ball);
    // The ball comes to rest where it is (idle, nothing flies).
    static void RestBall(CActorBall& ball);
    // The ball flies (mode 2) from start to end (pitch metres, at the
    // flight's current height) with the flight parameter, leaving after the
    // release delay (ms); it is launched.
    static void LaunchBall(CActorBall& ball, const float start[2], const float end[2], float parameter,
                           int32_t releaseDelayMs);

    // ---- the rolls
    static int PickUpTest(CActorCharacter* subject, float value);
    static int CatchTest(CActorCharacter* subject, float value);
    // Push the roll's dice-throw state on the character (false: none pushed).
    static bool PushPickUpRoll(CActorCharacter* character);
    static bool PushCatchRoll(CActorCharacter* character);

    // ---- presentation (null-safe)
    static void ShowFloatingText(int style, const CActorCharacter* character, int32_t textId);
    static void PlayComment(const CActorCharacter* character, int kind);
    // A refused action's log line.
    static void LogRefusal(const std::string& line);

    // GUI layouts, loaded and unloaded by name. A layout whose file the data
    // folder does not hold is logged ("Layout not found: <name>") and play
    // goes on without it; a second load of a loaded layout changes nothing.
    static bool LoadLayout(const std::string& name);
    static void UnloadLayout(const std::string& name);
    static bool IsLayoutLoaded(const std::string& name);
    static const std::vector<std::string>& GetLoadedLayouts();
    // Forgets every loaded layout (a match's end).
    static void UnloadAllLayouts();

    // ---- the camera (null-safe)
    static CActorCamera* GetCamera();
};

} // namespace KR
