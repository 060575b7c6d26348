// End to end on headless Mesa: a game message box slides in over a page and out again,
// factory-made widgets and a list take scripted touches through the application's bridge, a
// scroll area shades its edges inside a placed dialog and a ticker shows its rendered lines in the
// score pod's band; frames are drawn and read back. The images and fonts are made here
// (solid-colour slices, fixed-metric fonts).
#include "framework/graphics/MemoryImage.h"
#include "framework/platform/VezeAppBridge.h"
#include "framework/platform/host/headless/HeadlessGLContext.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/LayoutConstants.h"
#include "game/app/MarqueeWidget.h"
#include "game/app/ZozuvaButton.h"
#include "game/app/ZozuvaCheckbox.h"
#include "game/app/ZozuvaCommon.h"
#include "game/app/ZozuvaDialog.h"
#include "game/app/ZozuvaListWidget.h"
#include "game/app/ZozuvaScrollWidget.h"
#include "game/app/ZozuvaSlider.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/framework/widgets/LandscapeBridge.h"
#include "tests/framework/widgets/WidgetProbes.h"
#include "tests/game/app/UiKitFixture.h"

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

// Pixels as stored and read back, 0xAABBGGRR.
constexpr uint32_t kPage = 0xFF00C800;
constexpr uint32_t kFrame = 0xFF0080FF;
// The low byte is red, so 0xFFFF0000 is opaque blue. The three button slices differ in colour, so
// one pixel tells which slice was drawn.
constexpr uint32_t kButtonNormal = 0xFFFF0000;
constexpr uint32_t kButtonOver = 0xFFFFFF00;
constexpr uint32_t kButtonDown = 0xFFFF00FF;
constexpr uint32_t kBoxUnchecked = 0xFF404040;
constexpr uint32_t kBoxChecked = 0xFF00FFFF;
constexpr uint32_t kBackdrop = 0xFF808080;
constexpr uint32_t kFill = 0xFF00E0E0;
constexpr uint32_t kThumb = 0xFF00FF00;

