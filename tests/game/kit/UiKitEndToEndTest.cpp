// End to end on headless Mesa: a game message box slides in over a page and out again,
// factory-made widgets and a list take scripted touches through the application's bridge, a
// scroll area shades its edges inside a placed dialog and a ticker shows its rendered lines in the
// score pod's band; frames are drawn and read back. The images and fonts are the generated
// bundle's, loaded through the resource manager and bound with the game's binders.
#include "framework/platform/VezeAppBridge.h"
#include "framework/platform/host/headless/HeadlessAudioDevice.h"
#include "framework/platform/host/headless/HeadlessGLContext.h"
#include "framework/sound/AudioOutput.h"
#include "framework/sound/CoreAudioSoundManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/MarqueeWidget.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCheckbox.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/kit/ZozuvaListWidget.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/kit/ZozuvaSlider.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/framework/widgets/LandscapeBridge.h"
#include "tests/framework/widgets/WidgetProbes.h"
#include "tests/game/kit/UiKitFixture.h"
#include "tests/support/BundleGroups.h"
#include "tests/support/StandInBundle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace Veze
{
namespace
{

namespace VT = Veze::Test;

// A page that fills the screen and counts the touches that reach it.
class Page : public Widget
{
public:
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(0, 200, 0));
        g->FillRect(0, 0, mWidth, mHeight);
    }
    void MouseDown(int x, int y, int button, int clickCount) override { ++mTouches; }
    int mTouches = 0;
};

class Checks : public CheckboxListener, public SliderListener
{
public:
    void CheckboxChecked(int id, bool checked) override { mChecks.push_back(checked); }
    void SliderVal(int id, double value) override { mValues.push_back(value); }
    std::vector<bool> mChecks;
    std::vector<double> mValues;
};

// Pixels as read back, 0xAABBGGRR.
int Red(uint32_t pixel)
{
    return int(pixel & 0xFF);
}
int Green(uint32_t pixel)
{
    return int(pixel >> 8 & 0xFF);
}
int Blue(uint32_t pixel)
{
    return int(pixel >> 16 & 0xFF);
}
int Brightness(uint32_t pixel)
{
    return Red(pixel) + Green(pixel) + Blue(pixel);
}

// The colour families of the bundle's dialog art: sky-blue button faces, gold frames, bars and
// orbs, the slate-grey slider backdrop.
bool IsSkyBlue(uint32_t pixel)
{
    return Blue(pixel) > 150 && Blue(pixel) > Green(pixel) && Green(pixel) > Red(pixel) + 40;
}
bool IsGold(uint32_t pixel)
{
    return Red(pixel) > 180 && Red(pixel) >= Green(pixel) && Green(pixel) > Blue(pixel) + 40;
}
// The tick of a checked box: green on the box's white.
bool IsTickGreen(uint32_t pixel)
{
    return Green(pixel) > Red(pixel) + 60 && Green(pixel) > Blue(pixel) + 60;
}
bool IsGrey(uint32_t pixel)
{
    return std::abs(Red(pixel) - Green(pixel)) < 24 && std::abs(Green(pixel) - Blue(pixel)) < 24 &&
           Brightness(pixel) > 150;
}

