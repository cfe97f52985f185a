#pragma once
// KR::Win32::C3DSceneGUIManager: the live 3-D scenes of the menu windows (a
// player portrait, a standing player, a team, a rules illustration). Menus
// queue requests; the manager builds at most one render-target scene per
// frame, shows its texture in the requesting window and keeps the figures
// moving. The game renderer owns it and calls it every frame.
//
// Here: the set-up (render-target scene manager, preloading of the three
// scene models), the release, the request queue and its clearing, and the
// per-frame calls, which build no scene yet: a request whose window does not
// exist is dropped, as the full manager does.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sdk::MT {
class CThread;
}

namespace KR {

class CDatabase;
class CRenderer;

namespace Win32 {

class C3DSceneRT;
class C3DSceneRTManager;

// One queued scene request.
struct C3DSceneGUIRequest {
    // Kinds: 0 portrait, 1 standing player, 2 team, 3 rules illustration.
    enum { KIND_PORTRAIT = 0, KIND_STANDUP = 1, KIND_TEAM = 2, KIND_RULES = 3 };

    std::string m_strWindow;
    int32_t m_iKind = 0;
    std::string m_strCustomScene;
    CDatabase* m_pDatabase = nullptr;
    // Stopped and joined before the request is dropped.
    std::shared_ptr<Sdk::MT::CThread> m_pThread;
    uint8_t m_ucNoSharing = 0;
    uint8_t m_ucLoadOption = 0;
    uint8_t m_ucNoComposition = 0;
    uint8_t m_ucNoSkillEffects = 0;
    uint8_t m_ucViewFlag = 0;
    uint8_t m_ucDetachVariants = 0;
};

class C3DSceneGUIManager {
public:
    // The scene models loaded once by Init.
    static const char* const kPreloadedModels[3];
    static constexpr float kMaxPedestalPitch = 1.5707964f;

    C3DSceneGUIManager();
    virtual ~C3DSceneGUIManager();
    C3DSceneGUIManager(const C3DSceneGUIManager&) = delete;
    C3DSceneGUIManager& operator=(const C3DSceneGUIManager&) = delete;

    // Creates and initialises the render-target scene manager, zeroes the
    // pedestal angles and camera offsets, and preloads the three scene
    // models inside the log block "GUI Scenes preloading". True.
    virtual bool Init(CRenderer* renderer);
    // RemoveAllScenes, then the render-target scene manager is destroyed.
    virtual void Release();
    virtual void PrecacheAll();
    virtual void SetupShadersAll();

    void AddRequest(const C3DSceneGUIRequest& request);
    // Builds the last pending request (per frame).
    void BuildPendingScene(uint32_t frameMs);
    // The figures' idle chaining and effect placement (per frame).
    void UpdateSceneAnimations(uint32_t frameMs);
    // Joins every request's worker thread, then empties the queue.
    void ClearPendingRequests();
    // Clears the queue, destroys every live scene and empties its window's
    // "Image"; the camera offsets return to 0.
    void RemoveAllScenes();

    size_t GetPendingCount() const { return m_kPending.size(); }
    size_t GetSceneCount() const { return m_kScenes.size(); }
    C3DSceneRTManager* GetSceneManager() const { return m_pSceneManager.get(); }
    CRenderer* GetRenderer() const { return m_pRenderer; }
    float GetPedestalYaw() const { return m_afPedestal[0]; }
    float GetPedestalPitch() const { return m_afPedestal[1]; }
    // The models the last Init preloaded (those that loaded).
    size_t GetPreloadedCount() const { return m_uiPreloaded; }

private:
    struct LiveScene {
        C3DSceneRT* m_pScene = nullptr;
        std::string m_strWindow;
        std::string m_strImageset;
    };

    std::unique_ptr<C3DSceneRTManager> m_pSceneManager;
    std::vector<LiveScene> m_kScenes;
    std::vector<C3DSceneGUIRequest> m_kPending;
    float m_afPedestal[2] = {0.0f, 0.0f};
    float m_afCameraOffsets[3] = {0.0f, 0.0f, 0.0f};
    int32_t m_iReserved = 0;
    CRenderer* m_pRenderer = nullptr;
    size_t m_uiPreloaded = 0;
};

} // namespace Win32
} // namespace KR
