// The loading screen: its clock-driven bar, phrases, splash and scene, and the way out of it.
#include "game/screens/LoadingScreen.h"
#include "framework/util/Log.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/Transform.h"
#include "framework/resources/ResourceManager.h"
#include "framework/util/MathUtil.h"
#include "framework/util/TickCount.h"
#include "game/data/GameMusic.h"
#include "game/data/GamePosition.h"
#include "game/data/GameSettings.h"
#include "game/data/GameStarts.h"
#include "game/data/PageResources.h"
#include "game/data/PlayerQuestions.h"
#include "game/data/ScreenFlow.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceBinders.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/screens/MenuLayout.h"
#include "game/screens/SunLayout.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

namespace Veze
{
namespace
{

// The millisecond clock at the first update of any loading screen; 0 until then.
uint32_t aTickStart = 0;

// The logo's drop path y(t) = a t^2 + b t + c, worked out once.
bool gLogoPathReady = false;
// In scene units over logo ticks. DrawScene() fills these once per process, and later loading
// screens reuse them.
float gLogoA = 0.0f;
float gLogoB = 0.0f;
float gLogoC = 0.0f;

// The pictures the screen draws one pixel of, one a frame, so that their textures are ready
// before the screens that use them appear.
Image** const kPreflightImages[] = {&IMAGE_LOAD_VOVOZE_BACK,
                                    &IMAGE_LOAD_VOVOZE_BALL,
                                    &IMAGE_LOAD_VOVOZE_FRONT,
                                    &IMAGE_LOAD_VOVOZE_HILL,
                                    &IMAGE_LOAD_VOVOZE_LOADINGBAR,
                                    &IMAGE_LOAD_VOVOZE_LOGO,
                                    &IMAGE_LOAD_VOVOZE_LOGO_OVERLAY,
                                    &IMAGE_LOAD_VOVOZE_MOON,
                                    &IMAGE_LOAD_BACK,
                                    &IMAGE_LOAD_BALL,
                                    &IMAGE_LOAD_HILL,
                                    &IMAGE_LOAD_LOGO,
                                    &IMAGE_LOAD_SHADOW,
                                    &IMAGE_LOAD_SUNGLOW_LOAD,
                                    &IMAGE_LOAD_SUNHEAD,
                                    &IMAGE_LOAD_QUORVI,
                                    &IMAGE_LOAD_TM,
                                    &IMAGE_LOAD_OVERLAY,
                                    &IMAGE_LOAD_LIGHTS,
                                    &IMAGE_LOAD_PLAYNOW,
                                    &IMAGE_CHARDIALOG,
                                    &IMAGE_CHARDIALOGVOVOZE,
                                    &IMAGE_SCREENFRAMELEFT,
                                    &IMAGE_SCREENFRAMERIGHT,
                                    &IMAGE_SCREENFRAMETOP,
                                    &IMAGE_SCREENFRAMEBOTTOM,
                                    &IMAGE_CERTIFICATE,
                                    &IMAGE_UPDATE_PELKO,
                                    &IMAGE_UPDATE_BUBBLE,
                                    &IMAGE_UPDATE_TEXT,
                                    &IMAGE_MAINMENU,
                                    &IMAGE_MAINMENU_LOC,
                                    &IMAGE_MAINMENUVOVOZE,
                                    &IMAGE_MAINMENUVOVOZE_LOC,
                                    &IMAGE_LS_LOCK_SMALL,
                                    &IMAGE_LS_THUMBNAILS_GORVEL,
                                    &IMAGE_LS_THUMBNAILS_VOVOZE,
                                    &IMAGE_BOARD,
                                    &IMAGE_FEVER_LOC,
                                    &IMAGE_TIPARROW,
                                    &IMAGE_TROPHYROOM,
                                    &IMAGE_BADGES,
                                    &IMAGE_TR_VOVOZE_TROPHYVOVOZE,
                                    &IMAGE_DIALOG,
                                    &IMAGE_DIALOG_LOC,
                                    &IMAGE_DIALOG8888,
                                    &IMAGE_DIALOG8888_LOC,
                                    &IMAGE_CHR_YINYANGEYE,
                                    &IMAGE_STORY_WIN,
                                    &IMAGE_STORY_WIN_VOVOZE};
constexpr int kNumPreflightImages = static_cast<int>(std::size(kPreflightImages));
// Adding or removing a picture means changing this number as well.
static_assert(kNumPreflightImages == 50);
// Both flags outlive the screen: a picture drawn once by any loading screen is not drawn again by
// a later one.
bool gPreflightCleared = false;
bool gPreflightDone[kNumPreflightImages] = {};

constexpr const wchar_t* kPhraseDefaults[LoadingScreen::kNumPhrases] = {
    L"Arranging the pegs...",
    L"Preparing the rainbows...",
    L"Adjusting fever anthem volume...",
    L"Doing Gorvel Master stuff...",
    L"Loading Gorvel Balls...",
    L"Coming up with witty sayings...",
    L"Calculating sparkles...",
    L"Fine-tuning bounciness...",
    L"Cranking awesomeness...",
    L"Sending good vibes...",
    L"Generating flow...",
    L"Maximizing fun factors...",
    L"Hoping this works...",
    L"Getting coffee...",
    L"Thinking about it...",
    L"Pushing electrons...",
    L"Polishing claws...",
    L"Summoning Zen...",
    L"Seeding random number generator...",
    L"Bioforming blasmatrons...",
    L"Playing with yarn...",
    L"Busting rad moves...",
    L"Printing diplomas...",
    L"Making lights blink...",
    L"Doing computery stuff...",
    L"Enacting syllogisms...",
    L"Bathing in sunshine...",
};
// Text ids run in step with kPhraseDefaults, so phrase 3 has id 272; reordering the table would
// pair phrases with the wrong translations.
constexpr int kFirstPhraseTextId = 269;

// The bar's target is reset when the clock jumps this far: the millisecond clock restarted.
constexpr float kMaxTarget = 50.0f;
// Holds the bar just short of full while the loading thread still runs, because a progress of 1
// triggers CompleteLoading().
constexpr float kWaitingTarget = 0.9999f;
// The most the bar may grow in one update: even when loading is already done, it takes about 25
// updates to fill.
constexpr float kProgressStep = 0.04f;
constexpr int kSplashTicks = 160;
constexpr int kQuorviTicks = 128;
constexpr int kBallDelayTicks = 1400;
constexpr int kFlashTicks = 50;
constexpr int kBounceTicksMax = 30;
constexpr int kLogoRest = 140;
constexpr int kDrawModeNormal = 0;
constexpr int kDrawModeAdditive = 1;

// The scene is authored 600 units high.
int S(double v)
{
    // Truncates to whole pixels: at a display height of 768, 140 units become 179.2 and then 179.
    return static_cast<int>(v * gPhysicalDisplayHeight / 600.0);
}

int SX(double v)
{
    // LOADING_LEFT_OFFSET is added after scaling, so it counts in device pixels and not in scene
    // units.
    return static_cast<int>(v * gPhysicalDisplayHeight / 600.0 + LOADING_LEFT_OFFSET);
}

} // namespace

// An index outside the table gives an empty string, which DrawPhrase() treats as nothing to draw.
VezeString GetPhrase(const AppServices* app, int index)
{
    if (index < 0 || index >= LoadingScreen::kNumPhrases)
        return VezeString();
    return Localized(app, kFirstPhraseTextId + index, kPhraseDefaults[index]);
}

// Solves a1 x + b1 y = c1 and a2 x + b2 y = c2 by Cramer's rule. When the determinant is exactly
// zero it returns false and leaves x and y untouched.
bool Solve2Eq(float a1, float b1, float c1, float a2, float b2, float c2, float& x, float& y)
{
    const float d = a1 * b2 - b1 * a2;
    if (d == 0.0f)
        return false;
    x = (c1 * b2 - b1 * c2) / d;
    y = (a1 * c2 - c1 * a2) / d;
    return true;
}

// The next Update() then takes its own time as the new start. Without this call a later loading
// screen goes on counting from the first one's start.
void LoadingScreen::ResetTickStart()
{
    aTickStart = 0;
}

LoadingScreen::LoadingScreen(VezeApp& app, ScreenFlow& flow, PlayerQuestions& questions, GameStarts& starts,
                             GameMusic& music, PageResources& resources, GamePosition& position,
                             GameSettings& settings)
    : mApp(app), mFlow(flow), mQuestions(questions), mStarts(starts), mMusic(music), mResources(resources),
      mPosition(position), mSettings(settings)
{
    mPlayButton = new ZozuvaButton(&mApp, IMAGE_LOAD_PLAYNOW, 0, this);
    mPlayButton->mButtonImage = IMAGE_LOAD_PLAYNOW;
    mPlayButton->mComponentImage = nullptr;
    // The picture holds two button faces stacked vertically: the upper half is the normal face and
    // the lower half the one for the pointer being over it. Without the picture the button has no
    // size.
    const int w = IMAGE_LOAD_PLAYNOW != nullptr ? IMAGE_LOAD_PLAYNOW->GetWidth() : 0;
    const int h = IMAGE_LOAD_PLAYNOW != nullptr ? IMAGE_LOAD_PLAYNOW->GetHeight() / 2 : 0;
    mPlayButton->mNormalRect = TRect<int>(0, 0, w, h);
    mPlayButton->mOverRect = TRect<int>(0, h, w, h);
    const int y = LOADING_START_BUTTON_Y + (VovozeSkin() ? LOADING_VOVOZE_LOAD_LIGHT_OFFSET : 0);
    mPlayButton->Resize(LOADING_START_BUTTON_X, y, w, h);
    // Stays hidden until CompleteLoading() shows it; MouseDown() and DrawPhrase() both read that
    // visibility to tell whether the player may go on.
    mPlayButton->SetVisible(false);
    AddWidget(mPlayButton);

    // A Fisher-Yates shuffle over a generator of its own that is never seeded: the same order on
    // every start, whatever seeds the program's other random numbers.
    std::minstd_rand shuffle;
    for (int i = 0; i < kNumPhrases; ++i)
        mPhraseOrder[i] = i;
    for (int i = 1; i < kNumPhrases; ++i)
        std::swap(mPhraseOrder[i], mPhraseOrder[shuffle() % static_cast<unsigned>(i + 1)]);
    // LoadNextPhrase() advances before it reads, so starting at -1 makes entry 0 of the shuffled
    // order the first phrase.
    mPhraseIndex = -1;
    LoadNextPhrase();
}

LoadingScreen::~LoadingScreen()
{
    // The button goes first because it draws from IMAGE_LOAD_PLAYNOW, which is deleted just below.
    RemoveAllWidgets(true, false);
    ResourceManager* resources = mApp.mResourceManager.get();
    if (resources != nullptr)
    {
        for (const char* name : {"IMAGE_LOAD_QUORVI", "IMAGE_LOAD_TM", "IMAGE_LOAD_OVERLAY",
                                 "IMAGE_LOAD_LIGHTS", "IMAGE_LOAD_PLAYNOW"})
            DeleteBoundImage(resources, name);
        // The skin is read again here, so the pictures released are those of the skin set at this
        // moment.
        if (VovozeSkin())
        {
            for (const char* name :
                 {"IMAGE_LOAD_VOVOZE_BACK", "IMAGE_LOAD_VOVOZE_HILL", "IMAGE_LOAD_VOVOZE_LOGO",
                  "IMAGE_LOAD_VOVOZE_LOGO_OVERLAY", "IMAGE_LOAD_VOVOZE_MOON", "IMAGE_LOAD_VOVOZE_BALL",
                  "IMAGE_LOAD_VOVOZE_LOADINGBAR"})
                DeleteBoundImage(resources, name);
        }
        else
        {
            for (const char* name : {"IMAGE_LOAD_BACK", "IMAGE_LOAD_HILL", "IMAGE_LOAD_LOGO",
                                     "IMAGE_LOAD_SHADOW", "IMAGE_LOAD_SUNHEAD", "IMAGE_LOAD_BALL"})
                DeleteBoundImage(resources, name);
        }
    }
    mApp.CleanSharedImages();
}

bool LoadingScreen::VovozeSkin() const
{
    return mSettings.mVovozeSkin;
}

// Walks the shuffled order and wraps at its end, so no phrase repeats until all of them have been
// shown. Resetting the tick count gives each phrase its full kPhraseTicks.
void LoadingScreen::LoadNextPhrase()
{
    mPhraseTicks = 0;
    mPhraseIndex = (mPhraseIndex + 1) % kNumPhrases;
    mPhrase = GetPhrase(&mApp, mPhraseOrder[mPhraseIndex]);
}

// One tick of the screen. The clock sets a target for the bar, the finished loading thread
// overrides it, and mProgress follows in small steps; reaching 1 completes loading once. The ball,
// sparks, logo and phrase advance by ticks alongside it.
void LoadingScreen::Update()
{
    Widget::Update();
    const int n = mUpdateCnt;
    uint32_t elapsed = 0;
    if (aTickStart == 0)
        aTickStart = Win32Emulation::GetTickCount();
    else
        elapsed = Win32Emulation::GetTickCount() - aTickStart;
    float target = static_cast<float>(elapsed) / kFillMilliseconds;
    if (target > kMaxTarget)
        target = 0.0f;
    // Counted before CompleteLoading() can run in this update, so the value 1 lasts until the next
    // one.
    if (mLoadedTicks != 0)
        ++mLoadedTicks;
    if (n == 1)
    {
        LogFormat(LogLevel::Debug, "game", "playing music...");
        mMusic.PlayMusic(GameMusic::kTrackOpening, false);
    }
    UpdateBall();
    UpdateParticles();
    // UpdateBall() sets 1 on the impact and this line raises it in the same update, so drawing
    // sees 2 first. After 30 it returns to 0, which ends the shake and the highlight.
    if (mBounceTicks > 0 && ++mBounceTicks > kBounceTicksMax)
        mBounceTicks = 0;
    if (mBounceTicks > 0)
        MarkDirty();
    // Tested before the thread's state changes the target, so the logo moves by the clock alone
    // and stays still on the update that starts the clock.
    if (target > 0.0f)
        ++mLogoTicks;
    if (mApp.mLoadingThreadCompleted)
        target = 1.0f;
    else if (target >= 1.0f)
        target = kWaitingTarget;

    // Progress never goes back, even when the target was reset to 0. The target is at most 1, so
    // once the bar is full this block no longer runs and CompleteLoading() is called only once.
    if (mProgress < target)
    {
        mProgress = std::min(mProgress + kProgressStep, target);
        mLitLights = static_cast<int>(mProgress * kNumLights);
        MarkDirty();
        if (mProgress >= 1.0f)
        {
            CompleteLoading(elapsed);
            // ShowReplay() has already been called at this point, so the rest of the update is
            // skipped.
            if (!mSettings.mReplayFileName.empty())
                return;
        }
    }
    // Only an idle ball is started here, so the flight begins by itself at most once, and not at
    // all if the b key has already launched it.
    if (mProgress >= 1.0f && n > kBallDelayTicks && mBallState == kBallIdle)
        DoBallBounce();
    if (mProgress >= 1.0f)
    {
        // In degrees, so a full turn takes 1800 updates. DrawSky() also reads a zero angle as a
        // bar that is not yet full.
        mGlowAngle += 0.2f;
        MarkDirty();
    }
    // The early ticks redraw unconditionally, which covers the splash fades and gives
    // PreflightNextImage() frames to work in. Later redraws come only from what is still moving.
    if (n < 551 || !mParticles.empty())
        MarkDirty();
    if (++mPhraseTicks >= kPhraseTicks)
        LoadNextPhrase();
}

void LoadingScreen::CompleteLoading(uint32_t elapsed)
{
    LogFormat(LogLevel::Debug, "game", "ELAPSED = %lu", static_cast<unsigned long>(elapsed));
    // Leaving zero ends the splash at once, even before kSplashTicks, and starts the button's
    // flash in DrawOverlay().
    mLoadedTicks = 1;
    // Runs before either way out, so the atlases are unpacked by the time a replay or the menu is
    // shown.
    BindMenuAtlases();
    if (!mSettings.mReplayFileName.empty())
    {
        mFlow.ShowReplay(false);
        return;
    }
    mPlayButton->SetVisible(true);
}

// Reached only after mLoadingThreadCompleted is set, since progress cannot get to 1 without it.
// Only the current skin's menu atlases are unpacked.
void LoadingScreen::BindMenuAtlases()
{
    ResourceManager* resources = mApp.mResourceManager.get();
    UnpackDialogAtlasImages(resources);
    UnpackDialog_locAtlasImages(resources);
    UnpackDIALOG8888AtlasImages(resources);
    UnpackDIALOG88882AtlasImages(resources);
    UnpackDIALOG8888_locAtlasImages(resources);
    UnpackMainMenuCommonAtlasImages(resources);
    UnpackMainMenuCommon_locAtlasImages(resources);
    if (VovozeSkin())
    {
        UnpackMainMenuVovozeAtlasImages(resources);
        UnpackMainMenuVovoze_locAtlasImages(resources);
    }
    else
    {
        UnpackMainMenuAtlasImages(resources);
        UnpackMainMenu_locAtlasImages(resources);
    }
    UnpackFever_locAtlasImages(resources);
}

void LoadingScreen::Draw(Graphics* g)
{
    PreflightNextImage(g);
    // During the splash only the preflight pixel and the overlay are drawn; loading that finishes
    // early brings the scene up immediately.
    if (mLoadedTicks == 0 && mUpdateCnt < kSplashTicks)
    {
        DeferOverlay(0);
        return;
    }
    DrawScene(g);
    DeferOverlay(0);
}

// The drawing order is the depth order: sky, rising logo, hill, falling or resting logo, bar,
// sparks, ball and phrase.
void LoadingScreen::DrawScene(Graphics* g)
{
    const bool vovoze = VovozeSkin();
    if (Image* back = vovoze ? IMAGE_LOAD_VOVOZE_BACK : IMAGE_LOAD_BACK)
        g->DrawImage(back, 0, 0);
    DrawSky(g);
    if (!gLogoPathReady)
    {
        gLogoC = 140.0f + 350.0f;
        // Fixes the path at y 490 for tick 0, 80 for tick 50 and 140 for tick 70, which gives a =
        // 0.16 and b = -16.2. The logo thus climbs to its peak near tick 50 and then falls to
        // kLogoRest.
        Solve2Eq(2500.0f, 50.0f, 80.0f - gLogoC, 4900.0f, 70.0f, 140.0f - gLogoC, gLogoA, gLogoB);
        gLogoPathReady = true;
    }
    if (vovoze && IMAGE_LOAD_VOVOZE_FRONT_TOP != nullptr)
        g->DrawImage(IMAGE_LOAD_VOVOZE_FRONT_TOP, 0, 0);
    const float t = static_cast<float>(mLogoTicks);
    const float logoY = gLogoA * t * t + gLogoB * t + gLogoC;
    // While it climbs the logo is drawn before the hill and so comes up from behind it; from tick
    // 50 it is drawn after the hill and falls in front. The switch belongs at the peak, so it must
    // move if the path changes.
    if (mLogoTicks < 50)
        DrawLogo(g, logoY);
    // A damped jolt in scene units: ticks 2 to 9 give 5, 3, 2, 0, -1, -2, -4 and -5, and from tick
    // 10 the logo is back at rest.
    const int shake = (mBounceTicks >= 1 && mBounceTicks <= 9) ? static_cast<int>(8 - 1.5 * mBounceTicks) : 0;
    DrawHill(g, shake);
    if (mLogoTicks >= 50 && mLogoTicks < 70)
        DrawLogo(g, logoY);
    else if (mLogoTicks >= 70)
        DrawRestingLogo(g, shake);

    const int lightOffset = vovoze ? LOADING_VOVOZE_LOAD_LIGHT_OFFSET : 0;
    if (IMAGE_LOAD_OVERLAY != nullptr)
        g->DrawImage(IMAGE_LOAD_OVERLAY, LOADING_BAR_X, LOADING_BAR_Y + lightOffset);
    // A full bar draws no lights; by then CompleteLoading() has shown the play button, unless a
    // replay was started.
    if (mLitLights < kNumLights)
    {
        for (int i = 0; i < mLitLights; ++i)
            DrawLight(g, i);
    }
    DrawParticles(g);
    if (mBallState == kBallFalling || mBallState == kBallBounced)
    {
        if (Image* ball = vovoze ? IMAGE_LOAD_VOVOZE_BALL : IMAGE_LOAD_BALL)
        {
            const double h = gPhysicalDisplayHeight / 600.0;
            g->DrawImageTransform(ball, Transform(), static_cast<float>(mBallPos.x * h + LOADING_LEFT_OFFSET),
                                  static_cast<float>(mBallPos.y * h));
        }
    }
    DrawPhrase(g);
}

void LoadingScreen::DrawSky(Graphics* g)
{
    // The sun climbs as the bar fills: y is 286 when empty, 36 at half and -214 when full. The
    // moon uses the same value with its own offsets.
    const int sunY = static_cast<int>(-214.0f + 500.0f * (1.0f - mProgress));
    if (VovozeSkin())
    {
        if (IMAGE_LOAD_VOVOZE_MOON != nullptr)
            g->DrawImage(IMAGE_LOAD_VOVOZE_MOON, S(283 - LOADING_VOVOZE_LOGO_OFFSET_X),
                         S(sunY + 230 - LOADING_VOVOZE_LOGO_OFFSET));
        return;
    }
    if (IMAGE_LOAD_SUNGLOW_LOAD == nullptr)
        return;
    // Until the bar is full only the still glow is drawn; the sun's head appears together with the
    // rotation.
    if (mGlowAngle == 0.0f)
    {
        g->DrawImage(IMAGE_LOAD_SUNGLOW_LOAD, SX(-36), S(sunY));
        return;
    }
    g->DrawImageRotated(IMAGE_LOAD_SUNGLOW_LOAD, SX(-36), S(sunY), DegToRad(mGlowAngle),
                        S(SunLayout::kGlowPivotX), S(SunLayout::kGlowPivotY));
    if (IMAGE_LOAD_SUNHEAD != nullptr)
        g->DrawImage(IMAGE_LOAD_SUNHEAD, SX(-36 + SunLayout::kDiscOffsetX),
                     S(sunY + SunLayout::kDiscOffsetY));
}

void LoadingScreen::DrawLogo(Graphics* g, float y)
{
    // For this skin the x offset is scaled with the scene, while the y offset is taken off
    // afterwards in device pixels. DrawRestingLogo() uses the same sums, so the logo does not jump
    // at tick 70.
    if (VovozeSkin())
    {
        if (IMAGE_LOAD_VOVOZE_LOGO != nullptr)
            g->DrawImage(IMAGE_LOAD_VOVOZE_LOGO, S(170 - LOADING_VOVOZE_LOGO_OFFSET_X),
                         static_cast<int>(y * gPhysicalDisplayHeight / 600.0 - LOADING_VOVOZE_LOGO_OFFSET));
    }
    else if (IMAGE_LOAD_LOGO != nullptr)
    {
        g->DrawImage(IMAGE_LOAD_LOGO, SX(170), static_cast<int>(y * gPhysicalDisplayHeight / 600.0));
    }
}

void LoadingScreen::DrawRestingLogo(Graphics* g, int shake)
{
    if (VovozeSkin())
    {
        const int x = S(170 - LOADING_VOVOZE_LOGO_OFFSET_X);
        const int y = static_cast<int>((kLogoRest + shake) * gPhysicalDisplayHeight / 600.0 -
                                       LOADING_VOVOZE_LOGO_OFFSET);
        if (IMAGE_LOAD_VOVOZE_LOGO != nullptr)
            g->DrawImage(IMAGE_LOAD_VOVOZE_LOGO, x, y);
        // The glow overlay appears when the ball strikes and stays on after it has left.
        if ((mBallState == kBallBounced || mBallState == kBallGone) &&
            IMAGE_LOAD_VOVOZE_LOGO_OVERLAY != nullptr)
        {
            g->SetDrawMode(kDrawModeAdditive);
            g->DrawImage(IMAGE_LOAD_VOVOZE_LOGO_OVERLAY, x, y);
            g->SetDrawMode(kDrawModeNormal);
        }
        return;
    }
    if (IMAGE_LOAD_LOGO == nullptr)
        return;
    g->DrawImage(IMAGE_LOAD_LOGO, SX(170), S(kLogoRest + shake));
    if (mBounceTicks != 0)
    {
        // The highlight is a second, additive copy of the logo at the same place, with alpha 128
        // at a factor of 1. It must share the shake offset or the two copies would separate.
        const float f = InterpValF(mBounceTicks, 5, 25, 0.0f, 1.0f, 0.0f);
        g->SetDrawMode(kDrawModeAdditive);
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, static_cast<int>(128 * f)));
        g->DrawImage(IMAGE_LOAD_LOGO, SX(170), S(kLogoRest + shake));
        // Colorizing and draw mode are state of g, so both are put back for the drawing that
        // follows.
        g->SetColorizeImages(false);
        g->SetDrawMode(kDrawModeNormal);
    }
}

