#pragma once
// Searches of a model's scene graph by object kind and name, the pick under
// the mouse cursor, and the scene's value rows.
//
// Search flags: kSearchSubtree (2) searches the start object and its
// subtree, depth first in child order; kSearchAncestors (4) searches the
// start object and then its ancestors, moving to the parent only while the
// current object is a node. Both may be given (the subtree first). Names
// are compared without case; an empty name matches the first object of the
// kind; the first match wins. Every Find* clears its out pointer first.

#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/main/PrMath.h"

class PrAVObject;
class PrCamera;
class PrGeometry;
class PrLight;
class PrNode;

namespace KR {

class CActorBall;
class CActorCharacter;
class CCell;

constexpr int32_t kSearchSubtree = 2;
constexpr int32_t kSearchAncestors = 4;

bool FindNodeByName(PrAVObject* start, PrNode** out, const std::string& name, int32_t flags = kSearchSubtree);
bool FindGeometryByName(PrAVObject* start, PrGeometry** out, const std::string& name,
                        int32_t flags = kSearchSubtree);
bool FindObjectByName(PrAVObject* start, PrAVObject** out, const std::string& name,
                      int32_t flags = kSearchSubtree);
bool FindCameraByName(PrAVObject* start, PrCamera** out, const std::string& name, int32_t flags = kSearchSubtree);
PrNode* GetNodeByName(PrAVObject* start, const std::string& name, int32_t flags = kSearchSubtree);
PrAVObject* GetObjectByName(PrAVObject* start, const std::string& name, int32_t flags = kSearchSubtree);
bool FindFirstGeometry(PrAVObject* start, PrGeometry** out, int32_t flags = kSearchSubtree);
bool FindFirstCamera(PrAVObject* start, PrCamera** out, int32_t flags = kSearchSubtree);
PrCamera* GetFirstCamera(PrAVObject* start, int32_t flags = kSearchSubtree);
// Every light of the subtree or of the ancestor chain, in visiting order
// (appended).
void CollectLights(PrAVObject* start, std::vector<PrLight*>& out, int32_t flags = kSearchSubtree);
// Every geometry below and including start, depth first (appended).
void CollectGeometries(PrAVObject* start, std::vector<PrGeometry*>& out);

// What lies under a window point of the current game renderer's camera: the
// character or the ball (with its cell), else the point of the pitch plane
// (metres) with its match cell, the inside-pitch cell only inside the pitch.
// Every out pointer may be null. False without a renderer or camera, for a
// ray that does not go down to the pitch, or without a stadium.
bool PickAtCursor(const float point[2], CActorCharacter** character, CActorBall** ball, const CCell** cellInPitch,
                  const CCell** cell, PrPoint3* pitchPoint);

} // namespace KR
