#pragma once
// The shared match world with the game renderer started on the null device
// from the shipped "Renderer" node, its loader over the generated data
// folder. The game runs from its data folder, so do these tests (model paths
// are relative to it); TearDown destroys the world, releases the renderer and
// goes back to the folder it came from.

#include <filesystem>
#include <memory>

#include "Sdk/Data/DataParser.h"
#include "Sdk/File/FileSystem.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "game/Gfx/Renderer.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"
#include "tests/support/NullEngine.h"

namespace MatchWorld {

class CNullRendererWorld : public CMatchWorldFixture {
protected:
    void TearDown() override {
        DestroyWorld();
        if (m_renderer) m_renderer->Release();
        m_renderer.reset();
        if (!m_previousFolder.empty()) std::filesystem::current_path(m_previousFolder);
    }
    // The game renderer from the shipped "Renderer" node, headless.
    bool StartRenderer() {
        ::Test::StartNullEngine();
        if (!dynamic_cast<PrDevImageConverter*>(PrImageConverter::GetCurrent()))
            PrImageConverter::SetCurrent(new PrDevImageConverter);
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(KRUNBALL_DATA_DIR);
        m_data.SetBasePath(KRUNBALL_DATA_DIR);
        m_data.SetSubFolder("");
        m_rendererConfig = Sdk::CDataParser::Load(&m_data, "KrunballEvergild.xml");
        Sdk::CDataTree* node = m_rendererConfig ? m_rendererConfig->FindChild("Renderer") : nullptr;
        if (node == nullptr) return false;
        m_renderer = std::make_unique<KR::CRenderer>();
        if (!m_renderer->Init(node, &m_data, nullptr, nullptr, nullptr, Log().Log(), nullptr, 320, 240)) return false;
        return m_renderer->GetObjectLoader() != nullptr || m_renderer->CreateObjectLoader(&m_data);
    }

    std::filesystem::path m_previousFolder;
    Sdk::CFileSystem m_data;
    std::unique_ptr<Sdk::CDataTree> m_rendererConfig;
    std::unique_ptr<KR::CRenderer> m_renderer;
};

} // namespace MatchWorld
