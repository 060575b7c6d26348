// Style shots: the feats of a shot turned into points, a spinning title and a score line, the
// challenge's remaining requirements and the statistics; successive feats at one spot stack
// their texts upward and toward the middle instead of covering each other.
#include "framework/graphics/Font.h"
#include "framework/util/StringUtil.h"
#include "game/board/Ball.h"
#include "game/effects/FloatingText.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/SoundMgr.h"
#include "game/rules/AIMgr.h"
#include "game/rules/Board.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/RulesText.h"

#include <cmath>

namespace Veze
{

namespace
{

constexpr int kTitleFont = 8; // FONT_OVERLOAD16OUTLINE
constexpr int kScoreFont = 6; // FONT_OVERLOAD12OUTLINE

struct StyleTitle
{
    int mTextId;
    const char* mEnglish;
    bool mSpin;
    bool mComment;
};

// Indexed directly by the StyleShot value, so the rows must stay in the enum's order; a row left
// out would shift every later title without a compile error.
constexpr StyleTitle kTitles[NUM_STYLESHOTS] = {
    {516, "Long Shot!", false, false},
    {518, "Flipper Maniac!", false, false},
    {519, "Extreme Slide!", false, true},
    {520, "Orange Attack!", true, true},
    {521, "Cool Clear!", true, false},
    {522, "Multiball Madness!", true, false},
    {523, "Hat Trick!", true, false},
    {524, "Hot Stuff!", true, false},
    {525, "Free Ball Frenzy!", true, true},
    {526, "Free Ball Skills!", false, false},
    {0, nullptr, true, true}, // by the power type
    {536, "Kick the Bucket!", true, false},
    {537, "Lucky Bounce!", true, false},
    {534, "Mad Skillz!", true, true},
    {535, "Crazy Mad Skillz!", true, true},
    {532, "Super Long Shot!", true, true},
    {527, "Pyramid Pickup!", false, false},
    {529, "Bucket Bonus!", false, false},
    {0, nullptr, false, false}, // never shown
    {530, "Mega Shot Bonus!", false, false},
    {528, "Eye of the Pyramid!", false, false},
    {533, "Double Long Shot!", true, true},
    {517, "Off the Wall!", false, false},
    {531, "Shock It to Me", false, false},
};

// The titles of a second power in one shot, by power type; a power not listed has none.
struct PowerTitle
{
    PowerupType mType;
    int mTextId;
    const char* mEnglish;
};

constexpr PowerTitle kDoublePowerTitles[] = {
    {POWERUP_GUIDE, 538, "Double Guide!"},           {POWERUP_FLIPPERS, 542, "Flip Out!"},
    {POWERUP_MULTIBALL, 539, "Triple Play!"},        {POWERUP_PYRAMID, 540, "Pyramid Pileup!"},
    {POWERUP_SPACEBLAST, 541, "Big Bang!"},          {POWERUP_SPOOKYBALL, 543, "Spooktacular!"},
    {POWERUP_ZENBALL, 547, "Zen Maniac!"},           {POWERUP_FLOWERPOWER, 544, "Petal to the Metal!"},
    {POWERUP_FIREBALL, 546, "Great Balls of Fire!"}, {POWERUP_LUCKYSPIN, 545, "Spin Again!"},
    {POWERUP_CHAINLIGHTNING, 548, "Power Surge!"},
};

// An empty result makes DoStyleShot skip the title line, while the points and statistics still
// count.
std::string DoublePowerTitle(const AppServices* app, PowerupType type)
{
    for (const PowerTitle& title : kDoublePowerTitles)
        if (title.mType == type)
            return LocText(app, title.mTextId, title.mEnglish);
    return std::string();
}

int TextWidth(int fontId, const std::string& text)
{
    Font* font = GetFontById(fontId);
    return font != nullptr ? font->StringWidth(StringToWString(text)) : 0;
}

// Copies character by character without converting, so it suits only plain ASCII such as a
// formatted number.
std::string Narrow(const VezeString& text)
{
    return std::string(text.begin(), text.end());
}

} // namespace

// On false both outputs are left untouched, so callers must test the result first. The double
// power is refused because its title depends on the power type, not on the table.
bool StyleShotTitle(int shot, int* textId, const char** english)
{
    if (shot < 0 || shot >= NUM_STYLESHOTS || shot == STYLESHOT_DOUBLEPOWERUP ||
        kTitles[shot].mEnglish == nullptr)
        return false;
    *textId = kTitles[shot].mTextId;
    *english = kTitles[shot].mEnglish;
    return true;
}

float LogicMgr::mLastStyleX = 0;
float LogicMgr::mLastStyleY = 0;
int LogicMgr::mStyleRepeatCount = 0;

// These places and counts are static and so outlive a LogicMgr; without this reset, a new game's
// first feat could be stacked against the last spot of the previous one.
void LogicMgr::ForgetEarlierGames()
{
    mLastStyleX = 0;
    mLastStyleY = 0;
    mStyleRepeatCount = 0;
    mLastCurPlayer = -1;
    mLastCurPlayerCount = 0;
}

void LogicMgr::DoStyleShot(Ball* ball, StyleShot shot)
{
    DoStyleShot(shot, ball->mX, ball->mY - 10, nullptr);
}

void LogicMgr::DoStyleShot(StyleShot shot, float x, float y, PhysObj*)
{
    const int index = static_cast<int>(shot);
    const bool known = index >= 0 && index < NUM_STYLESHOTS;

    // A longer long shot stands in for a plain one the challenge still asks for.
    if (known)
    {
        // Requirements count down and stop at 0. With no double long shot required and 2 plain
        // ones left, a double long shot leaves 1 plain; if the double is itself still required,
        // only its own count drops.
        int& required = mStyleShotsRequired[index];
        int& longShots = mStyleShotsRequired[STYLESHOT_LONGSHOT];
        if (required == 0 && (shot == STYLESHOT_DOUBLELONGSHOT || shot == STYLESHOT_EXTRALONGSHOT) &&
            longShots > 0)
            --longShots;
        else if (required > 0)
            --required;
        if (static_cast<int>(mStyleShotCounts.size()) <= index)
            mStyleShotCounts.resize(NUM_STYLESHOTS, 0);
        ++mStyleShotCounts[index];
    }

    // Within 20 units either way (compared as floats: a place that is not a number is near none).
    if (mStateTicks - mLastStyleShotTick < 20 && std::fabs(mLastStyleX - x) < 20 &&
        std::fabs(mLastStyleY - y) < 20)
    {
        // The remembered spot stays that of the first feat, so offsets grow from it: with feats
        // repeating at (300, 400), the second shows at (350, 350) and the third at (400, 300). The
        // side is chosen from the remembered x, so the whole stack leans one way.
        ++mStyleRepeatCount;
        const float step = 50.0f * static_cast<float>(mStyleRepeatCount);
        y -= step;
        x += mLastStyleX <= 325 ? step : -step;
    }
    else
    {
        mLastStyleX = x;
        mLastStyleY = y;
        mStyleRepeatCount = 0;
    }
    // Refreshed for stacked feats too, so a stack continues as long as each feat comes within 20
    // ticks of the one before, however long ago the first was.
    mLastStyleShotTick = mStateTicks;

    int points = GetStyleShotScore(shot, mDuel, 0);
    if (mDuel && shot == STYLESHOT_DUELSHOT)
    {
        // Read before the increment: the first duel shot earns no bonus, the second one and the
        // third two, and the statistics rise by the same number.
        const int n = mDuelBucketBonuses;
        points += n * GetStyleShotScore(STYLESHOT_DUELSHOTBONUS, true, 0);
        mStats[mCurPlayer].mStyleShotCount[STYLESHOT_DUELSHOTBONUS] += n;
        ++mDuelBucketBonuses;
    }
    // An unknown shot must stop here, before index reaches the title table. The bonus shot has
    // already been counted above, but gets no text, score or statistic of its own.
    if (!known || shot == STYLESHOT_DUELSHOTBONUS)
        return;

    const StyleTitle& entry = kTitles[index];
    const std::string title = shot == STYLESHOT_DOUBLEPOWERUP
                                  ? DoublePowerTitle(GetAppServices(), mPowerType[mCurPlayer])
                                  : LocText(GetAppServices(), entry.mTextId, entry.mEnglish);
    // The shot's stored random number decides, not a fresh draw, so the same number gives the same
    // choice. With 315 the remainder is 15: enough for an ordinary feat, but not for a second
    // power, which needs less than 10.
    if (entry.mComment && mShotRand1 % 100 < (shot == STYLESHOT_DOUBLEPOWERUP ? 10 : 20))
        DoPelko(false);
    std::string scoreLine;
    if (points > 0)
    {
        scoreLine = StrFormat("__10k__+%d", points);
        mBoard->mInterfaceMgr->AddScoreUpdateDelay(0);
        mShotStyleScore += points;
    }
    ++mStats[mCurPlayer].mStyleShotCount[index];

    float titleX = x;
    bool haveTitleX = false;
    const std::string lines[2] = {title, scoreLine};
    for (int line = 0; line < 2; ++line)
    {
        if (lines[line].empty())
            continue;
        FloatingText* t = AddStandardText(lines[line], x, y, line == 0 ? kTitleFont : kScoreFont);
        if (line == 0)
        {
            AvoidSides(t);
            // Taken after AvoidSides, which may have moved the title, so that the score line is
            // centred under its final place.
            titleX = t->mX;
            haveTitleX = true;
        }
        else if (haveTitleX)
        {
            // Centred under the title: half the title's width difference between the fonts.
            t->mX = titleX +
                    static_cast<float>((TextWidth(kTitleFont, title) - TextWidth(kScoreFont, title)) / 2);
        }
        t->mLayer = 2;
        t->mDuration = entry.mSpin ? 250 : 200;
        t->mVelY = 0;
        if (entry.mSpin)
        {
            t->mSpin = 0.3f;
            t->mSpinEndTick = 10;
        }
        // The text starts at half size, reaches double size at 10 and settles to normal at 30.
        t->AddScale(0.5f, 0);
        t->AddScale(2.0f, 10);
        t->AddScale(1.0f, 30);
        t->mFadeOutTicks = 150;
        t->mColor = 0x80FF80;
        // The score line's counter starts 15 updates behind, so it appears after the title.
        t->mUpdateCnt = line == 0 ? 0 : -15;
        mBoard->mSoundMgr->AddSound(SOUND_SKILLSHOT, 1);
        // Moves down only after a line was shown, so a score without a title takes the title's
        // place.
        y += static_cast<float>(LOGICMGR_STYLESHOT_SCORE_OFFSET_Y);
    }
}

void LogicMgr::AddStyleScoreText(int x, int y)
{
    // In a duel the style points are shown only if the shot hit a goal peg. An early return leaves
    // mStyleTextId as it was.
    if (mShotStyleScore <= 0 || (!mGoalHitThisShot && mDuel))
        return;
    const std::string format = LocFormat(GetAppServices(), 559, "+%s Style Points");
    const std::string text = StrFormat(format.c_str(), Narrow(CommaSeperate(mShotStyleScore)).c_str());
    FloatingText* t = AddStandardText(text, static_cast<float>(x), static_cast<float>(y), 8);
    // Starting this far below zero holds the text back for 10000 updates unless the counter is
    // changed; the id stored below lets other code find the text.
    t->mUpdateCnt = -10000;
    t->mVAlign = -1;
    t->mVelY = 0;
    t->mDuration = 100000;
    t->mFadeInTicks = 20;
    t->mColor = 0x88FF88;
    mStyleTextId = t->mId;
}

} // namespace Veze
