// What the effects ask of the board: its objects and balls, the rules' goal pegs, the small ribbons and the
// cleared ribbon that joins an aced one.
#include "game/board/Ball.h"
#include "game/kit/GameUtil.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"

#include <iterator>

namespace Veze
{

// Answers questions about the board from its own lists and from the rules object, and passes two
// ribbon requests on. A missing ball or rules object gives null or false instead of an error, so
// callers must test the result.
PhysObj* Board::GetBallAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(mBalls.size()))
        return nullptr;
    return std::next(mBalls.begin(), index)->get();
}

// The outputs are left untouched when this returns false.
bool Board::GetBallPos(int index, float& x, float& y) const
{
    const PhysObj* ball = GetBallAt(index);
    if (ball == nullptr)
        return false;
    x = ball->GetXPos();
    y = ball->GetYPos();
    return true;
}

std::vector<PhysObj*> Board::GetObjects() const
{
    std::vector<PhysObj*> out;
    out.reserve(mObjects.size());
    for (const SmartPtr<PhysObj>& obj : mObjects)
        out.push_back(obj.get());
    return out;
}

bool Board::AreGoalPegsGone() const
{
    return mLogicMgr != nullptr && mLogicMgr->mGoalPegs.empty() && mLogicMgr->mOtherPegs.empty();
}

void Board::GetBoardSize(float& w, float& h) const
{
    // Display pixels become units of a 600-high screen: on a 768-high display the scale is
    // 0.78125, so a board 1024 wide reports 800. An unset display height leaves the size unscaled.
    const float scale =
        gPhysicalDisplayHeight > 0 ? 600.0f / static_cast<float>(gPhysicalDisplayHeight) : 1.0f;
    w = static_cast<float>(mWidth) * scale;
    h = static_cast<float>(mHeight) * scale;
}

void Board::GetMagnificationCentre(float& x, float& y) const
{
    x = mZoomX;
    y = mZoomY;
}

void Board::ShowSmallRibbon(bool aced)
{
    if (aced)
        mLevelWasAced = true;
    else
        mLevelWasCleared = true;
}

Effect* Board::AddPairedClearedRibbon()
{
    return mLogicMgr != nullptr ? mLogicMgr->AddEndReward(ENDREWARD_CLEARED, true) : nullptr;
}

} // namespace Veze
