// Drawing the interface in two layers over the board. The back layer holds the skin frames and
// badges, the tube window's content (ball tube, dial or replay controls), the menu button, the two
// button covers, the fever meter and the score-pod highlights; the front layer the shot meters, the
// ball count or free-ball indicator and the tube window's cover. Drawing reads the state and never
// changes it, except two press flags cleared while the close-up view is on.
//
// A skin image that is not bound (no skin loaded yet, or a look-up that named nothing) is skipped.
#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/data/TrophyMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/rules/Board.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <iterator>

namespace Veze
{

namespace
{

constexpr int kDrawNormal = 0;
constexpr int kDrawAdditive = 1;
// Grey level of the additive second pass that makes a fever light glow; a light's own glow value
// of 20 corresponds to this full level.
constexpr int kFeverGlowLevel = 170;

// Sets fixed defaults and does not restore what the caller had. The Graphics is shared by
// everything drawn later, so each additive or colorized pass has to end with this.
void ResetDrawing(Graphics* g)
{
    g->SetDrawMode(kDrawNormal);
    g->SetColorizeImages(false);
    g->SetColor(Color(255, 255, 255));
}

void DrawAt(Graphics* g, Image* image, int x, int y)
{
    if (image != nullptr)
        g->DrawImage(image, x, y);
}

// A missing image counts as 0 wide, so whatever is placed next to it moves up against the edge
// instead of failing.
int WidthOf(const Image* image)
{
    return image != nullptr ? image->GetWidth() : 0;
}

// A touch in the middle of a corner's cover reaches the corner's AREA.
bool Reaches(const TRect<int>& area, const TRect<int>& cover)
{
    return area.Contains(cover.mX + cover.mWidth / 2, cover.mY + cover.mHeight / 2);
}

// Two halves of IMAGE slide in from both sides and meet at F = 1.
void DrawDoors(Graphics* g, Image* image, int x0, int y0, float f)
{
    if (image == nullptr)
        return;
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    // Both parts are drawn at their final place, so the opening in the middle narrows while the
    // picture itself stays still. For w = 101 and f = 0.5 each part is 25 wide; at f = 1 they are
    // 50 and 51, which covers an odd width completely.
    const int left = static_cast<int>(static_cast<float>(w / 2) * f);
    if (left > 0)
        g->DrawImage(image, x0, y0, TRect<int>(0, 0, left, h));
    const int right = static_cast<int>(static_cast<float>(w - w / 2) * f);
    if (right > 0)
        g->DrawImage(image, x0 + w - right, y0, TRect<int>(w - right, 0, right, h));
}

// The free-ball thresholds the shot meter shows: the full cel behind, the cel filling up and the
// fill as a fraction.
struct MeterCels
{
    // -1 while the first threshold is still being filled: there is no full cel to show behind.
    int mBackground;
    // -1 once the value is past the last threshold; DrawShotMeter then stops after the background.
    int mFilling;
    int mNumerator;
    int mRange;
};

// Finds the first threshold that v does not exceed. If the thresholds were 10, 20 and 30, v = 15
// would give background 0, filling 1 and a fill of 5 out of 10. A value equal to a threshold still
// belongs to that cel, shown full. Past the last one the range is 1, so it never becomes a zero
// divisor.
MeterCels MeterCelsFor(int v)
{
    const int count = int(std::size(kExtraBallThresholds));
    int below = 0;
    for (int i = 0; i < count; ++i)
    {
        const int threshold = kExtraBallThresholds[i];
        if (v <= threshold)
            return {i - 1, i, std::max(0, v - below), threshold - below};
        below = threshold;
    }
    return {count - 1, -1, 0, 1};
}

// The board's menu button is drawn here, in the back layer: it draws itself only while its draw
// flag is on. A hidden button is not drawn.
void DrawButtonImage(Graphics* g, ZozuvaButton* button, bool)
{
    if (!button->mVisible)
        return;
    // The button draws relative to its own corner. The opposite translation below must undo this
    // one exactly, or everything drawn afterwards would be displaced.
    g->Translate(button->mX, button->mY);
    button->SetDraw(true);
    button->Draw(g);
    button->SetDraw(false);
    g->Translate(-button->mX, -button->mY);
}

// A negative id marks an unbound slot and gives null, which DrawAt and WidthOf accept. The index
// itself is not checked.
Image* SkinImage(const int* ids, int index)
{
    return ids[index] >= 0 ? GetImageById(ids[index]) : nullptr;
}

} // namespace

void InterfaceMgr::DrawSkinImage(Graphics* g, int index, int x, int y)
{
    DrawAt(g, SkinImage(mSkinImageIds, index), x, y);
}

int InterfaceMgr::SkinImageWidth(int index) const
{
    return WidthOf(SkinImage(mSkinImageIds, index));
}

Image* InterfaceMgr::GetShooterBackImage() const
{
    // Slot 5 follows the five slots that DrawBack numbers from 0. The result is null when the slot
    // is unbound, so callers must check it.
    constexpr int kShooterBack = 5;
    return SkinImage(mSkinImageIds, kShooterBack);
}

// ---- the back layer

void InterfaceMgr::DrawBack(Graphics* g)
{
    if (mHidden)
        return;
    // These values index mSkinImageIds, so their order must match the order in which the ids are
    // stored there.
    enum
    {
        kB,
        kBalloFrame,
        kFeverFrame,
        kLeftWindow,
        kRightWindow
    };
    // The frames stand in the outer corners and each window starts where its frame ends. On the
    // right this is counted back from the board's edge: with a board of 800, a frame of 100 and a
    // window of 50, the window starts at 650.
    DrawSkinImage(g, kBalloFrame, 0, 0);
    DrawAt(g, IMAGE_IP_FEVERMETER_BADGE, 0, INTERFACE_BALLOTRON_BADGE_OFFSET_Y + 20);
    DrawSkinImage(g, kLeftWindow, SkinImageWidth(kBalloFrame), 0);
    DrawSkinImage(g, kFeverFrame, BOARD_W - SkinImageWidth(kFeverFrame), 0);
    DrawAt(g, IMAGE_IP_BALLOTRON_BADGE, BOARD_W - WidthOf(IMAGE_IP_FEVERMETER_BADGE),
           INTERFACE_FEVERMETER_BADGE_OFFSET_Y + 20);
    DrawSkinImage(g, kRightWindow, BOARD_W - SkinImageWidth(kFeverFrame) - SkinImageWidth(kRightWindow), 0);
    if (IMAGE_IP_SHOOTERORB != nullptr)
        g->DrawImage(IMAGE_IP_SHOOTERORB, (BOARD_W - IMAGE_IP_SHOOTERORB->GetWidth()) / 2, 0);
    // The angle is pi / 2, a quarter turn. The bar's x follows the left frame, 42 units inside its
    // right edge.
    if (Image* bar = SkinImage(mSkinImageIds, kB))
        g->DrawImageRotated(bar, SkinImageWidth(kBalloFrame) - 42, SCREEN_HEIGHT, 1.5707963705062866, 0, 0);

    // The mode picks one content for the tube window. It is drawn after the frames so that it lies
    // over them; DrawFront later puts the sliding cover on top.
    if (mShownCtrlMode == 0)
        DrawBalls(g);
    else if (mShownCtrlMode == 1 && !mCornersHidden)
        DrawDial(g);
    else if (mShownCtrlMode == 2)
        DrawReplayCtrls(g);

    // The flags are cleared before the menu button is drawn below, so that this draw already finds
    // the button not pressed.
    if (mBoard->mZoomedIn)
    {
        if (mBoard->mOptionsButton != nullptr)
            mBoard->mOptionsButton->mIsDown = false;
        mBoard->mReplayHeld = false;
    }
    // The cast is unchecked: mOptionsButton must really point to a ZozuvaButton.
    if (mBoard->mOptionsButton != nullptr)
        DrawButtonImage(g, static_cast<ZozuvaButton*>(mBoard->mOptionsButton), false);

    // Each corner's face lies right under its own cover, which slides open onto it.
    if (ReplayFaceShown())
        DrawAt(g, IMAGE_IP_INSTANTREPLAY, INTERFACE_MGR_BTN_COVER_X - 2, INTERFACE_MGR_BTN_COVER_Y - 2);
    // The level runs from 0, open, to 10, closed. At level 4 a cover 100 wide shows 20 on each
    // side and leaves 60 of the face visible. Hidden corners get the whole cover whatever the
    // level is.
    if (mReplayCoverLevel > 0 || mCornersHidden)
    {
        const int x0 = INTERFACE_MGR_BTN_COVER_X - 2;
        const int y0 = INTERFACE_MGR_BTN_COVER_Y - 2;
        if (mReplayCoverLevel == 10 || mCornersHidden)
            DrawAt(g, IMAGE_INT_BUTTONCOVER, x0, y0);
        else
            DrawDoors(g, IMAGE_INT_BUTTONCOVER, x0, y0, static_cast<float>(mReplayCoverLevel) / 10.0f);
    }
    if (SpeedUpFaceShown())
        DrawAt(g, IMAGE_IP_FFWD_BUTTON, BOARD_FFWD_RECT_COVER_OFFSET_X + mBoard->mFastForwardRect.mX,
               BOARD_FFWD_RECT_COVER_OFFSET_Y + mBoard->mFastForwardRect.mY);
    // Replay mode and hidden corners close this corner completely at any level. Otherwise the
    // cover follows its level, and it is left out altogether while mZoomSlow is set.
    if ((mFfwdCoverLevel > 0 && !mBoard->mZoomSlow) || mShownCtrlMode == 2 || mCornersHidden)
    {
        const int x0 = BOARD_FFWD_RECT_COVER_OFFSET_X + mBoard->mFastForwardRect.mX;
        const int y0 = BOARD_FFWD_RECT_COVER_OFFSET_Y + mBoard->mFastForwardRect.mY;
        if (mFfwdCoverLevel < 10 && mShownCtrlMode != 2 && !mCornersHidden)
            DrawDoors(g, IMAGE_INT_BUTTONCOVER, x0, y0, static_cast<float>(mFfwdCoverLevel) / 10.0f);
        else
            DrawAt(g, IMAGE_INT_BUTTONCOVER, x0, y0);
    }

    DrawFeverLights(g);

    const GameMode mode = mBoard->mGameMode;
    // The duel is tested before the game mode, so a duel gets the two-player pods in whatever mode
    // it is played.
    if (Logic().mDuel)
        DrawTwoPlayer(g);
    else if (mode == GAMEMODE_ADVENTURE || mode == GAMEMODE_ADVENTURE_VOVOZE)
        DrawStageMode(g);
    else if (mode == GAMEMODE_CHALLENGE)
        DrawTrophyMode(g);
    else
        DrawOnePlayer(g);
}

// ---- the fever meter

void InterfaceMgr::DrawFeverLights(Graphics* g)
{
    const int lit = LitFeverLights();
    const bool fever = mFeverTimer != 0;
    int n = lit;
    // The lights won in the last shot blink three times over 180 ticks.
    if (mFeverBlinkTimer != 0 && mFeverBlinkLevel != -1 && mFeverBlinkLevel < lit && !fever &&
        (mFeverBlinkTimer / 30) % 2 == 0)
        n = mFeverBlinkLevel;
    const int chase = mFeverChaseTimer < 0 || mFeverBlinkTimer > 0 ? -1 : mFeverChaseLight;
    // 1000 stands for no new lights. Otherwise lights from newFrom upward glow; a running blink is
    // checked last, so its level wins over mFeverLitAtShot.
    int newFrom = 1000;
    if (mFeverLitAtShot != -1)
        newFrom = mFeverLitAtShot;
    if (mFeverBlinkTimer > 0)
        newFrom = mFeverBlinkLevel;

    int y = INTERFACE_MGR_FEVER_LIGHTS_Y;
    const int x = INTERFACE_MGR_FEVER_LIGHTS_X;
    // The cap also keeps i inside mFeverLightGlow, which is read below.
    const int count = std::min(n, kNumFeverLights);
    for (int i = 0; i < count; ++i)
    {
        Image* light = i == 0 ? IMAGE_INT_FEVERMETERBOTTOM
                              : (i == kNumFeverLights - 1 ? IMAGE_INT_FEVERMETERTOP : IMAGE_INT_FEVERMETER);
        if (light == nullptr)
            continue;
        // y is the bottom edge for the next light. The column grows upward by each image's height
        // less the overlap added at the end of the loop: a light 20 high with an overlap of 4
        // advances it by 16.
        y -= light->GetHeight();
        g->DrawImage(light, x, y);
        int glow = 0;
        if (i == chase || i >= newFrom)
            glow = kFeverGlowLevel;
        // In the fever a light's own glow replaces the fixed one: 20 gives 170 and 10 gives 85.
        if (fever && mFeverLightGlow[i] != 0)
            glow = mFeverLightGlow[i] * kFeverGlowLevel / 20;
        if (glow > 0)
        {
            g->SetDrawMode(kDrawAdditive);
            g->SetColorizeImages(true);
            g->SetColor(Color(glow, glow, glow));
            g->DrawImage(light, x, y);
            ResetDrawing(g);
        }
        y += i == 0 ? INTERFACE_MGR_FEVER_LIGHTS_OVERLAP_BTM_Y : INTERFACE_MGR_FEVER_LIGHTS_OVERLAP_MID_Y;
    }
    // Gets the full number of lit lights, not the reduced n, so the multipliers stay steady while
    // the new lights blink.
    DrawFeverMultipliers(g, lit);
    if (fever)
        DrawFeverGlow(g);
}

void InterfaceMgr::DrawFeverMultipliers(Graphics* g, int lit)
{
    // These are compared with the number of lit lights and are not heights. They must rise from
    // entry to entry, because the test for the highest multiplier looks at the next one.
    const int thresholds[4] = {INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG1_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG2_Y,
                               INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG3_Y,
                               INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG4_Y};
    const int rows[4] = {INTERFACE_MGR_FEVER_LIGHTS_MULT1_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT2_Y,
                         INTERFACE_MGR_FEVER_LIGHTS_MULT3_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT4_Y};
    const bool fever = mFeverTimer != 0;
    for (int k = 0; k < 4; ++k)
    {
        if (IMAGE_INT_FEVERBARS != nullptr)
            g->DrawImageCel(IMAGE_INT_FEVERBARS, INTERFACE_MGR_FEVER_LIGHTS_MULT_X, rows[k], k);
        if (lit < thresholds[k] || IMAGE_INT_FEVERBARLITES == nullptr)
            continue;
        bool on;
        if (fever)
        {
            // In the fever the outer pair and the inner pair take turns every 20 ticks: a timer of
            // 45 lights 0 and 3, a timer of 25 lights 1 and 2.
            on = k == 0 || k == 3;
            if ((mFeverTimer / 20) % 2 == 1)
                on = !on;
        }
        else
        {
            // The highest multiplier reached blinks in 15-tick spans and the lower ones stay on.
            // Testing k == 3 first keeps thresholds[k + 1] inside the array.
            const bool highest = k == 3 || lit < thresholds[k + 1];
            on = !highest || (mFeverMultBlinkTimer / 15) % 2 == 0;
        }
        if (on)
            g->DrawImageCel(IMAGE_INT_FEVERBARLITES,
                            INTERFACE_MGR_FEVER_LIGHTS_BAR_X + INTERFACE_MGR_FEVER_LIGHTS_MULT_X,
                            INTERFACE_MGR_FEVER_LIGHTS_BAR_Y + rows[k], k);
    }
}

// Three glow images switch through six patterns in 60 ticks; the large glow pulses with them.
void InterfaceMgr::DrawFeverGlow(Graphics* g)
{
    // Each pattern is a set of bits, 1, 2 and 4 for the first, second and third glow image. A
    // timer of 25 picks index (2 + 5) % 6 = 1, the first image alone; index 3 shows all three.
    static constexpr int kPatterns[6] = {0, 1, 3, 7, 6, 4};
    const int m = kPatterns[((mFeverTimer / 10) + 5) % 6];
    g->SetDrawMode(kDrawAdditive);
    g->SetColorizeImages(true);
    g->SetColor(Color(150, 150, 150));
    const int cx = Scale(INTERFACE_MGR_FEVER_GLOW_X);
    const int cy = Scale(INTERFACE_MGR_FEVER_GLOW_Y);
    const std::pair<int, Image*> glows[3] = {
        {4, IMAGE_INT_FEVERGLOW3}, {2, IMAGE_INT_FEVERGLOW2}, {1, IMAGE_INT_FEVERGLOW1}};
    for (const auto& [bit, image] : glows)
        if ((m & bit) != 0 && image != nullptr)
            g->DrawImage(image, static_cast<int>(cx - image->GetWidth() / 2.0),
                         static_cast<int>(cy - image->GetHeight() / 2.0));
    // The strength follows the pattern's value: 7 gives 255, and 3 gives 109 and the colour (109,
    // 54, 34). Pattern 0 gives black, which adds nothing in additive mode.
    const int a = m * 255 / 7;
    g->SetColor(Color(a * 255 / 255, a * 128 / 255, a * 80 / 255));
    DrawAt(g, IMAGE_INT_FEVERGLOW, Scale(INTERFACE_MGR_FEVER_ALPHA_GLOW_X),
           Scale(INTERFACE_MGR_FEVER_ALPHA_GLOW_Y));
    ResetDrawing(g);
}

// ---- the score-pod highlights

void InterfaceMgr::DrawScoreBlink(Graphics* g)
{
    if (IMAGE_INT_SCOREHILIGHT == nullptr)
        return;
    // Shown while the timer is in an even 15-tick span, so 1 to 14 is lit and 15 to 29 dark. Entry
    // 0 is the left pod and entry 1 the right.
    if (mScoreBlinkTimer[0] > 0 && (mScoreBlinkTimer[0] / 15) % 2 == 0)
        g->DrawImage(IMAGE_INT_SCOREHILIGHT, Scale(113), Scale(2));
    if (mScoreBlinkTimer[1] > 0 && (mScoreBlinkTimer[1] / 15) % 2 == 0)
        g->DrawImage(IMAGE_INT_SCOREHILIGHT, Scale(492), Scale(2));
}

// The pod of the player whose turn it is stays lit, blinking during the first 80 ticks of the turn.
void InterfaceMgr::DrawTwoPlayer(Graphics* g)
{
    const LogicMgr& logic = Logic();
    // Dark at ticks 0 to 14, 30 to 44 and 60 to 74 of the aiming state. Returning here leaves out
    // the score blink too, which would otherwise light a pod in the dark spans.
    if (logic.mState == LOGIC_AIMING && logic.mStateTicks < 80 && (logic.mStateTicks / 15) % 2 == 0)
        return;
    DrawScoreBlink(g);
    if (logic.mCurPlayer == 0)
        DrawAt(g, IMAGE_INT_SCOREHILIGHT, INTERFACE_LEFT_SCORE_POD_DRAW_X, INTERFACE_LEFT_SCORE_POD_DRAW_Y);
    else
        DrawAt(g, IMAGE_INT_SCOREHILIGHT, INTERFACE_RIGHT_SCORE_POD_DRAW_X, INTERFACE_RIGHT_SCORE_POD_DRAW_Y);
}

// ---- the tube window's other contents

// Where the corners' covers open onto their faces.
TRect<int> InterfaceMgr::ReplayButtonRect() const
{
    // Without a cover image the rectangle has no size, and ReplayFaceShown then tests just its
    // corner point.
    const int w = IMAGE_INT_BUTTONCOVER != nullptr ? IMAGE_INT_BUTTONCOVER->GetWidth() : 0;
    const int h = IMAGE_INT_BUTTONCOVER != nullptr ? IMAGE_INT_BUTTONCOVER->GetHeight() : 0;
    return TRect<int>(INTERFACE_MGR_BTN_COVER_X - 2, INTERFACE_MGR_BTN_COVER_Y - 2, w, h);
}

TRect<int> InterfaceMgr::SpeedUpButtonRect() const
{
    const int w = IMAGE_INT_BUTTONCOVER != nullptr ? IMAGE_INT_BUTTONCOVER->GetWidth() : 0;
    const int h = IMAGE_INT_BUTTONCOVER != nullptr ? IMAGE_INT_BUTTONCOVER->GetHeight() : 0;
    return TRect<int>(BOARD_FFWD_RECT_COVER_OFFSET_X + mBoard->mFastForwardRect.mX,
                      BOARD_FFWD_RECT_COVER_OFFSET_Y + mBoard->mFastForwardRect.mY, w, h);
}

bool InterfaceMgr::ReplayFaceShown() const
{
    return Reaches(mBoard->mReplayRect, ReplayButtonRect());
}

// Where the two touch areas overlap, the replay area has priority: the speed-up face is not shown
// if a touch on it would also reach replay.
bool InterfaceMgr::SpeedUpFaceShown() const
{
    const TRect<int> cover = SpeedUpButtonRect();
    return Reaches(mBoard->mFastForwardRect, cover) && !Reaches(mBoard->mReplayRect, cover);
}

void InterfaceMgr::DrawDial(Graphics* g)
{
    // The shadow image is needed as well as the wheel, because it sets the size of the clip.
    if (mBoard->mStartDelayTicks > 0 || IMAGE_INT_WHEEL == nullptr || IMAGE_INT_WHEELSHADOW == nullptr)
        return;
    Graphics clipped(*g);
    clipped.SetClipRect(BOARD_DIAL_RECT_X, BOARD_DIAL_RECT_Y, IMAGE_INT_WHEELSHADOW->GetWidth(),
                        IMAGE_INT_WHEELSHADOW->GetHeight());
    const int offset = mBoard->mDialObj != nullptr ? mBoard->mDialObj->mAngle : 0;
    const int y0 = BOARD_DIAL_RECT_Y + offset + 330;
    const int hw = IMAGE_INT_WHEEL->GetHeight();
    // Four copies stacked upward keep the window filled while the angle shifts them. With a wheel
    // 200 high and an angle of 50 they start at 380, 180, -20 and -220 from the window's top. The
    // shadow goes over them last.
    for (int k = 0; k < 4; ++k)
        clipped.DrawImageCel(IMAGE_INT_WHEEL, BOARD_DIAL_RECT_X, y0 - k * hw, 0);
    clipped.DrawImageCel(IMAGE_INT_WHEELSHADOW, BOARD_DIAL_RECT_X, BOARD_DIAL_RECT_Y, 0);
}

void InterfaceMgr::DrawReplayCtrls(Graphics* g)
{
    DrawAt(g, IMAGE_INT_REPLAY_BGD, BOARD_DIAL_RECT_X, BOARD_DIAL_RECT_Y);
    const OverBoardReplayBar* bar = mBoard->mReplayDialog;
    if (bar == nullptr)
        return;
    // The bar's buttons draw nothing themselves: they are drawn here, where the bar stands, in
    // the board's own coordinates (the bar is a top-level widget placed by the board's x), each
    // from the picture it was made with.
    for (int id = 0; id < 3; ++id)
    {
        const ZozuvaButton* button = bar->mButtons[size_t(id)];
        if (button == nullptr || button->mComponentImage == nullptr)
            continue;
        // Only the save button's visibility is respected here; the other two are drawn even when
        // their flag is off.
        if (id == OverBoardReplayBar::kSaveId && !button->mVisible)
            continue;
        // With the bar at x 300, the board at 100 and the button at 20 inside the bar, the picture
        // goes to 220. Cel 1 is the pressed look.
        g->DrawImageCel(button->mComponentImage, bar->mX - mBoard->mX + button->mX,
                        bar->mY - mBoard->mY + button->mY, button->mIsDown ? 1 : 0);
    }
}

// ---- the front layer

void InterfaceMgr::DrawFront(Graphics* g)
{
    if (mHidden)
        return;
    if (mShownCtrlMode == 0)
        DrawShotMeter(g);
    ResetDrawing(g);
    // The count and the free-ball indicator exclude each other. A blinking count is visible in the
    // even 30-tick spans of its timer.
    if ((mBallCountBlinkTimer == 0 || (mBallCountBlinkTimer / 30) % 2 == 0) && mFreeBallTimer == 0)
        DrawBallCount(g);
    // The free-ball indicator's last frames, faded out, end the layer: no tube cover either.
    if (mFreeBallTimer != 0 && !DrawFreeBallIndicator(g))
        return;
    DrawBallotronCover(g);
}

void InterfaceMgr::DrawBallCount(Graphics* g)
{
    if (FONT_SCORE_DISP == nullptr)
        return;
    // This is the current player's count from the game logic, not the number of balls in the tube,
    // which may lag behind while balls are still arriving.
    const VezeString text = StrFormat(L"%d", Logic().mBallsLeft[Logic().mCurPlayer]);
    g->SetFont(FONT_SCORE_DISP);
    g->SetColor(Color(255, 255, 0));
    g->DrawString(text, INTERFACE_MGR_NUM_BALL_X - FONT_SCORE_DISP->StringWidth(text) / 2,
                  INTERFACE_MGR_NUM_BALL_Y + FONT_SCORE_DISP->GetCenteredHeight());
    g->SetColor(Color(255, 255, 255));
}

// Fades in over 10 ticks, alternates the points and free-ball words every 60 ticks with a 15-tick
// blink for 300 ticks, then holds the free-ball word, fades out from tick 361 and is gone after 380.
bool InterfaceMgr::DrawFreeBallIndicator(Graphics* g)
{
    const int t = mFreeBallTimer;
    // A phase is 15 ticks, and four of them make the 60-tick turn of a word. At t = 20 the phase
    // is 1: free-ball word, column 1. At t = 70 it is 4: points word, column 0.
    const int phase = t / 15;
    const bool alternating = mBoard->mTrophy == nullptr || !mBoard->mTrophy->mNoFreeballs;
    Image* words = alternating && (phase / 4) % 2 == 0 ? IMAGE_INT_FBFREEBALL : IMAGE_INT_FBPOINTS;
    int color = 0xFFFF44;
    int row = 2;
    // The peak of the shot meter picks the row of the word and light-up images and the matching
    // glow colour.
    if (mShotMeterPeak < kExtraBallThresholds[1])
    {
        color = 0x88FF88;
        row = 0;
    }
    else if (mShotMeterPeak < kExtraBallThresholds[2])
    {
        color = 0xFF44FF;
        row = 1;
    }
    // Before tick 300 this is negative, so no fade can start. From then on, in the alternating
    // case, k counts ticks, and the fade begins once it passes 60.
    int k = phase - 20;
    int column = phase % 2;
    if (alternating && phase >= 20)
    {
        k = t - 300;
        words = IMAGE_INT_FBFREEBALL;
        column = 1;
    }
    if (Logic().mDuel)
        words = IMAGE_INT_FBPOINTS;

    int a = 255;
    if (t < 10)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, t * 255 / 10));
    }
    else
    {
        // At t = 370 k is 70 and alpha 255 - 127 = 128. At 380 alpha is 0 and the method still
        // returns true; at 381 it is -12, and the false result makes DrawFront stop.
        if (k > 60)
            a = 255 - (k - 60) * 255 / 20;
        if (a < 0)
            return false;
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, a));
    }
    Transform identity;
    const float cx = static_cast<float>(INTERFACE_MGR_FREEBALL_CENTER_X);
    const float cy = static_cast<float>(INTERFACE_MGR_FREEBALL_CENTER_Y);
    if (IMAGE_INT_FBLIGHTUP != nullptr)
        g->DrawImageTransform(IMAGE_INT_FBLIGHTUP, identity, IMAGE_INT_FBLIGHTUP->GetCelRect(row), cx, cy);
    if (words != nullptr)
        g->DrawImageTransform(words, identity, words->GetCelRect(column, row), cx, cy);

    // Squaring makes the glow fade faster than the words: an alpha of 128 leaves 64. Column 0 of
    // the blink gets about half the glow of column 1.
    const int glow = a * a / 255;
    const int level = column == 0 ? glow * 128 / 255 : glow * 255 / 255;
    g->SetDrawMode(kDrawAdditive);
    g->SetColorizeImages(true);
    g->SetColor(Color(color, level));
    DrawAt(g, IMAGE_INT_FBGLOW, INTERFACE_MGR_FREEBALL_GLOW_X, INTERFACE_MGR_FREEBALL_GLOW_Y);
    ResetDrawing(g);
    return true;
}

