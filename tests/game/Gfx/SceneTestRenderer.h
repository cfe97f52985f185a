#pragma once
// The game renderer of the match-scene tests: started headless from the
// shipped "Renderer" node on the null device, with its object loader over
// the generated data folder.

#include <functional>
#include <memory>
#include <string>

#include "Sdk/File/FileSystem.h"
#include "game/Gfx/Renderer.h"
#include "tests/support/LogCapture.h"

namespace SceneTest {

class CSceneRenderer {
public:
    // False (with the log in the failure) when the renderer cannot start.
    // edit, when given, changes the shipped "Renderer" node first.
    bool Start(const std::function<void(Sdk::CDataTree&)>& edit = nullptr);
    void Stop();
    ~CSceneRenderer() { Stop(); }

    KR::CRenderer* Get() const { return m_spRenderer.get(); }
    // The generated file's full path.
    static std::string DataPath(const std::string& file);
    std::string LogText() const { return m_kLog.All(); }

private:
    ::Test::CLogCapture m_kLog;
    Sdk::CFileSystem m_kData;
    std::unique_ptr<KR::CRenderer> m_spRenderer;
};

} // namespace SceneTest