bool Near(uint32_t pixel, uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        if (std::abs(int((pixel >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 3)
            return false;
    }
    return true;
}

// (r, g, b) as read back, opaque.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return 0xFF000000u | b << 16 | g << 8 | r;
}

// Each colour channel of an opaque pixel times factor / 255, as a colourised draw gives it.
uint32_t Scaled(uint32_t pixel, int factor)
{
    return Rgb(uint32_t(Red(pixel) * factor / 255), uint32_t(Green(pixel) * factor / 255),
               uint32_t(Blue(pixel) * factor / 255));
}

constexpr uint32_t kPage = Rgb(0, 200, 0);
// The dialog frame's border.
constexpr uint32_t kFrameGold = Rgb(245, 184, 65);

class UiKitEndToEndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        VT::ResetRenderer();
        ASSERT_TRUE(mContext.Create()) << "no EGL surfaceless GLES 1.1 context";
        VT::ResetHost();
        mApp = std::make_unique<VT::KitApp>(mDir.File("prefs"));
        SetScreenSize(mApp->mWidth, mApp->mHeight);
        SetWorldRotation(90);
        InitGraphics();
        mApp->mWidgetManager->Resize(mApp->mWidth, mApp->mHeight);
        gPhysicalDisplayHeight = 768;
        // The groups' sounds need a mixer to load into; the application only records the plays.
        mApp->mSoundManager = std::make_unique<CoreAudioSoundManager>(
            std::make_shared<AudioOutput>(std::make_unique<HeadlessAudioDevice>()));
        mGroups =
            std::make_unique<VT::BundleGroups>(*mApp, VT::EndToEndBundle(mDir.File("bundle")),
                                               std::initializer_list<const char*>{"Dialog", "LoadingThread"});
        ASSERT_TRUE(mGroups->Loaded()) << mGroups->Error();
        mPage.Resize(0, 0, mApp->mWidth, mApp->mHeight);
        mApp->mWidgetManager->AddWidget(&mPage);
    }
    void TearDown() override
    {
        if (mApp)
            mApp->mWidgetManager->RemoveWidget(&mPage);
        mGroups.reset();
        mApp.reset();
        VT::ResetRenderer();
    }

    // Update ticks until the condition holds (at most a second of them).
    bool RunUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 100 && !done(); ++i)
        {
            mApp->mClock.Advance(0.0101);
            VezeAppBridge_Update();
        }
        return done();
    }
    static void Touch(int x, int y, int phase) { Veze::Test::LandscapeTouch(x, y, phase); }
    static void Tap(int x, int y)
    {
        Touch(x, y, 0);
        Touch(x, y, 2);
    }
    static void DrawFrame()
    {
        VezeAppBridge_GraphicsLock();
        VezeAppBridge_Draw();
        VezeAppBridge_GraphicsUnlock();
    }
    uint32_t Pixel(int x, int y) const { return Veze::Test::LandscapePixel(mContext, x, y); }
    // The pixels of [x0, x1) x [y0, y1) that are not the page's.
    int Ink(int x0, int y0, int x1, int y1) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += Pixel(x, y) != kPage ? 1 : 0;
        return count;
    }

    HeadlessGLContext mContext;
    VT::TempDir mDir{"uikitendtoend"};
    std::unique_ptr<VT::KitApp> mApp;
    std::unique_ptr<VT::BundleGroups> mGroups;
    Page mPage;
};

TEST_F(UiKitEndToEndTest, AMessageBoxSlidesInOverTheDimmedPageAndOutLettingTouchesThrough)
{
    auto* dialog = new ZozuvaDialog(mApp.get(), 12, true, L"Header", L"Lines", L"OK", 3);
    dialog->Resize(212, -400, 600, 340);
    mApp->AddDialog(12, dialog);
    dialog->DoScroll(1);
    ASSERT_TRUE(RunUntil([&] { return !dialog->IsScrolling(); }));
    EXPECT_EQ(dialog->mY, 128);

    DrawFrame();
    EXPECT_TRUE(Near(Pixel(100, 100), Rgb(0, 67, 0))) << std::hex << Pixel(100, 100) << " the page dimmed";
    EXPECT_TRUE(Near(Pixel(400, 215), Rgb(18, 9, 82))) << std::hex << Pixel(400, 215) << " the fill";
    EXPECT_TRUE(Near(Pixel(400, 211), Rgb(23, 11, 100))) << std::hex << Pixel(400, 211) << " a stripe";
    EXPECT_TRUE(Near(Pixel(213, 300), kFrameGold)) << std::hex << Pixel(213, 300) << " the frame's left edge";
    EXPECT_TRUE(Near(Pixel(500, 129), kFrameGold)) << std::hex << Pixel(500, 129) << " the frame's top edge";
    // The face, inside the clear sides the button's picture leaves.
    const TRect<int> button = dialog->mYesButton->GetRect();
    EXPECT_TRUE(IsSkyBlue(Pixel(button.mX + 45, button.mY + button.mHeight / 2)))
        << std::hex << Pixel(button.mX + 45, button.mY + button.mHeight / 2) << " the button's face";

    Tap(212, 300);
    EXPECT_EQ(mPage.mTouches, 0) << "the modal dialog holds the touches";
    Tap(button.mX + 45, button.mY + button.mHeight / 2);
    EXPECT_EQ(mApp->mDialogClicks, (std::vector<std::pair<int, int>>{{12, Dialog::ID_YES}}));

    // What the application's dialog handler does with the answer.
    dialog->DoScrollOff(true);
    RunUntil([] { return true; });
    mApp->mClock.Advance(0.0101);
    VezeAppBridge_Update();
    Tap(400, 250);
    EXPECT_EQ(mPage.mTouches, 1) << "while it leaves, a tap reaches the page behind";
    Tap(button.mX + 45, button.mY + button.mHeight / 2);
    EXPECT_EQ(mApp->mDialogClicks.size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return mApp->mWidgetManager->mWidgets.size() == 1; }));
    EXPECT_EQ(mApp->GetDialogCount(), 0);
    DrawFrame();
    EXPECT_EQ(Pixel(400, 215), kPage) << "gone, and the page no longer dimmed";
}

