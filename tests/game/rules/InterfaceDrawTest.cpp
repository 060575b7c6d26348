// The interface's drawing read back from the recording renderer: the multiplier lamps and their
// blink, the shot meter's cels at the free-ball thresholds, the sliding button cover, the duel's
// pod highlight, the menu button in the back layer and the front layer's end behind a faded
// free-ball indicator. Each picture has a size of its own, so a drawn quad tells which picture it
// is.
#include "tests/framework/graphics/BatchReader.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/framework/widgets/FakeFont.h"
#include "tests/game/effects/EffectTestSupport.h"
#include "tests/game/rules/BoardFixture.h"

#include "framework/graphics/Font.h"
#include "framework/util/Touch.h"
#include "game/dialogs/ReplayDialog.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaButton.h"
#include "game/rules/InterfaceMgr.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace Veze::Test
{
namespace
{

struct Quad
{
    Box mBox;
    float mU0;
    float mU1;
    // The texture column at the quad's left edge: the far one when the picture is mirrored.
    float mULeft;
    int Width() const { return static_cast<int>(std::lround(mBox.mRight - mBox.mLeft)); }
    int Height() const { return static_cast<int>(std::lround(mBox.mBottom - mBox.mTop)); }
    int Left() const { return static_cast<int>(std::lround(mBox.mLeft)); }
    int Top() const { return static_cast<int>(std::lround(mBox.mTop)); }
};

class InterfaceDrawTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        ResetRenderer();
        SetScreenSize(1024, 768);
        SetMainFrameBuffer(7);
        mPrevious = SetGLDispatch(&mGL);
        InitGraphics();
        gPhysicalDisplayHeight = 768;
        MakeTestImage(mLamps, 6, 16, 1, 4);
        MakeTestImage(mMeter, 30, 100, 3, 1);
        MakeTestImage(mCover, 40, 20);
        MakeTestImage(mHighlight, 50, 9);
        MakeTestImage(mDoorLeft, 33, 300);
        MakeTestImage(mLightUp, 44, 90, 1, 3);
        MakeTestImage(mBall, 13, 13);
        mSaved = {{&IMAGE_INT_FEVERBARLITES, &mLamps},
                  {&IMAGE_INT_FREEBALLMETER, &mMeter},
                  {&IMAGE_INT_BUTTONCOVER, &mCover},
                  {&IMAGE_INT_SCOREHILIGHT, &mHighlight},
                  {&IMAGE_INT_BALLOTRON_COVER_LEFT, &mDoorLeft},
                  {&IMAGE_INT_FBLIGHTUP, &mLightUp},
                  {&IMAGE_INT_BALL, &mBall}};
        for (auto& [global, image] : mSaved)
            std::swap(*global, image);
        Ui().mReplayCoverLevel = 0;
        Ui().mFfwdCoverLevel = 0;
    }
    void TearDown() override
    {
        for (auto& [global, image] : mSaved)
            std::swap(*global, image);
        SetGLDispatch(mPrevious);
        ResetRenderer();
        BoardFixture::TearDown();
    }

    InterfaceMgr& Ui() { return *mBoard->mInterfaceMgr; }

    void SetGoalPegsLeft(int count)
    {
        Logic().mGoalPegs.clear();
        for (int i = 0; i < count; ++i)
            Logic().mGoalPegs.insert(SmartPtr<PhysObj>(NewPeg(static_cast<float>(10 * i), 0)));
    }

    // The quads one layer draws (two triangles each).
    std::vector<Quad> Draw(bool front)
    {
        return Record(
            [&](Graphics* g)
            {
                if (front)
                    Ui().DrawFront(g);
                else
                    Ui().DrawBack(g);
            });
    }

    // The quads DRAW draws.
    std::vector<Quad> Record(const std::function<void(Graphics*)>& draw)
    {
        VertexCount = 0;
        mGL.ClearRecord();
        Graphics g;
        draw(&g);
        const std::vector<BatchVert> verts = DrawnVertices(mGL);
        std::vector<Quad> quads;
        for (size_t i = 0; i + 6 <= verts.size(); i += 6)
        {
            float u0 = 1e9f;
            float u1 = -1e9f;
            for (size_t k = i; k < i + 6; ++k)
            {
                u0 = std::min(u0, verts[k].mU);
                u1 = std::max(u1, verts[k].mU);
            }
            const Box box = BoundsOf(verts, i, 6);
            float uLeft = 0;
            for (size_t k = i; k < i + 6; ++k)
                if (verts[k].mX == box.mLeft)
                    uLeft = verts[k].mU;
            quads.push_back({box, u0, u1, uLeft});
        }
        return quads;
    }

    // The quads of a picture of WIDTH x HEIGHT among QUADS.
    static std::vector<Quad> OfSize(const std::vector<Quad>& quads, int width, int height)
    {
        std::vector<Quad> found;
        for (const Quad& q : quads)
            if (q.Width() == width && q.Height() == height)
                found.push_back(q);
        return found;
    }

    // Which multiplier lamps are on, by their rows.
    std::vector<int> LampsOn()
    {
        const int rows[4] = {INTERFACE_MGR_FEVER_LIGHTS_MULT1_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT2_Y,
                             INTERFACE_MGR_FEVER_LIGHTS_MULT3_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT4_Y};
        std::vector<int> on;
        for (const Quad& q : OfSize(Draw(false), 6, 4))
            for (int k = 0; k < 4; ++k)
                if (q.Top() == INTERFACE_MGR_FEVER_LIGHTS_BAR_Y + rows[k])
                    on.push_back(k);
        return on;
    }

    // Puts each picture in place of the game's until the end of the test.
    void UsePictures(std::initializer_list<std::pair<Image**, Image*>> pictures)
    {
        for (std::pair<Image**, Image*> picture : pictures)
        {
            std::swap(*picture.first, picture.second);
            mSaved.push_back(picture);
        }
    }

    RecordingGLDispatch mGL;
    GLDispatch* mPrevious = nullptr;
    Image mLamps;
    Image mMeter;
    Image mCover;
    Image mHighlight;
    Image mDoorLeft;
    Image mLightUp;
    Image mBall;
    std::vector<std::pair<Image**, Image*>> mSaved;
};

