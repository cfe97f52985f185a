// KR::CRenderer: the effects manager and the replay participants.

#include "game/Gfx/InstantReplayManager.h"
#include "game/Gfx/Renderer.h"

namespace KR {

bool CRenderer::InitFXManager(const Sdk::CDataTree* /*node*/) { return true; }

void CRenderer::ReleaseFXManager() {}

void CRenderer::UpdateFXManager(uint32_t /*dtMs*/) {}

void CRenderer::ResetFXManager(int32_t /*argument*/) {}

void CRenderer::CollectReplayParticipants(int /*group*/, std::vector<IReplayParticipant*>& /*out*/) {}

} // namespace KR
