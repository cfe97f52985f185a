#pragma once
// KR::CActorGui: the GUI actor (least form), the game actor's GUI child: the
// pre-match messages of the command layer reach it (with or without its
// children). Its states are the menu
// pages and the match screens, and the GUI states the scenarios test.
//
// - KR::CStateGui: the base of the GUI actor's states.
// - KR::CStateGuiMenus: the base menu state; a plain one is an empty menu
//   page ("EmptyMenu").
// - KR::CStateGuiMatchPlayBase and KR::Win32::CStateGuiMatchPlay: the match
//   screens; each platform's screen tells whether its placement panel is
//   open (the desktop one keeps a flag; the base answers no).
// - KR::CGuiNavigationMsg: the pad and keyboard navigation's message, an
//   action code (0..13; 0..7 are the hint slots of KR::CGuiButtonHints) and
//   a value.
//
// The actor keeps the scenario-match flag (a match launched by a scenario:
// its unload goes back to the tutorial menu). Layouts, message boxes, the
// console, the menu pages and the pad navigation belong to the full GUI
// actor.

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "Sdk/App/StateMachine/State.h"
#include "Sdk/App/StateMachine/StateMsg.h"
#include "game/Game/Actors/Game/State.h"
#include "game/Game/Actors/Game/Actor.h"
#include "game/Game/Match/MatchRulesHost.h"

namespace KR {

class CActorCharacter;

// One entry of the in-game match log: its kind (2 roll, 8 re-roll used,
// 11 skill used, 52 move ...), text id, named arguments ("TEAM", "CHARA",
// "IDCHARA", "ACTION", "REQUIREDRESULT", "DICERESULT", ...), result code
// (0 none, 1 success, 2 failure) and the text as formatted (empty when
// the text id is missing).
struct SMatchLogEntry {
    int32_t iKind = 0;
    int32_t iTextId = 0;
    CTextArgs args;
    int32_t iResult = 0;
    std::string strText;

    // The value of a named argument ("" when absent).
    std::string GetArg(const std::string& name) const;
};

// A floating text shown over a character (style, character, text id).
struct SFloatingText {
    int32_t iStyle = 0;
    const CActorCharacter* pCharacter = nullptr;
    int32_t iTextId = 0;
};

class CActorGui : public CActor {
    SDK_DECLARE_CLASS(CActorGui)
public:
    CActorGui();
    ~CActorGui() override;

    bool IsScenarioMatch() const { return m_bScenarioMatch; }
    void SetScenarioMatch(bool scenarioMatch) { m_bScenarioMatch = scenarioMatch; }

    // A line of the in-game log: "GameLog(%02d): <text>" goes to the program
    // log unless the channel is 15, and the text joins the in-game log's
    // lines (the newest kInGameLogLines are kept).
    void GameLog(int32_t channel, const std::string& text, int32_t flag);
    static constexpr size_t kInGameLogLines = 64;
    const std::deque<std::string>& GetGameLogLines() const { return m_kGameLogLines; }

    // ---- match log (the in-game log panel's entries, every one kept)
    void AddMatchLogEntry(int32_t kind, int32_t textId, const CTextArgs& args, int32_t result);
    const std::vector<SMatchLogEntry>& GetMatchLog() const { return m_matchLog; }
    void ClearMatchLog() { m_matchLog.clear(); }
    // Entries of a kind (and, when textId >= 0, of that text id).
    size_t CountMatchLogEntries(int32_t kind, int32_t textId = -1) const;

    // ---- floating texts over characters (recorded; drawn by the match HUD)
    void ShowFloatingText(int32_t style, const CActorCharacter* character, int32_t textId);
    const std::vector<SFloatingText>& GetFloatingTexts() const { return m_floatingTexts; }

    // ---- message boxes the match waits on (shown or hidden; the full GUI
    // actor draws them, this form keeps whether each one is shown)
    enum EMessageBox : int { MSGBOX_DICE = 0, MSGBOX_MATCH_YES_NO, MSGBOX_OK, MSGBOX_COUNT };
    bool IsMessageBoxShown(int box) const { return box >= 0 && box < MSGBOX_COUNT && m_abMessageBoxShown[box]; }
    void SetMessageBoxShown(int box, bool shown) {
        if (box >= 0 && box < MSGBOX_COUNT) m_abMessageBoxShown[box] = shown;
    }

    // ---- match input: the lock that blocks the match's hotkeys, and the
    // in-game chat line ("InGameLog/InGame_EditableLine") being typed in
    bool IsMatchInputBlocked() const { return m_bMatchInputBlocked; }
    void SetMatchInputBlocked(bool blocked) { m_bMatchInputBlocked = blocked; }
    bool IsChatLineEditing() const { return m_bChatLineEditing; }
    void SetChatLineEditing(bool editing) { m_bChatLineEditing = editing; }

private:
    bool m_abMessageBoxShown[MSGBOX_COUNT] = {};
    bool m_bMatchInputBlocked = false;
    bool m_bChatLineEditing = false;
    std::vector<SMatchLogEntry> m_matchLog;
    std::vector<SFloatingText> m_floatingTexts;
    std::set<int32_t> m_missingTexts;
    bool m_bScenarioMatch = false;
    std::deque<std::string> m_kGameLogLines;
};

class CStateGui : public CState {
    SDK_DECLARE_CLASS(CStateGui)
public:
    CStateGui();
    ~CStateGui() override;
};

class CStateGuiMenus : public CStateGui {
    SDK_DECLARE_CLASS(CStateGuiMenus)
};

class CStateGuiMatchPlayBase : public CStateGuiMenus {
    SDK_DECLARE_CLASS(CStateGuiMatchPlayBase)
public:
    // While true the tutorial tasks leave the pad focus where it is.
    virtual bool IsNavigationHeld() const { return false; }
    virtual bool IsPlacementPanelOpen() const { return false; }
    // The pause menu over the match screen.
    virtual bool IsPauseMenuShown() const { return m_bPauseMenuShown; }
    virtual void ShowPauseMenu(bool show) { m_bPauseMenuShown = show; }

private:
    bool m_bPauseMenuShown = false;
};

namespace Win32 {

// The player-creation page of the team editor: a menu state that is also a
// state machine (its descriptor's bases are the menu state and the machine).
class CStateGuiMenuEditorCreateAPlayer : public CStateGuiMenus {
    SDK_DECLARE_CLASS(CStateGuiMenuEditorCreateAPlayer)
};

class CStateGuiMatchPlay : public CStateGuiMatchPlayBase {
    SDK_DECLARE_CLASS(CStateGuiMatchPlay)
public:
    bool IsPlacementPanelOpen() const override { return m_bPlacementPanelOpen; }
    void SetPlacementPanelOpen(bool open) { m_bPlacementPanelOpen = open; }

private:
    bool m_bPlacementPanelOpen = false;
};

} // namespace Win32

class CGuiNavigationMsg : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CGuiNavigationMsg)
public:
    explicit CGuiNavigationMsg(int32_t action = 0, int32_t value = 0) : m_iAction(action), m_iValue(value) {}
    ~CGuiNavigationMsg() override;

    int32_t GetAction() const { return m_iAction; }
    int32_t GetValue() const { return m_iValue; }

private:
    int32_t m_iAction;
    int32_t m_iValue;
};

} // namespace KR