TEST_F(InterfaceDrawTest, TheHighestMultiplierLampBlinksAfterAHitThenStaysOn)
{
    SetGoalPegsLeft(25);
    EXPECT_TRUE(LampsOn().empty()) << "no goal peg hit, no lamp";
    SetGoalPegsLeft(3);
    EXPECT_EQ(LampsOn(), (std::vector<int>{0, 1, 2, 3}));
    Ui().DoFeverMultBlink();
    std::vector<bool> highest;
    for (int tick = 1; tick <= 120; ++tick)
    {
        Ui().Update();
        const std::vector<int> on = LampsOn();
        ASSERT_EQ(std::vector<int>(on.begin(), on.begin() + std::min<size_t>(3, on.size())),
                  (std::vector<int>{0, 1, 2}))
            << "the lower lamps stay on, tick " << tick;
        highest.push_back(on.size() == 4);
    }
    EXPECT_FALSE(highest[14 - 1]) << "timer 15";
    EXPECT_TRUE(highest[29 - 1]) << "timer 30";
    EXPECT_FALSE(highest[104 - 1]) << "timer 105";
    EXPECT_TRUE(highest.back()) << "steady once the blink has run";
    EXPECT_EQ(Ui().mFeverMultBlinkTimer, 0);
}

TEST_F(InterfaceDrawTest, TheShotMeterFillsACelUpToEachThreshold)
{
    struct Case
    {
        int mShown;
        int mBackgrounds; // full cels drawn behind
        int mFillHeight;  // rows of the filling cel, 0 none
        float mFillU0;
    };
    for (const Case& c : {Case{0, 0, 0, 0}, Case{12500, 0, 50, 0}, Case{25000, 0, 100, 0},
                          Case{25001, 2, 0, 0}, Case{50000, 2, 50, 1.0f / 3}, Case{125001, 2, 0, 0}})
    {
        Ui().mShotMeterShown = c.mShown;
        const std::vector<Quad> quads = Draw(true);
        std::vector<Quad> full = OfSize(quads, 10, 100);
        size_t fills = 0;
        for (const Quad& q : quads)
        {
            if (q.Width() != 10 || q.Height() == 100 || q.Height() == 0)
                continue;
            ++fills;
            EXPECT_EQ(q.Height(), c.mFillHeight) << c.mShown;
            EXPECT_EQ(q.Top(), INTERFACE_MGR_FREE_BALL_MTR_Y + 100 - c.mFillHeight) << c.mShown;
            EXPECT_NEAR(q.mU0, c.mFillU0, 0.01) << c.mShown;
        }
        if (c.mFillHeight == 100)
        {
            ASSERT_EQ(full.size(), 2u) << "cel 0 filled on both meters";
            for (const Quad& q : full)
                EXPECT_NEAR(q.mULeft, 0, 0.01) << "filled, not a mirrored background";
            continue;
        }
        EXPECT_EQ(fills, c.mFillHeight > 0 ? 2u : 0u) << c.mShown;
        EXPECT_EQ(full.size(), static_cast<size_t>(c.mBackgrounds)) << c.mShown;
    }
}

