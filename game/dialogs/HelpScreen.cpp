// The how-to-play screen: layout, page turning and the page title over the text box.
#include "game/dialogs/HelpScreen.h"

#include "framework/graphics/Graphics.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/DialogButton.h"
#include "game/data/GameSettings.h"
#include "game/data/ScreenFlow.h"
#include "game/dialogs/HelpTexts.h"
#include "game/dialogs/HelpWidget.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaScrollWidget.h"

namespace Veze
{

namespace
{

constexpr int kShadowColor = 0x181439;
// The same page numbers as kHelpModePage and kHelpReplayPage in HelpTexts.h; they have to change
// together.
constexpr int kModePage = 5;
constexpr int kReplayPage = 7;

} // namespace

// Builds the child widgets but gives the pages and the scroll area no size; that is left to
// Resize. The page must be set before UpdateButtons, which reads it from the help widget.
HelpScreen::HelpScreen(VezeApp& app, const GameSettings& settings, ScreenFlow& flow, bool inDuel)
    : ZozuvaDialog(&app, kDialogId, true, Localized(&app, 210, L"How to Play"), L"",
                   Localized(&app, 211, L""), 3),
      mApp(app), mSettings(settings), mFlow(flow), mInDuel(inDuel)
{
    mCenterYesButton = true;
    if (mYesButton)
        mYesButton->mLabel = Localized(&mApp, 212, L"OK");
    mNextButton =
        MakeButton(&mApp, kNextButtonId, this, Localized(&mApp, 213, L"Next"), IMAGE_DLG_RIGHT_ARROW_BUTTON);
    AddWidget(mNextButton);
    mPrevButton = MakeButton(&mApp, kPrevButtonId, this, Localized(&mApp, 214, L"Previous"),
                             IMAGE_DLG_LEFT_ARROW_BUTTON);
    AddWidget(mPrevButton);
    mHelpWidget = new HelpWidget(&mApp);
    mScrollWidget = new ZozuvaScrollWidget();
    mScrollWidget->mShadowColor = kShadowColor;
    mScrollWidget->AddWidget(mHelpWidget);
    AddWidget(mScrollWidget);
    mHelpWidget->SetCurPage(1);
    UpdateButtons();
}

// The bindings of the "Help" group are dropped before the group is deleted, so that none is left
// referring to a deleted resource. Each child is taken out of the dialog before its deletion, so
// the dialog keeps no pointer to it.
HelpScreen::~HelpScreen()
{
    if (mApp.mResourceManager != nullptr)
    {
        UnbindResourcesByName("Help");
        mApp.mResourceManager->DeleteResources("Help");
        mApp.CleanSharedImages();
    }
    // The scroll area owns the pages widget.
    for (Widget* child : {static_cast<Widget*>(mNextButton), static_cast<Widget*>(mPrevButton),
                          static_cast<Widget*>(mScrollWidget)})
    {
        RemoveWidget(child);
        delete child;
    }
}

int HelpScreen::GetCurPage() const
{
    // The help widget holds the only page number; the screen keeps no copy that could get out of
    // step.
    return mHelpWidget->GetCurPage();
}

// Hiding the arrows at the ends is what keeps TurnPage within pages 1 to 13. It must run after
// every page change.
void HelpScreen::UpdateButtons()
{
    mNextButton->mVisible = GetCurPage() != kHelpPageCount;
    mPrevButton->mVisible = GetCurPage() != 1;
}

// Takes the page as a parameter rather than reading the current one, so TurnPage can measure the
// next page before showing it.
int HelpScreen::GetScrollHeight(const AppServices* app, int page)
{
    const int rows = page == kReplayPage ? 3 : 4;
    return HelpWidget::GetSummaryHeight(app, page) + rows * HelpWidget::GetRowPitch(page);
}

// The base class goes first, because the code below uses mWidth and shifts the OK button from the
// height where the base left it. The pages widget gets the height of the current page, so the
// scroll range fits it.
void HelpScreen::Resize(int x, int y, int width, int height)
{
    ZozuvaDialog::Resize(x, y, width, height);
    mHelpWidget->Resize(0, 0, width - HELPSCREEN_SCROLL_INSET_W, GetScrollHeight(&mApp, GetCurPage()));
    mScrollWidget->Resize(HELPSCREEN_SCROLL_INSET_W, HELPSCREEN_SCROLL_Y,
                          mWidth - 2 * HELPSCREEN_SCROLL_INSET_W, HELPSCREEN_SCROLL_H);
    if (mYesButton)
    {
        DialogButton* ok = mYesButton.get();
        ok->Resize((mWidth - ok->mWidth) / 2, ok->mY + HELPSCREEN_BTN_Y, ok->mWidth, ok->mHeight);
    }
    mNextButton->Resize(HELPSCREEN_NEXT_BTN_X, HELPSCREEN_NEXT_BTN_Y, HELPSCREEN_BTN_W, mNextButton->mHeight);
    mPrevButton->Resize(HELPSCREEN_PREV_BTN_X, HELPSCREEN_NEXT_BTN_Y, HELPSCREEN_BTN_W, mPrevButton->mHeight);
}

void HelpScreen::Draw(Graphics* g)
{
    ZozuvaDialog::Draw(g);
    // The box reaches beyond the scroll area by the same offset above and below, hence twice the
    // offset in its height.
    const TRect<int> box(mScrollWidget->mX, mScrollWidget->mY - HELPSCREEN_SCROLL_INFLATE_OFFSET_Y,
                         mScrollWidget->mWidth,
                         mScrollWidget->mHeight + 2 * HELPSCREEN_SCROLL_INFLATE_OFFSET_Y);
    if (IMAGE_DLG_TEXTRECT != nullptr)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(0, 0, 0, 127));
        MyDrawImageBox(g, box, IMAGE_DLG_TEXTRECT);
        // Colorizing is switched off again so that later images are not drawn in the
        // half-transparent black.
        g->SetColorizeImages(false);
    }
    g->SetColor(Color::White);
    g->SetFont(FONT_OVERLOAD16OUTLINE);
    if (g->GetFont() != nullptr)
        WriteCenteredLine(g, HELPSCREEN_TITLE_Y, GetHelpPageTitle(&mApp, GetCurPage()));
}

