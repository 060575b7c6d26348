// The board's input: touches become aim and presses for the rules, the fine-aim dial turns the
// launcher by a vertical drag, the fast-forward and replay corners take their touches, a double
// tap while aiming zooms, the space bar pauses, and nine typed words switch hidden options.
#include "framework/util/Touch.h"
#include "game/board/Ball.h"
#include "game/board/Gun.h"
#include "game/effects/FloatingText.h"
#include "game/rules/Board.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/RulesText.h"

#include <cmath>

namespace Veze
{

namespace
{

// The typed words in table order; ActivateTypingCheck takes the index.
constexpr const char* kTypedWords[] = {"brelm",   "quaff", "dorvik",  "pyxe",  "mirel",
                                       "hobnard", "veltu", "grandol", "lubrak"};
// A dial spin below this is not left to coast on.
constexpr int kMinCoastSpin = 4;

} // namespace

std::vector<TypingCheck> MakeTypingChecks()
{
    std::vector<TypingCheck> checks;
    for (const char* word : kTypedWords)
        checks.emplace_back(word);
    return checks;
}

void Board::TouchBegan(_Touch* touch)
{
    if (mResumeUpdateCnt == mUpdateCnt)
        return;
    if (IsPaused())
    {
        Pause(false);
        return;
    }
    LogicMgr& logic = *mLogicMgr;
    if (logic.WantTapsAnywhere())
        logic.MouseDown(0, 0, 1, false, false);
    // The press may have sent the board away (the reward leads to a page): the rest of the
    // touch, and its release, start nothing on it.
    if (IsLetGo())
        return;
    const int x = static_cast<int>(touch->mLocation.x);
    const int y = static_cast<int>(touch->mLocation.y);
    // The dial turns only the live launcher: during a replay it is no dial.
    if (mFireEnabled && !logic.mReplayRunning && mDialObj->mRect.Contains(x, y) && mZoomUiTicks == 0)
    {
        mDialObj->mLastY = y;
        mDialObj->mSpin = 0;
        mDialObj->mHeld = true;
        return;
    }
    if (mReplayRect.Contains(x, y) && mReplayButtonState != 2)
    {
        mReplayHeld = true;
        return;
    }
    if (mFastForwardRect.Contains(x, y) && logic.mState != LOGIC_LEVELDONE)
    {
        mFastForward = true;
        return;
    }
    if (logic.mReplayRunning)
    {
        // The tap slows the replay and no more: an aim kept from it would turn the live launcher
        // once the replay ends.
        if (!mSlowMo)
            SetSlowMo(true, 250);
        return;
    }
    if (!logic.IsComputerTurn() && logic.mState == LOGIC_AIMING && touch->mTapCount == 2)
    {
        if (!mZoomedIn)
        {
            ++mZoomCount;
            mZoomTouchX = x;
            mZoomTouchY = y;
            BeginGorvelZoom();
        }
        else
        {
            EndGorvelZoom();
        }
    }
    if (touch->mTapCount == 1 && !mZoomedIn)
        logic.MouseMove(x, y);
}

void Board::TouchMoved(_Touch* touch)
{
    if (mFastForward || mReplayHeld || IsLetGo())
        return;
    LogicMgr& logic = *mLogicMgr;
    const int x = static_cast<int>(touch->mLocation.x);
    const int y = static_cast<int>(touch->mLocation.y);
    if (mDialObj->mRect.Contains(x, y) && mZoomUiTicks == 0)
    {
        // A drag over the dial during a replay leaves it as the replay found it.
        if (logic.mReplayRunning)
            return;
        DialObj& dial = *mDialObj;
        if (dial.mLastY >= 0)
        {
            dial.mSpin = dial.mLastY - y;
            logic.MouseWheel(mZoomedIn ? static_cast<float>(dial.mSpin) * 0.2f
                                       : static_cast<float>(dial.mSpin));
            if (std::abs(dial.mSpin) < kMinCoastSpin)
                dial.mSpin = 0;
        }
        dial.mLastY = y;
        return;
    }
    // A drag over a running replay leaves the live aim alone, as its tap does.
    if (logic.mReplayRunning)
        return;
    if (mZoomedIn)
        logic.MouseWheel((touch->mLocation.x - touch->mPreviousLocation.x) / 4.5f);
    else
        logic.MouseDrag(x, y);
}

void Board::TouchEnded(_Touch* touch)
{
    if (IsLetGo())
        return;
    LogicMgr& logic = *mLogicMgr;
    // A replayed shot plays its own recorded releases: the player's, made to slow it down, would
    // drop its held flippers and end its lift. They stay with the board, as the fire button's do.
    const bool replaying = logic.mReplayRunning;
    if (replaying && mSlowMo)
        SetSlowMo(false, 250);
    const int x = static_cast<int>(touch->mLocation.x);
    const int y = static_cast<int>(touch->mLocation.y);
    if (mReplayRect.Contains(x, y))
    {
        ButtonDepress(1);
        return;
    }
    if (mDialObj->mRect.Contains(x, y))
    {
        mDialObj->mLastY = -1;
        mDialObj->mHeld = false;
        if (!replaying)
            logic.MouseUp(0, 0, 1, false);
        return;
    }
    mFastForward = false;
    mReplayHeld = false;
    if (!IsPaused() && !replaying)
        logic.MouseUp(x, y, 1, false);
}

void Board::MouseWheel(int amount)
{
    if (!IsPaused())
        mLogicMgr->MouseWheel(static_cast<float>(amount));
}

void Board::KeyChar(wchar_t c)
{
    if (mDialogUp || mLogicMgr->KeyChar(c))
        return;
    const bool space = c == L' ';
    if (IsPaused() && !space)
        return;
    for (size_t i = 0; i < mTypingChecks.size(); ++i)
        if (mTypingChecks[i].Check(static_cast<char>(c)))
            ActivateTypingCheck(static_cast<int>(i));
    if (space)
        Pause(mPauseCount == 0);
}

void Board::KeyDown(KeyCode key)
{
    if (mDialogUp || mLogicMgr->KeyDown(key) || IsPaused())
        return;
    if (key == KEYCODE_LEFT)
        mLogicMgr->MouseWheel(-1.0f);
    else if (key == KEYCODE_RIGHT)
        mLogicMgr->DoPelko(false);
}

void Board::ActivateTypingCheck(int index)
{
    LogicMgr& logic = *mLogicMgr;
    std::string message;
    switch (index)
    {
    case 0:
        if (logic.mState == LOGIC_AIMING && mGameMode == GAMEMODE_QUICKPLAY)
        {
            const bool on = logic.mCheatPowerType[logic.mCurPlayer] == 0;
            logic.mCheatPowerType[logic.mCurPlayer] = on ? POWERUP_FLIPPERS : 0;
            logic.mPowerCount[POWERUP_FLIPPERS][logic.mCurPlayer] = on ? 1000 : 0;
            logic.ActivatePowerup(POWERUP_FLIPPERS, on);
        }
        break;
    case 1:
        if (logic.mState == LOGIC_AIMING)
            logic.SetWearHat(!logic.mWearHat);
        break;
    case 2:
        SetShowBackground(!mShowBackground);
        break;
    case 3:
        mZoomEnabled = !mZoomEnabled;
        message = mZoomEnabled ? LocText(GetAppServices(), 495, "Zoom Enabled")
                               : LocText(GetAppServices(), 496, "Zoom Disabled");
        break;
    case 4:
        mSpeedUpShots = !mSpeedUpShots;
        message = mSpeedUpShots ? "RightClick Speedup Enabled" : "RightClick Speedup Disabled";
        break;
    case 5:
        LoadEasterEggLevel("hobnard", 0);
        break;
    case 6:
        LoadEasterEggLevel("veltu", 1);
        break;
    case 7:
        LoadEasterEggLevel("grandol", 2);
        break;
    case 8:
        LoadEasterEggLevel("lubrakvospen", 3);
        break;
    default:
        break;
    }
    if (message.empty())
        return;
    FloatingText* text = logic.AddStandardText(message, mGun->GetXPos(), mGun->GetYPos() + 90, 12);
    text->mDuration = 110;
    text->mColor = 0xFFFF00;
    text->mVAlign = -1;
    text->mVelY = 0;
    text->mFadeInTicks = 10;
    text->mFadeOutTicks = 10;
}

} // namespace Veze