TEST_F(UiKitEndToEndTest, FactoryMadeButtonCheckBoxAndSliderTakeTouchesAndDrawTheirSlices)
{
    VT::EventLog log;
    VT::LoggingButtonListener buttonListener(&log);
    Checks checks;
    std::unique_ptr<ZozuvaButton> button(MakeButton(mApp.get(), 21, &buttonListener, L"Go", nullptr));
    std::unique_ptr<ZozuvaCheckbox> box(MakeCheckbox(mApp.get(), 22, &checks, 0));
    ZozuvaSlider slider(L"Sound", 23, &checks);
    button->Resize(100, 500, button->mWidth, button->mHeight);
    box->Resize(400, 500, box->mWidth, box->mHeight);
    slider.Resize(700, 600, 280, 20);
    mPage.AddWidget(button.get());
    mPage.AddWidget(box.get());
    mPage.AddWidget(&slider);

    Touch(110, 510, 0);
    RunUntil([] { return true; });
    DrawFrame();
    // Left of the caption; the tick of the box's checked faces.
    const uint32_t held = Pixel(150, 527);
    EXPECT_TRUE(IsSkyBlue(held)) << std::hex << held;
    // The box's square at the left end of its face, which stands 44 in from the picture's left
    // end, the tick through it.
    EXPECT_GT(Brightness(Pixel(462, 523)), 600) << std::hex << Pixel(462, 523) << " not yet checked";
    Touch(110, 510, 2);
    EXPECT_NE(std::find(log.begin(), log.end(), "Depress 21"), log.end());
    Tap(410, 510);
    EXPECT_EQ(checks.mChecks, (std::vector<bool>{true}));
    Touch(705, 610, 0);
    Touch(990, 610, 1);
    Touch(990, 610, 2);
    ASSERT_FALSE(checks.mValues.empty());
    EXPECT_EQ(checks.mValues.back(), 1.0);
    EXPECT_EQ(mApp->mSounds, (std::vector<int>{SOUND_BUTTON1, SOUND_BUTTON2}));
    EXPECT_NE(SOUND_BUTTON1, SOUND_BUTTON2);

    RunUntil([&] { return button->mOverAlpha == 0; });
    DrawFrame();
    const uint32_t normal = Pixel(150, 527);
    EXPECT_TRUE(IsSkyBlue(normal)) << std::hex << normal;
    EXPECT_GT(Brightness(normal), Brightness(held) + 30) << "the pressed face is the darker one";
    EXPECT_TRUE(IsTickGreen(Pixel(462, 523))) << std::hex << Pixel(462, 523) << " the tick";
    // Along the box, right of its square, only the face: the tick is not repeated.
    for (int x = 485; x < box->mX + box->mWidth - 60; x += 5)
        EXPECT_FALSE(IsTickGreen(Pixel(x, 520))) << x;
    // The backdrop's plate for the label, left of the track, and the bar, which runs through the
    // middle of the options dialog's slider height below the slider's top.
    const uint32_t backdrop = Pixel(350, 638);
    const uint32_t fill = Pixel(730, 638);
    const uint32_t thumb = Pixel(963, 610);
    EXPECT_TRUE(IsGrey(backdrop)) << std::hex << backdrop << " the label's plate left of the track";
    EXPECT_TRUE(IsGold(fill)) << std::hex << fill << " the fill bar";
    EXPECT_TRUE(IsGold(thumb)) << std::hex << thumb << " the thumb at the right end";

    slider.SetDisabled(true);
    DrawFrame();
    EXPECT_TRUE(Near(Pixel(350, 638), Scaled(backdrop, 100))) << std::hex << Pixel(350, 638) << " greyed";
    EXPECT_TRUE(Near(Pixel(730, 638), Scaled(fill, 100))) << std::hex << Pixel(730, 638) << " greyed";
    EXPECT_TRUE(Near(Pixel(963, 610), Scaled(thumb, 100))) << std::hex << Pixel(963, 610) << " greyed";
    mPage.RemoveWidget(button.get());
    mPage.RemoveWidget(box.get());
    mPage.RemoveWidget(&slider);
}

