// Asks whether to continue a saved game: "Continue" resumes it, the second choice ("Restart
// Level" in the adventure modes, "New Game" in the others) drops it and starts anew, Cancel only
// slides the dialog away and leaves the saved game alone. The application composes the message.
#pragma once

#include "game/data/GameMode.h"
#include "game/kit/DialogIds.h"
#include "game/kit/ZozuvaDialog.h"

#include <array>

namespace Veze
{

class PlayerQuestions;
class VezeAppBase;
class ZozuvaButton;

class ContinueDialog : public ZozuvaDialog
{
public:
    static constexpr int kDialogId = DialogId::kContinue;
    static constexpr int kContinueId = 0;
    static constexpr int kAnewId = 1;

    // The labels follow MODE; the answer goes to QUESTIONS.
    ContinueDialog(VezeAppBase* app, PlayerQuestions& questions, GameMode mode, const VezeString& message);
    ~ContinueDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int id) override;

    VezeAppBase* mApp;          // not owned
    PlayerQuestions& mQuestions; // not owned
    std::array<ZozuvaButton*, 2> mButtons{};
};

} // namespace Veze
