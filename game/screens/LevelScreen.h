// The level picker of quick play, duel and level-picking challenges: a full-screen game dialog
// titled by the mode, holding the level grid in a vertically scrolling area, two edition buttons
// that slide the grid sideways between the editions' columns and the "Main Menu" button. A tap on
// a level opens the details panel, whose "PLAY" starts the level; a tap on the random row starts
// a random unlocked level at once. The grid's position is kept in the application when a level
// starts, so that the picker opened after that game shows the same place.
#pragma once

#include "game/kit/DialogIds.h"
#include "game/kit/Edition.h"
#include "game/kit/ThumbnailDialog.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/screens/LevelThumbnailsWidget.h"

namespace Veze
{

class GameButton;
class GameManagers;
struct GamePosition;
class GameStarts;
class LevelDetailsDialog;
class PageResources;
class ScreenFlow;
class VezeApp;
class ZozuvaScrollWidget;

class LevelScreen : public ZozuvaDialog, public ThumbnailDialogListener, public LevelThumbnailsWidgetListener
{
public:
    static constexpr int kDialogId = DialogId::kLevelList;
    static constexpr int kFirstEditionButtonId = 0;
    static constexpr int kSecondEditionButtonId = 1;
    static constexpr int NUM_STAGES_GORVEL = kFirstEditionStages;
    static constexpr int NUM_STAGES_VOVOZE = kSecondEditionStages;

    LevelScreen(VezeApp& app, ScreenFlow& flow, GameStarts& starts, PageResources& resources,
                GameManagers& managers, GamePosition& position, bool fromMainMenu, bool pickForChallenge);
    ~LevelScreen() override;

    void Draw(Graphics* g) override;
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int id) override;

    void PlayPressed() override;
    void Closed() override;
    void SelectionChanged() override;
    void GetThumbnailInfo(Image** image, TRect<int>* rect) override;

    void DoPlay();
    // Whether the details panel is in the widget manager.
    bool IsPanelShown() const;

    VezeApp& mApp;
    ScreenFlow& mFlow;
    GameStarts& mStarts;
    PageResources& mResources;
    GameManagers& mManagers;
    GamePosition& mPosition;
    LevelDetailsDialog* mDetailsDialog; // owned
    GameButton* mGorvelButton;          // a child
    GameButton* mVovozeButton;          // a child
    bool mPickForChallenge;
    LevelThumbnailsWidget* mThumbnails; // the scroll area's client
    ZozuvaScrollWidget* mScrollWidget;  // a child

private:
    void RemovePanel();
    void SlideToColumn(int x);
    VezeString Title() const;
};

} // namespace Veze
