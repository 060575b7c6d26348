// The level picker: construction and layout, the edition buttons, the details panel's opening
// with the level's scores, the random level and the start of play.
#include "game/screens/LevelScreen.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/GameManagers.h"
#include "game/data/GamePosition.h"
#include "game/data/GameStarts.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/PageResources.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ScreenFlow.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/effects/LocalizedFormat.h"
#include "game/kit/Edition.h"
#include "game/kit/GameButton.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/screens/LevelDetailsDialog.h"
#include "game/screens/PickerCommon.h"

#include <algorithm>

namespace Veze
{
namespace
{

constexpr int kOneButtonMode = 3;

// Sizes a two-face button to one face.
void SizeToFace(GameButton* button, int x, int y)
{
    // The size comes from the button's own normal face rectangle, since its image holds more than
    // one face.
    button->Resize(x, y, button->mNormalRect.mWidth, button->mNormalRect.mHeight);
}

} // namespace

LevelScreen::LevelScreen(VezeApp& app, ScreenFlow& flow, GameStarts& starts, PageResources& resources,
                         GameManagers& managers, GamePosition& position, bool fromMainMenu,
                         bool pickForChallenge)
    : ZozuvaDialog(&app, kDialogId, true, Localized(&app, 263, L"SELECT LEVEL"), VezeString(), Localized(&app, 264, L""),
                   kOneButtonMode),
      mApp(app), mFlow(flow), mStarts(starts), mResources(resources), mManagers(managers),
      mPosition(position), mPickForChallenge(pickForChallenge)
{
    // Must come first: the scroll offset set below and the later layout use the column width
    // computed here.
    ComputeLevelGridMetrics();
    // The menu and game pictures are released before the quick-play set is loaded, so that the
    // sets are not held together.
    mResources.UnloadMainMenuResources();
    mResources.UnloadGameResources();
    mResources.LoadQuickplayResources();

    mThumbnails = new LevelThumbnailsWidget(&app, position, managers, resources, this);
    mScrollWidget = new ZozuvaScrollWidget();
    mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_VERTICAL);
    mScrollWidget->AddWidget(mThumbnails);
    AddWidget(mScrollWidget);

    mGorvelButton = new GameButton(IMAGE_DLG_BUTTON_GORVEL, kFirstEditionButtonId, this, true);
    mVovozeButton = new GameButton(IMAGE_DLG_BUTTON_VOVOZE, kSecondEditionButtonId, this, true);
    // Just the button that leads to the other column is shown. The grid starts at offset 0, the
    // first edition's column, so the second edition's button is the visible one.
    mGorvelButton->SetVisible(false);
    mVovozeButton->SetVisible(true);

    // A challenge stays in the edition in play: the grid opens at that column and both buttons are
    // hidden, so there is no button to slide away with.
    if (mPickForChallenge)
    {
        const float x =
            gGameLevelPack == 1 ? -static_cast<float>(LevelGrid::THUMB_STAGE_WIDTH) : 0.0f;
        mScrollWidget->SetScrollOffset(CGPointMake(x, 0.0f), false);
        mVovozeButton->SetVisible(false);
    }
    else if (!fromMainMenu)
    {
        // Goes back to the place DoPlay() stored. A negative x means that the grid was slid left
        // to the second edition's column, so the two buttons swap their visibility.
        mScrollWidget->SetScrollOffset(CGPointMake(static_cast<float>(mPosition.mLevelScreenPosX),
                                                   static_cast<float>(mPosition.mLevelScreenPosY)),
                                       false);
        if (mPosition.mLevelScreenPosX < 0)
        {
            mGorvelButton->SetVisible(true);
            mVovozeButton->SetVisible(false);
        }
    }

    AddWidget(mGorvelButton);
    AddWidget(mVovozeButton);
    if (mYesButton)
        mYesButton->mLabel = Localized(&mApp, 265, L"Main Menu");
    // The panel is not added as a child here; the destructor therefore deletes it separately.
    mDetailsDialog = new LevelDetailsDialog(&app, position, this);
    // The title is worked out once, so the game mode and the current trophy must be set in the
    // position before the picker is built.
    mHeader = Title();
    mCenterYesButton = true;
}

LevelScreen::~LevelScreen()
{
    mResources.UnloadQuickplayResources();
    // The panel has to leave the widget manager before it is deleted below, or the manager would
    // keep a pointer to a dead widget.
    RemovePanel();
    RemoveAllWidgets(true, false);
    delete mDetailsDialog;
}

