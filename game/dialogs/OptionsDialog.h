// The full-screen options dialog, opened from the menus and from the board. It always offers
// the sound-effects and music volume sliders, the colour-blind box, a version line and DONE.
// Outside a game it adds Help, Demo and a Credits link; in a game MAIN MENU, the level button
// (restart the level, go on to the next one, restart the challenge or take a new level), New
// Challenge in challenge mode and Help in the playing modes. Volumes change while the sliders
// move; the colour-blind choice is committed when the dialog closes.
#pragma once

#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"
#include "game/kit/DialogIds.h"
#include "game/kit/OptionsChoices.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/OverBoardDialogs.h"

namespace Veze
{

class GameMusic;
class HyperlinkWidget;
class PlayerQuestions;
class ScreenFlow;
class ZozuvaButton;
class ZozuvaCheckbox;
class ZozuvaSlider;
class VezeApp;
struct GamePosition;

class OptionsDialog : public ZozuvaDialog,
                      public SliderListener,
                      public CheckboxListener,
                      public OptionsChoices
{
public:
    static constexpr int kDialogId = DialogId::kOptions;
    static constexpr int kMusicId = 0;
    static constexpr int kSfxId = 1;
    static constexpr int kColorblindId = 5;
    static constexpr int kHelpId = 6;
    static constexpr int kLeftHandedId = 7;
    static constexpr int kMainMenuId = 8;
    static constexpr int kLevelId = 9;
    static constexpr int kNewChallengeId = 10;
    static constexpr int kDemoId = 11;
    static constexpr int kCreditsId = 12;
    static constexpr int kLockedDialogId = DialogId::kLocked;
    // The values the trophy room and the progress screen take after a finished stage.
    static constexpr int kTrophyRoomAfterStage = 2;
    static constexpr int kProgressAfterStage = 1;

    // The screens it opens go to SCREENS, the questions it asks to QUESTIONS; DONE commits the
    // choices through QUESTIONS.
    OptionsDialog(VezeApp& app, GamePosition& position, GameMusic& music, ScreenFlow& screens,
                  PlayerQuestions& questions, bool inGame);
    ~OptionsDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void OrderInManagerChanged() override {}
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    int GetPreferredHeight(int width) override;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void SliderVal(int id, double value) override;
    void CheckboxChecked(int id, bool checked) override;

    bool IsColorblindChecked() override;
    bool IsLeftHandedChecked() override;

    // Before the board moves on to the next level: the story, trophy room or progress screen
    // when the adventure or a stage has just been finished. True when the caller should simply
    // reset the board, false when another screen was opened.
    static bool NextLevelSafteyCheck(const GamePosition& position, GameMusic& music, ScreenFlow& screens);

    ZozuvaSlider* mMusicSlider = nullptr;
    ZozuvaSlider* mSfxSlider = nullptr;
    ZozuvaCheckbox* mColorblindCheckbox = nullptr;
    // Built and read, but not offered: it is not among the children.
    ZozuvaCheckbox* mLeftHandedCheckbox = nullptr;
    ZozuvaButton* mHelpButton = nullptr;
    ZozuvaButton* mMainMenuButton = nullptr;
    ZozuvaButton* mRestartButton = nullptr;
    ZozuvaButton* mNewChallengeButton = nullptr;
    ZozuvaButton* mDemoButton = nullptr;
    ZozuvaButton* mDoneButton = nullptr;
    HyperlinkWidget* mCreditsLink = nullptr;
    bool mInGame;
    bool mMusicOn = false;
    VezeString mMusicText;
    VezeString mMusicOffText;
    VezeString mSfxText;
    VezeString mSfxOffText;
    VezeApp& mApp;                // not owned
    GamePosition& mPosition;      // not owned
    GameMusic& mMusic;            // not owned
    ScreenFlow& mScreens;         // not owned
    PlayerQuestions& mQuestions;  // not owned
    VezeString mVersionText;

private:
    OptionsDialogBoard* Board() const;
    void PressLevelButton();
    void PressDemo();
};

// Opens the options over the screen under its id, pausing the board when there is one.
OptionsDialog* DoOptionsDialog(VezeApp& app, GamePosition& position, GameMusic& music, ScreenFlow& screens,
                               PlayerQuestions& questions);

} // namespace Veze
