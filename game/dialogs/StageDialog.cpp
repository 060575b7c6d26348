// The stage dialog's pages, its slide from the help page to the story page, and its closing.
#include "game/dialogs/StageDialog.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/GameManagers.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaCommon.h"

namespace Veze
{

namespace
{

// Where the story's character moves to when the dialog closes, from the dialog's corner.
constexpr int kCharMoveX = 60;
constexpr int kCharMoveY = 110;

// The first stage of the pack in play: the player's, or the pack's own without a player.
int FirstStageOfPack(const GamePosition& position)
{
    if (position.mCurPlayer != nullptr)
        return position.mCurPlayer->mFirstStage;
    return gGameLevelPack == 1 ? StageMgr::kSecondPackStages[0] : StageMgr::kFirstPackStages[0];
}

// The level record of the current level, or null.
LevelInfo* CurrentLevelInfo(const GamePosition& position, GameManagers& managers)
{
    StageInfo* stage = managers.Stages().GetStageInfo(position.mCurStage);
    return stage != nullptr ? stage->GetLevelInfo(position.mCurLevel) : nullptr;
}

} // namespace

// The position and the managers are kept as references, so both must outlive the dialog. The
// members are set before the body runs, which lets GetLevelInfo work here already.
StageDialog::StageDialog(StageDialogBoard* board, VezeApp& app, const GamePosition& position,
                         GameManagers& managers)
    : ZozuvaDialog(&app, kDialogId, false, Localized(&app, 369, L"Gorvel Wisdom"), VezeString(),
                   Localized(&app, 370, L"Ok"), 3),
      mBoard(board), mPosition(position), mManagers(managers)
{
    mTextOnly = true;
    mWidth = app.mWidth - STAGE_DIALOG_OFFSET_W;
    mCenterYesButton = true;
    // The title passed to the base is the fallback; the level's own header replaces it only when
    // it has one.
    LevelInfo* level = GetLevelInfo();
    if (level != nullptr && !level->mDialogHeader.empty())
        mHeader = level->mDialogHeader;
    // Levels 0 and 1 of the pack's first stage start on the help page. The label stays "Next"
    // until ButtonDepress has used that page up.
    if (IsFirstStageLevelBelow(2))
    {
        mHelpPagesLeft = 1;
        if (mYesButton)
            mYesButton->mLabel = Localized(mAppServices, 371, L"Next");
    }
}

StageDialog::~StageDialog() = default;

void StageDialog::AddedToManager(WidgetManager* manager)
{
    ZozuvaDialog::AddedToManager(manager);
}

void StageDialog::RemovedFromManager(WidgetManager* manager)
{
    ZozuvaDialog::RemovedFromManager(manager);
}

LevelInfo* StageDialog::GetLevelInfo() const
{
    return CurrentLevelInfo(mPosition, mManagers);
}

// True implies that the level record exists, and GetStoryImage and DrawHelpPage dereference the
// record on the strength of that. Without a record the answer is false, whatever the count.
bool StageDialog::IsFirstStageLevelBelow(int count) const
{
    const LevelInfo* level = GetLevelInfo();
    return level != nullptr && level->mStageNum == FirstStageOfPack(mPosition) && level->mLevelNum < count;
}

// The flag is written on every path, so the caller can rely on it even when the image itself is
// null.
Image* StageDialog::GetStoryImage(bool* instructions) const
{
    const bool second = gGameLevelPack == 1;
    const LevelInfo* level = GetLevelInfo();
    *instructions = IsFirstStageLevelBelow(second ? 3 : 4);
    // In the first pack levels 0 to 3 take pictures 0 to 3. In the second pack levels 0, 1 and 2
    // take pictures 0, 2 and 3, so index 1 is skipped.
    if (*instructions)
    {
        // The second edition has no picture of its own for its first help page's story.
        const int index = level->mLevelNum + (second && level->mLevelNum > 0 ? 1 : 0);
        return GetImageById(IMAGE_DLG_INSTRUCTIONS_ID + index);
    }
    // The portrait goes by the place within the pack: with a first stage of 5, current stage 7
    // asks for the character of stage 2.
    const int stageInPack = mPosition.mCurStage - FirstStageOfPack(mPosition);
    const int character = GetCharacterForStage(stageInPack, second ? 1 : 0);
    return GetImageById((second ? IMAGE_CHR_VOVOZE_CHARACTER01_ID : IMAGE_CHR_CHARACTER01_ID) + character);
}

void StageDialog::Update()
{
    ZozuvaDialog::Update();
    // Tick and length both start at 0, so nothing counts until ButtonDepress starts a slide. The
    // button comes back on the one tick that reaches the length.
    if (mSlideTick < mSlideLength)
    {
        ++mSlideTick;
        if (mSlideTick == mSlideLength && mYesButton)
            mYesButton->SetVisible(true);
    }
}

int StageDialog::GetPreferredHeight(int)
{
    return STAGE_DIALOG_H;
}

// Both pages lie on one strip, the help page a dialog height below the story page, and the offset
// pulls the strip up. With a help page left the offset is the full height, which brings the help
// page into the dialog; at offset 0 the story page is there.
void StageDialog::Draw(Graphics* g)
{
    ZozuvaDialog::Draw(g);
    LevelInfo* level = GetLevelInfo();
    int offset = mHelpPagesLeft * mHeight;
    // The press that starts the slide drops the page count to 0 while the remaining share is still
    // 1, so the picture doesn't jump. With a height of 300, tick 5 of 25 leaves 0.8 and an offset
    // of 240. The test also keeps a length of 0 out of the division.
    if (mSlideTick != mSlideLength)
    {
        const float left = 1.0f - static_cast<float>(mSlideTick) / static_cast<float>(mSlideLength);
        offset = static_cast<int>(static_cast<float>(offset) + left * static_cast<float>(mHeight));
    }
    // The clip rectangle is worked out from the current translation, so it has to be set before
    // the page offset is applied; otherwise it would move along with the pages.
    g->PushState();
    // In screen coordinates: nothing of the contents shows above the clip line, also while the
    // dialog slides in from above.
    g->SetClipRect(static_cast<int>(-g->mTransX),
                   static_cast<int>(static_cast<float>(STAGE_DIALOG_CLIP_Y) - g->mTransY), SCREEN_WIDTH,
                   SCREEN_HEIGHT);
    g->Translate(0, -offset);
    // The story page is drawn even while the help page is in view, since both show during the
    // slide. The level can be null for the story page but not inside this condition.
    if (IsFirstStageLevelBelow(2))
        DrawHelpPage(g, level);
    DrawStoryPage(g, level);
    g->Translate(0, offset);
    g->PopState();
}

void StageDialog::DrawHelpPage(Graphics* g, LevelInfo* level)
{
    // Every vertical position on this page gets the dialog height added, which is what places it
    // below the story page.
    const int h = mHeight;
    const bool aim = level->mLevelNum == 0;
    // The shipped text table words both pages for the mouse; these are the touch screen's words.
    const VezeString text =
        aim ? Localized(mAppServices, 372,
                        L"\nUse the ^64D8FD^WHEEL^oldclr^ to adjust your ^FFE078^AIM.^oldclr^\n\nPress "
                        L"^FC920A^FIRE^oldclr^ to shoot the ball.")
            : Localized(mAppServices, 373,
                        L"^FC920A^PRECISION!^oldclr^\n\n^64D8FD^DOUBLE TAP^oldclr^ the screen to "
                        L"^FFE078^ZOOM IN!^oldclr^");
    Image* picture = aim ? IMAGE_DLG_INSTRUCTIONS_WHEEL : IMAGE_DLG_INSTRUCTIONS_ZOOM;
    const TRect<int> rect(STAGE_DIALOG_ICON_CLIP_X, STAGE_DIALOG_ICON_CLIP_Y + h, STAGE_DIALOG_ICON_CLIP_W,
                          STAGE_DIALOG_ICON_CLIP_H);
    // The picture is stretched to the icon rectangle here, whereas the story page draws its
    // picture at its own size.
    if (picture != nullptr)
        g->DrawImage(picture, rect.mX, rect.mY, rect.mWidth, rect.mHeight);
    if (IMAGE_DLG_SELECTORFRAME != nullptr)
    {
        TRect<int> frame = rect;
        frame.Inflate(STAGE_DIALOG_ICON_FRAME_W, STAGE_DIALOG_ICON_FRAME_H);
        g->DrawImageBox(frame, IMAGE_DLG_SELECTORFRAME);
    }
    g->SetColor(Color(0xFFFFFF));
    g->SetFont(FONT_PLAINOUTLINE);
    WriteWordWrapped(g,
                     TRect<int>(STAGE_DIALOG_TEXT_RECT_X, STAGE_DIALOG_TEXT_RECT_Y + h,
                                STAGE_DIALOG_TEXT_RECT_W, STAGE_DIALOG_TEXT_RECT_H),
                     text, -1, 0);
}

void StageDialog::DrawStoryPage(Graphics* g, LevelInfo* level)
{
    bool instructions = false;
    Image* picture = GetStoryImage(&instructions);
    const int x = STAGE_DIALOG_ICON_CLIP_X;
    const int y = STAGE_DIALOG_ICON_CLIP_Y;
    // The frame follows the picture's own size, and without a picture there is no frame either.
    // The vertical growth is a parameter because portraits and instructions pictures use different
    // values.
    auto drawFramed = [&](int growY)
    {
        if (picture == nullptr)
            return;
        g->DrawImage(picture, x, y);
        if (IMAGE_DLG_SELECTORFRAME == nullptr)
            return;
        TRect<int> frame(x, y, picture->GetWidth(), picture->GetHeight());
        frame.Inflate(STAGE_DIALOG_ICON_FRAME_W, growY);
        g->DrawImageBox(frame, IMAGE_DLG_SELECTORFRAME);
    };
    // A portrait is drawn before the text, so the text wins where the two overlap.
    if (!instructions)
        drawFramed(STAGE_DIALOG_ICON_FRAME_H);
    if (level != nullptr)
    {
        g->SetColor(Color(0xFFFFFF));
        g->SetFont(FONT_PLAINOUTLINE);
        WriteWordWrapped(g,
                         TRect<int>(STAGE_DIALOG_TEXT_RECT_X, STAGE_DIALOG_TEXT_RECT_Y,
                                    STAGE_DIALOG_TEXT_RECT_W, STAGE_DIALOG_TEXT_RECT_H),
                         level->mDialogText, -1, 0);
    }
    // The instructions picture goes over the text, its frame grown alike on all four sides.
    if (instructions)
        drawFramed(STAGE_DIALOG_ICON_FRAME_W);
}

// One press does one of two things: it leaves the help page, or it closes the dialog when no help
// page is left.
void StageDialog::ButtonDepress(int id)
{
    // The button waits for the dialog to rest: a click ended while it slides does nothing.
    if (IsScrolling() || id != ID_YES)
        return;
    // The dialog stays open on this path. The button is hidden for the 25 ticks of the slide and
    // Update shows it again, so the new label isn't seen until the story page rests.
    if (mHelpPagesLeft > 0)
    {
        --mHelpPagesLeft;
        if (mYesButton)
        {
            mYesButton->SetVisible(false);
            mYesButton->mLabel = Localized(mAppServices, 375, L"Ok");
        }
        mSlideTick = 0;
        mSlideLength = kSlideTicks;
        return;
    }
    // Manager and corner are copied before the base class handles the closing, so the lines after
    // it work with the values from before. They still read mBoard, which relies on the dialog not
    // being deleted inside that call.
    WidgetManager* manager = mWidgetManager;
    const int x = mX;
    const int y = mY;
    // The application scrolls the dialog off; it is deleted when it is off the screen.
    ZozuvaDialog::ButtonDepress(ID_YES);
    mBoard->SetStageDialogOpen(false);
    mBoard->SetCharacterOverlayTicks(kCharacterOverlayTicks);
    // A dialog corner at (100, 80) sends the character to (160, 190).
    mBoard->DoCharMove(x + kCharMoveX, y + kCharMoveY);
    if (manager != nullptr)
        manager->SetFocus(mBoard->GetFocusWidget());
}

StageDialog* DoStageDialog(StageDialogBoard* board, VezeApp& app, const GamePosition& position,
                           GameManagers& managers, bool scrollIn)
{
    // This check comes before anything is changed, so a null return leaves the board's dialog flag
    // as it was.
    LevelInfo* level = CurrentLevelInfo(position, managers);
    if (level == nullptr || level->mDialogText.empty())
        return nullptr;
    // The flag stays set until the closing press in ButtonDepress clears it.
    board->SetStageDialogOpen(true);
    auto* dialog = new StageDialog(board, app, position, managers);
    // The inset is halved before Resize, so any layout done there already works with the smaller
    // value.
    dialog->mContentInsets.mBottom /= 2;
    dialog->Resize(board->GetBoardX() + BOARD_STAGE_DIALOG_X, BOARD_STAGE_DIALOG_Y, BOARD_STAGE_DIALOG_W,
                   BOARD_STAGE_DIALOG_H);
    if (scrollIn)
        dialog->DoScroll(1);
    app.AddDialog(StageDialog::kDialogId, dialog);
    // The focus can only be given once AddDialog has attached the dialog to a widget manager. The
    // caller doesn't own the returned pointer, as the dialog is deleted after it has scrolled off.
    if (dialog->mWidgetManager != nullptr)
        dialog->mWidgetManager->SetFocus(dialog);
    return dialog;
}

} // namespace Veze