void LoadingScreen::DrawHill(Graphics* g, int shake)
{
    if (VovozeSkin())
    {
        if (IMAGE_LOAD_VOVOZE_HILL != nullptr)
            g->DrawImage(IMAGE_LOAD_VOVOZE_HILL, 0, mHeight - IMAGE_LOAD_VOVOZE_HILL->GetHeight());
        if (IMAGE_LOAD_VOVOZE_FRONT != nullptr)
            g->DrawImage(IMAGE_LOAD_VOVOZE_FRONT, 0, MenuLayout::kFrontY);
        if (IMAGE_LOAD_VOVOZE_LOADINGBAR != nullptr)
            g->DrawImage(IMAGE_LOAD_VOVOZE_LOADINGBAR, LOADING_BAR_X,
                         LOADING_BAR_Y + LOADING_VOVOZE_LOAD_LIGHT_OFFSET);
        return;
    }
    if (IMAGE_LOAD_HILL != nullptr)
        g->DrawImage(IMAGE_LOAD_HILL, 0, mHeight - IMAGE_LOAD_HILL->GetHeight());
    if (IMAGE_LOAD_SHADOW != nullptr)
    {
        g->SetColorizeImages(true);
        // The shadow darkens with the square of progress: alpha 30 at half and 120 when full. It
        // takes the shake too, so it moves with the logo drawn over it.
        g->SetColor(Color(0x10, 0x10, 0x10, static_cast<int>(120 * mProgress * mProgress)));
        g->DrawImage(IMAGE_LOAD_SHADOW, SX(162), S(290 + shake));
        g->SetColorizeImages(false);
    }
}