TEST_F(InterfaceDrawTest, AButtonCoverClosesAsTwoDoors)
{
    struct Case
    {
        int mLevel;
        std::vector<int> mWidths;
    };
    for (const Case& c : {Case{10, {40}}, Case{5, {10, 10}}, Case{1, {2, 2}}, Case{0, {}}})
    {
        Ui().mReplayCoverLevel = c.mLevel;
        std::vector<int> widths;
        for (const Quad& q : Draw(false))
            if (q.Height() == 20 && q.Top() == INTERFACE_MGR_BTN_COVER_Y - 2)
                widths.push_back(q.Width());
        EXPECT_EQ(widths, c.mWidths) << c.mLevel;
    }
    Ui().mReplayCoverLevel = 5;
    const std::vector<Quad> doors = OfSize(Draw(false), 10, 20);
    ASSERT_EQ(doors.size(), 2u);
    EXPECT_EQ(doors[0].Left(), INTERFACE_MGR_BTN_COVER_X - 2);
    EXPECT_EQ(doors[1].Left(), INTERFACE_MGR_BTN_COVER_X - 2 + 30) << "the right door meets the middle";
}

// The speed-up cover stays away while the board's fever slow motion runs, whatever the rules' own
// slow-motion flag says, and shuts with the replay controls.
TEST_F(InterfaceDrawTest, TheSpeedUpCoverFollowsTheBoardsFeverSlowMotion)
{
    mBoard->mFastForwardRect = TRect<int>(0, 0, 125, 69);
    const int top = BOARD_FFWD_RECT_COVER_OFFSET_Y;
    const auto covers = [&]
    {
        int n = 0;
        for (const Quad& q : OfSize(Draw(false), 40, 20))
            n += q.Top() == top && q.Left() == BOARD_FFWD_RECT_COVER_OFFSET_X ? 1 : 0;
        return n;
    };
    struct Case
    {
        int mLevel;
        bool mZoomSlow;
        bool mRulesSlowMo;
        int mCtrlMode;
        int mCovers;
    };
    for (const Case& c : {Case{10, false, true, 0, 1}, Case{10, true, false, 0, 0}, Case{4, true, true, 0, 0},
                          Case{0, false, false, 0, 0}, Case{0, true, false, 2, 1}})
    {
        Ui().mFfwdCoverLevel = c.mLevel;
        mBoard->mZoomSlow = c.mZoomSlow;
        Logic().mFeverSlowMo = c.mRulesSlowMo;
        Ui().mShownCtrlMode = c.mCtrlMode;
        EXPECT_EQ(covers(), c.mCovers) << c.mLevel << " " << c.mZoomSlow << " " << c.mCtrlMode;
    }
}