// A page that fills the screen and counts the touches that reach it.
class Page : public Widget
{
public:
    void Draw(Graphics* g) override
    {
        // Must stay the colour of kPage, whose green 0xC8 is 200; the tests compare page pixels
        // with it exactly.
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

// A texture of stacked slices of one colour each.
struct SliceImage
{
    // Stacks the slices from the top in the order of the colours: 60 by 30 with three colours
    // makes a 60 by 90 image of 5400 pixels, 1800 of each colour.
    SliceImage(int width, int sliceHeight, const std::vector<uint32_t>& colours)
    {
        for (uint32_t colour : colours)
            mPixels.insert(mPixels.end(), size_t(width * sliceHeight), colour);
        mImage = std::make_unique<DDImage>(PixelFormat_RGBA8888, width, sliceHeight * int(colours.size()),
                                           mPixels.data());
    }
    std::vector<uint32_t> mPixels;
    std::unique_ptr<DDImage> mImage;
};

// 30 x 30 with a 10-pixel opaque border and a clear centre.
struct FrameImage
{
    FrameImage() : mPixels(30 * 30, kFrame)
    {
        for (int y = 10; y < 20; ++y)
            for (int x = 10; x < 20; ++x)
                mPixels[size_t(y * 30 + x)] = 0;
        mImage = std::make_unique<DDImage>(PixelFormat_RGBA8888, 30, 30, mPixels.data());
    }
    std::vector<uint32_t> mPixels;
    std::unique_ptr<DDImage> mImage;
};

// Compares the four bytes, alpha included, and lets each differ by up to 3, which absorbs rounding
// in blended colours: 70 passes for 67, 71 does not.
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
    // Packs in the read-back order with red lowest: Rgb(0, 67, 0) is 0xFF004300, and Rgb(0, 200,
    // 0) equals kPage.
    return 0xFF000000u | b << 16 | g << 8 | r;
}

// Builds a GL context, an application with its widget manager and the page as the bottom widget. A
// test adds widgets, sends landscape touches, advances the clock for updates, draws a frame and
// reads pixels from the context.
class UiKitEndToEndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        VT::ResetRenderer();
        // When this fails, SetUp returns before mApp exists and the test body is skipped, but
        // TearDown still runs; hence its null check.
        ASSERT_TRUE(mContext.Create()) << "no EGL surfaceless GLES 1.1 context";
        VT::ResetHost();
        mApp = std::make_unique<VT::KitApp>(mDir.File("prefs"));
        SetScreenSize(mApp->mWidth, mApp->mHeight);
        SetWorldRotation(90);
        InitGraphics();
        mApp->mWidgetManager->Resize(mApp->mWidth, mApp->mHeight);
        mFrame = std::make_unique<FrameImage>();
        mButton = std::make_unique<SliceImage>(
            60, 30, std::vector<uint32_t>{kButtonNormal, kButtonOver, kButtonDown});
        // The slices come in two equal pairs, so a pixel tells checked from unchecked but not
        // which slice of a pair was drawn.
        mBox = std::make_unique<SliceImage>(
            40, 40, std::vector<uint32_t>{kBoxUnchecked, kBoxUnchecked, kBoxChecked, kBoxChecked});
        mBackdrop = std::make_unique<SliceImage>(400, 40, std::vector<uint32_t>{kBackdrop});
        mFill = std::make_unique<SliceImage>(380, 20, std::vector<uint32_t>{kFill});
        mThumb = std::make_unique<SliceImage>(20, 20, std::vector<uint32_t>{kThumb});
        // These globals take raw pointers while the fixture keeps ownership. SetUp points them at
        // fresh images for each test.
        IMAGE_DLG_DIALOGBOX = mFrame->mImage.get();
        IMAGE_DLG_BUTTON3 = mButton->mImage.get();
        IMAGE_DLG_BUTTON1 = mBox->mImage.get();
        IMAGE_DLG_SLIDER = mBackdrop->mImage.get();
        IMAGE_DLG_SLIDERHILIGHT = mFill->mImage.get();
        IMAGE_DLG_SLIDERORB = mThumb->mImage.get();
        mPage.Resize(0, 0, mApp->mWidth, mApp->mHeight);
        mApp->mWidgetManager->AddWidget(&mPage);
    }
    void TearDown() override
    {
        // The page is a member of the fixture, so it is taken out of the widget manager before the
        // application is destroyed.
        if (mApp)
            mApp->mWidgetManager->RemoveWidget(&mPage);
        // The application goes while the GL context still exists; mContext is the first member and
        // so is destroyed last.
        mApp.reset();
        VT::ResetRenderer();
    }

    // Update ticks until the condition holds (at most a second of them).
    bool RunUntil(const std::function<bool()>& done)
    {
        // The condition is tested before each update, so one that already holds runs none. A
        // hundred steps of 0.0101 make 1.01 seconds; after them the condition is tested once more
        // for the result.
        for (int i = 0; i < 100 && !done(); ++i)
        {
            mApp->mClock.Advance(0.0101);
            VezeAppBridge_Update();
        }
        return done();
    }
    // The phases used here are 0 for down, 1 for move and 2 for up; Tap sends 0 and 2 at one
    // point.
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

    HeadlessGLContext mContext;
    VT::KitResources mKit;
    VT::TempDir mDir{"uikitendtoend"};
    std::unique_ptr<VT::KitApp> mApp;
    std::unique_ptr<FrameImage> mFrame;
    std::unique_ptr<SliceImage> mButton;
    std::unique_ptr<SliceImage> mBox;
    std::unique_ptr<SliceImage> mBackdrop;
    std::unique_ptr<SliceImage> mFill;
    std::unique_ptr<SliceImage> mThumb;
    Page mPage;
};