void LoadingScreen::DrawPhrase(Graphics* g)
{
    if (mPhrase.empty() || mPlayButton->mVisible || FONT_OVERLOAD16OUTLINE == nullptr)
        return;
    g->SetFont(FONT_OVERLOAD16OUTLINE);
    g->SetColor(Color(0xFF, 0xEC, 0x91));
    const int x = (mWidth - FONT_OVERLOAD16OUTLINE->StringWidth(mPhrase)) / 2;
    g->DrawString(mPhrase, x, LOADING_BAR_TEXT_Y + LOADING_VOVOZE_LOAD_LIGHT_OFFSET);
}

void LoadingScreen::DrawLight(Graphics* g, int index)
{
    if (IMAGE_LOAD_LIGHTS == nullptr)
        return;
    // Cel 2 serves the middle of the bar; the two lights at each end have cels of their own, 4 and
    // 3 on the left, 1 and 0 on the right.
    int cel = 2;
    if (index == 0)
        cel = 4;
    else if (index == 1)
        cel = 3;
    else if (index == kNumLights - 2)
        cel = 1;
    else if (index == kNumLights - 1)
        cel = 0;
    const float inner = 224.0f + static_cast<float>(index) * LOAD_BAR_X_END;
    // The position is cut to a whole scene unit before scaling and to a whole pixel after it, so
    // gaps between lights can differ slightly.
    const int x =
        static_cast<int>(static_cast<int>(inner) * gPhysicalDisplayHeight / 600.0 + LOADING_LEFT_OFFSET);
    const int y = LOADING_LIGHT_Y + (VovozeSkin() ? LOADING_VOVOZE_LOAD_LIGHT_OFFSET : 0);
    g->DrawImage(IMAGE_LOAD_LIGHTS, x, y, IMAGE_LOAD_LIGHTS->GetCelRect(cel));
}

