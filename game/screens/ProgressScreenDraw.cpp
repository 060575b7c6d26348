// What the progress page shows each frame: the room, the revealed portraits, the trophies with
// their glow, a trophy's reveal (a fade, or for the adventure trophy a hole, a glow, the rise and
// a shaking screen), particles, helix, spotlight, sparkles and bubbles; and the sparkles' life.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerInfo.h"
#include "game/kit/Edition.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VisualRandom.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/screens/ProgressScreen.h"

#include <algorithm>

namespace Veze
{

namespace
{

const char kSparkleScaleCurve[] = "b+0,1,0.01,1,####    iz###     8####";
const char kSparkleAlphaCurve[] = "b+0,1,0.01,1,####y~###        %~### &####";
// Ticks at each end of the adventure reveal while the hole opens and closes.
constexpr int kHoleTicks = 20;
const Color kWhite(255, 255, 255);

// The table keeps addresses rather than numbers, so a portrait's corner is read when it is drawn
// and a layout value set after the table was built still counts. Rows are ordered by character id,
// not by the slot in which a character is reached.
struct PortraitPlace
{
    const int* mX;
    const int* mY;
};

// Top-left corner of each character's portrait.
const PortraitPlace kPortraitPlaces[ProgressScreen::kSlots] = {
    {&PROGRESS_PORTRAIT_DROSK_X, &PROGRESS_PORTRAIT_DROSK_Y},
    {&PROGRESS_PORTRAIT_PELKO_X, &PROGRESS_PORTRAIT_PELKO_Y},
    {&PROGRESS_PORTRAIT_SESK_X, &PROGRESS_PORTRAIT_SESK_Y},
    {&PROGRESS_PORTRAIT_GRUMBO_X, &PROGRESS_PORTRAIT_GRUMBO_Y},
    {&PROGRESS_PORTRAIT_MORVEN_X, &PROGRESS_PORTRAIT_MORVEN_Y},
    {&PROGRESS_PORTRAIT_QUILLARD_X, &PROGRESS_PORTRAIT_QUILLARD_Y},
    {&PROGRESS_PORTRAIT_VORA_X, &PROGRESS_PORTRAIT_VORA_Y},
    {&PROGRESS_PORTRAIT_HASKEL_X, &PROGRESS_PORTRAIT_HASKEL_Y},
    {&PROGRESS_PORTRAIT_GLIMR_X, &PROGRESS_PORTRAIT_GLIMR_Y},
    {&PROGRESS_PORTRAIT_ZO_X, &PROGRESS_PORTRAIT_ZO_Y},
    {&PROGRESS_PORTRAIT_OSKRA_X, &PROGRESS_PORTRAIT_OSKRA_Y},
};

// Sparkle points per trophy in a 600-unit-high space; repeated points are part of the table.
// clang-format off
constexpr int kSparkleUnits[ProgressScreen::kTrophies][ProgressScreen::kSparklePoints][2] = {
    {{4, 28}, {13, 2}, {140, 29}, {134, 10}, {107, 23}, {90, 66}, {59, 68}, {93, 100}, {99, 41}, {57, 60},
     {45, 41}, {86, 24}, {45, 103}},
    {{21, 2}, {63, 22}, {2, 28}, {51, 58}, {8, 105}, {10, 60}, {28, 34}, {51, 27}, {21, 14}, {22, 82},
     {40, 54}, {21, 2}, {63, 22}},
    {{1, 6}, {42, 13}, {71, 57}, {30, 85}, {111, 23}, {76, 28}, {66, 87}, {33, 52}, {70, 57}, {1, 6},
     {42, 13}, {71, 57}, {30, 85}},
    {{4, 17}, {54, 27}, {31, 7}, {21, 0}, {52, 42}, {18, 87}, {33, 37}, {35, 61}, {15, 14}, {48, 27},
     {4, 17}, {54, 27}, {31, 7}},
};
// clang-format on

Image* TrophyImage(int trophy)
{
    return GetImageById(PlayerInfo::TrophyToImage(static_cast<ETrophy>(trophy), false));
}

// An image that is not loaded counts as zero high, which lets the reveal work out its cut-off line
// without the table front.
int ImageHeight(Image* image)
{
    return image != nullptr ? image->GetHeight() : 0;
}

} // namespace

// The table is built on the first call and kept for the rest of the run, so the display height
// must be set before then; a later change of height does not reach it.
const std::array<std::array<TPoint<int>, ProgressScreen::kSparklePoints>, ProgressScreen::kTrophies>&
ProgressScreen::SparkleCoords()
{
    static const auto coords = []
    {
        std::array<std::array<TPoint<int>, kSparklePoints>, kTrophies> table{};
        const double h = gPhysicalDisplayHeight;
        // Scaling goes from 600 units to physical pixels and drops the fraction: at a height of
        // 768 the unit 13 becomes 16.64 and is stored as 16.
        for (int t = 0; t < kTrophies; ++t)
            for (int p = 0; p < kSparklePoints; ++p)
                table[t][p] = TPoint<int>(static_cast<int>(h * kSparkleUnits[t][p][0] / 600.0),
                                          static_cast<int>(h * kSparkleUnits[t][p][1] / 600.0));
        return table;
    }();
    return coords;
}

// The scale climbs from 0 to 1 over the first 20 ticks and falls back to 0 over the last 20. With
// a duration of 400, clock 10 and clock 390 both give 0.5, and the screen shakes from tick 61 to
// tick 329.
ProgressScreen::AdventureReveal ProgressScreen::GetAdventureReveal(int clock, int duration)
{
    AdventureReveal reveal{1.0f, false, 0.0f};
    const float c = static_cast<float>(clock);
    if (clock < kHoleTicks)
        reveal.mScale = c / kHoleTicks;
    else if (clock > duration - kHoleTicks)
        reveal.mScale = static_cast<float>(duration - clock) / kHoleTicks;
    else
        reveal.mShake = clock > 60 && clock < duration - 70;
    // The rise waits until tick 120 and is complete ten ticks before the end. With a duration of
    // 400, clock 255 gives 135 / 270 = 0.5 and clock 390 gives 1; the clamp holds the curve's
    // input within 0 to 1 outside that span.
    reveal.mRiseInput =
        std::clamp(static_cast<float>(clock - 120) / static_cast<float>(duration - 130), 0.0f, 1.0f);
    return reveal;
}

// Paints strictly from back to front, so the order of the calls decides what covers what. It also
// changes state: a trophy reveal sets mShownTrophy here and, for the adventure trophy, the mShake
// flag that the following frame reads.
void ProgressScreen::Draw(Graphics* g)
{
    int dx = 0;
    int dy = 0;
    if (mShake)
    {
        // Subtracting B lets the jolt go both ways: with A at 7 and B at 3, remainders 0 to 6
        // become offsets -3 to 3. A is a divisor and must not be zero.
        dx = static_cast<int>(VisualRandom() % PROGRESS_SHAKE_EQ_A) - PROGRESS_SHAKE_EQ_B;
        dy = static_cast<int>(VisualRandom() % PROGRESS_SHAKE_EQ_A) - PROGRESS_SHAKE_EQ_B;
        g->Translate(dx, dy);
    }
    // The black ground is what remains visible if the room image is not loaded.
    g->SetColor(Color(0, 0, 0));
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetColor(kWhite);
    // A counter below zero is taken as zero, so the fading portrait cannot get a negative alpha.
    const int t = std::max(0, mUpdateCnt);
    if (IMAGE_TR_VOVOZE_TROPHYROOM_SCREEN != nullptr)
        g->DrawImage(IMAGE_TR_VOVOZE_TROPHYROOM_SCREEN, 0, 0);

    PlayerInfo* player = mPosition.mCurPlayer;
    if (player != nullptr)
    {
        const int shown = player->mProgressStageShown;
        if (mState == STATE_REVEAL_PORTRAIT)
        {
            // The portrait being revealed is the one just past the recorded count, hence the extra
            // slot. With 3 shown, tick 25 of 100 draws slots 0 to 2 solid and slot 3 at alpha
            // 0.25. The minimum keeps the loop inside the page once all slots are shown.
            const int end = std::min(shown + 1, kSlots);
            for (int slot = 0; slot < end; ++slot)
                DrawPortraitPost(g, slot, slot == shown ? static_cast<float>(t) / mStateDuration : 1.0f);
        }
        else
        {
            const int end = std::min(shown, kSlots);
            for (int slot = 0; slot < end; ++slot)
                DrawPortraitPost(g, slot, 1.0f);
        }
    }
    mParticles.Draw(g);
    // The helix is drawn in two passes with the trophies in between, so one part lies behind them
    // and the other in front.
    mHelix.Draw(g, false);
    if (player != nullptr)
    {
        for (int i = 0; i < kTrophies; ++i)
        {
            if (player->mTrophyDisplayed[i] != 0)
                DrawTrophy(g, i, false);
        }
        if (mState == STATE_REVEAL_TROPHY)
        {
            // The trophy is asked for anew in each frame of the reveal; -1 means that none is
            // waiting and nothing extra is drawn.
            mShownTrophy = player->GetNextTrophyToDisplay();
            if (mShownTrophy != -1)
                DrawTrophy(g, mShownTrophy, true);
        }
    }
    mHelix.Draw(g, true);
    mSpotlight.Draw(g);
    if (g->Is3D())
        mParticles.DrawOverlay(g);
    DrawTrophySparkles(g);
    // Bubbles on their way out are drawn after the current ones and therefore lie on top. Both
    // groups are still inside the shake offset and move with the room.
    for (SpeechBubble* bubble : mBubbles)
    {
        if (bubble != nullptr)
            bubble->Draw(g, 0, 0);
    }
    for (SpeechBubble* bubble : mHidingBubbles)
        bubble->Draw(g, 0, 0);
    // The offset is taken back so that later drawing with the same Graphics is not displaced.
    if (dx != 0 || dy != 0)
        g->Translate(-dx, -dy);
    DeferOverlay(0);
}

// The slot is turned into a character id first, and both the image and the position are looked up
// by that id. The portrait image ids must therefore follow one another in character order. An
// alpha of 1 or more draws the plain image, which covers a counter that runs past the duration.
void ProgressScreen::DrawPortraitPost(Graphics* g, int slot, float alpha)
{
    const int c = GetCharacterForStage(slot, gGameLevelPack);
    // Only the eleven characters of the page have portraits.
    if (c < 0 || c >= kSlots)
        return;
    Image* portrait = GetImageById(IMAGE_TR_VOVOZE_PORTRAIT_01_ID + c);
    if (portrait == nullptr)
        return;
    const bool faded = alpha < 1.0f;
    if (faded)
    {
        g->SetColor(Color(255, 255, 255, static_cast<int>(alpha * 255)));
        g->SetColorizeImages(true);
    }
    g->DrawImage(portrait, *kPortraitPlaces[c].mX, *kPortraitPlaces[c].mY);
    if (faded)
    {
        // Colorizing is switched off and white restored, or the images drawn next would be faded
        // too.
        g->SetColorizeImages(false);
        g->SetColor(kWhite);
    }
}

// A standing trophy is drawn plainly, with its glow on top. A revealed one is timed by mUpdateCnt
// against mStateDuration, so that counter has to start from zero with the reveal for the animation
// to play from its beginning.
void ProgressScreen::DrawTrophy(Graphics* g, int trophy, bool revealing)
{
    Image* image = TrophyImage(trophy);
    if (image == nullptr || trophy < 0 || trophy >= kTrophies)
        return;
    int x = 0;
    int y = 0;
    GetTrophyDrawLoc(trophy, x, y);
    if (!revealing)
    {
        g->DrawImage(image, x, y);
        // The glow is the same picture drawn once more over itself in a tint. Its alpha is the
        // glow times 100, so half glow gives 50 and full glow 100 out of 255.
        if (mTrophyGlow[trophy] > 0)
        {
            g->SetColorizeImages(true);
            g->SetDrawMode(1);
            g->SetColor(Color(0xFFCC55, static_cast<int>(mTrophyGlow[trophy] * 100)));
            g->DrawImage(image, x, y);
            g->SetColor(kWhite);
            g->SetDrawMode(0);
            g->SetColorizeImages(false);
        }
        return;
    }
    const int clock = mUpdateCnt;
    if (trophy != TROPHY_VOVOZE_ADVENTURE)
    {
        // The master trophies fade in over the reveal.
        const int alpha = std::clamp(static_cast<int>(clock * 255.0 / mStateDuration), 0, 255);
        g->SetColor(Color(255, 255, 255, alpha));
        g->SetColorizeImages(true);
        g->DrawImage(image, x, y);
        g->SetColorizeImages(false);
        g->SetColor(kWhite);
        return;
    }

    const AdventureReveal reveal = GetAdventureReveal(clock, mStateDuration);
    mShake = reveal.mShake;
    const float f = reveal.mScale;
    Image* hole = IMAGE_TR_VOVOZE_HOLE;
    if (hole != nullptr)
    {
        // Size and corner are both derived from the scaled size, so the hole opens around a fixed
        // centre.
        const int hw = static_cast<int>(static_cast<float>(hole->GetWidth()) * f);
        const int hh = static_cast<int>(static_cast<float>(hole->GetHeight()) * f);
        g->DrawImage(hole, PROGRESS_TROPHY_HOLE_X - hw / 2, PROGRESS_TROPHY_HOLE_Y - hh / 2, hw, hh);
    }
    Image* glow = IMAGE_CATCHERGLOW;
    if (glow != nullptr)
    {
        // The height uses the scale squared and so lags behind the width as the hole opens. A 100
        // by 100 glow is 66 by 37 at scale 0.5 and 132 by 150 at full scale. Nine tenths of the
        // height lie above the hole's centre, so the light seems to stand up out of it.
        const int gw = static_cast<int>(static_cast<int>(static_cast<float>(glow->GetWidth()) * f) * 1.32);
        const int gh =
            static_cast<int>(static_cast<int>(static_cast<float>(glow->GetHeight()) * f * f) * 1.5);
        g->SetColorizeImages(true);
        g->SetColor(Color(0xFFFF00, 255));
        g->DrawImage(glow, PROGRESS_TROPHY_HOLE_X + 1 - gw / 2,
                     static_cast<int>(PROGRESS_TROPHY_HOLE_Y - gh * 0.9), gw, gh);
        g->SetColor(kWhite);
        g->SetColorizeImages(false);
    }
    const double risen = mTrophyRiseCurve.GetOutVal(reveal.mRiseInput);
    Image* front = IMAGE_TR_VOVOZE_TABLE_BOTTOM;
    // The trophy travels from this line, the lower edge of the table front when placed at the
    // hole's centre, up to its resting place y. With y 100, the line at 300 and risen 0.25, its
    // top is at 250 and at most 50 rows show.
    const int cutOff = PROGRESS_TROPHY_HOLE_Y + ImageHeight(front);
    const int ry = static_cast<int>(y + (cutOff - y) * (1.0 - risen));
    if (ry < cutOff)
    {
        // The top rows that have come out of the hole, as a box of their own size: copied unchanged.
        const int vh = std::min(image->GetHeight(), cutOff - ry);
        g->DrawImageBox(TRect<int>(x, ry, image->GetWidth(), vh), TRect<int>(0, 0, image->GetWidth(), vh), image);
    }
    // The table front comes last so that it covers the trophy where the two overlap.
    if (front != nullptr)
        g->DrawImage(front, PROGRESS_TABLE_BOTTOM_X, PROGRESS_TABLE_BOTTOM_Y);
}

// Ageing comes before removal, so a sparkle left in the list has an age of at most 59 and its
// share of life stays below 1.
void ProgressScreen::UpdateTrophySparkles()
{
    for (Sparkle& sparkle : mSparkles)
        ++sparkle.mAge;
    std::erase_if(mSparkles, [](const Sparkle& s) { return s.mAge >= kSparkleLife; });
}

// The chance of a new sparkle grows with the trophies won: two won give 2 in 150 per call, and
// none won can never pass the test. The search then takes the first free point it meets.
void ProgressScreen::CheckAddRandomTrophySparkle()
{
    const auto& coords = SparkleCoords();
    PlayerInfo* player = mPosition.mCurPlayer;
    if (player == nullptr)
        return;
    int won = 0;
    for (int i = 0; i < kTrophies && i < static_cast<int>(player->mTrophyWon.size()); ++i)
        won += player->mTrophyWon[i] != 0 ? 1 : 0;
    if (static_cast<int>(mSparkles.size()) >= kMaxSparkles || static_cast<int>(VisualRandom() % 150) >= won)
        return;
    // The search starts at a random trophy and wraps round, for example 3, 0, 1, 2, passing over
    // those not won. If the points tried on one trophy are all taken, it goes on to the next.
    const int first = static_cast<int>(VisualRandom() % kTrophies);
    for (int i = 0; i < kTrophies; ++i)
    {
        const int trophy = (first + i) % kTrophies;
        if (trophy >= static_cast<int>(player->mTrophyWon.size()) || player->mTrophyWon[trophy] == 0)
            continue;
        int x = 0;
        int y = 0;
        GetTrophyDrawLoc(trophy, x, y);
        const int p0 = static_cast<int>(VisualRandom() % kSparklePoints);
        for (int k = 1; k < kSparklePoints; ++k)
        {
            const TPoint<int>& point = coords[trophy][(p0 + k) % kSparklePoints];
            const VezeVector2 at(static_cast<float>(x + point.mX), static_cast<float>(y + point.mY));
            // Exact comparison of floats works here because both positions come from the same
            // whole-number sums. It also stops repeated table entries from putting two sparkles on
            // one spot.
            const bool taken = std::any_of(mSparkles.begin(), mSparkles.end(),
                                           [&](const Sparkle& s) { return s.mPos == at; });
            if (!taken)
            {
                mSparkles.push_back({at, 0});
                return;
            }
        }
    }
}

// The age as a share of the lifetime drives both curves, so size and alpha stay in step; age 30 of
// 60 reads them at 0.5. The stored position is the sparkle's centre, and half the scaled size is
// taken off so that it grows evenly around that point.
void ProgressScreen::DrawTrophySparkles(Graphics* g)
{
    mSparkleScaleCurve.SetCurve(kSparkleScaleCurve);
    mSparkleAlphaCurve.SetCurve(kSparkleAlphaCurve);
    Image* image = IMAGE_TR_VOVOZE_SPARKLE;
    if (image == nullptr)
        return;
    const float w = static_cast<float>(image->GetWidth());
    const float h = static_cast<float>(image->GetHeight());
    g->SetColorizeImages(true);
    for (const Sparkle& sparkle : mSparkles)
    {
        const double a = static_cast<double>(sparkle.mAge) / kSparkleLife;
        const float s = static_cast<float>(mSparkleScaleCurve.GetOutVal(a));
        const double v = mSparkleAlphaCurve.GetOutVal(a);
        g->SetColor(Color(255, 255, 255, static_cast<int>(v * 255)));
        g->DrawImage(image, static_cast<int>(sparkle.mPos.x - w * s / 2),
                     static_cast<int>(sparkle.mPos.y - h * s / 2), static_cast<int>(w * s),
                     static_cast<int>(h * s));
    }
    g->SetColorizeImages(false);
    g->SetColor(kWhite);
}

} // namespace Veze