TEST_F(UiKitEndToEndTest, AMessageBoxSlidesInOverTheDimmedPageAndOutLettingTouchesThrough)
{
    auto* dialog = new ZozuvaDialog(12, true, L"Header", L"Lines", L"OK", 3);
    // Its lower edge is at -400 + 340 = -60, so the dialog starts wholly above the screen and must
    // slide to be seen.
    dialog->Resize(212, -400, 600, 340);
    mApp->AddDialog(12, dialog);
    dialog->DoScroll(1);
    ASSERT_TRUE(RunUntil([&] { return !dialog->IsScrolling(); }));
    EXPECT_EQ(dialog->mY, 128);

    DrawFrame();
    // The page's green 200 is darkened to a third, about 67. Blended colours are compared with
    // Near, opaque ones exactly.
    EXPECT_TRUE(Near(Pixel(100, 100), Rgb(0, 67, 0))) << std::hex << Pixel(100, 100) << " the page dimmed";
    EXPECT_TRUE(Near(Pixel(400, 215), Rgb(18, 9, 82))) << std::hex << Pixel(400, 215) << " the fill";
    EXPECT_TRUE(Near(Pixel(400, 211), Rgb(23, 11, 100))) << std::hex << Pixel(400, 211) << " a stripe";
    EXPECT_EQ(Pixel(215, 131), kFrame) << "the frame";
    // Taken once the dialog is at rest, and copied, so the place can still be tapped while the
    // dialog leaves.
    const TRect<int> button = dialog->mYesButton->GetRect();
    EXPECT_EQ(Pixel(button.mX + 10, button.mY + 10), kButtonNormal);

    Tap(212, 300);
    EXPECT_EQ(mPage.mTouches, 0) << "the modal dialog holds the touches";
    Tap(button.mX + 10, button.mY + 10);
    EXPECT_EQ(mApp->mDialogClicks, (std::vector<std::pair<int, int>>{{12, Dialog::ID_YES}}));

    // What the application's dialog handler does with the answer.
    dialog->DoScrollOff(true);
    RunUntil([] { return true; });
    mApp->mClock.Advance(0.0101);
    VezeAppBridge_Update();
    Tap(400, 250);
    EXPECT_EQ(mPage.mTouches, 1) << "while it leaves, a tap reaches the page behind";
    Tap(button.mX + 10, button.mY + 10);
    EXPECT_EQ(mApp->mDialogClicks.size(), 1u);
    // Only mPage is left when the dialog has been removed. The test neither deletes the dialog nor
    // uses its pointer after this.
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
    std::unique_ptr<ZozuvaButton> button(MakeButton(21, &buttonListener, L"Go", nullptr));
    std::unique_ptr<ZozuvaCheckbox> box(MakeCheckbox(22, &checks, 0));
    ZozuvaSlider slider(L"Sound", 23, &checks);
    button->Resize(100, 500, button->mWidth, button->mHeight);
    box->Resize(200, 500, box->mWidth, box->mHeight);
    slider.Resize(700, 600, 280, 20);
    mPage.AddWidget(button.get());
    mPage.AddWidget(box.get());
    mPage.AddWidget(&slider);

    Touch(110, 510, 0);
    RunUntil([] { return true; });
    DrawFrame();
    EXPECT_EQ(Pixel(110, 510), kButtonDown) << "held";
    Touch(110, 510, 2);
    EXPECT_NE(std::find(log.begin(), log.end(), "Depress 21"), log.end());
    Tap(210, 510);
    EXPECT_EQ(checks.mChecks, (std::vector<bool>{true}));
    Touch(705, 610, 0);
    // The slider spans x 700 to 979, so the finger ends beyond its right end and the value must
    // stop at 1.0.
    Touch(990, 610, 1);
    Touch(990, 610, 2);
    ASSERT_FALSE(checks.mValues.empty());
    EXPECT_EQ(checks.mValues.back(), 1.0);
    EXPECT_EQ(mApp->mSounds, (std::vector<int>{VT::kButtonClick, VT::kCheckboxClick}));

    // mOverAlpha must reach 0 first; the exact comparison with kButtonNormal leaves no room for a
    // blend.
    RunUntil([&] { return button->mOverAlpha == 0; });
    DrawFrame();
    EXPECT_EQ(Pixel(110, 510), kButtonNormal);
    EXPECT_EQ(Pixel(210, 510), kBoxChecked);
    EXPECT_EQ(Pixel(300, 600), kBackdrop) << "the backdrop left of the track";
    EXPECT_EQ(Pixel(712, 620), kFill) << "the fill bar";
    EXPECT_EQ(Pixel(975, 610), kThumb) << "the thumb at the right end";

    slider.SetDisabled(true);
    DrawFrame();
    EXPECT_TRUE(Near(Pixel(975, 610), Rgb(0, 100, 0))) << std::hex << Pixel(975, 610) << " greyed";
    // The widgets are locals and die before TearDown, so the page must let go of them here.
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
    // Set after construction, because MakeListWidget needs the listener before the list exists; it
    // must be set before the first click, which dereferences it.
    ZozuvaListWidget* mList = nullptr;
    std::vector<std::string> mLog;
};

