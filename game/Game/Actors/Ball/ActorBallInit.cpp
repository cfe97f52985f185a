// The ball's init record.
#include "Gfx/Object.h"
#include "Sdk/Data/DataTree.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Gfx/Renderer.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorBallInit, "CActorBallInit", &KR::CActorInit::GetClassDesc())

CActorBallInit::CActorBallInit(Sdk::CDataTree* config) : CActorInit(config) {}
CActorBallInit::~CActorBallInit() = default;

bool CActorBallInit::Build(Sdk::CDataTree* ballNode, const std::string& dataFolder, CRenderer* renderer, float startX,
                           float startY) {
    SetConfig(ballNode);
    m_afStart[0] = startX;
    m_afStart[1] = startY;
    std::string model = GetDefaultModel();
    if (ballNode != nullptr) {
        if (const Sdk::CDataTree* object = ballNode->FindChild("Object"); object != nullptr && !object->GetValueString().empty()) {
            model = object->GetValueString();
        }
    }
    for (char& c : model) {
        if (c == '\\') c = '/';
    }
    const std::string path = dataFolder.empty() ? model : dataFolder + "/" + model;
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const CGame* game = CGame::GetInstance();
    const bool handheld = game != nullptr && game->IsPlatform(8);
    m_pObjectInit = std::make_unique<Gfx::CObjectInit>(path.c_str(), PrPoint3(startX * 100.0f, startY * 100.0f, 0.0f),
                                                       renderer, 0, !handheld);
    m_pObjectInit->AddTextureFolder(folder + "Textures");
    return true;
}

} // namespace KR