// The two top corners in each layout: a face stands only where a touch reaches its corner, each
// right under its own cover, and holding a corner lights the face that stands there. Laid out for
// the left hand the board moves the speed-up corner to the right and leaves the replay corner
// where it was (over the speed-up corner, taking the touch first), or has none when the board
// began left-handed.
TEST_F(InterfaceDrawTest, EachCornersFaceStandsUnderItsOwnCoverAndLightsWhenHeld)
{
    Image speedUpFace, replayFace, speedUpGlow, replayGlow;
    MakeTestImage(speedUpFace, 38, 18);
    MakeTestImage(replayFace, 37, 18);
    MakeTestImage(speedUpGlow, 36, 16);
    MakeTestImage(replayGlow, 35, 16);
    UsePictures({{&IMAGE_IP_FFWD_BUTTON, &speedUpFace},
                 {&IMAGE_IP_INSTANTREPLAY, &replayFace},
                 {&IMAGE_IP_FFWD_GLOW_BUTTON, &speedUpGlow},
                 {&IMAGE_IP_INSTANTREPLAY_GLOW, &replayGlow}});
    enum Kind
    {
        kNone,
        kSpeedUp,
        kReplay
    };
    const auto kindOf = [](const Quad& q, int speedUpWidth, int replayWidth, int height)
    {
        if (q.Height() != height)
            return kNone;
        return q.Width() == speedUpWidth ? kSpeedUp : q.Width() == replayWidth ? kReplay : kNone;
    };
    const auto isCover = [](const Quad& q) { return q.Width() == 40 && q.Height() == 20; };
    const auto middleIn = [](const Quad& inner, const Quad& outer)
    {
        const float x = (inner.mBox.mLeft + inner.mBox.mRight) / 2;
        const float y = (inner.mBox.mTop + inner.mBox.mBottom) / 2;
        return x >= outer.mBox.mLeft && x < outer.mBox.mRight && y >= outer.mBox.mTop &&
               y < outer.mBox.mBottom;
    };
    const auto corner = [](const Quad& q) { return q.Left() + q.Width() / 2 < BOARD_W / 2 ? 0 : 1; };

    struct Layout
    {
        const char* mName;
        std::vector<bool> mPadLayouts; // SetPadLayout's calls, from a new board
        Kind mFace[2];                 // left and right corner
        int mCovers[2];
    };
    const Layout layouts[] = {
        {"right-handed", {true}, {kSpeedUp, kReplay}, {1, 1}},
        {"left-handed", {false}, {kNone, kSpeedUp}, {0, 2}},
        {"left-handed after right-handed", {true, false}, {kNone, kReplay}, {0, 2}},
    };
    for (const Layout& layout : layouts)
    {
        SCOPED_TRACE(layout.mName);
        mBoard->mReplayRect = TRect<int>();
        for (const bool padLayout : layout.mPadLayouts)
            mBoard->SetPadLayout(padLayout);

        // Shut, each cover closes right over the face drawn just before it.
        Ui().mReplayCoverLevel = Ui().mFfwdCoverLevel = 10;
        const std::vector<Quad> shut = Draw(false);
        int covers[2] = {0, 0};
        for (size_t i = 0; i < shut.size(); ++i)
        {
            if (isCover(shut[i]))
                ++covers[corner(shut[i])];
            if (kindOf(shut[i], 38, 37, 18) == kNone)
                continue;
            const auto cover = std::find_if(shut.begin() + long(i) + 1, shut.end(), isCover);
            ASSERT_NE(cover, shut.end());
            EXPECT_TRUE(middleIn(shut[i], *cover) && middleIn(*cover, shut[i])) << "face " << i;
        }
        EXPECT_EQ(covers[0], layout.mCovers[0]);
        EXPECT_EQ(covers[1], layout.mCovers[1]);

        // Open, the faces show, one in a corner at most.
        Ui().mReplayCoverLevel = Ui().mFfwdCoverLevel = 0;
        Quad face[2] = {};
        Kind faceKind[2] = {kNone, kNone};
        for (const Quad& q : Draw(false))
        {
            EXPECT_FALSE(isCover(q));
            const Kind kind = kindOf(q, 38, 37, 18);
            if (kind == kNone)
                continue;
            EXPECT_EQ(faceKind[corner(q)], kNone) << "two faces in one corner";
            faceKind[corner(q)] = kind;
            face[corner(q)] = q;
        }
        EXPECT_EQ(faceKind[0], layout.mFace[0]);
        EXPECT_EQ(faceKind[1], layout.mFace[1]);

        // Held while aiming, a corner lights the face standing there, and nothing where none stands.
        Logic().mState = LOGIC_AIMING;
        for (const int side : {0, 1})
        {
            SCOPED_TRACE(side == 0 ? "left corner held" : "right corner held");
            mBoard->mResumeUpdateCnt = -1;
            _Touch touch;
            touch.mLocation.x = touch.mPreviousLocation.x = side == 0 ? 40.0f : BOARD_W - 40.0f;
            touch.mLocation.y = touch.mPreviousLocation.y = 30.0f;
            touch.mTapCount = 1;
            mBoard->TouchBegan(&touch);
            std::vector<Quad> glows;
            for (const Quad& q : Record([&](Graphics* g) { mBoard->DrawOverlay(g); }))
                if (kindOf(q, 36, 35, 16) != kNone)
                    glows.push_back(q);
            if (layout.mFace[side] == kNone)
            {
                EXPECT_TRUE(glows.empty());
            }
            else
            {
                ASSERT_EQ(glows.size(), 1u);
                EXPECT_EQ(kindOf(glows[0], 36, 35, 16), layout.mFace[side]);
                EXPECT_TRUE(middleIn(glows[0], face[side]));
            }
            mBoard->mFastForward = mBoard->mReplayHeld = false;
        }
    }
}

