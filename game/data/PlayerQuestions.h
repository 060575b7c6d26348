// The role of the application that puts questions to the player and takes the answers: the
// scrolling messages, the options, the player roster and its name entries, and the questions
// before leaving, restarting or taking up a saved game.
#pragma once

#include "framework/util/StringUtil.h"

#include <string>

namespace Veze
{

class Dialog;

class PlayerQuestions
{
public:
    // The scrolling message dialog with that id, sliding in from above; button mode 3 shows one
    // button with the footer. An open dialog with that id goes at once, without a slide.
    virtual Dialog* DoDialogScroll(int id, bool modal, const VezeString& header, const VezeString& lines,
                                   const VezeString& footer, int buttonMode) = 0;
    // Starts the slide-off of the dialog open under that id; nothing when none is.
    virtual void DoScrollOff(int id) = 0;

    virtual void DoOptionsDialog() = 0;
    virtual void FinishOptionsDialog(bool commit, bool slide) = 0;
    virtual void DoUserDialog() = 0;
    virtual void FinishUserDialog(bool ok) = 0;
    virtual void DoCreateUserDialog() = 0;
    virtual void DoRenameUserDialog(const std::string& name) = 0;
    virtual void DoConfirmDeleteUserDialog(const std::string& name) = 0;
    virtual void DoConfirmRestartAdventureDialog() = 0;
    // Leaving a game for the main menu, asked when leaving keeps a game worth keeping.
    virtual void DoConfirmMainMenuDialog() = 0;
    // Whether to restart the level or challenge, the question placed at that y (-1: centred).
    virtual void DoConfirmRestartLevelDialog(int restY) = 0;
    virtual void DoConfirmNewChallengeDialog() = 0;
    virtual void FinishConfirmNewChallengeDialog(bool yes) = 0;
    // The answer to the saved-game question: erases the mode's saved game; true resumes it on a
    // board, false starts anew.
    virtual void FinishContinueDialog(bool continueGame) = 0;
    // The answers of the new-player and rename name entries (true for OK).
    virtual void FinishCreateUserDialog(bool ok) = 0;
    virtual void FinishRenameUserDialog(bool ok) = 0;

protected:
    ~PlayerQuestions() = default;
};

} // namespace Veze
