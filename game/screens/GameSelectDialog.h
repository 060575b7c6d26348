// The edition chooser: between a main-menu choice (adventure, challenges, statistics or trophies)
// and where it leads, the player picks the first or the second edition with one of two large
// picture buttons. The dialog starts the chosen flow itself and reports nothing to the
// application's dialog handler.
#pragma once

#include "game/data/ScreenFlow.h"
#include "game/kit/DialogIds.h"
#include "game/kit/ZozuvaDialog.h"

namespace Veze
{

struct GamePosition;
class GameStarts;
class PlayerQuestions;
class VezeApp;
class ZozuvaButton;

class GameSelectDialog : public ZozuvaDialog
{
public:
    static constexpr int kDialogId = DialogId::kGameSelect;
    static constexpr int kFirstEditionId = 0;
    static constexpr int kSecondEditionId = 1;

    GameSelectDialog(VezeApp& app, ScreenFlow& flow, PlayerQuestions& questions, GameStarts& starts,
                     GamePosition& position, const VezeString& title, int type);
    ~GameSelectDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int id) override;

    VezeApp& mApp;
    ScreenFlow& mFlow;
    PlayerQuestions& mQuestions;
    GameStarts& mStarts;
    GamePosition& mPosition;
    int mType;
    // Beside the dialog in the widget manager, not children; owned.
    ZozuvaButton* mFirstEditionButton;
    ZozuvaButton* mSecondEditionButton;

private:
    void ChooseEdition(int pack);
    void Back();
};

} // namespace Veze