VezeString LevelScreen::Title() const
{
    switch (mPosition.mGameMode)
    {
    case GAMEMODE_DUEL:
        return Localized(&mApp, 266, L"Two Player Duel");
    case GAMEMODE_CHALLENGE:
        // A challenge whose trophy is not found gets the general title below.
        if (TrophyInfo* trophy = mManagers.Trophies().GetTrophyInfoById(mPosition.mCurTrophyId))
            return trophy->mName;
        return Localized(&mApp, 267, L"Pick a Level");
    default:
        return Localized(&mApp, 268, L"Quick Play");
    }
}

int LevelScreen::GetPreferredHeight(int width)
{
    return SCREEN_HEIGHT;
}

void LevelScreen::Resize(int x, int y, int width, int height)
{
    // The base class goes first because the footer line is then read from the Yes button's
    // position. Without that button the footer is the dialog's bottom edge.
    ZozuvaDialog::Resize(x, y, width, height);
    const Insets& insets = mContentInsets;
    const int footerY = mYesButton ? mYesButton->mY : height;
    const int left = insets.mLeft + 2;
    const int right = width - insets.mRight - 2;
    const int top = LEVEL_SCREEN_OFFSET_TOP_Y + insets.mTop;
    const int bottom = footerY - LEVEL_SCREEN_OFFSET_BOTTOM_Y;
    // One row more than the longer edition has stages, for the random row at the top.
    int rows = std::max(NUM_STAGES_VOVOZE, NUM_STAGES_GORVEL) + 1;
    // The first edition's column has no twelfth stage.
    if (mPickForChallenge && gGameLevelPack == 0)
        --rows;
    // At the scroll area's offset, where its next update would put it.
    mThumbnails->Resize(static_cast<int>(mScrollWidget->mScrollOffset.x),
                        static_cast<int>(mScrollWidget->mScrollOffset.y),
                        LevelGrid::THUMB_STAGE_WIDTH + (right - left),
                        (LevelGrid::ROW_HEIGHT + LEVEL_SCREEN_STAGE_ROW_GAP) * rows);
    mScrollWidget->Resize(left, top, right - left, bottom - top);
    mScrollWidget->ClientSizeChanged();
    // The buttons sit at opposite sides, each half the left inset away from its edge.
    SizeToFace(mGorvelButton, insets.mLeft / 2, footerY - LEVEL_SCREEN_GORVELBT_OFFSET_BOTTOM_Y);
    SizeToFace(mVovozeButton, width - insets.mLeft / 2 - mVovozeButton->mNormalRect.mWidth,
               footerY - LEVEL_SCREEN_VOVOZEBT_OFFSET_BOTTOM_Y);
}

void LevelScreen::Draw(Graphics* g)
{
    ZozuvaDialog::Draw(g);
    DrawPickerBackdrop(g, *mScrollWidget, LEVEL_SCREEN_SCROLL_ALPHA_EXTRA_PIX);
}

bool LevelScreen::IsPanelShown() const
{
    return IsDetailsPanelShown(*mDetailsDialog);
}

void LevelScreen::RemovePanel()
{
    // Also called when no panel is open, for instance by the destructor after PlayPressed() has
    // already removed it.
    RemoveDetailsPanel(*mDetailsDialog);
}