void LoadingScreen::DrawOverlay(Graphics* g)
{
    if (mLoadedTicks > 0 && mLoadedTicks < kFlashTicks)
    {
        // A triangle over the 50 ticks: k climbs to 25 at tick 25 and falls back to 1 at tick 49,
        // so the added grey peaks at 100.
        const int k = mLoadedTicks < kFlashTicks / 2 ? mLoadedTicks : kFlashTicks - mLoadedTicks;
        const int v = static_cast<int>(static_cast<float>(k) / 25.0f * 100.0f);
        // Working on a copy keeps the colour, draw mode and translation out of g. The translation
        // is needed because the button draws in its own coordinates.
        Graphics flash(*g);
        flash.SetColorizeImages(true);
        flash.SetDrawMode(kDrawModeAdditive);
        flash.SetColor(Color(v, v, v));
        flash.Translate(mPlayButton->mX, mPlayButton->mY);
        mPlayButton->Draw(&flash);
    }
    if (mLoadedTicks != 0)
        return;
    const int n = mUpdateCnt;
    if (n < kSplashTicks)
    {
        // Solid black up to tick 60, then fading: alpha is 127 at tick 110 and 2 at tick 159.
        g->SetColor(Color(0, 0, 0, std::min(255, (kSplashTicks - n) * 255 / 100)));
        g->FillRect(0, 0, mWidth, mHeight);
    }
    if (n < kQuorviTicks && IMAGE_LOAD_QUORVI != nullptr)
    {
        g->SetColorizeImages(true);
        // Reaches 1 at tick 127; the kQuorviTicks limit keeps the alpha from going negative.
        g->SetColor(Color(255, 255, 255, 255 - 2 * n));
        g->DrawImage(IMAGE_LOAD_QUORVI, (mWidth - IMAGE_LOAD_QUORVI->GetWidth()) / 2,
                     (mHeight - IMAGE_LOAD_QUORVI->GetHeight()) / 2);
        g->SetColorizeImages(false);
    }
}