// The step is 1 or -1, and the target is not checked here. SetCurPage would clamp it, but the
// height is computed from the unclamped number.
void HelpScreen::TurnPage(int step)
{
    const int page = GetCurPage();
    // Opened from the game's menu, the game-modes page has nothing to offer.
    if (mSettings.mLoadResourcesOnDemand && mFlow.CurrentBoard() != nullptr)
    {
        // Page 5 is jumped in both directions: from 4 a step of 1 becomes 2 and leads to 6, and
        // from 6 a step of -1 becomes -2 and leads back to 4.
        if (page == kModePage - 1 && step == 1)
            step = 2;
        else if (page == kModePage + 1 && step == -1)
            step = -2;
    }
    // The pages widget takes the new page's height before the scroll area is told that its content
    // size changed; in the other order it would work with the old height. The final scroll starts
    // the new page at its top.
    mHelpWidget->Resize(0, 0, mApp.mWidth - HELPSCREEN_SCROLL_INSET_W, GetScrollHeight(&mApp, page + step));
    mScrollWidget->ClientSizeChanged();
    mHelpWidget->SetCurPage(page + step);
    UpdateButtons();
    mScrollWidget->ScrollToMin(false);
}

// Any id other than the two arrows closes the screen, which covers the OK button. A further button
// would need its own branch before the last one.
void HelpScreen::ButtonDepress(int id)
{
    if (id == kNextButtonId)
        TurnPage(1);
    else if (id == kPrevButtonId)
        TurnPage(-1);
    else
        mFlow.EndHelpScreen();
}

} // namespace Veze