void LevelScreen::SelectionChanged()
{
    // Taps that still reach the grid while the panel is open must not refill its fields or start a
    // level.
    if (IsPanelShown())
        return;
    const int index = mThumbnails->mSelectedIndex;
    if (index == mThumbnails->GetRandomLevelIndex())
    {
        // The -1 values mark a draw that found nothing; in that case the picker stays open and the
        // position is untouched.
        int stage = -1;
        int level = -1;
        const bool duel = mPosition.mGameMode == GAMEMODE_DUEL;
        // A challenge's levels come from its own edition, the one whose column is shown: the
        // draw stays inside it and the edition stays in play.
        const bool ownEdition = mPickForChallenge;
        if (mPosition.mCurPlayer != nullptr)
            mManagers.Stages().GetRandomLevel(mPosition.mCurPlayer, stage, level, duel, 0, false, ownEdition);
        else
            mManagers.Stages().GetRandomLevel(StageMgr::kFirstPackStages[1] + 1, 0,
                                              StageMgr::kSecondPackStages[1] + 1, 0, stage, level, duel, 0,
                                              true, ownEdition);
        if (stage < 0 || level < 0)
            return;
        mPosition.mCurLevel = level;
        mPosition.mCurStage = stage;
        // A free draw may land in either edition, so the edition in play follows the drawn stage
        // before the game starts.
        if (!ownEdition)
            mStarts.SetLevelPack(PackOfStage(stage));
        DoPlay();
        return;
    }
    if (index < 0 || index >= static_cast<int>(mThumbnails->mDisplayInfo.size()))
        return;
    const LevelThumbnailsWidget::LevelDisplayInfo& entry = mThumbnails->mDisplayInfo[size_t(index)];
    LevelInfo* level = entry.mLevel;
    if (level == nullptr)
        return;
    // The grid must not move under the open panel, because the flip is tied to the thumbnail's
    // place. Closed() turns scrolling on again.
    mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_DISABLED);
    // The index counts levels stage by stage. With 5 levels to a stage, index 37 is level 2 of
    // stage 7, both counted from 0.
    mDetailsDialog->mLevel = index % kLevelsPerStage;
    mDetailsDialog->mStage = index / kLevelsPerStage;
    // The level's own edition, so that its own high-score table is read.
    mStarts.SetLevelPack(PackOfStage(mDetailsDialog->mStage));
    mDetailsDialog->SetCaption(mThumbnails->GetSelectedLevelName());
    mDetailsDialog->mScoreList = mManagers.HighScores().GetScores(level->mLevelName, false, level->mAceScore);
    mDetailsDialog->mCleared = entry.mCleared;
    mDetailsDialog->mAced = entry.mAced;
    mDetailsDialog->mAceLabel = FormatLocalized(&mApp, 705, L"Ace Score: ", {});
    // Set anew for each opening, since the panel's drawing clears this text in duel and challenge
    // mode.
    mDetailsDialog->mAceValue = CommaSeperate(level->mAceScore);
    ShowDetailsPanel(*this, *mDetailsDialog);
}

void LevelScreen::GetThumbnailInfo(Image** image, TRect<int>* rect)
{
    *image = mThumbnails->GetSelectedThumbnail();
    // The rectangle comes in the grid's terms, with y counted from the top of the whole grid;
    // MoveIntoScreen() then adapts it with the help of the scroll area.
    mThumbnails->GetSelectedRect(rect);
    MoveIntoScreen(rect, *mScrollWidget, *mThumbnails);
}

void LevelScreen::PlayPressed()
{
    RemovePanel();
    // The selection is a real thumbnail here, because the random row starts play without opening
    // the panel. The edition needs no setting either: SelectionChanged() already switched it when
    // it opened the panel.
    const int index = mThumbnails->mSelectedIndex;
    mPosition.mCurLevel = index % kLevelsPerStage;
    mPosition.mCurStage = index / kLevelsPerStage;
    DoPlay();
}

void LevelScreen::Closed()
{
    RemovePanel();
    mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_VERTICAL);
}

void LevelScreen::DoPlay()
{
    // Stored before the board is shown, while the grid still stands where the player left it. The
    // code after ShowBoard() goes on using the grid, so this screen has to exist until DoPlay()
    // returns.
    mPosition.mLevelScreenPosX = mThumbnails->mX;
    mPosition.mLevelScreenPosY = mThumbnails->mY;
    mFlow.ShowBoard({.mReset = true});
    const size_t index = size_t(mPosition.mCurStage * kLevelsPerStage + mPosition.mCurLevel);
    // The check covers a drawn level that lies outside the display list or has no entry in the
    // catalogue.
    if (index < mThumbnails->mDisplayInfo.size() && mThumbnails->mDisplayInfo[index].mLevel != nullptr)
        mManagers.Stages().MarkLastUseTime(mThumbnails->mDisplayInfo[index].mLevel);
}

void LevelScreen::SlideToColumn(int x)
{
    // The target rectangle has the size of the visible area, so it fits in only one place. Its y
    // is the current scroll position, which keeps the same rows in view: with mY at -240 the
    // rectangle starts at 240.
    mScrollWidget->ScrollRectIntoView(
        TRect<int>(x, -mThumbnails->mY, mScrollWidget->mWidth, mScrollWidget->mHeight), true);
}

void LevelScreen::ButtonDepress(int id)
{
    switch (id)
    {
    case Dialog::ID_YES:
        RemovePanel();
        mApp.KillDialog(this);
        mFlow.DoToMenu();
        break;
    case kFirstEditionButtonId:
        // Sliding does not change the edition in play; that happens once a level is picked.
        SlideToColumn(0);
        mVovozeButton->SetVisible(true);
        mGorvelButton->SetVisible(false);
        break;
    case kSecondEditionButtonId:
        SlideToColumn(LevelGrid::THUMB_STAGE_WIDTH);
        mVovozeButton->SetVisible(false);
        mGorvelButton->SetVisible(true);
        break;
    default:
        break;
    }
}

} // namespace Veze
