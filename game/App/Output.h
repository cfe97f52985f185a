#pragma once
// The game's message output: how warnings, errors and assertions reported
// anywhere in the game are written and shown.
//
// Text by level band: 0xF000 and above "ERROR : " + text + "\n" + "Do you
// want to exit ?"; 0x0F00 "ASSERTION : "; 0x00F0 "WARNING : "; 0x000F
// "MESSAGE : "; below that the text alone. The text is written to the game
// log at the reporter's own source location.
//
// Boxes: on the desktop platform variant, while the message-box mode is on
// (from the end of the "Actors" start to its release), an error opens an
// error box whose first answer quits and whose second lets the game go on,
// and a warning opens a warning box in debug runs; assertions never open a
// box. The boxes belong to the GUI, which reaches this output through a
// presenter; without one no box opens. In debug runs the text also goes to
// the GUI console (presenter again).
//
// An error reported while the message-box mode is off ends the game
// (RequestExit): during the start-up, before any box can be shown, an error
// is fatal.

#include <string>

#include "Sdk/Common/Output.h"

namespace KR {

// What the GUI offers the output. Every operation has a neutral default.
class IOutputPresenter {
public:
    virtual ~IOutputPresenter() = default;
    // Closes and deletes the open box, if any.
    virtual void CloseBox() {}
    // Opens an error box with the text; its first answer calls onExit, the
    // second onContinue. False when no box could be opened.
    virtual bool ShowErrorBox(const std::string& /*text*/) { return false; }
    // Opens a warning box with the text.
    virtual bool ShowWarningBox(const std::string& /*text*/) { return false; }
    // Appends the text to the GUI console's history and refreshes its view.
    virtual void AppendToConsole(const std::string& /*text*/) {}
};

class COutput : public Sdk::CAppOutput {
public:
    COutput();
    ~COutput() override;

    // Prefixes the text by its level band.
    std::string FormatMessage(const std::string& text) override;
    // Writes the text to the game log at the reporter's location and shows it
    // (see above). A message reported while another is being shown is only
    // written by its reporter, never shown.
    void ShowMessage(const std::string& formatted) override;
    // An error with the message-box mode off ends the game.
    void AfterMessage() override;

    // Message-box mode; switching it off closes an open box.
    void SetMessageBoxMode(bool on);
    bool IsMessageBoxMode() const { return m_bMessageBoxMode; }
    bool IsShowing() const { return m_bShowing; }

    // The GUI's presenter (null: none). Not owned.
    void SetPresenter(IOutputPresenter* presenter) { m_pPresenter = presenter; }
    IOutputPresenter* GetPresenter() const { return m_pPresenter; }

    // The answers of the error box: exit (quits when the message-box mode is
    // on) and continue (does nothing). Both return true.
    bool OnExitAnswer();
    bool OnContinueAnswer() { return true; }

    // The output of the running game, or null.
    static COutput* GetGameOutput();

private:
    IOutputPresenter* m_pPresenter = nullptr;
    bool m_bMessageBoxMode = false;
    bool m_bShowing = false;
};

// Ends the game: asks the game object to quit, or ends the process with exit
// code 0 when there is no game object. An error ends it with the start-up
// failure code instead.
void RequestExit();

} // namespace KR
