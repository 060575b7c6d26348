// Drawing the play field: the black play area and background, the objects layer by layer, the
// balls, the aiming guide (before the interface when it points at a side wall, after it
// otherwise), the effects and texts of the lower priorities, the interface, the ribbons; then,
// in the overlay pass, the top effects and texts, a portrait on its move and the pause dimming.
// Everything is shaken by the same offsets while the board shakes.
#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/VezeMatrix3.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/board/Ball.h"
#include "game/board/Gun.h"
#include "game/board/ZidInfo.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/rules/AIMgr.h"
#include "game/rules/Board.h"
#include "game/rules/BoardDialogs.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <vector>

namespace Veze
{

namespace
{

int ToPixels(int boardUnits)
{
    return boardUnits * gPhysicalDisplayHeight / 600;
}

} // namespace

TRect<int> Board::PlayAreaOnScreen()
{
    const TPoint<int> at = GetAbsPos();
    return TRect<int>(at.mX + ToPixels(mPlayRect.mX), at.mY + ToPixels(mPlayRect.mY),
                      ToPixels(mPlayRect.mWidth), ToPixels(mPlayRect.mHeight));
}

std::vector<TPoint<int>> Board::PowerZidsOnScreen()
{
    const TPoint<int> at = GetAbsPos();
    std::vector<TPoint<int>> middles;
    for (const SmartPtr<PhysObj>& peg : mLogicMgr->mPegs)
    {
        const ZidInfo* zid = peg->mZidInfo.get();
        if (zid == nullptr || zid->mType != ZID_POWERUP || zid->mHit || !peg->IsVisible())
            continue;
        middles.emplace_back(at.mX + ToPixels(mPlayRect.mX + static_cast<int>(peg->GetXPos())),
                             at.mY + ToPixels(mPlayRect.mY + static_cast<int>(peg->GetYPos())));
    }
    return middles;
}

void Board::HideInterface(bool hidden)
{
    mInterfaceMgr->mHidden = hidden;
}

bool Board::CanReplayShot()
{
    const LogicMgr& logic = *mLogicMgr;
    return !mSyncPoints.empty() && !mReplayMode && !logic.mReplayRunning && !IsReplayBarVisible() &&
           mReplayButtonState != 2 && (logic.mState == LOGIC_AIMING || logic.mState == LOGIC_LEVELDONE);
}

std::vector<AppBoard::OfferedControl> Board::OfferedControls()
{
    std::vector<OfferedControl> offered;
    if (mInterfaceMgr->mHidden || mZoomedIn)
        return offered;
    const TPoint<int> at = GetAbsPos();
    const auto onScreen = [&at](const TRect<int>& rect)
    { return TRect<int>(at.mX + rect.mX, at.mY + rect.mY, rect.mWidth, rect.mHeight); };
    // A corner is offered where a touch reaches it.
    if (CanReplayShot() && mInterfaceMgr->ReplayFaceShown())
        offered.push_back({"replay", onScreen(mInterfaceMgr->ReplayButtonRect())});
    if (mLogicMgr->mState == LOGIC_AIMING && mInterfaceMgr->SpeedUpFaceShown())
        offered.push_back({"speed-up", onScreen(mInterfaceMgr->SpeedUpButtonRect())});
    // While aiming the tube's window turns to the dial, which a drag turns.
    if (mLogicMgr->mState == LOGIC_AIMING && mInterfaceMgr->mShownCtrlMode == 1 &&
        mInterfaceMgr->mCoverCounter < 0)
        offered.push_back({"dial", onScreen(mDialObj->mRect)});
    if (AwaitsPlayerAim() && mFireButton != nullptr)
        offered.push_back({"fire", onScreen(TRect<int>(mFireButton->mX, mFireButton->mY, mFireButton->mWidth,
                                                       mFireButton->mHeight))});
    return offered;
}

std::vector<TRect<int>> Board::BoxedTextsOnScreen()
{
    std::vector<TRect<int>> boxes;
    const TRect<int> play = GetScreenPlayRect();
    const TPoint<int> at = GetAbsPos();
    for (const FloatingText& text : mFloatingTextMgr->mTexts)
    {
        if (!text.mBackShade || text.mUpdateCnt < 0 || text.mRenderingImage)
            continue;
        const int x = static_cast<int>(BoardToScreen(text.mX));
        int left = x;
        if (text.mHAlign == 0)
            left = x - text.mTextWidth / 2;
        else if (text.mHAlign == 1)
            left = x - text.mTextWidth;
        boxes.emplace_back(at.mX + play.mX + left, at.mY + play.mY, text.mTextWidth, 1);
    }
    return boxes;
}

void Board::HideOfferedControls(bool hidden)
{
    mInterfaceMgr->mCornersHidden = hidden;
    if (mFireButton == nullptr)
        return;
    if (hidden)
    {
        mFireShownBeforeHiding = mFireButton->mVisible;
        mFireButton->mVisible = false;
    }
    else
    {
        mFireButton->mVisible = mFireShownBeforeHiding;
    }
}

// The launcher's guide is drawn before the foreground layers and the interface when its first
// contact lies at a side wall (x below 20 or above 630), after them otherwise.
bool Board::IsGuideDrawnEarly() const
{
    return mGun->mGuideHitPos.x < 20 || mGun->mGuideHitPos.x > 630;
}

TRect<int> Board::GetScreenPlayRect() const
{
    return TRect<int>(ToPixels(mPlayRect.mX), ToPixels(mPlayRect.mY), ToPixels(mPlayRect.mWidth),
                      ToPixels(mPlayRect.mHeight));
}

// The board's own generator (a 32-bit linear congruential sequence), so that shaking never
// draws from the game's Rand(): a replayed shot must see the same random numbers.
void Board::PickShakeOffsets()
{
    auto next = [this]
    {
        mShakeSeed = mShakeSeed * 1103515245u + 12345u;
        return static_cast<int>((mShakeSeed >> 16) & 0x7FFF);
    };
    const int large = BOARD_SHAKE_LARGE > 0 ? BOARD_SHAKE_LARGE : 1;
    mShakeX = next() % large - BOARD_SHAKE_LARGE / 2;
    mShakeY = next() % large - BOARD_SHAKE_LARGE / 2;
}

bool Board::IsLevelStartDialogOpen() const
{
    return mApp.GetDialog(DialogId::kGameTip) != nullptr || mApp.GetDialog(DialogId::kStage) != nullptr;
}

// The backdrop of a dialog over the field, the character's panel (with CHARACTER) and the
// interface around the field.
void Board::DrawBehindDialog(Graphics* board, Graphics* widget, bool character)
{
    DrawDialogFill(widget,
                   TRect<int>(BOARD_CHAR_DIALOG_FILL_X, BOARD_CHAR_DIALOG_FILL_Y, BOARD_CHAR_DIALOG_FILL_W,
                              BOARD_CHAR_DIALOG_FILL_H),
                   0x120952, 0x170B64);
    DrawShadow(widget);
    if (character && mCharacterMgr != nullptr)
    {
        mCharacterMgr->DrawBack(board, widget, this);
        mCharacterMgr->Draw(widget, this);
    }
    mInterfaceMgr->DrawBack(widget);
    mInterfaceMgr->DrawFront(widget);
}

void Board::Draw(Graphics* g)
{
    if (mShakeTicks > 0)
        PickShakeOffsets();
    else
        mShakeX = mShakeY = 0;
    Graphics widget(*g);
    widget.Translate(mShakeX, mShakeY);

    const TRect<int> play = GetScreenPlayRect();
    Graphics board(widget);
    // Translated before the dialog cases too: the loaded ball the launcher head holds is drawn on it.
    board.Translate(play.mX, play.mY);
    // The results cover the field: only the screen behind them shows, and no overlay. While they
    // slide the character's panel shows here; at rest the dialog draws it over itself.
    if (IsEndLevelDialogShowing())
    {
        DrawBehindDialog(&board, &widget, mEndLevelDialog->mY != 0);
        return;
    }
    // A level that opens under its tip or stage dialog: only the pegs that move are drawn, under
    // the backdrop, and no overlay.
    const LogicState state = mLogicMgr->mState;
    if ((state == LOGIC_INITLEVEL || state == LOGIC_CHARACTERDIALOG) && IsLevelStartDialogOpen())
    {
        // The layers of an earlier frame may hold objects gone since.
        CreateLayers();
        Graphics pegs(widget);
        pegs.ClipRect(play);
        pegs.Translate(play.mX, play.mY);
        for (PhysObj* obj : mMainLayer)
            if (obj->mKind == KIND_ZID && obj->GetEditVal() == nullptr && obj->mMover != nullptr &&
                obj->IsMoving())
                obj->Draw(&pegs);
        DrawBehindDialog(&board, &widget, true);
        return;
    }
    Graphics clipped(widget);
    clipped.ClipRect(play);
    clipped.Translate(play.mX, play.mY + 1);
    CreateLayers();
    const bool zoomed = DoZoom(&widget);
    if (zoomed)
        clipped.SetClipRect(-10000, -10000, 20000, 20000);

    const LogicMgr& logic = *mLogicMgr;
    const bool intro = logic.mState == LOGIC_INITLEVEL;
    if (intro && logic.mStateTicks <= 10)
    {
        widget.SetColor(Color(0, 0, 0));
        widget.FillRect(play);
    }
    else
    {
        // The background fades in over black at the level's start; once in, a level's own
        // background stands in for the black.
        const bool fading = intro && logic.mStateTicks < 30;
        if (fading || !mHasBackground)
        {
            widget.SetColor(Color(0, 0, 0));
            widget.FillRect(play);
        }
        if (fading)
        {
            clipped.SetColorizeImages(true);
            clipped.SetColor(Color(255, 255, 255, (logic.mStateTicks - 10) * 255 / 20));
        }
        for (PhysObj* obj : mBackgroundLayer)
            obj->Draw(&clipped);
        if (fading)
        {
            clipped.SetColorizeImages(false);
            clipped.SetColor(Color(255, 255, 255));
        }
    }
    mLogicMgr->DrawBack(&widget);
    mEffectMgr->Draw(&board, -1);
    DrawShadow(&clipped);
    for (PhysObj* obj : mMainLayer)
        obj->Draw(&clipped);
    mEffectMgr->Draw(&board, 0);
    mFloatingTextMgr->Draw(&board, -1);
    for (const SmartPtr<Ball>& ball : mBalls)
        if (ball->mVisible)
            ball->Draw(&clipped);

    const bool showGuide = mFireEnabled || logic.IsComputerTurn();
    const bool bright = logic.mState == LOGIC_AIMING || logic.mState == LOGIC_ZENSHOT;
    const bool early = IsGuideDrawnEarly();
    if (early && showGuide)
        mGun->DrawGuide(&board, bright);
    mLogicMgr->DrawFore(&clipped);
    for (PhysObj* obj : mForegroundLayer)
        obj->Draw(&clipped);
    for (PhysObj* obj : mZidLayer)
        obj->DrawLight(&clipped);
    mEffectMgr->Draw(&board, 1);
    if (logic.mDuel && logic.IsComputerTurn() && mReplayButtonState != 2)
        mReplayButtonState = 0;
    if (mCharacterMgr != nullptr)
    {
        mCharacterMgr->DrawBack(&board, &widget, this);
        mCharacterMgr->Draw(&widget, this);
    }
    mInterfaceMgr->DrawBack(&widget);
    mInterfaceMgr->DrawFront(&widget);
    if (mCharacterMgr != nullptr)
        mCharacterMgr->DrawFront(&board, &widget, this);
    if (!early && showGuide)
        mGun->DrawGuide(&board, bright);
    for (PhysObj* obj : mForeground2Layer)
    {
        clipped.mClipRect.mHeight += BOARD_CLIP_EXTRA_H;
        obj->Draw(&clipped);
        clipped.mClipRect.mHeight -= BOARD_CLIP_EXTRA_H;
    }
    mFloatingTextMgr->Draw(&board, 0);
    mFloatingTextMgr->Draw(&board, 1);
    mAIMgr->Draw(&board);
    mLogicMgr->Draw(&widget);

    // Balls near the launcher show over the interface around it; in a Zen shot each wears the
    // turning yin-yang.
    const float nearLeft = static_cast<float>(300 - mPlayRect.mX);
    const float nearTop = static_cast<float>(-33 - mPlayRect.mY);
    for (const SmartPtr<Ball>& ball : mBalls)
    {
        if (!ball->CheckRectCollision(nearLeft, nearTop, nearLeft + 200, nearTop + 200))
            continue;
        ball->Draw(&board);
        if (logic.mZenShotPending && IMAGE_YINYANG != nullptr)
            DrawZenSign(&board, *ball.get());
    }

    if (mLevelWasCleared && IMAGE_TINYBLUERIBBON != nullptr)
        widget.DrawImage(IMAGE_TINYBLUERIBBON, BOARD_CLEARED_RIBBON_OFFSET_X, BOARD_RIBBON_OFFSET_Y);
    if (mLevelWasAced && IMAGE_TINYACEDRIBBON != nullptr)
        widget.DrawImage(IMAGE_TINYACEDRIBBON, BOARD_ACED_RIBBON_OFFSET_X, 1);
    if (zoomed)
        Graphics::PopTransform();
    DeferOverlay(0);
}

void Board::DrawZenSign(Graphics* g, const Ball& ball)
{
    Image* const sign = IMAGE_YINYANG;
    const float x = BoardToScreen(ball.mHeld ? ball.mX : ball.mDrawX);
    const float y = BoardToScreen(ball.mHeld ? ball.mY : ball.mDrawY);
    g->SetDrawMode(1);
    g->DrawImageRotatedF(sign, x - static_cast<float>(sign->GetWidth()) / 2.0f,
                         y - static_cast<float>(sign->GetHeight()) / 2.0f, (GetUpdateCnt() % 100) * 0.0628);
    g->SetDrawMode(0);
}

// Where the guide ends, seen through the zoom on top of the transform stack: a point off the top,
// the left or the right of the board gets the guide hint.
void Board::FindGuideHint()
{
    mGuideHintShown = false;
    if (mGun->mGuidePath.empty() || mLogicMgr->mState != LOGIC_AIMING)
        return;
    const std::vector<VezeMatrix3>& stack = Graphics::GetTransformStack();
    if (stack.empty())
        return;
    const VezeVector2& end = mGun->mGuidePath.back();
    const float scale = static_cast<float>(gPhysicalDisplayHeight) / 600.0f;
    const VezeVector3 p = stack.back() * VezeVector3((end.x + static_cast<float>(mPlayRect.mX)) * scale,
                                                     (end.y + static_cast<float>(mPlayRect.mY)) * scale, 1);
    mGuideHintShown = p.x < 0 || p.y < 0 || p.x >= static_cast<float>(mWidth);
    mGuideHintX = p.x;
}

// The frame around the field while its interface is away: it comes in from a little larger as
// the interface leaves, with the finale's camera mark in its corner during the close-up.
void Board::DrawZoomFrame(Graphics* g)
{
    const float scale = 1.0f + static_cast<float>(20 - mZoomUiTicks) * 0.1f / 20.0f;
    const bool scaled = scale > 1.0f;
    if (scaled)
    {
        const TPoint<int> at = GetAbsPos();
        const float cx = static_cast<float>(at.mX) + static_cast<float>(mWidth) / 2.0f;
        const float cy = static_cast<float>(at.mY) + static_cast<float>(mHeight) / 2.0f;
        VezeTransform2D m;
        m.Translate(-cx, -cy);
        m.Scale(scale, scale);
        m.Translate(cx, cy);
        Graphics::PushTransform(m, true);
    }
    DrawScreenFrame(g);
    if (mZoomSlow && IMAGE_FEVERCAM != nullptr)
        g->DrawImage(IMAGE_FEVERCAM, 0, 0);
    if (scaled)
        Graphics::PopTransform();
}

void Board::DrawOverlay(Graphics* g)
{
    const bool flippers = mLogicMgr->mState != LOGIC_AIMING && mLogicMgr->CurPowerCount(POWERUP_FLIPPERS) > 0;
    // The board made the fire button an embedded button, which draws its component image.
    Image* const fire = flippers ? IMAGE_INT_FIRE_BUTTON_FLIP_TEXT : IMAGE_INT_FIRE;
    mFireButton->mButtonImage = fire;
    static_cast<ZozuvaButton*>(mFireButton)->mComponentImage = fire;
    Graphics widget(*g);
    widget.Translate(mShakeX, mShakeY);
    const TRect<int> play = GetScreenPlayRect();
    Graphics board(widget);
    board.Translate(play.mX, play.mY);
    const bool zoomed = DoZoom(&widget);
    mEffectMgr->Draw(&board, 2);
    mFloatingTextMgr->Draw(&board, 2);
    // A portrait on its way across the screen passes above every widget.
    if (mCharacterMgr != nullptr && mCharacterMgr->CharMoving())
        mCharacterMgr->Draw(&widget, this);
    mGuideHintShown = false;
    if (zoomed)
    {
        FindGuideHint();
        Graphics::PopTransform();
    }
    mEffectMgr->Draw(&board, 3);
    mFloatingTextMgr->Draw(&board, 3);
    if (mZoomUiTicks > 0)
        DrawZoomFrame(&widget);
    else if (!mZoomAwaitsUpdate)
        EndGorvelZoom();
    if (mPauseDim > 0 && IsSlotMachineDialogShown())
    {
        // The wheel skips its own drawing while the board dims: it is drawn here, under the dimming.
        const int dim = mPauseDim;
        mPauseDim = 0;
        Graphics wheel(*g);
        wheel.ClipRect(mSlotMachineDialog->mX - mX, mSlotMachineDialog->mY - mY, mSlotMachineDialog->mWidth,
                       mSlotMachineDialog->mHeight);
        wheel.Translate(mSlotMachineDialog->mX - mX, mSlotMachineDialog->mY - mY);
        mSlotMachineDialog->Draw(&wheel);
        mPauseDim = dim;
    }
    if (mPauseDim > 0 && !AppDialogOpen() && !IsEndLevelDialogShowing())
    {
        widget.SetColor(Color(0, 0, 0, mPauseDim * 100 / 10));
        widget.FillRect(0, 0, mWidth, mHeight);
        if (IMAGE_PAUSED != nullptr)
        {
            widget.SetColorizeImages(true);
            widget.SetColor(Color(255, 255, 255, mPauseDim * 255 / 10));
            widget.DrawImage(IMAGE_PAUSED, (mWidth - IMAGE_PAUSED->GetWidth()) / 2,
                             (mHeight - IMAGE_PAUSED->GetHeight()) / 2);
            widget.SetColorizeImages(false);
        }
    }
    DrawHeldCorners(g);
    if (mZoomedIn && mZoomTipShown && FONT_OVERLOAD12OUTLINE != nullptr)
    {
        Graphics hint(*g);
        hint.SetFont(FONT_OVERLOAD12OUTLINE);
        hint.SetColor(Color(255, 255, 0));
        hint.DrawString(Localized(GetAppServices(), 38, L"Double-tap to exit Zoom"), BOARD_ZOOM_HINT_X,
                        BOARD_ZOOM_HINT_Y);
    }
}

void Board::DrawHeldCorners(Graphics* g)
{
    const LogicMgr& logic = *mLogicMgr;
    if (mZoomedIn || !(logic.mState == LOGIC_AIMING || (logic.mFever && mZoomUiTicks == 0)))
        return;
    if (mFastForward && IMAGE_IP_FFWD_GLOW_BUTTON != nullptr)
        g->DrawImage(IMAGE_IP_FFWD_GLOW_BUTTON, mFastForwardRect.mX + BOARD_FFWD_RECT_EXTRA_X,
                     mFastForwardRect.mY + BOARD_FFWD_RECT_EXTRA_Y);
    if (mReplayHeld && mInterfaceMgr->mReplayCoverLevel <= 0 && IMAGE_IP_INSTANTREPLAY_GLOW != nullptr)
        g->DrawImage(IMAGE_IP_INSTANTREPLAY_GLOW, mReplayRect.mX + BOARD_REPLAY_RECT_EXTRA_X,
                     mReplayRect.mY + BOARD_REPLAY_RECT_EXTRA_Y);
    if (mGuideHintShown && IMAGE_GUIDEHINT != nullptr)
    {
        const int half = IMAGE_GUIDEHINT->GetWidth() / 2;
        int x = std::max(static_cast<int>(mGuideHintX), half);
        // The same right edge as the one that shows the hint.
        if (x >= mWidth)
            x = mWidth - half;
        g->DrawImage(IMAGE_GUIDEHINT, x - half, 10);
    }
}

// The replay marks and the corner display in the top corners of the field: the charge that
// works this turn, under "Replay" while a replay runs.
void LogicMgr::DrawBack(Graphics* g)
{
    Font* font = FONT_OVERLOAD10OUTLINE;
    if (font == nullptr || (!mReplayRunning && mCornerText.empty()))
        return;
    const TRect<int>& play = mBoard->mPlayRect;
    const std::wstring corner(mCornerText.begin(), mCornerText.end());
    g->SetFont(font);
    g->SetColor(Color(255, 255, 0));
    const int left = ToPixels(play.mX + 24);
    const int right = ToPixels(play.mX + play.mWidth - 24);
    int line = play.mY + 45;
    if (mReplayRunning)
    {
        const std::wstring text = Localized(GetAppServices(), 308, L"Replay");
        const int y = ToPixels(line);
        g->DrawString(text, left, y);
        g->DrawString(text, right - std::max(font->StringWidth(text), font->StringWidth(corner)), y);
        line += font->GetHeight() * 600 / gPhysicalDisplayHeight;
    }
    if (corner.empty())
        return;
    const int y = ToPixels(line);
    g->DrawString(corner, left, y);
    g->DrawString(corner, right - font->StringWidth(corner), y);
}

// The lightning rod shows only once an electrified ball has raised it from its rest: at rest it
// is not kept on the bucket (a new level leaves it at the field's left edge).
void LogicMgr::DrawFore(Graphics* g)
{
    if (mBoard != nullptr && mLightningOrb->mState != LightningOrb::STATE_REST)
        mLightningOrb->Draw(g);
}

void LogicMgr::Draw(Graphics* g)
{
    Font* font = FONT_OVERLOAD12OUTLINE;
    if (mFlipperTipPending && mState == LOGIC_SHOT && !mReplayRunning && font != nullptr)
    {
        const TRect<int>& play = mBoard->mPlayRect;
        const std::wstring text = Localized(GetAppServices(), 309, L"Tap to Flip");
        g->SetFont(font);
        g->SetColor(Color(255, 255, 0));
        g->DrawString(text, ToPixels(play.mX) + LOGICMGR_TAP_TO_FLIP_PAD_X, LOGICMGR_TAP_TO_FLIP_Y);
        g->DrawString(
            text, ToPixels(play.mX + play.mWidth) - 2 * LOGICMGR_TAP_TO_FLIP_PAD_X - font->StringWidth(text),
            LOGICMGR_TAP_TO_FLIP_Y);
    }
    // The chain-lightning hint levels are set again every frame; without a chain to show they
    // all rest at 0.
    for (const SmartPtr<PhysObj>& peg : mPegs)
        peg->mZidInfo->mGlowTarget = 0;
    if (mLightningTarget == nullptr || mBoard->GetBucket() == nullptr)
        return;
    std::vector<PhysObj*> pegs;
    std::vector<float> levels;
    getLightningHintPegs(*mLightningTarget.get(), pegs, levels);
    for (size_t i = 0; i < pegs.size(); ++i)
        pegs[i]->mZidInfo->mGlowTarget = levels[i];
    mLightningTarget->mZidInfo->mGlowTarget = 2.0f;
}

} // namespace Veze
