// The "More Games!" page: a list of pictures, one per game named in the bundle's list file
// "net_content/<resolution>/more_games.xml", under a short description from the same file. A tap
// on a picture opens that game's web address outside the application; "BACK" returns to the menu.
#pragma once

#include "framework/widgets/Widget.h"
#include "game/kit/ZozuvaDialog.h"

#include <string>
#include <vector>

namespace Veze
{

class ScreenFlow;
class VezeApp;
class Image;
class ZozuvaButton;
class ZozuvaScrollWidget;

class MoreGamesListWidget : public Widget
{
public:
    // Gap between two rows.
    static constexpr int kRowGap = 2;

    struct GameInfo
    {
        Image* mImage; // owned by the list
        std::string mLink;
    };

    explicit MoreGamesListWidget(VezeApp& app);
    ~MoreGamesListWidget() override;

    void Draw(Graphics* g) override;
    using Widget::MouseUp;
    void MouseUp(int x, int y, int clickCount) override;
    // Takes IMAGE; a row without a picture is not added (and the link dropped).
    void AddRow(Image* image, const std::string& link);
    int GetPreferredHeight();

    VezeApp& mApp;
    std::vector<GameInfo> mGames;
};

class MoreGamesScreen : public ZozuvaDialog
{
public:
    MoreGamesScreen(VezeApp& app, ScreenFlow& flow);
    ~MoreGamesScreen() override;

    void Draw(Graphics* g) override;
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    void ButtonDepress(int id) override;
    // Reads the list file into the rows and the description.
    void LoadGames();

    VezeApp& mApp;
    ScreenFlow& mFlow;
    ZozuvaButton* mBackButton;         // a child
    MoreGamesListWidget* mListWidget;  // the scroll area's client
    ZozuvaScrollWidget* mScrollWidget; // a child
    VezeString mGamesText;
};

} // namespace Veze
