// The texts around a turn: whose turn it is or how many balls are left, the one-time tips a
// player sees once the board is quiet, the powers' notices of the turns they last, and the name
// of the charge that works this turn for the corner display.
//
// Player names are filled into the localized texts by plain substitution, never handed to a
// printf format, so a name holding '%' shows as it is.
#include "game/board/Gun.h"
#include "game/data/GamePosition.h"
#include "game/data/LevelProgress.h"
#include "game/data/PlayerInfo.h"
#include "game/effects/FloatingText.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/RulesText.h"

#include <string>

namespace Veze
{

namespace
{

// These values are in text update ticks. The delays are stored negated in mUpdateCnt, so a text
// waits that long before its own time begins.
constexpr int kTurnTextLife = 360;
constexpr int kTurnTextDelay = 80;
constexpr int kTipDelay = 70;
constexpr int kNoTip = -1;

// FORMAT with its first "%S" replaced by NAME and its first "%d" by NUMBER; "%%" becomes "%".
std::string Fill(const std::string& format, const std::string& name, int number)
{
    std::string out;
    bool nameDone = false;
    bool numberDone = false;
    // Only the format is scanned, not the inserted name, so a name containing "%d" is copied
    // literally. A later "%S" or "%d", an unknown letter or a lone "%" at the end falls through
    // and is copied as it stands.
    for (size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] == '%' && i + 1 < format.size())
        {
            const char c = format[i + 1];
            if (c == '%')
            {
                out += '%';
                ++i;
                continue;
            }
            if ((c == 'S' || c == 's') && !nameDone)
            {
                out += name;
                nameDone = true;
                ++i;
                continue;
            }
            if (c == 'd' && !numberDone)
            {
                out += std::to_string(number);
                numberDone = true;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

// Turns display pixels into the board's 600 units of height: on a display 1200 high, 240 pixels
// become 120.
float ToBoardUnits(int pixels)
{
    return static_cast<float>(pixels) * 600.0f / static_cast<float>(gPhysicalDisplayHeight);
}

} // namespace

// Returns an empty string for 0 or fewer turns, so a caller can pass a used-up count. A single
// turn has its own wording whatever the last argument says; with 3 turns that argument decides
// between "Next 3 Turns" and "3 Turns".
std::string MakeNextTurnString(const AppServices* app, const std::string& name, int turns, bool next)
{
    if (turns <= 0)
        return std::string();
    if (turns == 1)
        return Fill(LocFormat(app, 513, "%S\nNext Turn"), name, 0);
    if (next)
        return Fill(LocFormat(app, 514, "%S\nNext %d Turns"), name, turns);
    return Fill(LocFormat(app, 515, "%S\n%d Turns"), name, turns);
}

void LogicMgr::DoBeginTurnText()
{
    // BeginTurn calls this after it has chosen the player, so the count and the name belong to the
    // one now on turn.
    const int balls = mBallsLeft[mCurPlayer];
    // A solo player with 4 or more balls gets no text; the countdown starts at 3.
    if (!mDuel && balls >= 4)
        return;
    const Gun& gun = *mBoard->mGun.get();
    const float x = gun.GetXPos();
    const float y = gun.GetYPos() + static_cast<float>(LOGICMGR_BEGIN_TURN_TEXT_Y);
    std::string text;
    if (!mDuel)
    {
        if (balls == 3)
            text = LocText(GetAppServices(), 501, "3 Balls Left");
        else if (balls == 2)
            text = LocText(GetAppServices(), 502, "2 Balls Left");
        else
            text = LocText(GetAppServices(), 503, "Last Ball!");
    }
    else if (balls == 1)
    {
        text = Fill(LocFormat(GetAppServices(), 499, "%S's Last Ball!"), mPlayerName[mCurPlayer], 0);
    }
    else
    {
        text = Fill(LocFormat(GetAppServices(), 500, "%S's Turn"), mPlayerName[mCurPlayer], 0);
    }
    FloatingText* t = AddStandardText(text, x, y, 12);
    AvoidSides(t);
    // The first turn's text starts at once. After a solo shot it waits 80 ticks.
    if (mStats[0].mNumShots > 0 && !mDuel)
        t->mUpdateCnt = -kTurnTextDelay;
    t->AddScale(5.0f, 0);
    t->mDuration = kTurnTextLife;
    t->mColor = 0xFFFF00;
    t->mVAlign = -1;
    const float moveY = ToBoardUnits(LOGICMGR_BEGIN_TURN_TEXT_MOVETO_Y);
    if (!mDuel)
    {
        const int w = t->mTextWidth;
        // Half the text's width is taken off the screen's middle: a text 100 wide ends up 50 to
        // the left of it.
        t->MoveTo(static_cast<float>(SCREEN_WIDTH / 2 - w / 2), moveY, 30);
        t->AddScale(1.0f, 29);
        t->mVelY = -0.1f;
    }
    else
    {
        // In a duel the text stands still for 15 ticks before it moves, and shrinks in steps from
        // 5 to 1 by tick 35. The solo text above goes down to 1 by tick 29.
        t->HoldPos(15);
        t->MoveTo(ToBoardUnits(LOGICMGR_BEGIN_TURN_TEXT_MOVETO_X), moveY, 30);
        t->mVelY = 0;
        t->AddScale(4.0f, 5);
        t->AddScale(3.0f, 12);
        t->AddScale(2.0f, 21);
        t->AddScale(1.0f, 35);
    }
    t->mFadeOutTicks = 30;
    // Kept so that BeginShot, FinishShot or a tip can erase the text before its life runs out.
    mTurnTextId = t->mId;
}

// The first tip whose condition holds and that the player has not seen yet; each candidate is
// marked seen only when it is the one chosen.
int LogicMgr::ChooseTurnTip()
{
    // The player must exist here; DoBeginTurnTip returns early when there is none.
    PlayerInfo& player = *mBoard->mPosition.mCurPlayer;
    const GameMode mode = mBoard->mGameMode;
    const int progress = mBoard->mProgress.GetMaxLevel();
    // SetTip stands last in each condition, so the short circuit keeps a tip unmarked while its
    // situation has not come up. The order of the tests is the tips' priority: when a free ball
    // and an extra ball fall together, the first is told now and the other stays unseen.
    if (mTipFreeBall && player.SetTip(0))
        return 0;
    if (mTipExtraBall && player.SetTip(1))
        return 1;
    if (mTotalMiss && player.SetTip(2))
        return 2;
    if (mBallsLeft[0] == 4 && player.SetTip(3))
        return 3;
    // Applies on the first adventure level only, once 10 or fewer goal pegs are left.
    if ((mode == GAMEMODE_ADVENTURE || mode == GAMEMODE_ADVENTURE_VOVOZE) && progress == 0 &&
        GetGoalPegsLeft() <= 10 && player.SetTip(4))
        return 4;
    if (mPowerCount[POWERUP_GUIDE][0] > 1 && player.SetTip(5))
        return 5;
    if (progress < 10)
    {
        if (mTotalMiss && player.SetTip(7))
            return 8;
        if (mTapMiss && player.SetTip(8))
            return 8;
    }
    return kNoTip;
}

// A negative argument asks ChooseTurnTip for a tip and delays it by 70 ticks. A given number is
// shown without delay and without asking whether the player has seen it.
void LogicMgr::DoBeginTurnTip(int tip)
{
    // Tips are for a solo human with a player record; this check also protects the access to that
    // record in ChooseTurnTip.
    if (mBoard->mPosition.mCurPlayer == nullptr || mDuel || mComputer[0])
        return;
    int delay = 0;
    if (tip < 0)
    {
        tip = ChooseTurnTip();
        delay = kTipDelay;
    }
    if (tip == kNoTip)
        return;
    std::string text;
    switch (tip)
    {
    case 0:
        text = LocText(GetAppServices(), 504,
                       "You got the ^00FF00^ball in the bucket!^oldclr^\nThis ^00FF00^returns the "
                       "ball^oldclr^ to the Zivu-Z-Idur!");
        break;
    case 1:
        text = LocText(GetAppServices(), 505,
                       "You got over ^FF00FF^25,000 points^oldclr^ on your last shot!\nThat earns you a "
                       "^00FF00^free ball!^oldclr^");
        break;
    case 2:
        text = LocText(GetAppServices(), 506,
                       "If you ^00FF00^don't hit any pegs on a shot^oldclr^ then you can\nget your ball "
                       "back by ^00FF00^winning a coin flip!^oldclr^");
        break;
    case 3:
        text = LocText(GetAppServices(), 507, "You have ^00FF00^4 balls left!^oldclr^");
        break;
    case 4:
    {
        const int left = GetGoalPegsLeft();
        // One peg left has its own text, as the counted one is worded in the plural.
        if (left == 1)
            text = LocText(GetAppServices(), 508,
                           "You have ^FF8800^ONE ORANGE ZID^oldclr^ to go!\nClear all of the "
                           "^FF8800^ORANGE PEGS^oldclr^ to win!");
        else
            text = Fill(LocFormat(GetAppServices(), 509,
                                  "You have ^FF8800^%d ORANGE PEGS^oldclr^ to go!\nClear all of the "
                                  "^FF8800^ORANGE PEGS^oldclr^ to win!"),
                        std::string(), left);
        break;
    }
    case 5:
        text =
            LocText(GetAppServices(), 510,
                    "Super Guide Tip: ^00FF00^Fine-tune^oldclr^ your shot with the ^00FF00^wheel.^oldclr^");
        break;
    case 8:
        text = LocText(GetAppServices(), 511,
                       "Use your ^00ff00^finger^oldclr^ to help aim!\nThe shooter moves to "
                       "^00FF00^exactly^oldclr^ where you tap.");
        break;
    default:
        break;
    }
    // A number without a text ends here, before the turn text is erased, so that text stays on
    // screen.
    if (text.empty())
        return;
    FloatingTextMgr& texts = *mBoard->mFloatingTextMgr;
    // The tip takes the place of the turn text and uses the same id, so one of the two shows at a
    // time and BeginShot clears either.
    if (mTurnTextId != 0)
        texts.EraseText(mTurnTextId);
    const Gun& gun = *mBoard->mGun.get();
    float x = gun.GetXPos();
    float y = gun.GetYPos() + 110;
    bool placed = false;
    int arrow = 0;
    int life = 800;
    // Tips 0 and 3 have a fixed place; the others appear 110 units below the gun's position.
    if (tip == 0)
    {
        x = 20;
        y = 110;
        placed = true;
        arrow = 2;
    }
    else if (tip == 3)
    {
        x = static_cast<float>(LOGICMGR_TIP_4_BALLS_LEFT_X);
        y = static_cast<float>(LOGICMGR_TIP_4_BALLS_LEFT_Y);
        placed = true;
        arrow = 1;
    }
    else if (tip == 8)
    {
        life = 1500;
        arrow = 3;
    }
    FloatingText* t = AddStandardText(text, x, y, 6);
    if (placed)
    {
        // The fixed places name a corner, so half the text's size is added once AddStandardText
        // has made it measurable. On a display 600 high, tip 0 with a width of 200 moves from 20
        // by 100.
        t->mX += ToBoardUnits(t->mTextWidth) / 2;
        t->mY += ToBoardUnits(t->mTextHeight) / 2;
    }
    t->mDuration = life;
    t->mColor = 0xFFFFFF;
    t->mVelY = 0;
    t->mFadeInTicks = 20;
    t->mFadeOutTicks = 30;
    t->mBackShade = true;
    t->mArrow = arrow;
    t->mUpdateCnt = -delay;
    mTurnTextId = t->mId;
}

// Names one charge even if several are active; the order of the tests is the precedence. BeginTurn
// calls it after ActivatePowerups, whose results it shows. The name FinishShot sets for a shot
// extender stays through the extra shot, because that path skips this call.
void LogicMgr::CalcCornerDisplay()
{
    const int p = mCurPlayer;
    if (mTriplerPending)
        mCornerText = LocText(GetAppServices(), 297, "Triple Score");
    else if (mPowerCount[POWERUP_ZENBALL][p] > 0)
        mCornerText = LocText(GetAppServices(), 298, "ZenBall");
    else if (mPowerCount[POWERUP_CHAINLIGHTNING][p] > 0)
        mCornerText = LocText(GetAppServices(), 299, "Vazododarod");
    else if (mPowerCount[POWERUP_FIREBALL][p] > 0)
        mCornerText = LocText(GetAppServices(), 300, "Fireball");
    else if (mHatThisTurn)
        mCornerText = LocText(GetAppServices(), 301, "Magic Hat");
    else
        mCornerText.clear();
}

} // namespace Veze
