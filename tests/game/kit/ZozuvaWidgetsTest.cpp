// The game's skinned widgets and their factories: blinking, fading, captions and glow of the
// buttons, radio boxes, the disabled slider, the factories' sizes and slices, the button font's
// label colours and the centring of dialogs.
#include "framework/graphics/FontData.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/EditWidget.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCheckbox.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaSlider.h"
#include "tests/framework/graphics/FontFixture.h"
#include "tests/framework/widgets/WidgetProbes.h"
#include "tests/game/kit/UiKitFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Veze
{
namespace
{

namespace VT = Veze::Test;

// Keeps just the values reported, so a repeated or missing notification shows in the length of the
// list.
class CheckLog : public CheckboxListener
{
public:
    void CheckboxChecked(int id, bool checked) override { mChecks.push_back(checked); }
    std::vector<bool> mChecks;
};

class ZozuvaWidgetsTest : public VT::FontFixture
{
protected:
    ZozuvaWidgetsTest() { VT::ResetHost(); }

    // The quads of one draw of the widget, placed at (x, y) on the screen.
    template <typename W> std::vector<VT::Quad> DrawOnce(W& widget, int x = 0, int y = 0)
    {
        // The record is cleared and the Graphics is new, so no quad, translation or colour is left
        // over from an earlier draw.
        mGL.ClearRecord();
        Graphics g;
        g.Translate(x, y);
        widget.Draw(&g);
        return VT::DrawnQuads(mGL);
    }

    // Any quad of the colour whose source starts at or below the texture fraction v.
    static bool HasQuad(const std::vector<VT::Quad>& quads, uint32_t colour, float fromV)
    {
        // The colour must match exactly, but the texture fraction has a small tolerance because it
        // comes from a float division.
        return std::any_of(quads.begin(), quads.end(),
                           [&](const VT::Quad& q) { return q.mColour == colour && q.mV >= fromV - 1e-3f; });
    }

    VT::KitResources mKit;
    VT::KitApp mApp{mDir.File("prefs")};
};

TEST_F(ZozuvaWidgetsTest, ASmoothBlinkFadesThePressedSliceInToSevenTenthsHoldsAndFadesOut)
{
    std::unique_ptr<ZozuvaButton> button(MakeButton(&mApp, 1, nullptr, L"", nullptr));
    button->Blink(10, true);
    // 10 * 120 - 1 ticks remain. The count runs down to 0, and its remainder by 150 gives the
    // place in the cycle.
    EXPECT_EQ(button->mBlinkCount, 1199);
    // In a 150-tick cycle: a rise over 60 ticks, a hold of 30, a fall over 60.
    struct Case
    {
        int mCount;
        int mAlpha;
    };
    // 1050 is seven whole cycles, so the added number is the place in the cycle. The peak is 0.7 *
    // 255, cut to 178. The ramp is squared: halfway, 0.5 * 0.5 * 178.5 is cut to 44, where a
    // straight ramp would give 89.
    for (const Case& c :
         {Case{1050 + 30, 44}, Case{1050 + 60, 178}, Case{1050 + 89, 178}, Case{1050 + 120, 44}})
    {
        button->mBlinkCount = c.mCount;
        // The colour is multiplied by its alpha, so a white at strength 44 has 44 in all four
        // bytes.
        const uint32_t colour = uint32_t(c.mAlpha) * 0x01010101u;
        // 120 / 180 is where the pressed slice starts: the third of three slices of 60 in an image
        // 180 high.
        EXPECT_TRUE(HasQuad(DrawOnce(*button), colour, 120.0f / 180)) << c.mCount;
    }
    button->mBlinkCount = 1199;
    int ticks = 0;
    // The limit of 2000 ends the loop if the count never reaches 0, so a broken countdown fails
    // instead of hanging.
    while (button->mBlinkCount != 0 && ticks < 2000)
    {
        button->Update();
        ++ticks;
    }
    EXPECT_EQ(ticks, 1199);
}

TEST_F(ZozuvaWidgetsTest, AnUnsmoothBlinkShowsTheOverSliceWhileTheRemainingSixtiesAreOdd)
{
    std::unique_ptr<ZozuvaButton> button(MakeButton(&mApp, 1, nullptr, L"", nullptr));
    button->mSmoothBlink = false;
    button->Blink(1, false);
    EXPECT_EQ(button->mBlinkCount, 179);
    const auto startsAt = [&](int count)
    {
        button->mBlinkCount = count;
        const auto quads = DrawOnce(*button);
        // The slice is told by the top of the first quad. An empty draw gives -1, which matches no
        // slice.
        return quads.empty() ? -1.0f : quads.front().mV;
    };
    EXPECT_NEAR(startsAt(179), 0, 1e-3) << "179 / 60 is even: normal";
    EXPECT_NEAR(startsAt(119), 60.0f / 180, 1e-3) << "odd: the over slice";
    EXPECT_NEAR(startsAt(59), 0, 1e-3);
    button->mIsOver = true;
    button->mOverAlpha = 0;
    EXPECT_NEAR(startsAt(119), 60.0f / 180, 1e-3) << "under the finger the blink is not shown";
    button->mIsOver = false;
    // The same count of 119 showed the over slice on a resting button; a held one goes back to the
    // slice at 0, so the press hides the blink.
    button->mIsDown = true;
    EXPECT_NEAR(startsAt(119), 0, 1e-3);
}

TEST_F(ZozuvaWidgetsTest, ABigColouredButtonDrawsItsCaptionOnlyAtFullStrength)
{
    Image orange;
    VT::MakeTestImage(orange, 200, 180);
    VT::FakeFont captionFont(20, 24);
    std::vector<std::string> draws;
    captionFont.mDraws = &draws;
    IMAGE_BUTTON_ORANGE = &orange;
    FONT_OVERLOAD24GRAD_ORANGE = &captionFont;
    std::unique_ptr<ZozuvaButton> button(MakeButton(&mApp, 1, nullptr, L"", &orange));
    EXPECT_TRUE(button->mHasCaption);
    button->mCaption = L"Twelve chars";

    button->SetFadeAlpha(0.5f);
    const auto quads = DrawOnce(*button);
    ASSERT_FALSE(quads.empty());
    // 0.5 * 255 is cut to 127, or 0x7F, and scales all four bytes.
    EXPECT_EQ(quads.front().mColour, 0x7F7F7F7Fu) << "half strength";
    EXPECT_TRUE(draws.empty()) << "no caption";

    button->SetFadeAlpha(1.0f);
    DrawOnce(*button);
    ASSERT_EQ(draws.size(), 1u);
    // Twelve characters of 10 pixels are 120 wide, so centring on a button 200 wide starts them at
    // 40. The cut at the comma leaves the baseline out of the check.
    EXPECT_EQ(draws[0].substr(0, draws[0].find(',')), "Twelve chars 40") << "one centred line";
    EXPECT_NE(draws[0].find("#254"), std::string::npos) << "in the orange caption colour";

    draws.clear();
    // These 25 characters would be 250 pixels wide on a button of 200, and they break into two
    // lines.
    button->mCaption = L"Start the great adventure";
    DrawOnce(*button);
    EXPECT_EQ(draws.size(), 2u) << "13 characters or more are word-wrapped";

    IMAGE_BUTTON_ORANGE = nullptr;
    FONT_OVERLOAD24GRAD_ORANGE = nullptr;
}

TEST_F(ZozuvaWidgetsTest, PressesPlayTheClickAndReleasesRecordTheAlternateButton)
{
    VT::EventLog log;
    VT::LoggingButtonListener listener(&log);
    std::unique_ptr<ZozuvaButton> button(MakeButton(&mApp, 4, &listener, L"Go", nullptr));
    button->mIsOver = true;
    button->MouseDown(3, 3, 1);
    // A negative click count stands for the alternate button, and the release stores that in
    // mAltRelease. The single sound below shows that the release adds no second click.
    button->MouseUp(3, 3, -1);
    EXPECT_TRUE(button->mAltRelease);
    EXPECT_EQ(mApp.mSounds, (std::vector<int>{VT::kButtonClick}));
    EXPECT_NE(std::find(log.begin(), log.end(), "Depress 4"), log.end());
    // The point lies far outside the button, so the test for visible points does not depend on its
    // bounds.
    EXPECT_TRUE(button->IsPointVisible(-100, -100));
}

TEST_F(ZozuvaWidgetsTest, AnEmbeddedButtonWithGlowUsesAOneCelImageWholeAndBrightensItWhilePressed)
{
    Image single;
    VT::MakeTestImage(single, 80, 50);
    std::unique_ptr<ZozuvaButton> glow(MakeEmbeddedButton(&mApp, 2, nullptr, &single, true));
    // With glow and a single cel there is no separate pressed picture: both states use the whole
    // image and the press is shown by the glow alone.
    EXPECT_EQ(VT::Fields(glow->GetRect()), (std::vector<int>{0, 0, 80, 50}));
    EXPECT_EQ(VT::Fields(glow->mDownRect), VT::Fields(glow->mNormalRect));
    EXPECT_TRUE(glow->mAddGlow);
    EXPECT_FALSE(glow->mFont);
    // Counted rather than fixed, so the check below holds however many quads one pass takes.
    const size_t resting = DrawOnce(*glow).size();
    glow->mIsDown = glow->mIsOver = true;
    const auto pressed = DrawOnce(*glow);
    // A press draws the picture twice, the second time added on top in a dark grey of 0x40 for
    // each colour.
    EXPECT_EQ(pressed.size(), 2 * resting);
    EXPECT_EQ(pressed.back().mColour, 0xFF404040u) << "the additive pass";

    std::unique_ptr<ZozuvaButton> halves(MakeEmbeddedButton(&mApp, 2, nullptr, &single, false));
    // Without glow the same image is read as two stacked halves of 25, normal above pressed.
    EXPECT_EQ(VT::Fields(halves->GetRect()), (std::vector<int>{0, 0, 80, 25}));
    EXPECT_EQ(VT::Fields(halves->mDownRect), (std::vector<int>{0, 25, 80, 25}));
    // Two columns take the place of the whole image even with glow on: the button is then one
    // column, 40 wide and the full 50 high.
    single.mNumCols = 2;
    std::unique_ptr<ZozuvaButton> sides(MakeEmbeddedButton(&mApp, 2, nullptr, &single, true));
    EXPECT_EQ(VT::Fields(sides->GetRect()), (std::vector<int>{0, 0, 40, 50}));
    EXPECT_EQ(sides->mFontColor, 17);
}

TEST_F(ZozuvaWidgetsTest, MakeButtonWithoutImageIsAThirdOfTheDialogButtonImageWithStackedSlices)
{
    std::unique_ptr<ZozuvaButton> button(MakeButton(&mApp, 3, nullptr, L"Go", nullptr));
    EXPECT_EQ(button->mComponentImage, &mKit.mButton3);
    EXPECT_EQ(VT::Fields(button->GetRect()), (std::vector<int>{0, 0, 200, 60}));
    EXPECT_EQ(VT::Fields(button->mNormalRect), (std::vector<int>{0, 0, 200, 60}));
    EXPECT_EQ(VT::Fields(button->mOverRect), (std::vector<int>{0, 60, 200, 60}));
    EXPECT_EQ(VT::Fields(button->mDownRect), (std::vector<int>{0, 120, 200, 60}));
    EXPECT_EQ(button->mFontColor, 3);
    EXPECT_EQ(button->mClickSound, VT::kButtonClick);
    EXPECT_TRUE(button->mFont);
    EXPECT_EQ(button->GetColor(1).ToInt(), Color::White.ToInt());
    // A null button is accepted and ignored.
    SetupButton(nullptr, true);
    SetupButton(button.get(), true);
    // The image is now divided across: 200 / 3 is cut to 66, so the slices start at 0, 66 and 132
    // and the last 2 columns of pixels stay unused.
    EXPECT_EQ(VT::Fields(button->mOverRect), (std::vector<int>{66, 0, 66, 180})) << "side by side";
}

TEST_F(ZozuvaWidgetsTest, CheckBoxesAreSizedToTheirLabelAndOneSliceHigh)
{
    struct Case
    {
        int mStyle;
        int mWidth;
    };
    // Style 7 comes out with the same size as style 0, while style 1 has its own width. The height
    // is one slice of 40 in each case.
    for (const Case& c : {Case{0, 160}, Case{1, 130}, Case{7, 160}})
    {
        std::unique_ptr<ZozuvaCheckbox> box(MakeCheckbox2(&mApp, 1, nullptr, L"0123456789", c.mStyle));
        EXPECT_EQ(box->mWidth, c.mWidth) << c.mStyle;
        EXPECT_EQ(box->mHeight, 40) << c.mStyle;
        EXPECT_EQ(box->mClickSound, VT::kCheckboxClick);
    }
    std::unique_ptr<ZozuvaCheckbox> four(MakeCheckbox(&mApp, 1, nullptr, 0));
    // Style 0 has four slices of 40, and the checked one under the finger is the last, at 120.
    EXPECT_EQ(VT::Fields(four->mCheckedOverRect), (std::vector<int>{0, 120, 40, 40}));
    std::unique_ptr<ZozuvaCheckbox> three(MakeCheckbox(&mApp, 1, nullptr, 1));
    EXPECT_EQ(three->mUncheckedImage, &mKit.mButton2);
    EXPECT_EQ(VT::Fields(three->mCheckedRect), (std::vector<int>{0, 80, 60, 40}));
    // Style 1 has just three slices, the checked one at 80. The width of 0 says that there is no
    // separate picture for checked and under the finger.
    EXPECT_EQ(three->mCheckedOverRect.mWidth, 0);
}

TEST_F(ZozuvaWidgetsTest, ACheckedRadioButtonIgnoresPressesButStillClicks)
{
    CheckLog listener;
    std::unique_ptr<ZozuvaCheckbox> radio(MakeRadioButton(&mApp, 1, &listener, L"One", 1));
    radio->MouseDown(2, 2, 1);
    EXPECT_TRUE(radio->IsChecked());
    // The second press must not clear the button or notify again, which the single entry in the
    // log shows, but it still plays its sound.
    radio->MouseDown(2, 2, 1);
    EXPECT_TRUE(radio->IsChecked());
    EXPECT_EQ(listener.mChecks, (std::vector<bool>{true}));
    EXPECT_EQ(mApp.mSounds, (std::vector<int>(2, VT::kCheckboxClick)));
}

TEST_F(ZozuvaWidgetsTest, ADisabledSliderDrawsItsPartsGreyAndItsLabelWhite)
{
    std::vector<std::string> draws;
    mKit.mButtonFont.mDraws = &draws;
    ZozuvaSlider slider(L"Music", 1, nullptr);
    // The backdrop and the label lie to the left of the widget's own origin, so clipping to its
    // bounds would cut them off.
    EXPECT_FALSE(slider.mClip);
    slider.Resize(0, 0, 300, 20);
    slider.SetValue(0.5);
    slider.SetDisabled(true);
    // Placed well to the right, so the parts drawn at negative offsets still fall on the screen.
    const auto quads = DrawOnce(slider, 500, 100);
    ASSERT_EQ(quads.size(), 3u) << "backdrop, fill bar, thumb";
    for (const VT::Quad& q : quads)
        EXPECT_EQ(q.mColour, 0xFF646464u);
    EXPECT_EQ(quads[0].mLeft, 500 - 410);
    EXPECT_EQ(quads[1].mLeft, 500 + 9);
    // At 0.5 the fill covers half of 380 - 20 pixels plus 10, which is 190, and runs from 509 to
    // 699. It follows the bar's length of 380, not the widget's width of 300.
    EXPECT_EQ(quads[1].mRight, 500 + 9 + (380 - 20) / 2 + 10) << "the fill follows the value";
    ASSERT_EQ(draws.size(), 1u);
    // The font notes the position it is given, before the translation by 500, so the label is at
    // -214 while the quads are in screen coordinates.
    EXPECT_EQ(draws[0], "Music -214,14 #255");
}

TEST_F(ZozuvaWidgetsTest, ButtonFontStylesRecolourTheFirstThreeLayersOnly)
{
    std::unique_ptr<ImageFont> font = LoadFont("CreateLayer A; CreateLayer B; CreateLayer C; CreateLayer D;");
    FONT_BUTTON = font.get();
    // Marks the fourth layer with a colour of its own, so any write to it would show.
    font->mFontData->mLayers.back().mColorMult = Color(1, 2, 3, 4);
    SetButtonFontColor(13, 0.5f);
    std::vector<const FontLayer*> layers;
    // The layers are changed in place, so these pointers also show the result of the second call
    // below.
    for (const FontLayer& layer : font->mFontData->mLayers)
        layers.push_back(&layer);
    ASSERT_EQ(layers.size(), 4u);
    // The strength goes into the alpha of each style colour: 0.5 * 255 is cut to 127. The third
    // layer works through its added colour instead, whose alpha of 90 at full strength is halved
    // to 45.
    EXPECT_EQ(layers[0]->mColorMult.ToInt(), Color(19, 51, 216, 127).ToInt());
    EXPECT_EQ(layers[1]->mColorMult.ToInt(), Color(101, 243, 248, 127).ToInt());
    EXPECT_EQ(layers[2]->mColorMult.mAlpha, 0);
    EXPECT_EQ(layers[2]->mColorAdd.ToInt(), Color(76, 196, 247, 45).ToInt());
    EXPECT_EQ(layers[3]->mColorMult.ToInt(), Color(1, 2, 3, 4).ToInt()) << "a fourth layer is left alone";
    SetButtonFontColor(0, 1.0f);
    EXPECT_EQ(layers[0]->mColorMult.ToInt(), MakeColor(0.34, 0.03, 0.0, 0.8).ToInt());
    EXPECT_EQ(layers[2]->mColorAdd.mAlpha, 90);
    // The loaded font dies at the end of the test, so the global goes back to the kit's font.
    FONT_BUTTON = &mKit.mButtonFont;
}

TEST_F(ZozuvaWidgetsTest, EditFieldsTakeThePlainFontClearBoxesAndRoomForAccents)
{
    std::unique_ptr<EditWidget> roomy(CreateEditWidget(1, nullptr, false));
    std::unique_ptr<EditWidget> tight(CreateEditWidget(1, nullptr, true));
    // The default field is 20 pixels higher than the tight one, which leaves the room for accents.
    EXPECT_EQ(roomy->mHeight, 84);
    EXPECT_EQ(tight->mHeight, 64);
    EXPECT_EQ(roomy->GetColor(0).mAlpha, 0);
    EXPECT_EQ(roomy->GetColor(2).ToInt(), Color(0, 0, 0).ToInt());
    EXPECT_EQ(int(roomy->mReturnKeyType), 9);
    EXPECT_EQ(int(roomy->mAutoCapitalizationType), 1);
}

TEST_F(ZozuvaWidgetsTest, PositionDialogFitsTheHeaderAndCentresOnTheScreen)
{
    Dialog dialog(nullptr, nullptr, 1, true, L"A header of forty characters in all.....", L"", L"", 0);
    dialog.SetHeaderFont(&mKit.mHeaderFont);
    PositionDialog(&mApp, &dialog, 300);
    // The width asked for is a minimum. The header needs 468, more than the 300 given here, while
    // the 600 given below is enough and is kept.
    EXPECT_EQ(dialog.mWidth, 468);
    // Centred on a screen 1024 wide: (1024 - 468) / 2 = 278. The vertical centre is 384, half of
    // 768, whatever height the dialog has chosen.
    EXPECT_EQ(dialog.mX, 278);
    EXPECT_EQ(dialog.mY, 384 - dialog.mHeight / 2);
    PositionDialog(&mApp, &dialog, 600);
    EXPECT_EQ(dialog.mWidth, 600);
}

} // namespace
} // namespace Veze
