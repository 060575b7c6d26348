// The challenge picker and its grid: the display list, drawing with row culling, taps, the big
// picture of the selected challenge, the details panel and the start of a challenge.
#include "game/screens/TrophyScreen.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/ScrollWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/GameManagers.h"
#include "game/data/GamePosition.h"
#include "game/data/PageResources.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ScreenFlow.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/screens/PickerCommon.h"
#include "game/screens/TrophyDetailsDialog.h"

#include <algorithm>
#include <memory>

namespace Veze
{
namespace
{

constexpr int kOneButtonMode = 3;
constexpr int kOutline = 0x808080;
constexpr int kRowAlpha = 127;
constexpr int kStarInset = 4;
// Has to equal kPerPage: the drawing and tap code step through columns with this constant, but
// turn a cell into an index with kPerPage.
constexpr int kColumns = 5;

// Distance between the left edges of neighbouring thumbnails. Drawing, hit testing and
// GetSelectedRect share it, so a tap lands on the cell that was drawn there.
int ThumbStep()
{
    return TROPHY_SCR_THUMB_W + TROPHY_SCR_THUMB_GAP_W;
}

void DrawQuestionMark(Graphics* g, const TRect<int>& rect)
{
    if (Image* mark = IMAGE_DLG_QUESTIONMARK)
        g->DrawImage(mark, rect, TRect<int>(0, 0, mark->GetWidth(), mark->GetHeight()));
}

} // namespace

// Has to run before a grid is laid out or drawn, since the row pitch, the widget's width and the
// centring of the scroll area are all read from these two values.
void ComputeChallengeGridMetrics()
{
    ChallengeGrid::ROW_HEIGHT = TROPHY_SCR_THUMB_H + TROPHY_SCR_CAPTION_H + 2 * TROPHY_SCR_THUMB_GAP_W;
    // Five thumbnails have four gaps between them, plus an inset at each side.
    ChallengeGrid::ROW_WIDTH =
        5 * TROPHY_SCR_THUMB_W + 2 * TROPHY_SCR_THUMB_INSET_W + 4 * TROPHY_SCR_THUMB_GAP_W;
}

bool IsRandomChallenge(const TrophyInfo& trophy)
{
    // The empty test comes first because front() on an empty vector is undefined.
    return !trophy.mLevels.empty() && IsChosenLevelEntry(trophy.mLevels.front());
}

bool IsPickChallenge(const TrophyInfo& trophy)
{
    // The size test both protects front() and rules out longer challenges that merely begin with
    // "pick"; those still count as random in IsRandomChallenge.
    return trophy.mLevels.size() == 1 && strcasecmp(trophy.mLevels.front().c_str(), "pick") == 0;
}

// The grid.

TrophyThumbnailsWidget::TrophyThumbnailsWidget(GamePosition& position, GameManagers& managers,
                                               PageResources& resources,
                                               TrophyThumbnailsWidgetListener* listener)
    : mPosition(position), mManagers(managers), mResources(resources), mListener(listener)
{
    // Builds one entry per catalogue position, so that an index into mDisplayInfo is page *
    // kPerPage + column everywhere else. Index 12, for example, is page 2, slot 2.
    TrophyMgr& trophies = mManagers.Trophies();
    PlayerInfo* player = mPosition.mCurPlayer;
    const int n = trophies.GetNumTrophies();
    // A negative count would become a huge size_t, so it is raised to zero before the cast.
    mDisplayInfo.reserve(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
    {
        TrophyDisplayInfo entry;
        entry.mPage = trophies.GetTrophyPage(i / kPerPage);
        const size_t slot = size_t(i % kPerPage);
        // The entry borrows the challenge from its page, so the catalogue must outlive this
        // widget. A page with fewer than five challenges leaves mTrophy null for the remaining
        // slots.
        if (entry.mPage != nullptr && slot < entry.mPage->mTrophies.size())
            entry.mTrophy = entry.mPage->mTrophies[slot].get();
        if (entry.mTrophy != nullptr)
        {
            // Completion is read once, here. A challenge completed later shows its star only in a
            // newly built grid.
            entry.mCompleted = player != nullptr && player->GetmTrophySet().count(entry.mTrophy->mId) > 0;
            entry.mRandom = IsRandomChallenge(*entry.mTrophy);
        }
        // Empty cells are pushed too; skipping them would shift the index of every later
        // challenge.
        mDisplayInfo.push_back(entry);
    }
}

TrophyThumbnailsWidget::~TrophyThumbnailsWidget()
{
    delete mSelectedPicture;
}

int TrophyThumbnailsWidget::GetPreferredWidth() const
{
    return ChallengeGrid::ROW_WIDTH;
}

int TrophyThumbnailsWidget::RowPitch() const
{
    // TrophyScreen::Resize adds up the same two values for the grid's total height, so a change
    // here has to be made there as well.
    return TROPHY_SCR_ROW_GAP_W + ChallengeGrid::ROW_HEIGHT;
}

int TrophyThumbnailsWidget::FirstPage() const
{
    // Maps the top row on screen to a catalogue page. With level pack 1 the top row is page 8,
    // whose first challenge has index 40; otherwise it is page 0 and index 0.
    return gGameLevelPack == 1 ? kFirstEditionPages : 0;
}

void TrophyThumbnailsWidget::DrawPicture(Graphics* g, const TrophyDisplayInfo& entry, const TRect<int>& rect)
{
    if (entry.mTrophy == nullptr)
        return;
    LevelInfo* level = nullptr;
    // The first entry of a random challenge is a keyword and not a level name, so no lookup is
    // tried and the question mark is drawn.
    if (!entry.mRandom && !entry.mTrophy->mLevels.empty())
        level = mManagers.Stages().GetLevelInfoByName(entry.mTrophy->mLevels.front());
    if (level != nullptr)
        DrawLevelThumbnail(g, level->mStageNum, level->mLevelNum, rect);
    else
        DrawQuestionMark(g, rect);
}

void TrophyThumbnailsWidget::Draw(Graphics* g)
{
    mResources.LoadQuickplayResources();
    const int pages = mManagers.Trophies().GetNumPagesCurGame();
    // The visible part of the grid in its own coordinates. mY goes negative as the grid scrolls
    // up: at mY = -400 in a parent 600 high, the band covers 400 to 1000, and rows outside it are
    // skipped.
    const TRect<int> band(0, -mY, mWidth, mParent != nullptr ? mParent->mHeight : mHeight);
    for (int p = 0; p < pages; ++p)
    {
        // Two row numbers are in use: p counts rows on screen and sets the position and colour,
        // while page counts through the whole catalogue and selects the title and challenges.
        const int page = p + FirstPage();
        const int rowY = p * RowPitch();
        const TRect<int> rowRect(0, rowY, ChallengeGrid::ROW_WIDTH, ChallengeGrid::ROW_HEIGHT);
        if (!band.Intersects(rowRect))
            continue;
        g->SetColorizeImages(true);
        g->SetColor(Color(GetColorForStage(p, gGameLevelPack, true), kRowAlpha));
        MyDrawImageBox(g, rowRect, IMAGE_DLG_GROUPRECT);
        // Colorizing is meant for the row's box alone and goes off before the thumbnails, which
        // are images too and would take the tint.
        g->SetColorizeImages(false);

        g->SetColor(Color(255, 255, 255));
        // Without page data or a loaded font the row only loses its title; its cells are still
        // drawn.
        if (TrophyPage* info = mManagers.Trophies().GetTrophyPage(page);
            info != nullptr && FONT_CAPTION != nullptr)
        {
            g->SetFont(FONT_CAPTION);
            WriteCenteredLine(g, rowY + TROPHY_SCR_CAPTION_H - TROPHY_SCR_CAPTION_GAP_H, info->mName);
        }
        const int y = rowY + TROPHY_SCR_CAPTION_H;
        for (int c = 0; c < kColumns; ++c)
        {
            const size_t index = size_t(page * kPerPage + c);
            if (index < mDisplayInfo.size())
                DrawThumbnail(g, mDisplayInfo[index], TROPHY_SCR_THUMB_INSET_W + c * ThumbStep(), y);
        }
        // The outlines come in a second pass so that they lie over the pictures, and so that empty
        // cells get one too.
        g->SetColor(Color(kOutline));
        for (int c = 0; c < kColumns; ++c)
            g->DrawRect(TROPHY_SCR_THUMB_INSET_W + c * ThumbStep(), y, TROPHY_SCR_THUMB_W - 1,
                        TROPHY_SCR_THUMB_H - 1);
    }
}

void TrophyThumbnailsWidget::DrawThumbnail(Graphics* g, const TrophyDisplayInfo& entry, int x, int y)
{
    if (entry.mTrophy == nullptr)
        return;
    DrawPicture(g, entry, TRect<int>(x, y, TROPHY_SCR_THUMB_W, TROPHY_SCR_THUMB_H));
    // The number tells how many levels the challenge has and is left out for a single level.
    const int count = static_cast<int>(entry.mTrophy->mLevels.size());
    if (count > 1 && FONT_OVERLOAD12OUTLINE != nullptr)
    {
        g->SetFont(FONT_OVERLOAD12OUTLINE);
        g->SetColor(Color(255, 255, 255));
        // The offset depends on the digits: 9 uses the small-number position, 10 the big-number
        // one.
        const int offset = count < 10 ? TROPHY_SCR_LEVEL_SMALL_NUM_X : TROPHY_SCR_LEVEL_BIG_NUM_X;
        g->DrawString(std::to_wstring(count), x + offset,
                      y + TROPHY_SCR_THUMB_H - FONT_OVERLOAD12OUTLINE->GetDecorationOffset());
    }
    if (entry.mCompleted && IMAGE_DLG_LITTLE_GOLD_STAR != nullptr)
        g->DrawImage(IMAGE_DLG_LITTLE_GOLD_STAR, x + kStarInset, y + kStarInset);
}

void TrophyThumbnailsWidget::MouseUp(int x, int y, int clickCount)
{
    // Integer division rounds toward zero, so without this test a tap slightly above the grid
    // would count as row 0.
    if (x <= TROPHY_SCR_THUMB_INSET_W || y < 0)
        return;
    // A gap belongs to the thumbnail on its left, and the right margin is clamped to the last
    // column. With a step of 160, for example, an x 330 past the inset gives column 2.
    const int column = std::min((x - TROPHY_SCR_THUMB_INSET_W) / ThumbStep(), kColumns - 1);
    const int row = y / RowPitch();
    // Row 2, column 3 is index 13 when the first page is 0, and (2 + 8) * 5 + 3 = 53 when it is 8.
    const int index = (row + FirstPage()) * kPerPage + column;
    // Cells the catalogue leaves empty cannot be chosen.
    if (index >= static_cast<int>(mDisplayInfo.size()) || mDisplayInfo[size_t(index)].mTrophy == nullptr)
        return;
    // A second tap on the same cell keeps the finished picture but still notifies the listener, so
    // the panel can be opened again.
    if (index != mSelectedIndex)
        mPictureStale = true;
    mSelectedIndex = index;
    if (auto* area = dynamic_cast<ScrollWidget*>(mParent))
        area->ScrollRectIntoView(TRect<int>(0, row * RowPitch(), mWidth, ChallengeGrid::ROW_HEIGHT), true);
    // Comes last because the listener reads mSelectedIndex straight back from this widget.
    if (mListener != nullptr)
        mListener->SelectionChanged();
}

// Returns a cached picture that is redrawn only after the selection has changed. The widget keeps
// ownership, so callers must not delete it.
Image* TrophyThumbnailsWidget::GetSelectedThumbnail()
{
    if (mSelectedPicture != nullptr && !mPictureStale)
        return mSelectedPicture;
    mResources.LoadQuickplayResources();
    int cw = 0;
    int ch = 0;
    std::unique_ptr<Graphics> g = BeginSelectedPicture(&mSelectedPicture, &cw, &ch);
    // With no valid selection the picture gets just its outline.
    if (mSelectedIndex >= 0 && mSelectedIndex < static_cast<int>(mDisplayInfo.size()))
    {
        const TrophyDisplayInfo& entry = mDisplayInfo[size_t(mSelectedIndex)];
        DrawPicture(g.get(), entry, TRect<int>(0, 0, cw, ch));
        if (entry.mCompleted && IMAGE_DLG_LITTLE_GOLD_STAR != nullptr)
        {
            Image* star = IMAGE_DLG_LITTLE_GOLD_STAR;
            // The star is stretched to twice its size, as this picture is the big version of the
            // thumbnail.
            g->DrawImage(star,
                         TRect<int>(kStarInset, kStarInset, 2 * star->GetWidth(), 2 * star->GetHeight()),
                         TRect<int>(0, 0, star->GetWidth(), star->GetHeight()));
        }
    }
    g->SetColor(Color(kOutline));
    g->DrawRect(0, 0, cw - 1, ch - 1);
    mPictureStale = false;
    return mSelectedPicture;
}

// Gives the rectangle in the grid's own coordinates, and expects that a cell has been selected.
void TrophyThumbnailsWidget::GetSelectedRect(TRect<int>* rect) const
{
    int r = mSelectedIndex / kPerPage;
    // Undoes the FirstPage shift: index 53 is page 10, which is row 2 on screen, column 3.
    if (r >= kFirstEditionPages)
        r -= kFirstEditionPages;
    const int c = mSelectedIndex % kPerPage;
    *rect = TRect<int>(TROPHY_SCR_THUMB_INSET_W + c * ThumbStep(), TROPHY_SCR_CAPTION_H + r * RowPitch(),
                       TROPHY_SCR_THUMB_W, TROPHY_SCR_THUMB_H);
}

// The screen.

TrophyScreen::TrophyScreen(VezeApp& app, ScreenFlow& flow, PageResources& resources, GameManagers& managers,
                           GamePosition& position, bool fromMainMenu)
    : ZozuvaDialog(&app, kDialogId, true, Localized(&app, 484, L"MASTER CHALLENGES"), VezeString(),
                   Localized(&app, 485, L""), kOneButtonMode),
      mApp(app), mFlow(flow), mResources(resources), mManagers(managers), mPosition(position)
{
    ComputeChallengeGridMetrics();
    mResources.UnloadMainMenuResources();
    mResources.UnloadGameResources();
    mResources.LoadQuickplayResources();
    mThumbnails = new TrophyThumbnailsWidget(position, managers, resources, this);
    mScrollWidget = new ZozuvaScrollWidget();
    mScrollWidget->AddWidget(mThumbnails);
    AddWidget(mScrollWidget);
    // Restores the place saved by DoPlay. Coming from the main menu, the list starts at its
    // initial position instead.
    if (!fromMainMenu)
        mScrollWidget->SetScrollOffset(CGPointMake(0.0f, static_cast<float>(mPosition.mTrophyScreenPosY)),
                                       false);
    if (mYesButton)
        mYesButton->mLabel = Localized(&mApp, 486, L"Main Menu");
    // One panel is built here and refilled for each selection. It is not added as a child, so the
    // destructor deletes it separately.
    mDetailsDialog = new TrophyDetailsDialog(&mApp, this);
    mCenterYesButton = true;
}

TrophyScreen::~TrophyScreen()
{
    // The thumbnails go with the last picker (a challenge's level choice shows them too).
    if (!mFlow.IsLevelScreenShown())
        mResources.UnloadQuickplayResources();
    // The panel is taken down while it and the screen's widgets still exist; its own deletion
    // comes last.
    RemovePanel();
    RemoveAllWidgets(true, false);
    delete mDetailsDialog;
}

int TrophyScreen::GetPreferredHeight(int width)
{
    return SCREEN_HEIGHT;
}

void TrophyScreen::Resize(int x, int y, int width, int height)
{
    // The base class goes first, because the insets and the button's position are read below.
    ZozuvaDialog::Resize(x, y, width, height);
    const int pages = mManagers.Trophies().GetNumPagesCurGame();
    // The last row has no gap after it, so one gap is taken off the total: three rows of 175 with
    // gaps of 10 make 545.
    const int pitch = ChallengeGrid::ROW_HEIGHT + TROPHY_SCR_ROW_GAP_W;
    // At the scroll area's offset, where its next update would put it.
    mThumbnails->Resize(static_cast<int>(mScrollWidget->mScrollOffset.x),
                        static_cast<int>(mScrollWidget->mScrollOffset.y), ChallengeGrid::ROW_WIDTH,
                        pages * pitch - TROPHY_SCR_ROW_GAP_W);
    const int top = TROPHY_SCR_SCROLL_OFFSET_TOP + mContentInsets.mTop;
    const int footerY = mYesButton ? mYesButton->mY : height;
    mScrollWidget->Resize(width / 2 - ChallengeGrid::ROW_WIDTH / 2, top, ChallengeGrid::ROW_WIDTH,
                          footerY - TROPHY_SCR_SCROLL_OFFSET_BOTTOM - top);
    // Called once both the grid and the scroll area have their new sizes.
    mScrollWidget->ClientSizeChanged();
}

void TrophyScreen::Draw(Graphics* g)
{
    ZozuvaDialog::Draw(g);
    DrawPickerBackdrop(g, *mScrollWidget, TROPHY_SCR_SCROLL_ALPHA_EXTRA_PIX);
}

bool TrophyScreen::IsPanelShown() const
{
    return IsDetailsPanelShown(*mDetailsDialog);
}

void TrophyScreen::RemovePanel()
{
    RemoveDetailsPanel(*mDetailsDialog);
}

void TrophyScreen::SelectionChanged()
{
    if (IsPanelShown())
        return;
    const int index = mThumbnails->mSelectedIndex;
    if (index < 0 || index >= static_cast<int>(mThumbnails->mDisplayInfo.size()))
        return;
    const TrophyThumbnailsWidget::TrophyDisplayInfo& entry = mThumbnails->mDisplayInfo[size_t(index)];
    // Safe to dereference because MouseUp refuses cells without a challenge before it notifies
    // this screen.
    const TrophyInfo& trophy = *entry.mTrophy;
    TrophyDetailsDialog& panel = *mDetailsDialog;
    // A challenge without a description of its own shows its page's, if it has a page.
    panel.mDescription = !trophy.mDesc.empty() || entry.mPage == nullptr ? trophy.mDesc : entry.mPage->mDesc;
    panel.SetCaption(trophy.mName.c_str());
    panel.mNumLevels = static_cast<int>(trophy.mLevels.size());
    panel.mRandom = entry.mRandom;
    panel.mCompleted = entry.mCompleted;
    panel.mBadgeDelay = kBadgeDelay;
    // Fills every slot, so no level of the previously shown challenge stays behind. Three named
    // levels set slots 0 to 2 and null the rest; a random challenge nulls them all.
    for (int i = 0; i < TrophyDetailsDialog::kMaxLevels; ++i)
    {
        const bool named = !entry.mRandom && i < panel.mNumLevels;
        panel.mLevels[i] = named ? mManagers.Stages().GetLevelInfoByName(trophy.mLevels[size_t(i)]) : nullptr;
    }
    // Keeps the grid still under the panel; Closed turns vertical scrolling back on.
    mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_DISABLED);
    ShowDetailsPanel(*this, panel);
    // Play on the panel starts the challenge's board.
    mResources.ReadBoardSkinAhead(&trophy, 0);
}

void TrophyScreen::GetThumbnailInfo(Image** image, TRect<int>* rect)
{
    *image = mThumbnails->GetSelectedThumbnail();
    mThumbnails->GetSelectedRect(rect);
    // Converts the rectangle in place from grid coordinates, using the scroll area and the grid.
    MoveIntoScreen(rect, *mScrollWidget, *mThumbnails);
}

void TrophyScreen::PlayPressed()
{
    RemovePanel();
    DoPlay();
}

void TrophyScreen::Closed()
{
    RemovePanel();
    mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_VERTICAL);
}

void TrophyScreen::DoPlay()
{
    mDetailsDialog->SetVisible(false);
    if (mThumbnails->mSelectedIndex < 0)
        return;
    const TrophyInfo& trophy = *mThumbnails->mDisplayInfo[size_t(mThumbnails->mSelectedIndex)].mTrophy;
    // The choice and the scroll position are stored before the flow is asked for the next screen.
    // The position is the grid's mY, the same signed value the constructor restores as a scroll
    // offset.
    mPosition.mCurTrophyId = trophy.mId;
    mPosition.mTrophyScreenPosY = mThumbnails->mY;
    // Only a challenge whose sole entry is "pick" goes to the level picker; all others, random
    // ones included, start a reset board.
    if (IsPickChallenge(trophy))
        mFlow.ShowLevelScreen(false, false, true);
    else
        mFlow.ShowBoard({.mReset = true});
}

void TrophyScreen::ButtonDepress(int id)
{
    // The dialog's Yes button is the one labelled "Main Menu" here, so this id leaves the picker.
    if (id != Dialog::ID_YES)
        return;
    RemovePanel();
    mApp.KillDialog(this);
    mFlow.DoToMenu();
}

} // namespace Veze
