// The hub screen between start-up and play: the four mode buttons with their locks, the replays,
// options, statistics and trophies buttons, the more-games button, a speech bubble that welcomes
// the current player with a link to switch players, the update notice and the rate bubble, over
// the skin of the first edition (a sun with a turning glow) or the second (a moon).
#pragma once

#include "framework/graphics/TRect.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/kit/DialogIds.h"
#include "game/kit/PlacedPictures.h"

namespace Veze
{

class Achievements;
class GameMusic;
struct GamePosition;
struct GameSettings;
class GameStarts;
class HyperlinkWidget;
class PageResources;
class PlayerQuestions;
class Replays;
class ScreenFlow;
class SimpleButton;
class VezeApp;
class ZozuvaButton;

enum MainMenuButtonId : int
{
    MAINMENU_ADVENTURE = 0,
    MAINMENU_QUICKPLAY = 1,
    MAINMENU_DUEL = 2,
    MAINMENU_CHALLENGE = 3,
    MAINMENU_REPLAYS = 4,
    MAINMENU_OPTIONS = 5,
    MAINMENU_STATS = 6,
    MAINMENU_TROPHIES = 7,
    MAINMENU_CHANGE_USER = 9,
    MAINMENU_MORE_GAMES = 10,
    MAINMENU_UPDATE = 11,
};

class MainMenu : public Widget, public ButtonListener, public PlacedPictures
{
public:
    // The dialog id of the locked-mode notice.
    static constexpr int kLockedDialogId = DialogId::kLocked;
    // A rate text shorter than this is drawn on one line; a longer one is wrapped.
    static constexpr size_t kRateTextOneLine = 12;

    MainMenu(VezeApp& app, ScreenFlow& flow, PlayerQuestions& questions, GameStarts& starts, GameMusic& music,
             PageResources& resources, Replays& replays, Achievements& achievements, GamePosition& position,
             const GameSettings& settings);
    ~MainMenu() override;

    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    void ButtonDepress(int id) override;

    // Re-reads the current player: its last adventure positions and its badge level.
    void SyncPlayerInfo();
    // Starts the game mode the application holds, or explains why it is locked.
    void StartGame();
    // The locked-mode notice; a WIDTH below 0 keeps the default size.
    void DoNotYet(const VezeString& text, int width);
    bool HandleControlClick(int id) { return false; }
    void DrawSpeechBubble(Graphics* g, int unused1, int alpha, bool unused2);
    void DrawPelko(Graphics* g);
    void UpdatePelko();
    // The sun or moon, the characters, the welcome bubble, the more-games button and, while they
    // show, the update ribbon, the update character and the rate bubble.
    std::vector<PlacedPicture> Pictures() const override;

    VezeApp& mApp;
    ScreenFlow& mFlow;
    PlayerQuestions& mQuestions;
    GameStarts& mStarts;
    GameMusic& mMusic;
    PageResources& mResources;
    Replays& mReplays;
    Achievements& mAchievements;
    GamePosition& mPosition;
    const GameSettings& mSettings;
    int mPelkoX = -1;
    int mPelkoY = 0;
    int mTickCount = 0;
    TRect<int> mRateRect = TRect<int>(0, 0, 300, 200);
    SimpleButton* mUpdateButton = nullptr;
    bool mShowRateBubble = false;
    HyperlinkWidget* mChangeUserLink = nullptr;
    ZozuvaButton* mAdventureButton = nullptr;
    ZozuvaButton* mQuickPlayButton = nullptr;
    ZozuvaButton* mDuelButton = nullptr;
    ZozuvaButton* mChallengeButton = nullptr;
    ZozuvaButton* mStatsButton = nullptr;
    ZozuvaButton* mTrophiesButton = nullptr;
    ZozuvaButton* mReplaysButton = nullptr;
    ZozuvaButton* mOptionsButton = nullptr;
    ZozuvaButton* mMoreGamesButton = nullptr;
    // First-edition stage and level, second-edition stage and level.
    int mAdventurePos[4] = {0, 0, 11, 0};
    int mSunTicks = 0;

private:
    ZozuvaButton* MakeModeButton(int id, int textId, const wchar_t* text);
    void Layout();
    bool VovozeSkin() const;
};

} // namespace Veze