// Selects the row touched, as the roster dialog does, and records what it hears.
class SelectingListener : public ListListener
{
public:
    void ListClicked(int id, int index, int clickCount) override
    {
        mLog.push_back("clicked " + std::to_string(index));
        mList->SetSelect(index);
    }
    void ListHiliteChanged(int id, int oldIndex, int newIndex) override
    {
        mLog.push_back("hilite " + std::to_string(newIndex));
    }
    ZozuvaListWidget* mList = nullptr;
    std::vector<std::string> mLog;
};

TEST_F(UiKitEndToEndTest, ATappedListRowIsSelectedOnTheTintedFrame)
{
    SelectingListener listener;
    std::unique_ptr<ZozuvaListWidget> list(MakeListWidget(5, &listener));
    listener.mList = list.get();
    for (const wchar_t* line : {L"Ann", L"Bo", L"Cy"})
        list->AddLine(line, false);
    list->Resize(100, 200, 300, 300);
    mPage.AddWidget(list.get());

    const int row = DIALOG_LIST_ITEM_HEIGHT;
    Tap(150, 200 + 4 + row + 10);
    EXPECT_EQ(listener.mLog, (std::vector<std::string>{"hilite 1", "clicked 1", "hilite -1"}));
    EXPECT_EQ(list->mSelectIdx, 1);
    DrawFrame();
    // The frame image is white at 90 % cover: the list's tint (0, 67, 244) over the page.
    EXPECT_TRUE(Near(Pixel(150, 200 + 4 + row + row / 2), Rgb(0, 80, 220)))
        << std::hex << Pixel(150, 200 + 4 + row + row / 2) << " the selection frame in the list's tint";
    EXPECT_EQ(Pixel(150, 200 + 4 + row / 2), kPage) << "the clear background shows the page";
    EXPECT_EQ(Pixel(150, 200 + 2), kPage) << "the frame stays inside the margin";

    mPage.RemoveWidget(list.get());
}