// Over everything, while aiming or in the finale with the interface in place, a held corner
// lights its face (the replay corner once its cover is all open); the guide's hint stands at the
// top, kept whole on the screen.
TEST_F(InterfaceDrawTest, TheOverlayLightsHeldCornersAndKeepsTheGuideHintOnTheScreen)
{
    Image speedUpGlow, replayGlow, hint;
    MakeTestImage(speedUpGlow, 36, 16);
    MakeTestImage(replayGlow, 35, 16);
    MakeTestImage(hint, 20, 10);
    UsePictures({{&IMAGE_IP_FFWD_GLOW_BUTTON, &speedUpGlow},
                 {&IMAGE_IP_INSTANTREPLAY_GLOW, &replayGlow},
                 {&IMAGE_GUIDEHINT, &hint}});
    struct Case
    {
        const char* mName;
        LogicState mState;
        bool mFever;
        int mUiTicks;
        bool mZoomedIn;
        int mReplayCover;
        bool mSpeedUpGlow;
        bool mReplayGlow;
    };
    const Case cases[] = {
        {"aiming", LOGIC_AIMING, false, 0, false, 0, true, true},
        {"aiming, the replay cover not all open", LOGIC_AIMING, false, 0, false, 1, true, false},
        {"aiming, zoomed in", LOGIC_AIMING, false, 20, true, 0, false, false},
        {"shot", LOGIC_SHOT, false, 0, false, 0, false, false},
        {"level done", LOGIC_LEVELDONE, false, 0, false, 0, false, false},
        {"finale, the interface in", LOGIC_SHOT, true, 0, false, 0, true, true},
        {"finale, the interface away", LOGIC_SHOT, true, 5, false, 0, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Logic().mState = c.mState;
        Logic().mFever = c.mFever;
        mBoard->mZoomUiTicks = c.mUiTicks;
        mBoard->mZoomedIn = c.mZoomedIn;
        Ui().mReplayCoverLevel = c.mReplayCover;
        mBoard->mFastForward = mBoard->mReplayHeld = true;
        const std::vector<Quad> quads = Record([&](Graphics* g) { mBoard->DrawOverlay(g); });
        const std::vector<Quad> speedUp = OfSize(quads, 36, 16);
        const std::vector<Quad> replay = OfSize(quads, 35, 16);
        ASSERT_EQ(speedUp.size(), c.mSpeedUpGlow ? 1u : 0u);
        ASSERT_EQ(replay.size(), c.mReplayGlow ? 1u : 0u);
        if (c.mSpeedUpGlow)
        {
            EXPECT_EQ(speedUp[0].Left(), mBoard->mFastForwardRect.mX + BOARD_FFWD_RECT_EXTRA_X);
            EXPECT_EQ(speedUp[0].Top(), mBoard->mFastForwardRect.mY + BOARD_FFWD_RECT_EXTRA_Y);
        }
        if (c.mReplayGlow)
        {
            EXPECT_EQ(replay[0].Left(), mBoard->mReplayRect.mX + BOARD_REPLAY_RECT_EXTRA_X);
            EXPECT_EQ(replay[0].Top(), mBoard->mReplayRect.mY + BOARD_REPLAY_RECT_EXTRA_Y);
        }
    }
    mBoard->mZoomedIn = false;
    mBoard->mZoomUiTicks = 0;
    mBoard->mFastForward = mBoard->mReplayHeld = false;
    Logic().mFever = false;

    // The hint's middle at the guide's end, at least half its width in from the left and, at or
    // beyond the right edge (where the hint shows), half its width in from that edge.
    Logic().mState = LOGIC_AIMING;
    ASSERT_EQ(mBoard->mWidth, 1024);
    for (const auto& [x, left] : std::vector<std::pair<float, int>>{
             {-200.0f, 0}, {4.0f, 0}, {400.0f, 390}, {1024.0f, 1004}, {1030.5f, 1004}})
    {
        mBoard->mGuideHintShown = true;
        mBoard->mGuideHintX = x;
        const std::vector<Quad> hints =
            OfSize(Record([&](Graphics* g) { mBoard->DrawHeldCorners(g); }), 20, 10);
        ASSERT_EQ(hints.size(), 1u) << x;
        EXPECT_EQ(hints[0].Left(), left) << x;
        EXPECT_EQ(hints[0].Top(), 10) << x;
    }
    mBoard->mGuideHintShown = false;
}

// "Double-tap to exit Zoom" shows at its place while the player's zoom is in and its tip is due.
TEST_F(InterfaceDrawTest, TheZoomTipShowsOnlyWhileZoomedInWithTheTipDue)
{
    std::vector<std::string> texts;
    FakeFont font(10, 12);
    font.mDraws = &texts;
    Font* const saved = FONT_OVERLOAD12OUTLINE;
    FONT_OVERLOAD12OUTLINE = &font;
    Logic().mState = LOGIC_AIMING;
    mBoard->mZoomUiTicks = 20;
    for (const auto& [zoomedIn, tip] : {std::pair{true, true}, {true, false}, {false, true}})
    {
        texts.clear();
        mBoard->mZoomedIn = zoomedIn;
        mBoard->mZoomTipShown = tip;
        Record([&](Graphics* g) { mBoard->DrawOverlay(g); });
        const std::string shown = "Double-tap to exit Zoom " + std::to_string(BOARD_ZOOM_HINT_X) + "," +
                                  std::to_string(BOARD_ZOOM_HINT_Y) + " #255";
        EXPECT_EQ(texts, zoomedIn && tip ? std::vector<std::string>{shown} : std::vector<std::string>{})
            << zoomedIn << " " << tip;
    }
    EXPECT_EQ(BOARD_ZOOM_HINT_X, 36);
    EXPECT_EQ(BOARD_ZOOM_HINT_Y, 720);
    FONT_OVERLOAD12OUTLINE = saved;
    mBoard->mZoomedIn = false;
    mBoard->mZoomUiTicks = 0;
}

// The board's menu button is drawn in the back layer, at its place left of the screen's edge; the
// button draws nothing as a widget of its own.
TEST_F(InterfaceDrawTest, TheMenuButtonIsDrawnInTheBackLayer)
{
    Image menu;
    MakeTestImage(menu, 88, 2 * 40, 1, 2);
    auto* button = static_cast<ZozuvaButton*>(mBoard->mOptionsButton);
    Image* const savedFace = button->mComponentImage;
    button->mComponentImage = &menu;
    button->mNormalRect = button->mOverRect = TRect<int>(0, 0, 88, 40);
    button->Resize(button->mX, button->mY, 88, 40);
    // The face, drawn in slices, from the button's place (clipped at the screen's edge).
    int right = 0;
    int bottom = 0;
    int top = 10000;
    for (const Quad& q : Draw(false))
        if (q.Top() >= BOARD_MENU_BUTTON_Y)
        {
            right = std::max(right, q.Left() + q.Width());
            bottom = std::max(bottom, q.Top() + q.Height());
            top = std::min(top, q.Top());
        }
    EXPECT_EQ(right, BOARD_MENU_BUTTON_X + 88);
    EXPECT_EQ(top, BOARD_MENU_BUTTON_Y);
    EXPECT_EQ(bottom, BOARD_MENU_BUTTON_Y + 40);
    VertexCount = 0;
    mGL.ClearRecord();
    Graphics g;
    button->Draw(&g);
    EXPECT_TRUE(DrawnVertices(mGL).empty());
    button->mComponentImage = savedFace;
}

// The bar's buttons are touched where the bar has placed them on the screen: each is drawn there,
// one cel of its own picture; the save button only while shown.
TEST_F(InterfaceDrawTest, TheReplayBarsButtonsAreDrawnWhereTheyAreTouched)
{
    auto& bar = static_cast<ReplayDialog&>(*mBoard->mReplayDialog);
    Image pictures[3];
    const int widths[3] = {21, 22, 23};
    for (int id = 0; id < 3; ++id)
    {
        MakeTestImage(pictures[id], widths[id], 2 * 17, 1, 2);
        bar.mButtons[size_t(id)]->mComponentImage = &pictures[id];
    }
    mBoard->PositionReplayDialog();
    Ui().mShownCtrlMode = 2;
    for (const bool saveShown : {true, false})
    {
        bar.mButtons[ReplayDialog::kSaveId]->SetVisible(saveShown);
        const std::vector<Quad> quads = Draw(false);
        for (int id = 0; id < 3; ++id)
        {
            SCOPED_TRACE(id);
            const ZozuvaButton& button = *bar.mButtons[size_t(id)];
            const std::vector<Quad> drawn = OfSize(quads, widths[id], 17);
            if (id == ReplayDialog::kSaveId && !saveShown)
            {
                EXPECT_TRUE(drawn.empty());
                continue;
            }
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn[0].Left(), bar.mX + button.mX - mBoard->mX);
            EXPECT_EQ(drawn[0].Top(), bar.mY + button.mY - mBoard->mY);
        }
    }
    for (ZozuvaButton* button : bar.mButtons)
        button->mComponentImage = nullptr;
}