TEST_F(UiKitEndToEndTest, ATappedListRowIsSelectedOnTheTintedFrame)
{
    SliceImage white(30, 30, {0xFFFFFFFF});
    IMAGE_DLG_GROUPRECT = white.mImage.get();
    FONT_OVERLOAD12OUTLINE = &mKit.mLinesFont;
    SelectingListener listener;
    std::unique_ptr<ZozuvaListWidget> list(MakeListWidget(5, &listener));
    listener.mList = list.get();
    for (const wchar_t* line : {L"Ann", L"Bo", L"Cy"})
        list->AddLine(line, false);
    list->Resize(100, 200, 300, 300);
    mPage.AddWidget(list.get());

    const int row = DIALOG_LIST_ITEM_HEIGHT;
    // Below the list's top at 200 come a 4-pixel margin and the first row; 10 pixels further is in
    // the second row, index 1.
    Tap(150, 200 + 4 + row + 10);
    EXPECT_EQ(listener.mLog, (std::vector<std::string>{"hilite 1", "clicked 1", "hilite -1"}));
    EXPECT_EQ(list->mSelectIdx, 1);
    DrawFrame();
    EXPECT_TRUE(Near(Pixel(150, 200 + 4 + row + row / 2), Rgb(0, 67, 244)))
        << std::hex << Pixel(150, 200 + 4 + row + row / 2) << " the selection frame in the list's tint";
    EXPECT_EQ(Pixel(150, 200 + 4 + row / 2), kPage) << "the clear background shows the page";
    EXPECT_EQ(Pixel(150, 200 + 2), kPage) << "the frame stays inside the margin";

    mPage.RemoveWidget(list.get());
    // The image is a local, so the global must not keep pointing at it.
    IMAGE_DLG_GROUPRECT = nullptr;
    FONT_OVERLOAD12OUTLINE = nullptr;
}

TEST_F(UiKitEndToEndTest, AScrollAreaInAPlacedDialogDarkensItsEdgesUnderItsShadows)
{
    SliceImage top(16, 40, {0xFFFFFFFF});
    SliceImage bottom(16, 30, {0xFFFFFFFF});
    IMAGE_DLG_SCROLLSHADOW_TOP = top.mImage.get();
    IMAGE_DLG_SCROLLSHADOW_BOTTOM = bottom.mImage.get();
    auto* dialog = new ZozuvaDialog(13, false, L"", L"", L"", 0);
    dialog->Resize(400, 300, 500, 400);
    auto* scroll = new ZozuvaScrollWidget();
    scroll->Resize(50, 60, 300, 200);
    scroll->AddWidget(new VT::SolidWidget(Color(200, 200, 200)));
    // At 600 the client is three times as high as the area of 200, so there is content to scroll.
    // ClientSizeChanged follows the resize to let the area take up the new size.
    scroll->mClient->Resize(0, 0, 300, 600);
    scroll->ClientSizeChanged();
    dialog->AddWidget(scroll);
    mApp->mWidgetManager->AddWidget(dialog);

    DrawFrame();
    // The area stands at (450, 360) to (750, 560) on the screen; each shadow shows its inner 20
    // rows (top) or 10 rows (bottom) over the content.
    const uint32_t shadow = Rgb(16, 8, 64);
    const uint32_t content = Rgb(200, 200, 200);
    EXPECT_TRUE(Near(Pixel(600, 362), shadow)) << std::hex << Pixel(600, 362);
    EXPECT_TRUE(Near(Pixel(452, 378), shadow)) << std::hex << Pixel(452, 378);
    // The top shadow ends with row 379, so 378 is dark and 382 is plain; the bottom one starts at
    // 550, between 548 and 555.
    EXPECT_EQ(Pixel(600, 382), content);
    EXPECT_TRUE(Near(Pixel(600, 555), shadow)) << std::hex << Pixel(600, 555);
    EXPECT_EQ(Pixel(600, 548), content);
    // The 40-row top image would also reach rows 340 to 359 if it were not clipped to the area.
    EXPECT_NE(Pixel(600, 357), shadow) << "nothing above the area";

    // The dialog was added straight to the widget manager, so the test takes both apart and
    // deletes them itself, links first.
    mApp->mWidgetManager->RemoveWidget(dialog);
    dialog->RemoveWidget(scroll);
    delete scroll;
    delete dialog;
    IMAGE_DLG_SCROLLSHADOW_TOP = nullptr;
    IMAGE_DLG_SCROLLSHADOW_BOTTOM = nullptr;
}

