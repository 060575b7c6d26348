// Asks whether to continue a saved game: "Continue" resumes it, the second choice ("Restart
// Level" in the adventure modes, "New Game" in the others) drops it and starts anew, Cancel only
// slides the dialog away and leaves the saved game alone. The application composes the message.
#pragma once

#include "game/kit/DialogIds.h"
#include "game/kit/ZozuvaDialog.h"

#include <array>

namespace Veze
{

class GameHost;
class ZozuvaButton;

class ContinueDialog : public ZozuvaDialog
{
public:
    static constexpr int kDialogId = DialogId::kContinue;
    static constexpr int kContinueId = 0;
    static constexpr int kAnewId = 1;

    ContinueDialog(GameHost* app, const VezeString& message);
    ~ContinueDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int id) override;

    GameHost* mApp;
    std::array<ZozuvaButton*, 2> mButtons{};
};

} // namespace Veze
