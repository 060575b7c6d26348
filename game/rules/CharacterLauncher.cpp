// The launcher head: the skin's back plate behind the launcher, the character's head turned with
// the launcher in its idle, firing or just-fired pose, the loaded ball lying in it (hidden while
// the next ball is on its way from the tube, sliding in at the end), and the head's render target.
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Transform.h"
#include "framework/util/MathUtil.h"
#include "game/board/Ball.h"
#include "game/board/Gun.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerInfo.h"
#include "game/kit/Edition.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"

#include <memory>

namespace Veze
{

namespace
{

constexpr int kPoseIdle = 0;
constexpr int kPoseFiring = 1;
constexpr int kPoseFired = 2;
// The ball-load counter: 0 when the ball lies still; 1 while the tube has not delivered it; then
// it counts up to 29, the ball hidden up to 25 and sliding in after.
constexpr int kLastHiddenLoadCount = 25;

int LauncherPose(const Board& board)
{
    const LogicMgr& logic = *board.mLogicMgr;
    if (logic.mFireRequest || logic.mFiring)
        return kPoseFiring;
    if (logic.mState == LOGIC_SHOT && logic.mStateTicks < 4 &&
        (!logic.mReplayRunning || board.mReplaySkipTicks < 10))
        return kPoseFired;
    return kPoseIdle;
}

} // namespace

void CharacterMgr::DrawBack(Graphics* balls, Graphics* g, Board* board)
{
    if (board == nullptr)
        return;
    CalcPowerupActive(board);
    if (board->mInterfaceMgr != nullptr)
    {
        if (Image* back = board->mInterfaceMgr->GetShooterBackImage())
            g->DrawImage(back, (BOARD_W - back->GetWidth()) / 2, CHAR_MGR_SHOOTER_BACK_IMG_Y);
    }
    g->SetColor(Color(255, 255, 255));
    g->SetColorizeImages(true);
    const Gun* gun = board->mGun.get();
    if (board->IsEndLevelDialogShowing() || gun == nullptr)
        return;

    const int pose = LauncherPose(*board);
    if (mShooterOrientation != CurrentOrientation() && !board->mZoomSlow)
    {
        const int c = mCurCharacter;
        if (c >= 0 && c <= 10)
        {
            CreateShooterImage(GetColorForCharacter(c, gGameLevelPack, false));
        }
        else
        {
            const PlayerInfo* player = board->mPosition.mCurPlayer;
            const int first = player != nullptr ? player->mFirstStage : 0;
            const int stage = board->mInterfaceMgr != nullptr ? board->mInterfaceMgr->mSkinStage : first;
            CreateShooterImage(GetColorForStage(stage - first, gGameLevelPack, false));
        }
    }

    const double h = gPhysicalDisplayHeight;
    if (Image* head = IMAGE_IP_SHOOTER)
    {
        const int celH = head->GetHeight() / 3;
        Transform t;
        t.Translate(0, static_cast<float>(CHAR_MGR_SHOOTER_TRANS_OFFEST_Y + 1));
        t.RotateRad(gun->mAngle + 1.5707964f);
        t.Translate(static_cast<float>((gun->GetXPos() + static_cast<float>(board->mPlayRect.mX)) * h / 600),
                    static_cast<float>((gun->GetYPos() + static_cast<float>(board->mPlayRect.mY)) * h / 600));
        g->DrawImageTransform(head, t, TRect<int>(0, pose * celH, head->GetWidth(), celH - 1), 0, 0);
    }

    Ball* ball = gun->mBall.get();
    if (ball == nullptr || pose == kPoseFiring)
        return;
    const int load = board->mLogicMgr->mGunLoadState;
    if (load == 0)
    {
        ball->Draw(balls);
    }
    else if (load > kLastHiddenLoadCount)
    {
        // The ball slides along the barrel into its place.
        float x = gun->GetXPos() + ball->GetRadius() + gun->mBallOffset + gun->mBarrelOffset +
                  static_cast<float>((load - kLastHiddenLoadCount) * 2) - 10;
        float y = gun->GetYPos();
        RotateXY(x, y, gun->GetXPos(), gun->GetYPos(), gun->mAngle);
        const int dx = static_cast<int>((x - gun->mBallX) * h / 600);
        const int dy = static_cast<int>((y - gun->mBallY) * h / 600);
        balls->Translate(dx, dy);
        ball->Draw(balls);
        balls->Translate(-dx, -dy);
    }
}

void CharacterMgr::CreateShooterImage(int)
{
    mShooterOrientation = CurrentOrientation();
    if (mShooterImage == nullptr)
    {
        mShooterImage = new MemoryImage();
        // Falls back to RGBA 8888 where the GL cannot render into 16-bit textures.
        mShooterImage->Create(CHAR_MGR_SHOOTER_X, CHAR_MGR_SHOOTER_Y, PixelFormat_RGBA4444);
    }
    else
    {
        mShooterImage->Clear();
    }
    mShooterImage->mNumRows = 3;
    Image* head = IMAGE_IP_SHOOTER;
    if (head == nullptr)
        return;
    const double h = gPhysicalDisplayHeight;
    const int cells[3][2] = {{CHAR_MGR_SHOOTER_CELL_0_X, CHAR_MGR_SHOOTER_CELL_0_Y},
                             {CHAR_MGR_SHOOTER_CELL_1_X, CHAR_MGR_SHOOTER_CELL_1_Y},
                             {CHAR_MGR_SHOOTER_CELL_2_X, CHAR_MGR_SHOOTER_CELL_2_Y}};
    const std::unique_ptr<Graphics> g(mShooterImage->GetGraphics());
    for (int cel = 0; cel < 3; ++cel)
        g->DrawImageCel(head, static_cast<int>(h * cells[cel][0] / 600), static_cast<int>(h * cells[cel][1] / 600),
                        cel);
}

} // namespace Veze
