#pragma once
// A game renderer started headless from the shipped content: the null
// engine, the full image converter the game installs, the data folder and a
// copy of the shipped "Renderer" node, which a test may change before Start.

#include <gtest/gtest.h>

#include <memory>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "game/Gfx/Renderer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NullEngine.h"

namespace Test {

// The shipped "Renderer" node, or null when the content cannot be read.
inline std::unique_ptr<Sdk::CDataTree> ShippedRendererNode() {
    Sdk::CFileSystem files;
    files.SetBasePath(KRUNBALL_DATA_DIR);
    files.SetSubFolder("");
    std::unique_ptr<Sdk::CDataTree> root = Sdk::CDataParser::Load(&files, "KrunballEvergild.xml");
    if (!root) return nullptr;
    const Sdk::CDataTree* renderer = root->FindChild("Renderer");
    return renderer ? std::make_unique<Sdk::CDataTree>(*renderer) : nullptr;
}

class ShippedRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartNullEngine();
        if (!dynamic_cast<PrDevImageConverter*>(PrImageConverter::GetCurrent()))
            PrImageConverter::SetCurrent(new PrDevImageConverter);
        m_kData.SetBasePath(KRUNBALL_DATA_DIR);
        m_kData.SetSubFolder("");
        m_spNode = ShippedRendererNode();
        ASSERT_TRUE(m_spNode);
    }
    void TearDown() override {
        if (m_spRenderer) m_spRenderer->Release();
        m_spRenderer.reset();
    }
    // Starts a renderer on the node (the shipped one unless given) and the
    // data folder (the shipped one unless given).
    bool Start(Sdk::CFileSystem* data = nullptr, const Sdk::CDataTree* node = nullptr) {
        m_spRenderer = std::make_unique<KR::CRenderer>();
        return m_spRenderer->Init(node ? node : m_spNode.get(), data ? data : &m_kData, nullptr, nullptr, nullptr,
                                  m_kLog.Log(), nullptr, 320, 240);
    }

    CLogCapture m_kLog;
    Sdk::CFileSystem m_kData;
    std::unique_ptr<Sdk::CDataTree> m_spNode;
    std::unique_ptr<KR::CRenderer> m_spRenderer;
};

} // namespace Test
