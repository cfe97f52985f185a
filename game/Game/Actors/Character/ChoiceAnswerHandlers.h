#pragma once
// The answer handlers of the yes/no questions a character's own choice
// states put to a human through a message box (follow the pushed player,
// use an optional skill, a second block, confirm a foul). The two buttons
// of the box are bound to a handler pair; a handler never changes the game
// itself: it closes the box and makes the lockstep command that carries the
// answer (1 yes, 0 no), in the order each question fixes, so that every
// machine and the replay get the same answer when the command executes.

#include <cstdint>
#include <functional>

namespace KR {

class CStateCharacter;

class CChoiceAnswerHandlers {
public:
    enum EQuestion : int {
        QUESTION_FOLLOW_PUSHED,      // 45: the answer; command only
        QUESTION_USE_SHADOWING,      // 50: the answer, no character; command, then both boxes closed
        QUESTION_USE_TENTACLES,      // 51: the answer; command, then both boxes closed
        QUESTION_NO_FURTHER_VICTIM,  // 52: no second victim; command only
        QUESTION_SECOND_MULTI_BLOCK, // 53: character, answer; box closed, then command
        QUESTION_USE_DIVING_TACKLE,  // 54: character, answer; box closed, then command
        QUESTION_USE_STAB,           // 56: character, answer; command, then box closed
        QUESTION_CONFIRM_FOUL,       // 43: character, answer; box closed, then command
    };
    // Closes the GUI's current message box (and the wait box when asked).
    using Closer = std::function<void(bool withWaitBox)>;

    CChoiceAnswerHandlers(EQuestion question, CStateCharacter* state, Closer closer = Closer());

    // The bound state is gone: the handlers answer nothing from now on.
    void Unbind() { m_pState = nullptr; }
    // The yes and no handlers; false (no command) without a bound state.
    bool OnYes() { return Answer(1); }
    bool OnNo() { return Answer(0); }
    // The command type the question answers with.
    int32_t GetCommandType() const;

private:
    bool Answer(uint8_t answer);
    void Close(bool withWaitBox) const;

    EQuestion m_eQuestion;
    CStateCharacter* m_pState;
    Closer m_closer;
};

} // namespace KR
