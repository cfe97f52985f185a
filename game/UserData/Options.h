#pragma once
// KR::COptions: the user's option set, reached through the user data.
//
// Option keys are slash-separated paths ("Video/Resolution", "Language",
// "Cinematics/Enable" ...) whose values are texts. A key is looked up in
// the user's own options first and, when absent there, in the selected
// configuration preset: the preset-index-th child "Options" of the node
// "Config" under the start-up configuration's "Game" node. The preset index
// is "Config"/"Default" (2 when absent), limited to the presets present.
//
// Not done yet: the user's options file "Config.xml" (so the user's own
// options are empty and every value comes from the preset), the automatic
// preset choice from the hardware profile, the setters, the supported
// values and the video modes (no current video mode: GetCurrentVideoMode
// is null).

#include <string>

#include "Sdk/Common/NonCopyable.h"

namespace Sdk {
class CDataTree;
class CLog;
class C3DVideoMode;
} // namespace Sdk

namespace KR {

class COptions : public Sdk::CNonCopyable {
public:
    static constexpr int kDefaultPresetIndex = 2;

    COptions();
    virtual ~COptions();

    // gameNode: the start-up configuration's "Game" node (may be null).
    // Selects the preset and logs "Selected configuration preset : %d"
    // inside the block "Initialize options system". True.
    virtual bool Init(const Sdk::CDataTree* gameNode, Sdk::CLog* log = nullptr);
    virtual void Release();

    // The option's text; empty when neither the user's options nor the
    // selected preset hold the key.
    std::string GetValue(const std::string& key) const;
    // Integer and boolean reads of a value (atoi: non-zero is true).
    int GetInt(const std::string& key) const;
    bool GetBool(const std::string& key) const { return GetInt(key) != 0; }

    std::string GetDesiredLanguage() const { return GetValue("Language"); }
    bool AreCinematicsEnabled() const { return GetBool("Cinematics/Enable"); }
    bool IsFullscreen() const { return GetBool("Video/Fullscreen"); }
    int GetFrequency() const { return GetInt("Video/Frequency"); }

    Sdk::C3DVideoMode* GetCurrentVideoMode() const { return nullptr; }
    const Sdk::CDataTree* GetPresetNode() const { return m_pPresetNode; }
    int GetPresetIndex() const { return m_iPresetIndex; }
    // The user's own options (null until the options file is read).
    const Sdk::CDataTree* GetUserTree() const { return nullptr; }
    // The options file was created during this run.
    bool WasCreated() const { return false; }

private:
    const Sdk::CDataTree* m_pPresetNode = nullptr;
    int m_iPresetIndex = kDefaultPresetIndex;
};

} // namespace KR
