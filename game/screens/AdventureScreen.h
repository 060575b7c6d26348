// The current player's statistics for the edition in play: a title with the player's name and
// four pages swiped horizontally (the edition's adventure high scores, the player's own best
// adventure scores, all-time statistics and the adventure in progress), four page dots and "Back".
#pragma once

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/data/HighScoreMgr.h"

namespace Veze
{

class AppServices;
class GameManagers;
struct GamePosition;
class PlayerInfo;
class ScreenFlow;
class ScrollWidget;
class VezeApp;
class ZozuvaButton;

class AdventureStatsWidget : public Widget
{
public:
    static constexpr int kPages = 4;

    // APP gives the texts in the player's language (English without one).
    AdventureStatsWidget(const AppServices* app, GamePosition& position, GameManagers& managers,
                         bool secondEdition);
    ~AdventureStatsWidget() override = default;

    void Draw(Graphics* g) override;
    void DrawHighScores(Graphics* g, int x, int y);
    void DrawPersonalHighScores(Graphics* g, int x, int y);
    void DrawStats(Graphics* g, int x, int y, bool current);
    void DrawStatsPageTitle(Graphics* g, int x, int y, int width, int height, const VezeString& title);
    // One labelled value ending at RIGHTX; a MAX above 0 is written after the value (" / 115").
    void DoDrawStat(Graphics* g, const wchar_t* label, int value, int labelX, int rightX, int y, int max);
    void DoDrawStat(Graphics* g, const VezeString& label, const VezeString& valueText, int labelX, int rightX,
                    int y);

    // The colour of a score row's rank (1 to 10) as 0xRRGGBB.
    static int RankColor(int rank);

    const AppServices* mApp;    // not owned; may be null
    PlayerInfo* mPlayer;        // not owned; may be null
    HighScoreList* mHighScores; // owned by the high-score manager; may be null
    int mTitleHeight = 0;

private:
    // The page at (x, y) lies outside the clip: nothing of it is drawn.
    bool Culled(Graphics* g, int x, int y) const;
    // The baseline of the first of ROWS rows under a page title.
    int FirstRowBaseline(int y, int rows) const;
    // A score row of the page at X: the rank in its colour and, with a NAME, the name and SCORE.
    void DrawScoreRow(Graphics* g, int x, int baseline, int rank, const VezeString& rankText,
                      const VezeString* name, int score);
};

class AdventureScreen : public Widget, public ButtonListener
{
public:
    static constexpr int kBackId = 1;

    AdventureScreen(VezeApp& app, ScreenFlow& flow, GamePosition& position, GameManagers& managers,
                    bool secondEdition);
    ~AdventureScreen() override;

    void Draw(Graphics* g) override;
    void KeyChar(wchar_t) override {}
    void ButtonDepress(int id) override;

    // The page nearest the view.
    int CurrentPage() const;

    const AppServices* mApp; // not owned
    ScreenFlow& mFlow;
    GamePosition& mPosition;
    AdventureStatsWidget* mStatsWidget = nullptr;
    ScrollWidget* mScrollWidget = nullptr;
    ZozuvaButton* mBackButton = nullptr;
};

} // namespace Veze
