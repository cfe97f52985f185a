#pragma once
// What the match scene's objects reach of their surroundings: the animation
// manager and the clock of the game renderer a graphics object was loaded
// with, the match's scene root and camera, and the bounding-sphere markers
// of the characters and the ball.

#include "engine3d/main/PrMath.h"

class PrCamera;
class PrNode;

namespace Gfx {
class CObject;
class CObjectInit;
} // namespace Gfx

namespace KR {

class CObject;

// ---- the animation manager of the model's game renderer (the one the model
// was loaded with when that is a game renderer, else the current one)
class CAnimManager;
class CRenderer;
CRenderer* SceneGameRenderer(const Gfx::CObject* model);
// Null when there is no game renderer or it has no animation manager.
CAnimManager* SceneAnimManager(const Gfx::CObject* model);
// Whether the model's renderer has an animation manager.
bool HasSceneAnimManager(const Gfx::CObject* model);
// The model's current animation time in seconds (0 without a manager or entry).
float GetSceneAnimationTime(Gfx::CObject* model);
// Whether the model's animation reached its target state (false without).
bool HasSceneReachedTargetState(Gfx::CObject* model);
// Plays a random variant of "Breathing" from time 0; false without a manager.
bool PlaySceneBreathing(Gfx::CObject* model);
// The clock of the model's game renderer (seconds; 0 without one).
float GetSceneClock(const Gfx::CObject* model);

// ---- the match
// The current match's scene root, or null.
PrNode* GetMatchSceneRoot();
// The current match camera's camera node, or null.
PrCamera* GetMatchCameraNode();

// ---- bounding-sphere markers: "3d/Objects/BS.pmf" loaded with the owner's
// position and renderer, hidden under the match scene root. Null when the
// model is missing, there is no target or the load fails (silently).
CObject* CreateSceneBoundsMarker(const Gfx::CObjectInit& owner, PrNode* target);
// Detaches, unloads and deletes the marker; the pointer becomes null.
void ReleaseSceneBoundsMarker(CObject*& marker);
void ShowSceneBoundsMarker(CObject* marker, bool show);
bool IsSceneBoundsMarkerShown(const CObject* marker);

} // namespace KR
