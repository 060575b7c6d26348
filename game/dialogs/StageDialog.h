// The dialog that opens over the board at the start of an adventure level with the level's line
// of story beside the stage character's portrait, or on an edition's first levels beside an
// instructions picture. On the first two levels of an edition a help page about aiming or
// zooming comes first; its "Next" slides the contents down to the story page. "Ok" closes the
// dialog and lets the level begin. It draws no frame and no dimming: the board draws its
// backdrop behind it.
#pragma once

#include "game/kit/DialogIds.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/OverBoardDialogs.h"

namespace Veze
{

class GameManagers;
class LevelInfo;
class VezeApp;
struct GamePosition;

class StageDialog : public ZozuvaDialog
{
public:
    static constexpr int kDialogId = DialogId::kStage;
    static constexpr int kSlideTicks = 25;
    static constexpr int kCharacterOverlayTicks = 20;

    StageDialog(StageDialogBoard* board, VezeApp& app, const GamePosition& position, GameManagers& managers);
    ~StageDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void KeyChar(wchar_t c) override {}
    using ZozuvaDialog::MouseDown;
    void MouseDown(int x, int y, int clickCount) override {}
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int id) override;

    // The level record the dialog shows, or null.
    LevelInfo* GetLevelInfo() const;
    // Whether the level is one of the first COUNT of the pack's first stage.
    bool IsFirstStageLevelBelow(int count) const;
    // The picture of the story page: an instructions picture or the stage character's portrait.
    Image* GetStoryImage(bool* instructions) const;

    StageDialogBoard* mBoard; // not owned
    const GamePosition& mPosition;
    GameManagers& mManagers;
    int mHelpPagesLeft = 0;
    int mSlideLength = 0;
    int mSlideTick = 0;

private:
    void DrawHelpPage(Graphics* g, LevelInfo* level);
    void DrawStoryPage(Graphics* g, LevelInfo* level);
};

// Opens the stage dialog of the current level over the board: placed on the board, sliding in
// from above when asked, registered under its id and given the focus. The board's dialog-open
// flag is set. Null, opening nothing, when the current level has no record or no dialog text.
StageDialog* DoStageDialog(StageDialogBoard* board, VezeApp& app, const GamePosition& position,
                           GameManagers& managers, bool scrollIn);

} // namespace Veze
