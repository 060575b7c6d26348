// The level grid: its display list, selection rules, drawing with row culling, taps and the
// selected level's big picture.
#include "game/screens/LevelThumbnailsWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ScrollWidget.h"
#include "game/data/GameManagers.h"
#include "game/data/GamePosition.h"
#include "game/data/PageResources.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/screens/PickerCommon.h"

#include <algorithm>
#include <memory>

namespace Veze
{
namespace
{

const Color kRandomRowColour(0xD033C3, 127);
const Color kUnavailable(0, 0, 0, 150);
constexpr int kLeftOutline = 0xEAC76A;
constexpr int kRightOutline = 0xFF55E9;
constexpr int kPictureOutline = 0x808080;
constexpr int kRowAlpha = 127;

int ThumbStep()
{
    // Distance from one thumbnail's left edge to the next. Drawing, hit testing and
    // GetSelectedRect() must all use this same step, or taps would miss the pictures.
    return LEVEL_SCREEN_STAGE_THUMB_W + LEVEL_SCREEN_STAGE_THUMB_GAP;
}

} // namespace

void ComputeLevelGridMetrics()
{
    // The two extra pixels leave one above and one below the thumbnails, which are drawn one pixel
    // down in their row.
    LevelGrid::RANDOM_BUTTON_HEIGHT = LEVEL_SCREEN_STAGE_THUMB_H + 2;
    // The values are shared by the picker and the grid and must be computed before either is laid
    // out. With thumbnails 70 wide, a gap of 5 and an inset of 8, a column is 5 * 75 + 8 = 383
    // wide.
    LevelGrid::THUMB_STAGE_WIDTH =
        5 * (LEVEL_SCREEN_STAGE_THUMB_W + LEVEL_SCREEN_STAGE_THUMB_GAP) + LEVEL_SCREEN_STAGE_THUMB_INSET;
    LevelGrid::ROW_HEIGHT = LevelGrid::RANDOM_BUTTON_HEIGHT;
}

void DrawLevelRibbons(Graphics* g, const TRect<int>& rect, bool cleared, bool aced)
{
    const int right = rect.mX + rect.mWidth;
    const int bottom = rect.mY + rect.mHeight;
    // n is the ace ribbon's place counted from the right, in ace ribbon widths. With a right edge
    // at 100 and ribbons 16 wide, the blue one starts at 84 and the ace at 68; without the blue
    // one the ace moves to 84.
    int n = 1;
    if (cleared && IMAGE_TINYBLUERIBBON != nullptr)
    {
        Image* blue = IMAGE_TINYBLUERIBBON;
        g->DrawImage(blue, right - blue->GetWidth(), bottom - blue->GetHeight());
        n = 2;
    }
    if (aced && IMAGE_TINYACEDRIBBON != nullptr)
    {
        Image* ace = IMAGE_TINYACEDRIBBON;
        g->DrawImage(ace, right - ace->GetWidth() * n, bottom - ace->GetHeight());
    }
}

LevelThumbnailsWidget::LevelThumbnailsWidget(const AppServices* app, GamePosition& position,
                                             GameManagers& managers, PageResources& resources,
                                             LevelThumbnailsWidgetListener* listener)
    : mApp(app), mPosition(position), mManagers(managers), mResources(resources), mListener(listener),
      mRandomName(Localized(mApp, 262, L"Random Level"))
{
    // The unlocked, cleared and aced states are read here and then kept, so later progress shows
    // only after another load.
    LoadDisplayInfo();
}

LevelThumbnailsWidget::~LevelThumbnailsWidget()
{
    // Callers of GetSelectedThumbnail() get this same picture and must not delete it or use it
    // after the widget is gone.
    delete mSelectedPicture;
}

void LevelThumbnailsWidget::LoadDisplayInfo()
{
    mDisplayInfo.clear();
    mDisplayInfo.reserve(kNumItems);
    PlayerInfo* player = mPosition.mCurPlayer;
    // An entry is added for each grid position, even when the level is missing, so that an index
    // always equals stage * kLevelsPerStage + level. Drawing and taps depend on that.
    for (int i = 0; i < kNumItems; ++i)
    {
        const int stage = i / kLevelsPerStage;
        const int level = i % kLevelsPerStage;
        LevelDisplayInfo entry;
        StageInfo* stageInfo = mManagers.Stages().GetStageInfo(stage);
        entry.mLevel = stageInfo != nullptr ? stageInfo->GetLevelInfo(level) : nullptr;
        // A level the catalogue lacks stays an empty cell that cannot be chosen.
        entry.mLocked = entry.mLevel == nullptr || !CanSelectLevel(stage, level);
        if (entry.mLevel != nullptr)
        {
            // Points into the level's own name, so the level data must outlive this list.
            entry.mTitle = entry.mLevel->mDisplayName.c_str();
            if (player != nullptr)
            {
                // The cleared and aced sets are kept per edition. The index alone tells which one
                // applies, because all first-edition items come before the second edition's.
                const int pack = i < kFirstEditionItems ? 0 : 1;
                entry.mCleared = player->mClearedLevelSet[pack].count(entry.mLevel->mLevelName) > 0;
                entry.mAced = player->mAcedLevelSet[pack].count(entry.mLevel->mLevelName) > 0;
            }
        }
        mDisplayInfo.push_back(entry);
    }
}

bool LevelThumbnailsWidget::CanSelectLevel(int stage, int level) const
{
    if (level < 0 || level >= kLevelsPerStage)
        return false;
    // Without a current player each level in range counts as unlocked. The stage number is not
    // checked here.
    return mPosition.mCurPlayer == nullptr || mPosition.mCurPlayer->IsLevelUnlocked(stage, level);
}

int LevelThumbnailsWidget::GetRandomLevelIndex() const
{
    // Past the last thumbnail also when the catalogue holds fewer levels than the grid.
    return std::max(mManagers.Stages().GetNumLevels(), kNumItems);
}

bool LevelThumbnailsWidget::CanSelectItem(int index) const
{
    if (index < 0)
        return false;
    // The random row opens once the second level of either edition's first stage is unlocked;
    // stages 0 and 11 are those first stages.
    if (index == GetRandomLevelIndex())
        return CanSelectLevel(0, 1) || CanSelectLevel(11, 1);
    // The size test must precede the element access, as indices past the list can arrive here.
    if (index >= static_cast<int>(mDisplayInfo.size()) || mDisplayInfo[size_t(index)].mLevel == nullptr)
        return false;
    return CanSelectLevel(index / kLevelsPerStage, index % kLevelsPerStage);
}

const wchar_t* LevelThumbnailsWidget::GetSelectedLevelName() const
{
    // The returned pointer is borrowed from this widget or from the level data, so callers should
    // copy the text if they need it for longer.
    if (mSelectedIndex < 0)
        return L"";
    if (mSelectedIndex == GetRandomLevelIndex())
        return mRandomName.c_str();
    if (mSelectedIndex >= static_cast<int>(mDisplayInfo.size()))
        return L"";
    return mDisplayInfo[size_t(mSelectedIndex)].mTitle;
}

int LevelThumbnailsWidget::ViewWidth() const
{
    // Takes the extra column off the width that LevelScreen::Resize() gave. With columns of 400
    // and a view of 460, the left column covers 0 to 400, a strip for the stage labels 400 to 460
    // and the right column 460 to 860. The strip is therefore visible in both scroll positions.
    return mWidth - LevelGrid::THUMB_STAGE_WIDTH;
}

int LevelThumbnailsWidget::RowPitch() const
{
    return LevelGrid::ROW_HEIGHT + LEVEL_SCREEN_STAGE_ROW_GAP;
}

ScrollWidget* LevelThumbnailsWidget::ScrollArea() const
{
    // Null when the parent is no scroll area; the caller then skips the scrolling.
    return dynamic_cast<ScrollWidget*>(mParent);
}

void LevelThumbnailsWidget::Update()
{
    Widget::Update();
    for (LevelDisplayInfo& entry : mDisplayInfo)
    {
        // The value may end below 0 when it is not a multiple of the fade step, which is why
        // drawing tests for greater than 0.
        if (entry.mLocked && entry.mLockFlash > 0)
            entry.mLockFlash -= kLockFade;
    }
}

void LevelThumbnailsWidget::Draw(Graphics* g)
{
    mResources.LoadQuickplayResources();
    const int viewWidth = ViewWidth();
    const int pitch = RowPitch();
    // The visible part in the grid's own coordinates. With mY at -300 and a parent 400 high, rows
    // between 300 and 700 are drawn. The band spans the full width, so only a row's height
    // position decides.
    const int bandTop = -mY;
    const int bandHeight = mParent != nullptr ? mParent->mHeight : mHeight;
    const TRect<int> band(0, bandTop, mWidth, bandHeight);
    const int stageWordWidth = FONT_OVERLOAD12OUTLINE != nullptr
                                   ? FONT_OVERLOAD12OUTLINE->StringWidth(Localized(mApp, 259, L"Stage"))
                                   : 0;

    if (band.Intersects(TRect<int>(0, 0, mWidth, LevelGrid::RANDOM_BUTTON_HEIGHT)))
        DrawRandomRow(g, viewWidth);

    for (int r = 1; r <= kLeftRows; ++r)
    {
        const int rowY = r * pitch;
        const TRect<int> rowRect(0, rowY, mWidth, LevelGrid::ROW_HEIGHT);
        if (!band.Intersects(rowRect))
            continue;
        // Row 0 is the random row, so row r of the left column shows stage r - 1.
        const int stage = r - 1;
        g->SetColorizeImages(true);
        g->SetColor(Color(GetColorForStage(stage, gGameLevelPack, true), kRowAlpha));
        MyDrawImageBox(g, rowRect, IMAGE_DLG_GROUPRECT);
        g->SetColorizeImages(false);
        DrawThumbnailRow(g, r, stage, LEVEL_SCREEN_STAGE_THUMB_INSET, kLeftOutline);
        DrawStageLabel(g, rowY, 591, r, stageWordWidth, viewWidth);
    }

    // Has to follow the loop above, whose row backgrounds would otherwise paint over these
    // thumbnails.
    for (int r = 1; r <= kRightRows; ++r)
    {
        const int rowY = r * pitch;
        if (!band.Intersects(TRect<int>(viewWidth, rowY, mWidth, LevelGrid::ROW_HEIGHT)))
            continue;
        // Rows 1 to 11 lie under the left column's backgrounds and labels, which span the grid.
        // The last row has no left column: its background starts at the middle strip.
        if (r == kRightRows)
        {
            g->SetColorizeImages(true);
            g->SetColor(Color(GetColorForStage(11, gGameLevelPack, true), kRowAlpha));
            MyDrawImageBox(g,
                           TRect<int>(LevelGrid::THUMB_STAGE_WIDTH, rowY, viewWidth, LevelGrid::ROW_HEIGHT),
                           IMAGE_DLG_GROUPRECT);
            g->SetColorizeImages(false);
        }
        // The second edition starts at stage 11, so row 1 maps to 10 + 1. Only the last row needs
        // its own label, since the left column's rows have already drawn the others.
        DrawThumbnailRow(g, r, 10 + r, viewWidth, kRightOutline);
        if (r == kRightRows)
            DrawStageLabel(g, rowY, 592, r, stageWordWidth, viewWidth);
    }
}

void LevelThumbnailsWidget::DrawRandomRow(Graphics* g, int viewWidth)
{
    const TRect<int> rowRect(0, 0, mWidth, LevelGrid::RANDOM_BUTTON_HEIGHT);
    g->SetColorizeImages(true);
    g->SetColor(kRandomRowColour);
    MyDrawImageBox(g, rowRect, IMAGE_DLG_GROUPRECT);
    if (Font* font = FONT_OVERLOAD16OUTLINE)
    {
        const VezeString label = Localized(mApp, 590, L"RANDOM LEVEL");
        // Measured once per process.
        static const int labelWidth = font->StringWidth(label);
        g->SetFont(font);
        g->SetColor(mSelectedIndex == GetRandomLevelIndex() ? Color(255, 255, 0) : Color(255, 255, 255));
        const int y = LevelGrid::RANDOM_BUTTON_HEIGHT / 2 + font->GetCenteredHeight();
        // Once centred for each scroll position.
        g->DrawString(label, viewWidth / 2 - labelWidth / 2, y);
        // The second copy lies one column further right. With columns of 400 and a view of 460,
        // the centres are at 230 and 630, the middle of the view in either position.
        g->DrawString(label, LevelGrid::THUMB_STAGE_WIDTH + viewWidth / 2 - labelWidth / 2, y);
    }
    g->SetColorizeImages(false);
    // The dark veil goes on last, so that it dims the label as well.
    if (!CanSelectItem(GetRandomLevelIndex()))
    {
        g->SetColor(kUnavailable);
        g->FillRect(rowRect);
    }
}

void LevelThumbnailsWidget::DrawThumbnailRow(Graphics* g, int row, int stage, int x0, int outlineColour)
{
    const int y = row * RowPitch() + 1;
    const int w = LEVEL_SCREEN_STAGE_THUMB_W;
    const int h = LEVEL_SCREEN_STAGE_THUMB_H;
    for (int k = 0; k < kLevelsPerStage; ++k)
    {
        const size_t index = size_t(stage * kLevelsPerStage + k);
        if (index >= mDisplayInfo.size())
            break;
        const LevelDisplayInfo& entry = mDisplayInfo[index];
        const TRect<int> rect(x0 + k * ThumbStep(), y, w, h);
        if (entry.mLevel != nullptr)
            DrawLevelThumbnail(g, stage, k, rect);
        // Unlocked levels finish here with their ribbons. What follows is for locked or missing
        // levels: a dark veil and, for a while after a tap, a fading lock.
        if (!entry.mLocked)
        {
            DrawLevelRibbons(g, rect, entry.mCleared, entry.mAced);
            continue;
        }
        g->SetColor(kUnavailable);
        g->FillRect(rect);
        if (entry.mLockFlash > 0 && IMAGE_LS_LOCK_SMALL != nullptr)
        {
            Image* lock = IMAGE_LS_LOCK_SMALL;
            g->SetColorizeImages(true);
            g->SetColor(Color(0xFFFFFF, entry.mLockFlash));
            g->DrawImage(lock, rect.mX + w / 2 - lock->GetWidth() / 2,
                         rect.mY + h / 2 - lock->GetHeight() / 2);
            g->SetColorizeImages(false);
        }
    }
    // The outlines come after all veils, so they stay bright on locked levels too.
    g->SetColor(Color(outlineColour));
    for (int k = 0; k < kLevelsPerStage; ++k)
        g->DrawRect(x0 + k * ThumbStep(), y, w - 1, h - 1);
}

void LevelThumbnailsWidget::DrawStageLabel(Graphics* g, int rowY, int textId, int number, int labelWidth,
                                           int viewWidth)
{
    if (FONT_OVERLOAD12OUTLINE == nullptr || FONT_OVERLOAD16OUTLINE == nullptr)
        return;
    // Middle of the strip between the two columns: with columns of 400 and a view of 460 it is 400
    // + 60 / 2 = 430.
    const int cx = LevelGrid::THUMB_STAGE_WIDTH + (viewWidth - LevelGrid::THUMB_STAGE_WIDTH) / 2;
    const int y0 = rowY + LevelGrid::ROW_HEIGHT / 2 + LEVEL_SCREEN_STAGE_TEXT_OFFSET_Y;
    g->SetColor(Color(255, 255, 255));
    g->SetFont(FONT_OVERLOAD12OUTLINE);
    g->DrawString(Localized(mApp, textId, L"Stage"), cx - labelWidth / 2, y0);
    g->SetFont(FONT_OVERLOAD16OUTLINE);
    const VezeString digits = std::to_wstring(number);
    g->DrawString(digits, cx - FONT_OVERLOAD16OUTLINE->StringWidth(digits) / 2,
                  y0 + FONT_OVERLOAD16OUTLINE->GetMaxCharHeight());
}

void LevelThumbnailsWidget::MouseUp(int x, int y, int clickCount)
{
    const int inset = LEVEL_SCREEN_STAGE_THUMB_INSET;
    if (x <= inset || y < 0)
        return;
    const int viewWidth = ViewWidth();
    // The pitch includes the gap, so a tap in the gap below a row counts for that row, and
    // likewise one between two thumbnails counts for the left one.
    int row = y / RowPitch();
    int column = (x - inset) / ThumbStep();
    // Kept before the right column's shift below, because scrolling needs the row as it appears on
    // screen.
    const int rowInColumn = row;
    bool rightPart = false;
    if (x < LevelGrid::THUMB_STAGE_WIDTH)
    {
        if (row > kLeftRows)
            return;
    }
    else if (x > LevelGrid::THUMB_STAGE_WIDTH)
    {
        // Leaves out the label strip and the right margin, for the random row as well.
        if (x <= viewWidth + 2 * LEVEL_SCREEN_STAGE_THUMB_GAP || x >= mWidth - inset)
            return;
        rightPart = true;
        // Right-hand rows are numbered on after the left ones, so that one formula serves both:
        // right row 1 becomes 12, which is stage 11. Row 0 is the random row in both columns and
        // stays 0.
        if (row != 0)
            row += kLeftRows;
        column = (x - viewWidth) / ThumbStep();
    }
    else
    {
        return;
    }
    if (row > kLeftRows + kRightRows || column >= kLevelsPerStage)
        return;

    // For row 8 and column 2 with 5 levels to a stage, this is 7 * 5 + 2 = 37.
    const int index = row == 0 ? GetRandomLevelIndex() : (row - 1) * kLevelsPerStage + column;
    if (!CanSelectItem(index))
    {
        // A refused level shows its lock at full strength, and Update() fades it. The random row
        // has no entry in the list and so no flash.
        if (row != 0 && index < static_cast<int>(mDisplayInfo.size()))
            mDisplayInfo[size_t(index)].mLockFlash = 255;
        return;
    }
    // A second tap on the same item keeps the finished picture and the scroll position, but the
    // listener is still told, so the details can be opened again.
    if (index != mSelectedIndex)
    {
        mPictureStale = true;
        mSelectedIndex = index;
        if (ScrollWidget* area = ScrollArea())
        {
            // The rectangle is as wide as the view and begins at a column's scroll position, so
            // the grid settles on the tapped column as well as on the row.
            const int bandX = rightPart ? LevelGrid::THUMB_STAGE_WIDTH : 0;
            area->ScrollRectIntoView(
                TRect<int>(bandX, rowInColumn * RowPitch(), viewWidth, LevelGrid::ROW_HEIGHT), true);
        }
    }
    if (mListener != nullptr)
        mListener->SelectionChanged();
}

Image* LevelThumbnailsWidget::GetSelectedThumbnail()
{
    // The picture is reused until the selection changes, as MouseUp() then marks it stale.
    if (mSelectedPicture != nullptr && !mPictureStale)
        return mSelectedPicture;
    mResources.LoadQuickplayResources();
    int cw = 0;
    int ch = 0;
    std::unique_ptr<Graphics> g = BeginSelectedPicture(&mSelectedPicture, &cw, &ch);
    const TRect<int> whole(0, 0, cw, ch);
    // With no selection or the random row selected, the picture gets only its outline.
    if (mSelectedIndex >= 0 && mSelectedIndex < static_cast<int>(mDisplayInfo.size()))
    {
        const LevelDisplayInfo& entry = mDisplayInfo[size_t(mSelectedIndex)];
        if (entry.mLevel != nullptr)
            DrawLevelThumbnail(g.get(), mSelectedIndex / kLevelsPerStage, mSelectedIndex % kLevelsPerStage,
                               whole);
        DrawLevelRibbons(g.get(), whole, entry.mCleared, entry.mAced);
    }
    g->SetColor(Color(kPictureOutline));
    g->DrawRect(0, 0, cw - 1, ch - 1);
    mPictureStale = false;
    return mSelectedPicture;
}

void LevelThumbnailsWidget::GetSelectedRect(TRect<int>* rect) const
{
    // Meant for a selected thumbnail; the random index or a negative one gives no usable
    // rectangle.
    const int stage = mSelectedIndex / kLevelsPerStage;
    const int level = mSelectedIndex % kLevelsPerStage;
    int row = stage + 1;
    int x = LEVEL_SCREEN_STAGE_THUMB_INSET + level * ThumbStep();
    if (row > kLeftRows)
    {
        // Undoes the shift made in MouseUp(): stage 11 is row 1 of the right column.
        row = stage - 10;
        // The column's scroll distance is already taken off, so x is right for a grid settled on
        // the right column. With columns of 400 and a view of 460, level 0 lies at 60, not at 460.
        // The y below still counts from the grid's top.
        x = ViewWidth() - LevelGrid::THUMB_STAGE_WIDTH + level * ThumbStep();
    }
    *rect = TRect<int>(x, row * RowPitch() + 1, LEVEL_SCREEN_STAGE_THUMB_W, LEVEL_SCREEN_STAGE_THUMB_H);
}

} // namespace Veze
