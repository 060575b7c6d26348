// The update notice: the current player's text about a newer version of the game, centred in a
// framed area beside the picture of Haske, with "Main Menu", which dismisses the notice until a
// later version is announced.
#pragma once

#include "framework/widgets/Widget.h"
#include "game/kit/ZozuvaDialog.h"

namespace Veze
{

struct GamePosition;
class PageResources;
class ScreenFlow;
class VezeApp;
class ZozuvaButton;
class ZozuvaScrollWidget;

class UpdateAvailibleWidget : public Widget
{
public:
    explicit UpdateAvailibleWidget(const GamePosition& position);

    void Draw(Graphics* g) override;
    // The fixed height of the text area, whatever the text.
    int GetPreferredHeight();

    // Copied from the current player when the notice is built.
    VezeString mUpdateText;
};

class UpdateAvailibleScreen : public ZozuvaDialog
{
public:
    static constexpr int kYesId = 0;
    static constexpr int kMainMenuId = 1;
    static constexpr int kLaterId = 2;

    UpdateAvailibleScreen(VezeApp& app, ScreenFlow& flow, PageResources& resources, GamePosition& position);
    ~UpdateAvailibleScreen() override;

    void Draw(Graphics* g) override;
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    void ButtonDepress(int id) override;

    VezeApp& mApp;
    ScreenFlow& mFlow;
    PageResources& mResources;
    GamePosition& mPosition;
    // "Yes" and "Later" are made hidden and never shown.
    ZozuvaButton* mYesButton;
    ZozuvaButton* mMainMenuButton;
    ZozuvaButton* mLaterButton;
    UpdateAvailibleWidget* mUpdateWidget; // the scroll area's client
    ZozuvaScrollWidget* mScrollWidget;    // a child
    // The character's picture belongs to the character pictures' group, which the screen loads
    // when nothing has (and then releases).
    bool mLoadedCharacterPictures = false;
};

} // namespace Veze
