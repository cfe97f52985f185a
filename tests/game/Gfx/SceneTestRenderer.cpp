#include "tests/game/Gfx/SceneTestRenderer.h"

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "tests/support/NullEngine.h"

namespace SceneTest {

bool CSceneRenderer::Start(const std::function<void(Sdk::CDataTree&)>& edit) {
    ::Test::StartNullEngine();
    if (!dynamic_cast<PrDevImageConverter*>(PrImageConverter::GetCurrent()))
        PrImageConverter::SetCurrent(new PrDevImageConverter);
    m_kData.SetBasePath(KRUNBALL_DATA_DIR);
    m_kData.SetSubFolder("");
    std::unique_ptr<Sdk::CDataTree> root = Sdk::CDataParser::Load(&m_kData, "KrunballEvergild.xml");
    Sdk::CDataTree* node = root ? root->FindChild("Renderer") : nullptr;
    if (node == nullptr) return false;
    if (edit) edit(*node);
    m_spRenderer = std::make_unique<KR::CRenderer>();
    if (!m_spRenderer->Init(node, &m_kData, nullptr, nullptr, nullptr, m_kLog.Log(), nullptr, 320, 240)) return false;
    if (m_spRenderer->GetObjectLoader() == nullptr && !m_spRenderer->CreateObjectLoader(&m_kData)) return false;
    return true;
}

void CSceneRenderer::Stop() {
    if (m_spRenderer) m_spRenderer->Release();
    m_spRenderer.reset();
}

std::string CSceneRenderer::DataPath(const std::string& file) {
    return std::string(KRUNBALL_DATA_DIR) + "/" + file;
}

} // namespace SceneTest
