// The game renderer's developer commands, script functions, hooks, cursors
// and shader reload.

#include <cstdarg>
#include <cstdio>
#include <filesystem>

#include "Sdk/Common/Any.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/Input/InputManager.h"
#include "Sdk/Script/ScriptLua.h"
#include "Gfx/Win32/HardwareMouse.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrPixelData.h"
#include "engine3d/main/PrShaderToolkit.h"
#include "engine3d/main/PrTexture.h"
#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "game/Gfx/3DRenderer.h"
#include "game/Gfx/PitchBuilder.h"
#include "game/Gfx/Renderer.h"

namespace KR {

const char* const CRenderer::kDebugCommands[8] = {
    "ToggleShadowComputation", "ToggleLightPOV", "ReloadShaders", "ToggleRendering",
    "ToggleUpdate", "ToggleAnimUpdate", "ToggleDrawPrimitive", "ToggleGlow",
};

const char* const CRenderer::kScriptFunctions[14] = {
    "IR", "LOD", "Cursor", "CursorAnim", "RendererUpdateSelected", "RendererResetSystems",
    "RendererRemoveGuiScenes", "RendererReset3DSceneGuiManager", "SetAppCulled", "SetDimmer", "SetLightColor",
    "LogDimmer", "Mutate", "RendererEnableGui",
};

namespace {

// Script arguments of the call being served.
bool ScriptNumberArgNonZero() {
    Sdk::CScriptLua* script = Sdk::CScriptLua::GetCurrent();
    return script != nullptr && static_cast<int64_t>(script->GetNumberArg(0)) != 0;
}

std::string ScriptStringArg(int index) {
    Sdk::CScriptLua* script = Sdk::CScriptLua::GetCurrent();
    return script ? script->GetStringArg(index) : std::string();
}

int LuaRendererLOD(lua_State*) {
    g_bLODEnabled = ScriptNumberArgNonZero();
    return 1;
}

int LuaRendererUpdateSelected(lua_State*) {
    g_bUpdateSelected = ScriptNumberArgNonZero();
    return 1;
}

int LuaRendererEnableGui(lua_State*) {
    const bool on = ScriptNumberArgNonZero();
    if (CRenderer* renderer = CRenderer::GetCurrent()) renderer->SetGuiEnabled(on);
    return 1;
}

int LuaRendererCursor(lua_State*) {
    const std::string name = ScriptStringArg(0);
    Sdk::CScriptLua* script = Sdk::CScriptLua::GetCurrent();
    const int32_t layer = script ? static_cast<int32_t>(script->GetNumberArg(0)) : 0;
    if (CRenderer* renderer = CRenderer::GetCurrent()) renderer->SetCursor(name, layer);
    return 1;
}

int LuaRendererCursorAnim(lua_State*) {
    const std::string name = ScriptStringArg(0);
    if (CRenderer* renderer = CRenderer::GetCurrent()) renderer->LoadCursor(name);
    return 1;
}

int LuaRendererMutate(lua_State*) {
    if (CGameVariables* variables = CGameVariables::GetInstance()) variables->Set("GuiMutate", Sdk::CAny(true));
    return 1;
}

int LuaRendererInstantReplay(lua_State*) {
    if (CRenderer* renderer = CRenderer::GetCurrent()) renderer->StartInstantReplay(0.0f);
    return 1;
}

int LuaRendererResetSystems(lua_State*) {
    if (CRenderer* renderer = CRenderer::GetCurrent()) renderer->ResetSystems(true);
    return 1;
}

int LuaRendererRemoveGuiScenes(lua_State*) {
    if (CRenderer* renderer = CRenderer::GetCurrent()) renderer->RemoveGuiScenes();
    return 1;
}

int LuaRendererResetGuiSceneManager(lua_State*) {
    if (CRenderer* renderer = CRenderer::GetCurrent()) renderer->ResetGuiSceneManager();
    return 1;
}

// The stadium functions: they act on the current match's stadium.
double ScriptNumberArgAt(int index) {
    Sdk::CScriptLua* script = Sdk::CScriptLua::GetCurrent();
    return script != nullptr ? script->GetNumberArg(index) : 0.0;
}

// Each argument read is taken off the stack: the next one is again index 0.
int LuaRendererSetAppCulled(lua_State*) {
    const std::string node = ScriptStringArg(0);
    StadiumSetAppCulled(node, ScriptNumberArgAt(0));
    return 1;
}

int LuaRendererSetDimmer(lua_State*) {
    const std::string node = ScriptStringArg(0);
    StadiumSetDimmer(node, ScriptNumberArgAt(0));
    return 1;
}

int LuaRendererSetLightColor(lua_State*) {
    const std::string node = ScriptStringArg(0);
    const std::string property = ScriptStringArg(0);
    StadiumSetLightColor(node, property, ScriptStringArg(0));
    return 1;
}

int LuaRendererLogDimmer(lua_State*) {
    StadiumLogDimmer(ScriptStringArg(0));
    return 1;
}

} // namespace

void CRenderer::RegisterScriptFunctions() {
    Sdk::CScriptLua* script = Sdk::CScriptLua::GetCurrent();
    if (script == nullptr) return;
    const lua_CFunction functions[14] = {
        &LuaRendererInstantReplay, &LuaRendererLOD, &LuaRendererCursor, &LuaRendererCursorAnim,
        &LuaRendererUpdateSelected, &LuaRendererResetSystems, &LuaRendererRemoveGuiScenes,
        &LuaRendererResetGuiSceneManager, &LuaRendererSetAppCulled, &LuaRendererSetDimmer,
        &LuaRendererSetLightColor, &LuaRendererLogDimmer,
        &LuaRendererMutate, &LuaRendererEnableGui,
    };
    for (int i = 0; i < 14; ++i) script->RegisterFunction(kScriptFunctions[i], functions[i]);
}

// ------------------------------------------------------------ commands

bool CRenderer::RegisterDebugCommands() {
    UnregisterDebugCommands();
    CGame* game = CGame::GetInstance();
    Sdk::CInputManager* input = game ? game->GetInputManager() : nullptr;
    Sdk::CInputCommandMap* commands = input ? input->GetCommandSet() : nullptr;
    if (commands == nullptr) return true;
    using Handler = Sdk::InputCommandSlot* (*)(Sdk::CInputCommandMap&, const std::string&, CRenderer*);
    const Handler handlers[8] = {
        [](auto& c, const std::string& n, CRenderer* r) { return c.template Connect<&CRenderer::OnToggleShadowComputation>(n, r); },
        [](auto& c, const std::string& n, CRenderer* r) { return c.template Connect<&CRenderer::OnToggleLightPOV>(n, r); },
        [](auto& c, const std::string& n, CRenderer* r) { return c.template Connect<&CRenderer::OnReloadShaders>(n, r); },
        [](auto& c, const std::string& n, CRenderer* r) { return c.template Connect<&CRenderer::OnToggleRendering>(n, r); },
        [](auto& c, const std::string& n, CRenderer* r) { return c.template Connect<&CRenderer::OnToggleUpdate>(n, r); },
        [](auto& c, const std::string& n, CRenderer* r) { return c.template Connect<&CRenderer::OnToggleAnimUpdate>(n, r); },
        [](auto& c, const std::string& n, CRenderer* r) { return c.template Connect<&CRenderer::OnToggleDrawPrimitive>(n, r); },
        [](auto& c, const std::string& n, CRenderer* r) { return c.template Connect<&CRenderer::OnToggleGlow>(n, r); },
    };
    for (int i = 0; i < 8; ++i)
        if (Sdk::InputCommandSlot* slot = handlers[i](*commands, kDebugCommands[i], this))
            m_kCommandSlots.emplace_back(kDebugCommands[i], slot);
    return true;
}

void CRenderer::UnregisterDebugCommands() {
    if (m_kCommandSlots.empty()) return;
    CGame* game = CGame::GetInstance();
    Sdk::CInputManager* input = game ? game->GetInputManager() : nullptr;
    if (Sdk::CInputCommandMap* commands = input ? input->GetCommandSet() : nullptr)
        for (const auto& [name, slot] : m_kCommandSlots) commands->Disconnect(name, slot);
    m_kCommandSlots.clear();
}

void CRenderer::OnToggleShadowComputation(const Sdk::InputCommandEvent&) { m_bShadowComputation = !m_bShadowComputation; }
void CRenderer::OnToggleLightPOV(const Sdk::InputCommandEvent&) { m_bLightPOV = !m_bLightPOV; }
void CRenderer::OnReloadShaders(const Sdk::InputCommandEvent&) { ReloadShaders(); }
void CRenderer::OnToggleRendering(const Sdk::InputCommandEvent&) { m_bRendering = !m_bRendering; }
void CRenderer::OnToggleUpdate(const Sdk::InputCommandEvent&) { m_bUpdate = !m_bUpdate; }
void CRenderer::OnToggleAnimUpdate(const Sdk::InputCommandEvent&) { m_bAnimUpdate = !m_bAnimUpdate; }

void CRenderer::OnToggleDrawPrimitive(const Sdk::InputCommandEvent&) {
    if (PrDX9Renderer* engine = GetEngineRenderer()) engine->SetDrawingEnabled(!engine->IsDrawingEnabled());
}

void CRenderer::OnToggleGlow(const Sdk::InputCommandEvent&) {
    m_bGlowStep = !m_bGlowStep;
    if (GetToolkit() == nullptr) return;
    const uint32_t mask = GetActiveSteps();
    SetActiveSteps(m_bGlowStep ? mask | m_uiGlowStepBits : mask & ~m_uiGlowStepBits);
}

// ------------------------------------------------------------ shader reload

void CRenderer::ReloadShaders() {
    PrDX9Renderer* engine = GetEngineRenderer();
    PrShaderToolkit* toolkit = PrShaderToolkit::Get();
    // The compositing manager and the GUI 3-D scenes release and restore
    // their shaders around this once they exist.
    if (m_spSceneRoot) toolkit->StripSceneShaders(m_spSceneRoot, true);
    InvalidateDeviceObjects();
    RestoreDeviceObjects();
    toolkit = PrShaderToolkit::Get();
    if (m_spSceneRoot && engine) toolkit->CheckScene(m_spSceneRoot, engine);
}

// ------------------------------------------------------------ hooks

void CRenderer::OnGfxLogFormat(const char* format, va_list args) {
    if (format == nullptr) return;
    char text[1024];
    std::vsnprintf(text, sizeof(text), format, args);
    OnGfxLog(text);
}

int CRenderer::OnGfxLog(const char* text) {
    CGame* game = CGame::GetInstance();
    Sdk::CLog* log = game ? game->GetLog() : Sdk::CLog::GetCurrent();
    if (log && text) log->OpenEntry(kLogSource, 0).WriteLine(text);
    return 0;
}

PrPointer<PrPixelData> CRenderer::OnTextureLoadFailure(PrTexture* texture, uint32_t code) {
    std::string message = "Texture loading failure";
    const PrSourceTexture* source =
        texture && texture->GetRTTI()->IsKindOf(&PrSourceTexture::ms_RTTI) ? static_cast<PrSourceTexture*>(texture)
                                                                             : nullptr;
    if (source && !source->GetFileName().empty())
        message += " : " + source->GetFileName();
    else
        message += " !";
    CGame* game = CGame::GetInstance();
    if (game && game->IsDebug() && CGameVariables::GetBool("TextureFailureAssert", false))
        Sdk::Report(kLogSource, 0, Sdk::OUTPUT_WARNING, message);
    else
        OnGfxLog(message.c_str());
    return PrPixelData::MakeErrorImage(code);
}

// ------------------------------------------------------------ cursors

std::vector<std::string> CRenderer::ListCursorFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_directory(error)) continue;
        const std::string base = entry.path().stem().string();
        // "<name>_dddd" files are the frames of an animated cursor.
        if (base.size() > 5 && base[base.size() - 5] == '_') continue;
        names.push_back(base + ".tga");
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool CRenderer::LoadCursors() {
    Gfx::Win32::CHardwareMouse* mouse = GetHardwareMouse();
    if (m_pDataFileSystem == nullptr || mouse == nullptr) return false;
    const std::string folder = m_pDataFileSystem->MakePath("Cursors");
    for (const std::string& name : ListCursorFiles(folder)) mouse->RegisterAnimatedCursor(folder + "/" + name);
    return true;
}

bool CRenderer::LoadCursor(const std::string& name) {
    Gfx::Win32::CHardwareMouse* mouse = GetHardwareMouse();
    if (m_pDataFileSystem == nullptr || mouse == nullptr) return false;
    return mouse->RegisterAnimatedCursor(m_pDataFileSystem->MakePath("Cursors/" + name + ".tga"));
}

bool CRenderer::SetCursor(const std::string& name, int32_t layer) {
    CGame* game = CGame::GetInstance();
    const bool console =
        game != nullptr && (game->IsPlatform(CGame::PLATFORM_PSP) || game->IsPlatform(CGame::PLATFORM_XBOX));
    // The console platforms draw their cursor in the match-play GUI, which
    // takes no cursor yet.
    if (console) return false;
    Gfx::Win32::CHardwareMouse* mouse = GetHardwareMouse();
    if (m_pDataFileSystem == nullptr || mouse == nullptr) return false;
    return mouse->SetCursor(GetEngineRenderer(), m_pDataFileSystem->MakePath("Cursors/" + name + ".tga"), 0, 0,
                            layer);
}

} // namespace KR