void LoadingScreen::PreflightNextImage(Graphics* g)
{
    if (!gPreflightCleared)
    {
        std::fill(std::begin(gPreflightDone), std::end(gPreflightDone), false);
        gPreflightCleared = true;
    }
    // Draws at most one new picture per frame, which spreads the texture work out. A picture that
    // is not bound yet is passed over without being marked, so later frames try it again.
    for (int i = 0; i < kNumPreflightImages; ++i)
    {
        // The loading thread may be binding this handle's group now.
        Image* image = BoundImage(*kPreflightImages[i]);
        if (gPreflightDone[i] || image == nullptr)
            continue;
        g->DrawImage(image, 0, 0, TRect<int>(0, 0, 1, 1));
        gPreflightDone[i] = true;
        return;
    }
}

// Works at any time, before loading ends or in mid-flight, and starts the ball over from the top.
void LoadingScreen::KeyChar(wchar_t c)
{
    if (c == L'b')
        DoBallBounce();
}

// Once the button shows, a press anywhere on the screen counts as the button itself. It goes
// straight to ButtonDepress(), so this path does not play the click sound of ButtonPress().
void LoadingScreen::MouseDown(int x, int y, int clickCount)
{
    if (mPlayButton->mVisible)
        ButtonDepress(0);
}

void LoadingScreen::ButtonPress(int id, int clickCount)
{
    mApp.PlaySample(SOUND_BUTTON1);
}

// The way out of the screen. Without a current player it only opens the dialog that creates one,
// and the screen stays. A restore location of 1 tries the saved game first, and the main menu is
// the way on in the other cases.
void LoadingScreen::ButtonDepress(int id)
{
    if (mPosition.mCurPlayer == nullptr)
    {
        mPlayButton->SetDisabled(true);
        mQuestions.DoCreateUserDialog();
        return;
    }
    if (mPosition.mRestoreLocation == 1)
    {
        // A failed restore falls back to the main menu; only a successful one unloads the menu's
        // resources, which the fallback still needs.
        if (!mStarts.RestoreGame())
        {
            CheckUpdateAvailible();
            mFlow.ShowMainMenu();
        }
        else
            mResources.UnloadMainMenuResources();
        return;
    }
    mFlow.ShowMainMenu();
    CheckUpdateAvailible();
}

} // namespace Veze
