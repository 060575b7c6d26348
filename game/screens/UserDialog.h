// The player roster: a full-screen dialog that lists the player profiles by name with the current
// player first, lets the player pick one (a double tap confirms at once), and starts the rename,
// delete and create steps, which the application carries out and reports back. OK and Cancel are
// answered by the roster itself through the player questions.
#pragma once

#include "game/kit/DialogIds.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/kit/ZozuvaListWidget.h"

#include <string>

namespace Veze
{

class AppServices;
class GameManagers;
struct GamePosition;
class PlayerQuestions;
class ZozuvaButton;
class ZozuvaScrollWidget;

class UserDialog : public ZozuvaDialog, public ListListener
{
public:
    static constexpr int kDialogId = DialogId::kUserRoster;
    static constexpr int kRenameButtonId = 0;
    static constexpr int kDeleteButtonId = 1;
    static constexpr int kCreateButtonId = 2;

    UserDialog(AppServices* app, PlayerQuestions& questions, const GamePosition& position,
               GameManagers& managers);
    ~UserDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int id) override;
    void ListClicked(int id, int index, int clickCount) override;

    // The selected line's name; empty when nothing is selected.
    std::string GetSelName();
    // The selected profile was deleted: its line goes and the line above it is selected.
    void FinishDeleteUser();
    // The selected profile was renamed: its line shows NAME in the same place.
    void FinishRenameUser(const std::string& name);
    int GetMinListIndex() const { return 0; }

    PlayerQuestions& mQuestions;
    ZozuvaListWidget* mListWidget;
    ZozuvaButton* mRenameButton;
    ZozuvaButton* mDeleteButton;
    ZozuvaButton* mCreateButton;
    ZozuvaScrollWidget* mScrollWidget;
};

} // namespace Veze