TEST_F(InterfaceDrawTest, TheDuelPodHighlightBlinksForTheFirst80TicksOfATurn)
{
    Logic().mDuel = true;
    Logic().mState = LOGIC_AIMING;
    for (const auto& [ticks, shown] : std::vector<std::pair<int, bool>>{{0, false},
                                                                        {14, false},
                                                                        {15, true},
                                                                        {29, true},
                                                                        {30, false},
                                                                        {44, false},
                                                                        {45, true},
                                                                        {60, false},
                                                                        {74, false},
                                                                        {75, true},
                                                                        {80, true},
                                                                        {90, true}})
    {
        Logic().mStateTicks = ticks;
        const std::vector<Quad> pods = OfSize(Draw(false), 50, 9);
        ASSERT_EQ(pods.size(), shown ? 1u : 0u) << "tick " << ticks;
        if (shown)
        {
            EXPECT_EQ(pods[0].Left(), INTERFACE_LEFT_SCORE_POD_DRAW_X);
        }
    }
    Logic().mState = LOGIC_SHOT;
    Logic().mStateTicks = 0;
    Logic().mCurPlayer = 1;
    const std::vector<Quad> pods = OfSize(Draw(false), 50, 9);
    ASSERT_EQ(pods.size(), 1u) << "lit through the shot";
    EXPECT_EQ(pods[0].Left(), INTERFACE_RIGHT_SCORE_POD_DRAW_X);
}

