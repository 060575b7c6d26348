// Where the portrait looks and how it is drawn: the look point from the board each tick, the
// frame, the pupils behind the face cut-out, and the yin-yang pupils of the zen power.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/board/Ball.h"
#include "game/board/Gun.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerInfo.h"
#include "game/kit/BoardView.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/rules/AIMgr.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/LogicMgr.h"

namespace Veze
{

// Under a 3D transform the clip rectangle is replaced by a practically unlimited one. It has to
// follow each ClipRect call, which sets the clip again.
void TransformClipRect(Graphics& g)
{
    if (g.Is3D() && !Graphics::GetTransformStack().empty())
        g.mClipRect = TRect<int>(-100000, -100000, 200000, 200000);
}

// Picks the look point by priority: the ball in flight, its last place, the line of aim, and then
// the touch or the computer. During a zen shot the old point stays. The force flag only overrides
// the two early returns for a replay and for a computer without a look point.
void CharacterMgr::CalcLookPos(Board* board, bool force)
{
    const LogicMgr& logic = *board->mLogicMgr;
    if (logic.mState == LOGIC_ZENSHOT)
        return;
    VezeVector2 look(static_cast<float>(MouseToBoardX()), static_cast<float>(MouseToBoardY()));
    const bool inShot =
        logic.mState == LOGIC_SHOT || logic.mState == LOGIC_POSTSHOT || logic.mState == LOGIC_TOTALMISS;
    // The touch or the computer: only these look points are checked against the eyes.
    bool fromSide = false;
    bool fromComputer = false;
    if (!board->mBalls.empty() && logic.mState == LOGIC_SHOT)
    {
        const Ball& ball = *board->mBalls.front().get();
        look = VezeVector2(ball.GetXPos(), ball.GetYPos());
        // Remembered so that the eyes stay on the spot after the ball is gone, until the shot
        // states are over.
        mLastBallPos = look;
    }
    else if (inShot)
    {
        look = mLastBallPos;
    }
    else if (logic.mState == LOGIC_AIMING && board->mGun != nullptr && board->mGun->CanFire())
    {
        const Gun& gun = *board->mGun.get();
        const VezeVector2 pivot(gun.GetXPos(), gun.GetYPos());
        // Looks past the loaded ball along the barrel: with the pivot at x 100 and the ball at
        // 110, the point is at 140.
        look = pivot + (VezeVector2(gun.mBallX, gun.mBallY) - pivot) * 4;
    }
    else
    {
        if (logic.mReplayRunning && !force)
            return;
        if (logic.IsComputerTurn())
        {
            // The computer looks where its search lets it: the sweep, then along the chosen
            // shot; a look point set from outside the search serves when the search has none.
            VezeVector2 eye;
            if (board->mAIMgr != nullptr && board->mAIMgr->GetEyePos(eye))
            {
                look = eye;
                fromComputer = true;
            }
            else if (mHasComputerLook)
            {
                look = mComputerLook;
                fromComputer = true;
            }
            else if (!force)
                return;
        }
        fromSide = true;
    }
    mEyesHeld = false;
    if (fromSide)
    {
        // In the screensaver the pupils are held unless the computer supplies the point, so a
        // stray pointer does not move them.
        if (board->mGameMode == GAMEMODE_SCREENSAVER && !fromComputer)
            mEyesHeld = true;
        else
            CheckCrossEyeFix();
    }
    // Everything above is in board coordinates; the play area's corner moves the point to where
    // the portrait is measured.
    mLookPos =
        look + VezeVector2(static_cast<float>(board->mPlayRect.mX), static_cast<float>(board->mPlayRect.mY));
}

// Draws in layers: the portrait, the pupils, the yin-yang pupils, and the face cut-out on top.
// mDrawn is set once the visibility tests pass, even if the frame then turns out to lack an image.
void CharacterMgr::Draw(Graphics* g, Board* board)
{
    mDrawn = false;
    if (board != nullptr)
    {
        if (board->mDialogUp)
            return;
        const LogicMgr& logic = *board->mLogicMgr;
        // Before a character is chosen, the portrait appears during level setup only in the
        // screensaver, or in adventure when a stage other than the last is played again.
        if (logic.mState == LOGIC_INITLEVEL && !board->mCharacterChosen)
        {
            bool shown = board->mGameMode == GAMEMODE_SCREENSAVER;
            if (board->mGameMode == GAMEMODE_ADVENTURE || board->mGameMode == GAMEMODE_ADVENTURE_VOVOZE)
            {
                // The pack's last stage, not the saved adventure position: in forward play that is
                // the stage being played, and a retried level would never show the portrait.
                const GamePosition& position = board->mPosition;
                const bool lastStage =
                    position.mCurPlayer != nullptr && position.mCurStage == position.mCurPlayer->mLastStage;
                shown = !lastStage && board->mLevelPlays > 1;
            }
            if (!shown)
                return;
        }
    }
    mDrawn = true;
    CharacterInfo* info = GetCharacterInfo(mCurCharacter);
    CharacterImage* frame = info != nullptr ? info->GetCurImage() : nullptr;
    if (frame == nullptr || frame->mImage == nullptr || frame->mCutoutImage == nullptr)
        return;
    const double h = gPhysicalDisplayHeight;
    // Catalogue positions count on a height of 600 and are scaled to the display, while frame
    // sizes and offsets are already in pixels. A y of 300 on a 768 high display gives 384, less
    // half the frame height.
    float x = static_cast<float>(info->mPos[0] * h / 600 - frame->mSrcRect.mWidth / 2 + frame->mCharOffX +
                                 CHAR_MGR_CHAR_IMG_OFFSET_X);
    float y = static_cast<float>(info->mPos[1] * h / 600 - frame->mSrcRect.mHeight / 2 + frame->mCharOffY +
                                 CHAR_MGR_CHAR_IMG_OFFSET_Y);
    const VezeVector2 offset(static_cast<float>(CHAR_MGR_CHAR_IMG_OFFSET_X),
                             static_cast<float>(CHAR_MGR_EYE_OFFSET_Y));
    const VezeVector2 e[2] = {mEyeShown[0] + offset, mEyeShown[1] + offset};

    // A copy, so that the clipping and colour changes below do not reach the caller's graphics.
    Graphics clip(*g);
    clip.ClipRect(CHAR_MGR_CLIP_RECT_X, CHAR_MGR_CLIP_RECT_Y, CHAR_MGR_CLIP_RECT_W, CHAR_MGR_CLIP_RECT_H);
    TransformClipRect(clip);
    clip.DrawImage(frame->mImage, static_cast<int>(x), static_cast<int>(y), frame->mSrcRect);
    // The cut-out covers only the border area of the mask, so it starts that far inside the frame.
    x += static_cast<float>(frame->mCutoutOffset.mX);
    y += static_cast<float>(frame->mCutoutOffset.mY);
    clip.ClipRect(static_cast<int>(x), static_cast<int>(y), frame->mCutoutRect.mWidth,
                  frame->mCutoutRect.mHeight);
    TransformClipRect(clip);

    // A negative x marks an eye that the portrait does not have.
    const bool exists[2] = {frame->mEyePos[0].x >= 0, frame->mEyePos[1].x >= 0};
    Image* pupils[2] = {info->mEyeImage, info->mEyeImage2};
    // The ordinary pupils stay underneath until the yin-yang is fully faded in, so the eyes are
    // not empty during the change.
    if (!(mYinYangEye && mYinYangFade >= 1))
    {
        for (int k = 0; k < 2; ++k)
        {
            if (exists[k] && pupils[k] != nullptr)
                g->DrawImageF(pupils[k], e[k].x - static_cast<float>(pupils[k]->GetWidth() / 2),
                              e[k].y - static_cast<float>(pupils[k]->GetHeight() / 2));
        }
    }
    if ((mYinYangEye || mYinYangFade > 0) && IMAGE_CHR_YINYANGEYE != nullptr)
    {
        if (mYinYangFade < 1)
        {
            clip.SetColorizeImages(true);
            // A fade of 0.5 gives an alpha of 127.
            clip.SetColor(Color(255, 255, 255, static_cast<int>(mYinYangFade * 255)));
        }
        // The angle follows the board's frame count, so the pupils turn with the game and stand
        // still without a board.
        const double angle = board != nullptr ? -(board->mFrameCount * 0.05) : 0.0;
        Image* yinYang = IMAGE_CHR_YINYANGEYE;
        for (int k = 0; k < 2; ++k)
        {
            if (exists[k])
                clip.DrawImageRotatedF(yinYang, e[k].x - static_cast<float>(yinYang->GetWidth() / 2),
                                       e[k].y - static_cast<float>(yinYang->GetHeight() / 2), angle);
        }
        // Reset before the cut-out is drawn, which would otherwise be faded along with the pupils.
        clip.SetColorizeImages(false);
        clip.SetColor(Color(255, 255, 255));
    }
    // Last, so that the face covers whatever part of the pupils reaches beyond the openings in the
    // mask.
    clip.DrawImage(frame->mCutoutImage, static_cast<int>(x), static_cast<int>(y), frame->mCutoutRect);
}

} // namespace Veze