void InterfaceMgr::DrawShotMeter(Graphics* g)
{
    Image* meter = IMAGE_INT_FREEBALLMETER;
    if (meter == nullptr)
        return;
    // A negative x means the two sides have not been placed yet. The first draw takes the layout
    // positions, and later draws use whatever the fields then hold.
    if (mShotMeterLeftX < 0)
    {
        mShotMeterLeftX = INTERFACE_MGR_SHOT_MTR_CLIPL_X;
        mShotMeterRightX = INTERFACE_MGR_SHOT_MTR_CLIPR_X;
    }
    const int xs[2] = {mShotMeterLeftX, mShotMeterRightX};
    Graphics clips[2] = {Graphics(*g), Graphics(*g)};
    for (int side = 0; side < 2; ++side)
        clips[side].SetClipRect(xs[side], INTERFACE_MGR_SHOT_MTR_CLIP_Y, INTERFACE_MGR_SHOT_MTR_CLIP_W,
                                SCREEN_HEIGHT);

    const MeterCels cels = MeterCelsFor(mShotMeterShown);
    const int h = meter->GetCelHeight();
    const int y0 = INTERFACE_MGR_FREE_BALL_MTR_Y;
    // During the first 140 ticks of the free-ball indicator the full cel behind disappears at 30
    // to 59 and 90 to 119.
    const bool blinkOff = mFreeBallTimer != 0 && mFreeBallTimer < 140 && (mFreeBallTimer / 30) % 2 == 1;
    if (cels.mBackground >= 0 && !blinkOff)
    {
        const TRect<int> src = meter->GetCelRect(cels.mBackground);
        clips[0].DrawImage(meter, xs[0], y0, src);
        clips[1].DrawImageMirror(meter, xs[1], y0, src, true);
    }
    if (cels.mFilling < 0)
        return;
    // The product is taken in long long so that a large score times the height cannot overflow. A
    // fill of 5 out of 10 on a meter 200 high gives 100.
    const int fh =
        static_cast<int>(std::min<long long>(h, static_cast<long long>(cels.mNumerator) * h / cels.mRange));
    if (fh <= 0)
        return;
    const TRect<int> cel = meter->GetCelRect(cels.mFilling);
    // The fill grows from the bottom, and the same rows are cut from the cel so the picture does
    // not shift: with h = 200 and fh = 50, rows 150 to 199 are drawn 150 below the top.
    const int y = y0 + h - fh;
    const TRect<int> fill(cel.mX, cel.mY + h - fh, cel.mWidth, fh);
    for (int side = 0; side < 2; ++side)
        clips[side].DrawImage(meter, xs[side], y, fill);
    Image* cap = IMAGE_INT_FREEBALLMETERTOP;
    if (cap == nullptr)
        return;
    const TRect<int> capCel = cap->GetCelRect(cels.mFilling);
    // The cap sits directly above the fill and is never taller than it: with a fill of 5 and a cap
    // of 12, the clip lets through the cap's top 5 rows. This keeps it from standing out over a
    // nearly empty meter.
    const int th = std::min(fh, capCel.mHeight);
    for (int side = 0; side < 2; ++side)
    {
        Graphics capClip(*g);
        capClip.SetClipRect(xs[side], y - th, INTERFACE_MGR_SHOT_MTR_CLIP_W, th);
        capClip.DrawImage(cap, xs[side], y - th, capCel);
    }
}

