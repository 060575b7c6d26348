/*
 * Shows a notice text taken from the current player, centred in a scroll area beside a character
 * picture. The screen builds the text widget, the scroll area and three buttons, places them in
 * Resize and deletes them itself. Main Menu is the one button that acts: it clears the player's
 * notice count and goes to the menu. The picture's resource group is loaded only if needed, and a
 * flag remembers whether to release it.
 */
#include "game/screens/UpdateAvailibleScreen.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/resources/ResourceManager.h"
#include "game/data/GamePosition.h"
#include "game/data/PageResources.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ScreenFlow.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/screens/FrontEndPage.h"

namespace Veze
{
namespace
{

constexpr int kHaskePictureId = 115;
constexpr int kHaskeIndex = 7;
constexpr const char* kCharacterPictures = "CharSelect";

} // namespace

// Without a current player the text is empty.
UpdateAvailibleWidget::UpdateAvailibleWidget(const GamePosition& position)
    : mUpdateText(position.mCurPlayer != nullptr ? position.mCurPlayer->mUpdateNoticeText : VezeString())
{
}

int UpdateAvailibleWidget::GetPreferredHeight()
{
    return UPDATEAVAILSCREEN_WIN_HEIGHT;
}

void UpdateAvailibleWidget::Draw(Graphics* g)
{
    Font* font = FONT_OVERLOAD16;
    if (font == nullptr || mParent == nullptr)
        return;
    g->SetFont(font);
    g->SetColor(Color(255, 255, 255));
    // Centred in the visible area, the scroll area, not in this widget.
    const int w = mParent->mWidth;
    const int v = mParent->mHeight;
    // The wrapped height is measured first to find the top: 100 pixels of text in an area 300 high
    // start at 100. Text taller than the area gets a negative top and starts above it.
    const int h = GetWordWrappedHeight(g, w, mUpdateText, -1);
    WriteWordWrapped(g, TRect<int>(0, (v - h) / 2, w, v), mUpdateText, -1, 0);
}

UpdateAvailibleScreen::UpdateAvailibleScreen(VezeApp& app, ScreenFlow& flow, PageResources& resources,
                                             GamePosition& position)
    : ZozuvaDialog(&app, kFrontEndPageId, true, Localized(&app, 763, L"Update Availible!"), L"", L"", 0), mApp(app),
      mFlow(flow), mResources(resources), mPosition(position),
      mUpdateWidget(new UpdateAvailibleWidget(position)), mScrollWidget(new ZozuvaScrollWidget())
{
    AddWidget(mScrollWidget);
    mScrollWidget->AddWidget(mUpdateWidget);
    // The flag is set only when this screen did the loading, so the destructor never releases a
    // group that was already loaded before it.
    if (mApp.mResourceManager != nullptr && !mApp.mResourceManager->IsGroupLoaded(kCharacterPictures))
    {
        mResources.LoadCharSelectResources();
        mLoadedCharacterPictures = true;
    }
    mYesButton = MakeButton(&mApp, kYesId, this, Localized(&mApp, 764, L"Yes"), nullptr);
    mMainMenuButton = MakeButton(&mApp, kMainMenuId, this, Localized(&mApp, 767, L"Main Menu"), nullptr);
    mLaterButton = MakeButton(&mApp, kLaterId, this, Localized(&mApp, 766, L"Later"), nullptr);
    mYesButton->SetVisible(false);
    mLaterButton->SetVisible(false);
    for (ZozuvaButton* button : {mYesButton, mMainMenuButton, mLaterButton})
        AddWidget(button);
}

UpdateAvailibleScreen::~UpdateAvailibleScreen()
{
    // The scroll area deletes its client.
    for (Widget* child : {static_cast<Widget*>(mScrollWidget), static_cast<Widget*>(mYesButton),
                          static_cast<Widget*>(mMainMenuButton), static_cast<Widget*>(mLaterButton)})
    {
        // Each child is detached before it is deleted, so the dialog keeps no pointer to a dead
        // widget.
        RemoveWidget(child);
        delete child;
    }
    if (mLoadedCharacterPictures)
        mResources.UnloadCharSelectResources();
}

void UpdateAvailibleScreen::Resize(int x, int y, int width, int height)
{
    ZozuvaDialog::Resize(x, y, width, height);
    const int left = UPDATEAVAILSCREEN_WIN_OFFSET_LEFT + mContentInsets.mLeft;
    const int top = UPDATEAVAILSCREEN_WIN_OFFSET_TOP + mContentInsets.mTop;
    // The right offset is a margin taken off the width: 1000 wide with 50 right and 350 left gives
    // 600.
    const int areaWidth = width - UPDATEAVAILSCREEN_WIN_OFFSET_RIGHT - left;
    mUpdateWidget->Resize(0, 0, areaWidth, mUpdateWidget->GetPreferredHeight());
    // The bottom offset, by contrast, is a position measured from the dialog's top: a top of 80
    // and a bottom of 400 give a height of 320.
    mScrollWidget->Resize(left, top, areaWidth, UPDATEAVAILSCREEN_WIN_OFFSET_BTM - top);
    mScrollWidget->ClientSizeChanged();
    mMainMenuButton->Move((width - mMainMenuButton->mWidth) / 2,
                          height - mMainMenuButton->mHeight - mContentInsets.mBottom / 2);
}

void UpdateAvailibleScreen::Draw(Graphics* g)
{
    ZozuvaDialog::Draw(g);
    // If the picture is not available, the notice is drawn without it.
    if (Image* haske = GetImageById(kHaskePictureId))
        g->DrawImage(haske, CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[kHaskeIndex],
                     CHARACTER_IMAGE_STORY_SCREEN_OFFSET_Y[kHaskeIndex]);
    DrawScrollAreaFrame(g, *mScrollWidget);
}

void UpdateAvailibleScreen::ButtonDepress(int id)
{
    if (id != kMainMenuId)
        return;
    // Cleared before the main menu is shown, while the player is still at hand.
    if (mPosition.mCurPlayer != nullptr)
        mPosition.mCurPlayer->mUpdateNoticeCount = 0;
    mFlow.ShowMainMenu();
}

} // namespace Veze