// Draws each line as a solid block of its width and the font's height.
class BlockFont : public VT::FakeFont
{
public:
    BlockFont() : FakeFont(16, 20) {}
    void DrawString(Graphics* g, int x, int y, const VezeString& text, const Color& color,
                    const TRect<int>& clipRect) override
    {
        const Color saved = g->GetColor();
        g->SetColor(color);
        // y is the baseline, so the block starts mAscent above it. clipRect is not applied here,
        // so a cut seen in the frame comes from elsewhere.
        g->FillRect(x, y - mAscent, StringWidth(text), mHeight);
        g->SetColor(saved);
    }
};

TEST_F(UiKitEndToEndTest, ATickerShowsItsRenderedLinesOnlyInsideTheScorePodBand)
{
    BlockFont font;
    MarqueeWidget ticker(&font, 240, 3, 30, 240, -1);
    ticker.Resize(300, 10, 200, 40);
    // Lines 100, 20 and 60 pixels wide, 20 high, rendered during an update as the board does
    // (the update ends by going back to the screen's framebuffer).
    ticker.SetText(L"aaaaaaaaaa\nbb\ncccccc", -1);
    mApp->mClock.Advance(0.0101);
    VezeAppBridge_Update();
    ASSERT_NE(ticker.mTextImage, nullptr);
    EXPECT_EQ(ticker.mScrollLength, 60);
    RecordProperty("TickerPixelFormat", int(ticker.mTextImage->mPixelFormat)); // 2, or 1 after a fallback
    mPage.AddWidget(&ticker);

    const int bandTop = BOARD_SCORE_POD_Y + BOARD_SCORE_POD_CLIP_OFFSET_Y;
    const int bandBottom = bandTop + BOARD_SCORE_POD_CLIP_HEIGHT;
    ASSERT_TRUE(bandTop > 10 && bandBottom < 60) << "the band cuts the first and the third line";
    const uint32_t white = 0xFFFFFFFF;
    DrawFrame();
    // x 350 is 50 pixels into the ticker: inside the lines of 100 and 60, outside the one of 20.
    // That tells the lines apart; x 310 is inside all three.
    EXPECT_EQ(Pixel(350, bandTop - 1), kPage) << "the first line above the band is cut";
    EXPECT_EQ(Pixel(350, bandTop + 2), white);
    EXPECT_EQ(Pixel(310, 35), white) << "the short second line";
    EXPECT_EQ(Pixel(350, 35), kPage);
    EXPECT_EQ(Pixel(350, bandBottom), kPage) << "the third line below the band is cut";

    // One line up: screen row 35 was 25 pixels into the text, in the second line, and is now 45
    // pixels in, in the third.
    ticker.mScrollOffset = 20;
    DrawFrame();
    EXPECT_EQ(Pixel(350, bandTop + 2), kPage) << "the second line is at the top";
    EXPECT_EQ(Pixel(350, 35), white) << "the third line follows";
    mPage.RemoveWidget(&ticker);
}

} // namespace
} // namespace Veze
