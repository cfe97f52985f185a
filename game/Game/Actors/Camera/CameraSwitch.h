#pragma once
// The match camera's mode switches and view records, shared by the
// scenario actions, the character and match-flow states, the camera's own
// states and the player teams. They act on the game actor's camera actor.
//
// The standard mode of a platform is the cursor camera on "Psp" and "XBox"
// and the default camera on "Win32" (the desktop, also without a game
// object).

namespace KR {

struct CCameraView;

// Puts the match camera into its automatic mode (keepView: the view is
// carried over). False without a camera actor and while a scene shot plays.
bool SwitchCameraToAutomatic(bool keepView);
// Returns the match camera to its platform's standard mode; without force a
// playing scene shot is left alone (false).
bool SwitchCameraToDefault(bool force, bool keepView);
// Writes the camera's current view into the record: the camera actor's
// part, the current state's, then its controller's. False without a
// record, a camera, a camera state or a controller.
bool SaveCameraView(CCameraView* view);
// Puts a saved view back, in the same order.
void RestoreCameraView(const CCameraView* view);

} // namespace KR
