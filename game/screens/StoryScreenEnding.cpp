// The story screen's ending page: the ending picture, the credits scrolling slowly up a box
// (with the trophy picture and the player's name among the lines) and the fireworks.
#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/util/MTRand.h"
#include "game/data/GameManagers.h"
#include "game/data/GamePosition.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/kit/Edition.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/screens/StoryScreen.h"

#include <algorithm>
#include <cmath>

namespace Veze
{
namespace
{

constexpr int kSmokeCels = 30;
constexpr int kSparkleCels = 14;
constexpr int kGapStyle = 2;
constexpr int kGapHeight = 20;
// Four updates move the credits by one pixel.
constexpr float kCreditsSpeed = 0.25f;
// A burst within the page's first 20 updates stays silent.
constexpr int kPopQuietUpdates = 20;
constexpr int kBurstColors[3] = {0x55FF22, 0x3355FF, 0xFF5511};

// The credits box, computed on the first drawing and kept.
TRect<int> gCreditsBox;
// The box outlives the screen: a later ending page reuses it and does not read the layout values
// again.
bool gCreditsBoxSet = false;

} // namespace

// Picks the credits by achievement. In the second edition it is the number of trophies less one,
// so 3 trophies read list 2. In the first edition all trophies give list 1, all levels cleared on
// top of that list 2, and all levels aced list 3, whatever the trophies say.
int StoryScreen::GetCreditsList()
{
    PlayerInfo* player = mPosition.mCurPlayer;
    int k = 0;
    if (gGameLevelPack == 1)
    {
        if (player != nullptr)
            k = std::max(player->GetNumTrophiesWon(false) - 1, 0);
    }
    else if (player != nullptr)
    {
        if (static_cast<int>(player->GetmTrophySet().size()) >= mManagers.Trophies().GetNumTrophiesCurGame())
        {
            k = 1;
            if (static_cast<int>(player->GetmClearedLevelSet().size()) >=
                mManagers.Stages().GetNumLevelsCurGame())
                k = 2;
        }
        if (static_cast<int>(player->GetmAcedLevelSet().size()) >= mManagers.Stages().GetNumLevelsCurGame() &&
            mSettings.mShowAllAcedStory)
            k = 3;
    }
    // The index must fit the stage's lists, however many trophies there are; a list without
    // entries falls back to list 0.
    k = std::clamp(k, 0, StageInfo::kNumStoryLists - 1);
    if (mStageInfo != nullptr && mStageInfo->mStoryLists[k].empty())
        k = 0;
    return k;
}

void StoryScreen::DrawWin(Graphics* g)
{
    const bool second = gGameLevelPack == 1;
    Image* picture = second ? IMAGE_STORY_WIN_VOVOZE : IMAGE_STORY_WIN;
    if (picture != nullptr)
        g->DrawImage(picture, (mWidth - picture->GetWidth()) / 2, 0);
    if (mStageInfo == nullptr)
        return;
    // The clip to the credits box is set on a copy, so the fireworks drawn through G at the end
    // can still cover the whole page.
    Graphics copy(*g);
    if (!gCreditsBoxSet)
    {
        gCreditsBox = TRect<int>(STORY_CONTENTS_X, STORY_CONTENTS_Y, STORY_CONTENTS_W, STORY_CONTENTS_H);
        gCreditsBoxSet = true;
    }
    const TRect<int> box = gCreditsBox;
    copy.SetColor(Color(0x00005E, 0x9B));
    copy.FillRect(box);
    copy.SetColor(Color::White);
    copy.ClipRect(box);

    const int k = GetCreditsList();
    PlayerInfo* player = mPosition.mCurPlayer;
    const int cx = box.mX + box.mWidth / 2;
    // The start is a share of the display's height: on 600 pixels the credits begin at 455, and
    // after 400 updates the scroll of 100 has lifted them to 355.
    int y = static_cast<int>(gPhysicalDisplayHeight * 455 / 600.0 - mCreditsScroll);
    const std::vector<StoryData>& credits = mStageInfo->mStoryLists[k];
    // Entry 0 is left out of the scrolling lines.
    for (size_t i = 1; i < credits.size(); ++i)
    {
        const StoryData& entry = credits[i];
        // The entry's number is its style: 2 is a gap without text, 0 and 1 use the larger
        // outlined font, and any other number the plain one.
        if (entry.mNum == kGapStyle)
        {
            y += kGapHeight;
            continue;
        }
        Font* font = GetFontById(entry.mNum == 0 || entry.mNum == 1 ? FONT_OVERLOAD16OUTLINE_ID
                                                                    : FONT_PLAIN2OUTLINE_ID);
        copy.SetFont(font);
        copy.SetColor(Color(entry.mNum == 0 ? 0xFFFF88 : entry.mNum == 1 ? 0xFFFF00 : 0xFFFFAA));
        // A text starting with a dollar sign stands for the trophy picture. It takes up the cel's
        // height plus padding above and below, or no room at all if the picture is missing.
        if (!entry.mText.empty() && entry.mText[0] == L'$')
        {
            Image* trophies = second ? IMAGE_STORY_TROPHIES_VOVOZE : IMAGE_STORY_TROPHIES;
            int cel = k;
            if (second)
            {
                if (player == nullptr)
                    cel = 0;
                else if (player->GetNumTrophiesWon(true) == 4)
                    cel = static_cast<int>(mRandom() % 4);
                else
                    cel = player->mLastTrophyCel;
            }
            if (trophies != nullptr)
            {
                copy.DrawImageCel(trophies, cx - trophies->GetCelWidth() / 2, y + STORY_TROPHY_PAD_TOP, cel);
                y += trophies->GetCelHeight() + 2 * STORY_TROPHY_PAD_TOP;
            }
            continue;
        }
        if (font == nullptr)
            continue;
        VezeString line = entry.mText;
        // An entry starting with an at sign is replaced by the player's name. Without a player the
        // line is empty but keeps its height, so the lines below do not shift.
        if (!line.empty() && line[0] == L'@')
            line = player != nullptr ? StringToWString(player->mName) : VezeString();
        // Y becomes the baseline of this line, so it is advanced before drawing, and lines already
        // above the box must still advance it to keep the rest in place.
        y += font->GetHeight();
        // A baseline more than one line height below the box means the whole line is out of sight,
        // and so are those after it.
        if (y > box.mY + box.mHeight + font->GetHeight())
            break;
        if (y >= box.mY)
            copy.DrawString(line, cx - font->StringWidth(line) / 2, y);
    }
    // Noted at each drawing because SpawnFireworks must not play the pop of a burst nobody sees;
    // the particles themselves are updated either way.
    mFireworksOn = g->Is3D();
    if (mFireworksOn)
        DrawFireworks(g);
}

// Alternates between waiting and flight: mLaunchDelay counts down to a launch, mRocketLife then
// counts down to the burst, and the burst sets a new delay of 1 to 250 updates.
void StoryScreen::UpdateWin()
{
    if (mLaunchDelay >= 1)
    {
        if (--mLaunchDelay == 0)
        {
            const long side = mRandom() % 2;
            mRocketY = static_cast<float>(mApp.mHeight);
            // The rocket starts in the left or right half but never in the first quarter of that
            // half. With a width of 800, hw is 400 and span 300, so x is 100 to 399, or 500 to 799
            // on the right. The test of span avoids a remainder by zero in a very narrow window.
            const int hw = mApp.mWidth / 2;
            const int span = 3 * hw / 4;
            mRocketX = static_cast<float>(hw / 4 + (span > 0 ? static_cast<int>(Rand() % span) : 0) +
                                          (side == 1 ? hw : 0));
            // Sideways speed from -1.08 to 1.2 pixels per update; the negative vertical speed
            // means upwards, so a life of 80 updates lifts the rocket by 320 pixels.
            mRocketVelX = static_cast<float>(10 - mRandom() % 20) * 0.12f;
            mRocketVelY = -4.0f;
            mRocketLife = ROCKET_MIN_LIFE + static_cast<int>(mRandom() % ROCKET_LIFE_MODIFIER);
        }
    }
    else if (mRocketLife > 0)
    {
        --mRocketLife;
        mRocketX += mRocketVelX;
        mRocketY += mRocketVelY;
        if (mRocketLife == 0)
        {
            SpawnFireworks();
            mLaunchDelay = static_cast<int>(mRandom() % 250) + 1;
        }
    }
    // Runs after the rocket has moved, so the smoke starts at its new place and the sparks of a
    // burst take their first step at once.
    UpdateParticles();
    mCreditsScroll += kCreditsSpeed;
    // Past the full length the credits start again from the bottom.
    if (mCreditsScroll > static_cast<float>(STORY_CREDITS_LENGTH))
        mCreditsScroll = 0;
    MarkDirty();
}

void StoryScreen::SpawnFireworks()
{
    const int color = kBurstColors[mRandom() % 3];
    // COUNT particles started within M pixels of the rocket; HEART pulls the lower half in and
    // lifts the whole.
    auto spawn = [&](int count, int m, int type, auto angleOf, auto speedOf, bool heart = false)
    {
        // Each particle lives 70 to 99 updates. The offset of M = 10 runs from -5 to 4 pixels.
        for (int i = 0; i < count; ++i)
        {
            auto* p = new Particle();
            p->mPosX = mRocketX + static_cast<float>(mRandom() % m - m / 2);
            p->mPosY = mRocketY + static_cast<float>(mRandom() % m - m / 2);
            // The angle is drawn first because the speed may depend on it. Angle 0 points down,
            // since the cosine goes to y, which grows downwards; positive angles lean to the
            // right.
            const double a = angleOf();
            const double s = speedOf(a);
            p->mDuration = 70 + static_cast<int>(mRandom() % 30);
            p->mVelX = static_cast<float>(s * std::sin(a));
            p->mVelY = static_cast<float>(s * std::cos(a));
            if (heart)
            {
                // Shapes the heart: with the speed 0.95 * (1 + cos a) a particle at angle 0 falls
                // at 1.9, or 1.15 after the lift, and its sideways speed is scaled to nothing,
                // which makes the tip. Near angle 3.14 the speed is almost 0, so just the lift of
                // 0.75 remains, which makes the notch.
                if (p->mVelY > 0)
                    p->mVelX = static_cast<float>(p->mVelX * (1 - std::cos(a)));
                p->mVelY -= 0.75f;
            }
            p->mType = type;
            p->mColor = color;
            mParticles.push_back(p);
        }
    };
    auto roundAngle = [&] { return 6.283 * static_cast<double>(mRandom() % 100) / 100; };
    auto fraction = [&] { return static_cast<double>(mRandom() % 100) / 100; };
    // The three round groups belong to every burst, 180 particles in all; the shape below adds 134
    // or 142 more in the same colour.
    spawn(45, 10, Particle::kBigSparkle, roundAngle, [&](double) { return 0.2 * (mRandom() % 8 + 2); });
    spawn(90, 10, Particle::kStreak, roundAngle, [&](double) { return 0.2 * (mRandom() % 8 + 2); });
    spawn(45, 8, Particle::kFireStreak, roundAngle, [&](double) { return 0.1 * (mRandom() % 10 + 10); });
    if (mRandom() % 2 == 0)
    {
        // Draws a face: angles around 2.4 and -2.4 make two patches at the upper right and upper
        // left, and the range from -1 to 1 makes an arc underneath.
        auto ringSpeed = [&](double) { return 0.2 * (mRandom() % 2 + 4); };
        spawn(
            22, 8, Particle::kShapeStreak, [&] { return 2.2 + 0.4 * fraction(); }, ringSpeed);
        spawn(
            45, 8, Particle::kShapeStreak, [&] { return -2.2 - 0.4 * fraction(); }, ringSpeed);
        spawn(
            67, 10, Particle::kShapeStreak, [&] { return -1.0 + 2.0 * fraction(); },
            [&](double) { return 0.2 * (mRandom() % 1 + 5); });
    }
    else
    {
        spawn(
            142, 6, Particle::kShapeStreak, roundAngle, [](double a) { return 0.95 * (1 + std::cos(a)); },
            true);
    }
    if (mUpdateCnt > kPopQuietUpdates && mFireworksOn)
        mApp.PlaySample(SOUND_FIREWORKPOP);
}

void StoryScreen::UpdateParticles()
{
    if (mRocketLife > 0)
    {
        // Three puffs per update, each lasting 30 updates, so a rocket in steady flight trails
        // about 90. They start two steps of sideways travel behind the rocket.
        for (int i = 0; i < 3; ++i)
        {
            auto* p = new Particle();
            p->mPosX = mRocketX + static_cast<float>(mRandom() % 3) - 2 * mRocketVelX;
            p->mPosY = mRocketY + static_cast<float>(mRandom() % 3 - 1);
            p->mDuration = 30;
            p->mType = Particle::kSmoke;
            const double a = 6.283 * static_cast<double>(mRandom() % 100) / 100;
            const double s = 0.03 * static_cast<double>(mRandom() % 10);
            p->mVelX = static_cast<float>(s * std::sin(a));
            p->mVelY = static_cast<float>(s * std::cos(a));
            mParticles.push_back(p);
        }
    }
    for (size_t i = 0; i < mParticles.size();)
    {
        Particle* p = mParticles[i];
        if (p->mAge < p->mDuration)
        {
            p->Update();
            ++i;
            continue;
        }
        delete p;
        // The last particle fills the hole and i stays put, so the moved one is looked at next.
        // This avoids shifting the list but does not keep its order.
        mParticles[i] = mParticles.back();
        mParticles.pop_back();
    }
}

void StoryScreen::DrawFireworks(Graphics* g)
{
    g->SetColorizeImages(true);
    for (const Particle* p : mParticles)
    {
        // Share of the lifetime gone by. The spawning code gives durations of at least 30, so
        // there is no division by zero; new kinds of particles must set one too.
        const float f = static_cast<float>(p->mAge) / static_cast<float>(p->mDuration);
        const float x = p->mPosX;
        const float y = p->mPosY;
        switch (p->mType)
        {
        case Particle::kSmoke:
            if (IMAGE_STORY_ROCKETFIRE != nullptr)
            {
                const int n = static_cast<int>(f * kSmokeCels);
                // The puff grows fainter as its cel number rises: at age 15 of 30, n is 15 and the
                // alpha 25.
                g->SetColor(Color(0, 0, 0, std::max(40 - n, 0)));
                g->DrawImageCel(IMAGE_STORY_ROCKETFIRE,
                                TRect<int>(static_cast<int>(x - 4), static_cast<int>(y - 4),
                                           static_cast<int>(IMAGE_STORY_ROCKETFIRE->GetCelWidth() * 0.4),
                                           IMAGE_STORY_ROCKETFIRE->GetCelHeight()),
                                n);
            }
            break;
        case Particle::kBigSparkle:
            g->SetDrawMode(1);
            g->SetColor(Color(p->mColor, 120));
            if (IMAGE_STORY_BIGSPARKLE != nullptr)
                g->DrawImageCel(IMAGE_STORY_BIGSPARKLE,
                                TRect<int>(static_cast<int>(x - 15), static_cast<int>(y - 15), 30, 30),
                                static_cast<int>(f * kSparkleCels));
            // Each case that sets draw mode 1 has to put it back to 0, because the smoke and the
            // rocket are drawn without setting a mode.
            g->SetDrawMode(0);
            break;
        case Particle::kStreak:
        case Particle::kShapeStreak:
            g->SetDrawMode(1);
            // Fades evenly with age: at 20 of 80 updates f is 0.25 and the alpha 191.
            g->SetColor(Color(p->mColor, static_cast<int>(255 - f * 255)));
            if (IMAGE_STORY_NUKESTREAK != nullptr)
                g->DrawImage(IMAGE_STORY_NUKESTREAK, static_cast<int>(x - 6), static_cast<int>(y - 6), 13,
                             13);
            g->SetDrawMode(0);
            break;
        case Particle::kFireStreak:
        default:
            g->SetDrawMode(1);
            g->SetColor(Color(p->mColor, static_cast<int>(255 - f * 255)));
            if (IMAGE_STORY_FIRESTREAK != nullptr)
            {
                Transform t;
                t.Scale(0.75f, 1.0f);
                // Turns the streak along its flight: straight up gives atan2 a half turn, and the
                // added half turn makes it whole, so the picture stays as it is; straight down
                // turns it over.
                t.RotateRad(static_cast<float>(std::atan2(p->mVelX, p->mVelY) + 3.1415));
                g->DrawImageTransform(IMAGE_STORY_FIRESTREAK, t, x, y);
            }
            g->SetDrawMode(0);
            break;
        }
    }
    // The delay is 0 only from launch to burst, so no rocket is drawn during the wait, although
    // its life of 0 would pass the first test.
    if (mRocketLife >= 0 && mLaunchDelay == 0 && IMAGE_STORY_ROCKET != nullptr)
    {
        g->SetColor(Color::White);
        Transform t;
        t.Scale(0.75f, 0.5f);
        t.RotateRad(static_cast<float>(std::atan2(mRocketVelX, mRocketVelY) + 3.1415));
        g->DrawImageTransform(IMAGE_STORY_ROCKET, t, mRocketX, mRocketY);
    }
    g->SetColorizeImages(false);
}

} // namespace Veze