TEST_F(InterfaceDrawTest, TheTubeDrawsItsFirst25BallsWhereTheyAre)
{
    int* clip[] = {&INTERFACE_MGR_BALLS_CLIP_X, &INTERFACE_MGR_BALLS_CLIP_Y, &INTERFACE_MGR_BALLS_CLIP_W,
                   &INTERFACE_MGR_BALLS_CLIP_H};
    const int saved[] = {*clip[0], *clip[1], *clip[2], *clip[3]};
    const int open[] = {0, 0, 1024, 768};
    for (int i = 0; i < 4; ++i)
        *clip[i] = open[i];
    Ui().SetNumBalls(30);
    const std::vector<Quad> balls = OfSize(Draw(false), 13, 13);
    for (int i = 0; i < 4; ++i)
        *clip[i] = saved[i];
    ASSERT_EQ(balls.size(), 25u);
    const int x = INTERFACE_MGR_GETBALL_X * 768 / 600;
    for (size_t i = 0; i < balls.size(); ++i)
    {
        EXPECT_EQ(balls[i].Left(), x) << i;
        EXPECT_EQ(balls[i].Top(), static_cast<int>((455 - 18 * static_cast<int>(i)) * 768 / 600.0)) << i;
    }
}

// The indicator's faded-out frames (after tick 380) end the front layer: the tube's cover is left
// out of them too.
TEST_F(InterfaceDrawTest, AFadedFreeBallIndicatorEndsTheFrontLayer)
{
    Ui().mCoverCounter = static_cast<int>(INTERFACE_MGR_BALLOTRON_COVER_ANIM_SPEED);
    Ui().mFreeBallTimer = 200;
    std::vector<Quad> quads = Draw(true);
    EXPECT_EQ(OfSize(quads, 44, 30).size(), 1u) << "the indicator shows";
    EXPECT_EQ(OfSize(quads, 33, 300).size(), 1u) << "the cover shows";
    Ui().mFreeBallTimer = 381;
    quads = Draw(true);
    EXPECT_TRUE(OfSize(quads, 44, 30).empty()) << "faded out";
    EXPECT_TRUE(OfSize(quads, 33, 300).empty()) << "and no cover in that frame";
}

} // namespace
} // namespace Veze::Test
