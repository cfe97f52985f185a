#pragma once
// The match's hotkeys and the name labels over the characters.
//
// KR::CMatchHotkeys: the hotkeys object the match actor owns from its Init to
// its Release (KR::CActorMatch::CreateHotkeys). It binds the thirteen match
// commands of the "Match" input context in the input manager's command set
// and keeps the display modes they cycle (grid, tackle zones, paths). Every
// handler acts on the command's press only, and only while the match allows
// hotkeys (KR::CActorMatch::AreHotkeysAllowed).
//
// KR::CMatchNameLabel: one name label over a character: its text, its colour
// and where it floats (the character's scene position plus 3.5 m up). The
// GUI draws shown labels; headless a label keeps its values and draws
// nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Sdk/Input/InputCommand.h"

namespace KR {

class CActorMatch;

class CMatchNameLabel {
public:
    CMatchNameLabel(std::string text, const std::array<float, 3>& position);

    const std::string& GetText() const { return m_strText; }
    const std::array<float, 3>& GetPosition() const { return m_position; }
    void SetPosition(const std::array<float, 3>& position) { m_position = position; }
    const std::array<float, 3>& GetColour() const { return m_colour; }
    void SetColour(const std::array<float, 3>& colour) { m_colour = colour; }
    bool IsShown() const { return m_bShown; }
    void Show() { m_bShown = true; }
    void Hide() { m_bShown = false; }

private:
    std::string m_strText;
    std::array<float, 3> m_position{};
    std::array<float, 3> m_colour{1.0f, 1.0f, 1.0f};
    bool m_bShown = true;
};

class CMatchHotkeys {
public:
    // The commands in binding order.
    static constexpr size_t kCommandCount = 13;
    static const char* const kCommands[kCommandCount];

    // Grid mode 2: the pitch grid is hidden; modes 1 and 3 draw it.
    static constexpr int32_t kGridHidden = 2;

    explicit CMatchHotkeys(CActorMatch* match) : m_pMatch(match) {}
    ~CMatchHotkeys();
    CMatchHotkeys(const CMatchHotkeys&) = delete;
    CMatchHotkeys& operator=(const CMatchHotkeys&) = delete;

    CActorMatch* GetMatch() const { return m_pMatch; }

    // The display modes back to their starting values (grid 2, tackle zones
    // 0, paths 0, enabled 1).
    void ResetModes();
    int32_t GetGridMode() const { return m_iGridMode; }
    void SetGridMode(int32_t mode) { m_iGridMode = mode; }
    bool IsGridShown() const { return m_iGridMode == 1 || m_iGridMode == 3; }
    int32_t GetTackleZonesMode() const { return m_iTackleZonesMode; }
    void SetTackleZonesMode(int32_t mode) { m_iTackleZonesMode = mode; }
    int32_t GetPathsMode() const { return m_iPathsMode; }
    void SetPathsMode(int32_t mode) { m_iPathsMode = mode; }
    int32_t GetEnabled() const { return m_iEnabled; }

    // The binding set: attached to the input manager's command set, then the
    // commands bound in order. False (the set released) without a manager.
    bool CreateBindings(Sdk::CInputManager* manager);
    // Drops every binding and detaches the set.
    void ReleaseBindings();
    bool HasBindings() const { return m_pBindings != nullptr; }
    size_t GetBindingCount() const;

    // The handler of a command (by name, letter case ignored); what a press of
    // its key does. False for an unknown name.
    bool RunCommand(const std::string& command);

private:
    CActorMatch* m_pMatch = nullptr;
    std::unique_ptr<Sdk::CInputCommandContext> m_pBindings;
    int32_t m_iGridMode = kGridHidden;
    int32_t m_iTackleZonesMode = 0;
    int32_t m_iPathsMode = 0;
    int32_t m_iEnabled = 1;
};

} // namespace KR