// The doors rest closed at the dial's width; while sliding they use the cover's width.
void InterfaceMgr::DrawBallotronCover(Graphics* g)
{
    // A negative counter means there is no cover to draw.
    if (mCoverCounter < 0)
        return;
    Image* left = IMAGE_INT_BALLOTRON_COVER_LEFT;
    Image* right = IMAGE_INT_BALLOTRON_COVER_RIGHT;
    Graphics clipped(*g);
    clipped.SetClipRect(BOARD_BALLOTRON_COVER_RECT_X, BOARD_BALLOTRON_COVER_RECT_Y,
                        BOARD_BALLOTRON_COVER_RECT_W, BOARD_BALLOTRON_COVER_RECT_H);
    const int x = BOARD_BALLOTRON_COVER_RECT_X;
    const int y = BOARD_BALLOTRON_COVER_RECT_Y;
    // The speed constant is the counter value at which the doors are fully closed; below it, the
    // counter divided by it is the closed fraction.
    if (static_cast<float>(mCoverCounter) >= INTERFACE_MGR_BALLOTRON_COVER_ANIM_SPEED)
    {
        DrawAt(&clipped, left, x, y);
        if (right != nullptr)
            clipped.DrawImage(right, x + BOARD_DIAL_RECT_W - right->GetWidth(), y);
        return;
    }
    const float f = static_cast<float>(mCoverCounter) / INTERFACE_MGR_BALLOTRON_COVER_ANIM_SPEED;
    if (left != nullptr)
    {
        const TRect<int> cel = left->GetCelRect(0);
        const int w = cel.mWidth;
        // Unlike in DrawDoors, the picture itself moves. For a door 100 wide and f = 0.25, d is 75
        // and the last 25 columns appear at the left edge, so the door's inner edge leads.
        const int d = static_cast<int>(static_cast<float>(w) - static_cast<float>(w) * f);
        if (w - d > 0)
            clipped.DrawImage(left, x, y, TRect<int>(cel.mX + d, cel.mY, w - d, cel.mHeight));
    }
    if (right != nullptr)
    {
        const TRect<int> cel = right->GetCelRect(0);
        // The right door mirrors this: its first columns are drawn against the right edge of the
        // cover's rectangle, so its inner edge leads as well.
        const int shown = static_cast<int>(static_cast<float>(cel.mWidth) * f);
        if (shown > 0)
            clipped.DrawImage(right, x + BOARD_BALLOTRON_COVER_RECT_W - shown, y,
                              TRect<int>(cel.mX, cel.mY, shown, cel.mHeight));
    }
}

} // namespace Veze