// The shadows darken a scroll area's edges in a page at the screen's origin; in a dialog placed
// elsewhere they are cut to the area's rectangle at the origin, which here misses the area.
TEST_F(UiKitEndToEndTest, AScrollAreasShadowsDarkenItsEdgesOnlyInAPageAtTheOrigin)
{
    auto* dialog = new ZozuvaDialog(mApp.get(), 13, false, L"", L"", L"", 0);
    dialog->Resize(400, 300, 500, 400);
    auto* scroll = new ZozuvaScrollWidget();
    scroll->Resize(50, 60, 300, 200);
    scroll->AddWidget(new VT::SolidWidget(Color(200, 200, 200)));
    scroll->mClient->Resize(0, 0, 300, 600);
    scroll->ClientSizeChanged();
    dialog->AddWidget(scroll);
    mApp->mWidgetManager->AddWidget(dialog);
    const uint32_t content = Rgb(200, 200, 200);

    // Placed at (400, 300), the area stands at (450, 360) to (750, 560): no shadow reaches it.
    DrawFrame();
    for (int x : {452, 600, 748})
        for (int y : {361, 558})
            EXPECT_EQ(Pixel(x, y), content) << x << " " << y << " " << std::hex << Pixel(x, y);

    // At the origin the area is (50, 60) to (350, 260): the shadows fade from black at its
    // edges over the content, across its whole width, and stop at its edges.
    dialog->Resize(0, 0, 500, 400);
    DrawFrame();
    for (int x : {52, 200, 348})
    {
        EXPECT_LT(Red(Pixel(x, 61)), 150) << x << " " << std::hex << Pixel(x, 61);
        EXPECT_EQ(Red(Pixel(x, 61)), Blue(Pixel(x, 61))) << x << " a black shadow";
        EXPECT_LT(Red(Pixel(x, 258)), 150) << x << " " << std::hex << Pixel(x, 258);
    }
    EXPECT_LT(Red(Pixel(200, 61)), Red(Pixel(200, 80)));
    EXPECT_LT(Red(Pixel(200, 80)), 200);
    EXPECT_EQ(Pixel(200, 120), content);
    EXPECT_EQ(Pixel(200, 200), content);
    EXPECT_LT(Red(Pixel(200, 258)), Red(Pixel(200, 240)));
    EXPECT_EQ(Pixel(200, 57), Pixel(30, 57))
        << std::hex << Pixel(200, 57) << " nothing above the area: the title band as beside it";
    EXPECT_TRUE(Near(Pixel(200, 263), Rgb(23, 11, 100))) << std::hex << Pixel(200, 263) << " nor below it";

    mApp->mWidgetManager->RemoveWidget(dialog);
    dialog->RemoveWidget(scroll);
    delete scroll;
    delete dialog;
}

TEST_F(UiKitEndToEndTest, ATickerShowsItsRenderedLinesOnlyInsideTheScorePodBand)
{
    MarqueeWidget ticker(FONT_SMALL_DISP, 240, 3, 30, 240, -1);
    ticker.Resize(300, BOARD_SCORE_POD_Y, 200, BOARD_SCORE_POD_HEIGHT);
    // A wide line and a short one, rendered during an update as the board does (the update ends
    // by going back to the screen's framebuffer).
    ticker.SetText(L"MMMMMMMMMM\nll", -1);
    mApp->mClock.Advance(0.0101);
    VezeAppBridge_Update();
    ASSERT_NE(ticker.mTextImage, nullptr);
    const int h = FONT_SMALL_DISP->GetHeight();
    EXPECT_EQ(ticker.mScrollLength, 2 * h);
    RecordProperty("TickerPixelFormat", int(ticker.mTextImage->mPixelFormat)); // 2, or 1 after a fallback
    mPage.AddWidget(&ticker);

    const int top = BOARD_SCORE_POD_Y;
    const int bandTop = top + BOARD_SCORE_POD_CLIP_OFFSET_Y;
    const int bandBottom = bandTop + BOARD_SCORE_POD_CLIP_HEIGHT;
    const int left = 300, shortEnd = 330, wideStart = 340, right = 500;
    // At rest the first line fills the band; the second waits below it, cut.
    DrawFrame();
    EXPECT_GT(Ink(wideStart, bandTop, right, bandBottom), 0) << "the first line";
    EXPECT_EQ(Ink(left, bandBottom, right, top + 3 * h), 0) << "the second line below the band";

    // Half a line on, the first line's top is above the band and the second's foot below it.
    ticker.mScrollOffset = h / 2;
    DrawFrame();
    const int seam = top + h - h / 2;
    EXPECT_EQ(Ink(left, 0, right, bandTop), 0) << "the first line's top above the band is cut";
    EXPECT_GT(Ink(wideStart, bandTop, right, seam), 0) << "its foot shows";
    EXPECT_GT(Ink(left, seam, shortEnd, bandBottom), 0) << "the second line's top shows";
    EXPECT_EQ(Ink(left, bandBottom, right, top + 3 * h), 0) << "its foot below the band is cut";
    mPage.RemoveWidget(&ticker);
}

} // namespace
} // namespace Veze
