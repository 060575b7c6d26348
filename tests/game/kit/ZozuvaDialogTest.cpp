// The game's skinned dialog: its look and buttons, the slide in and out with its registry, modal
// and touch effects, the centred single button and the dimmed, striped drawing.
#include "game/kit/ZozuvaDialog.h"

#include "framework/widgets/WidgetManager.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCheckbox.h"
#include "game/kit/ZozuvaSlider.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/kit/UiKitFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

using Veze::Test::kDialogMove;
using Veze::Test::Quad;

class ZozuvaDialogTest : public Veze::Test::RecordingFixture
{
protected:
    ZozuvaDialogTest() { Veze::Test::ResetHost(); }

    // Updates until the slide ends and returns the distance of each step.
    static std::vector<int> SlideSteps(ZozuvaDialog& dialog)
    {
        std::vector<int> steps;
        // The limit of 100 steps keeps a slide that never ends from hanging the test. The
        // distances carry no sign, so a test that cares about direction must look at mY itself.
        while (dialog.IsScrolling() && steps.size() < 100)
        {
            const int y = dialog.mY;
            dialog.Update();
            steps.push_back(std::abs(dialog.mY - y));
        }
        return steps;
    }

    // A widget the size of the screen behind the dialogs.
    struct Page : Widget
    {
    };

    // The kit is declared first so that the image, font and sound handles are bound before the
    // application is built and stay bound until it is gone.
    Veze::Test::KitResources mKit;
    Veze::Test::TempDir mDir{"zozuvadialog"};
    Veze::Test::KitApp mApp{mDir.File("prefs")};
};

TEST_F(ZozuvaDialogTest, TakesTheGamesFrameInsetsColoursFontsAndButtons)
{
    // The last argument picks the buttons: 1 gives a yes and a no button, 3 a single one whose
    // label is the text before it, and 0 none.
    ZozuvaDialog dialog(&mApp, 5, true, L"Title", L"Body", L"", 1);
    EXPECT_EQ(dialog.mComponentImage, &mKit.mDialogBox);
    EXPECT_EQ(dialog.mContentInsets.mLeft, 84);
    EXPECT_EQ(dialog.mContentInsets.mTop, 14);
    EXPECT_EQ(dialog.mContentInsets.mRight, 84);
    EXPECT_EQ(dialog.mContentInsets.mBottom, 56);
    EXPECT_FALSE(dialog.mClip);
    EXPECT_EQ(dialog.mButtonHeight, 60) << "a third of the three-state button image";
    EXPECT_EQ(dialog.mSpaceAfterHeader, 48);
    EXPECT_EQ(dialog.GetColor(0).ToInt(), Color(99, 247, 255).ToInt());
    EXPECT_EQ(dialog.GetColor(1).ToInt(), Color::White.ToInt());
    ASSERT_TRUE(dialog.mHeaderFont);
    EXPECT_NE(dialog.mHeaderFont.get(), &mKit.mHeaderFont) << "its own copy";
    for (DialogButton* button : {dialog.mYesButton.get(), dialog.mNoButton.get()})
    {
        auto* skinned = dynamic_cast<ZozuvaButton*>(button);
        // The cast is checked before the pointer is used, so a plain button fails the test instead
        // of crashing it.
        ASSERT_NE(skinned, nullptr);
        EXPECT_EQ(skinned->mListener, &dialog);
        EXPECT_EQ(skinned->mFontColor, 3);
        // The pressed look is the last of three states stacked in the 200 by 180 image, so it
        // starts at 2 * 60 = 120.
        EXPECT_EQ(Veze::Test::Fields(skinned->mDownRect), (std::vector<int>{0, 120, 200, 60}));
        EXPECT_EQ(skinned->GetColor(0).ToInt(), Color::White.ToInt());
    }
    EXPECT_EQ(dialog.mYesButton->mLabel, DIALOG_YES_STRING);
    EXPECT_EQ(dialog.mNoButton->mId, Dialog::ID_NO);
}

// The dialog starts at minus its height, -172, and ends at 768 / 6 = 128, not at the -50 it was
// placed at above the screen.
TEST_F(ZozuvaDialogTest, ASlideInFromAboveDeceleratesToASixthOfTheDisplay)
{
    ZozuvaDialog dialog(&mApp, 5, true, L"", L"", L"", 0);
    dialog.Resize(100, -50, 400, 172);
    dialog.DoScroll(1);
    EXPECT_EQ(dialog.mY, -172) << "starts just above the screen";
    // The steps fit a fifth of the distance left, held between 10 and 40. Of 300 units, 60 is cut
    // to 40; with 180 left the step is 36, then 144 / 5 gives 28. The last step is the remaining
    // 8, so the dialog lands exactly on its goal.
    EXPECT_EQ(SlideSteps(dialog), (std::vector<int>{40, 40, 40, 36, 28, 23, 18, 15, 12, 10, 10, 10, 10, 8}));
    EXPECT_EQ(dialog.mY, 128);
    EXPECT_EQ(dialog.mX, 100);
    EXPECT_EQ(mApp.mSounds, (std::vector<int>{kDialogMove}));
}

// The dialog waits at the bottom edge, 768, until its first update. With 0 that update puts it
// straight at its place of 200; with -1 it climbs there in steps, the first from 768 to 728.
TEST_F(ZozuvaDialogTest, ScrollZeroShowsADialogWhereItWasPlacedAfterOneUpdate)
{
    ZozuvaDialog dialog(&mApp, 5, true, L"", L"", L"", 0);
    dialog.Resize(100, 200, 400, 300);
    dialog.DoScroll(0);
    EXPECT_EQ(dialog.mY, 768) << "at the bottom edge";
    EXPECT_EQ(SlideSteps(dialog).size(), 1u);
    EXPECT_EQ(dialog.mY, 200);

    dialog.DoScroll(-1);
    EXPECT_EQ(dialog.mY, 768);
    dialog.Update();
    EXPECT_EQ(dialog.mY, 728) << "from below upward";
    // FinishScroll puts the dialog at its goal at once. The end of the slide is checked only after
    // one more update.
    dialog.FinishScroll();
    EXPECT_EQ(dialog.mY, 200);
    dialog.Update();
    EXPECT_FALSE(dialog.IsScrolling());
}

// The leaving dialog gives up its id, its modal layer and its touches when the slide-off starts,
// not when it ends, so a new dialog with the same id can open while the old one is still moving.
TEST_F(ZozuvaDialogTest, ASlideOffFreesItsIdAndModalLayerAtOnceAndLetsTouchesThrough)
{
    WidgetManager& manager = *mApp.mWidgetManager;
    manager.Resize(1024, 768);
    Page page;
    page.Resize(0, 0, 1024, 768);
    manager.AddWidget(&page);
    auto* first = new ZozuvaDialog(&mApp, 5, true, L"", L"", L"OK", 3);
    first->Resize(100, 100, 400, 300);
    mApp.AddDialog(5, first);
    ASSERT_EQ(manager.GetWidgetAt(300, 200), first);
    ASSERT_EQ(manager.mBaseModalWidget, first);

    first->DoScrollOff(false);
    EXPECT_EQ(mApp.GetDialog(5), nullptr);
    EXPECT_EQ(manager.mBaseModalWidget, nullptr);
    EXPECT_EQ(manager.GetWidgetAt(300, 200), &page);
    const TRect<int> button = first->mYesButton->GetRect();
    // The button is looked up separately because it stands beside the dialog in the manager, so
    // hiding the dialog alone from touches would leave the button in the way.
    EXPECT_EQ(manager.GetWidgetAt(button.mX + 5, button.mY + 5), &page) << "nor its button";

    ZozuvaDialog second(&mApp, 5, true, L"", L"", L"", 0);
    second.Resize(100, 100, 400, 300);
    mApp.AddDialog(5, &second);
    EXPECT_EQ(mApp.GetDialog(5), &second) << "the id is free at once";

    const std::vector<int> steps = SlideSteps(*first);
    EXPECT_EQ(steps.front(), 40) << "slide-offs run at top speed";
    // The goal of a slide-off is minus the dialog's height, just out of sight above the screen.
    EXPECT_EQ(first->mY, -300);
    EXPECT_EQ(first->mWidgetManager, nullptr) << "removed at the end";
    EXPECT_TRUE(mApp.mSafeDeleteList.empty()) << "but not deleted";
    // The end of the old slide must not clear the id in the registry, since 5 now belongs to the
    // second dialog.
    EXPECT_EQ(mApp.GetDialog(5), &second) << "the newer dialog keeps the id";
    // With false passed to DoScrollOff the caller keeps ownership, so the test frees the dialog
    // itself.
    delete first;

    // The second dialog is on the stack, so it is taken out of the registry without being deleted.
    mApp.KillDialog(5, true, false);
    manager.RemoveWidget(&page);
}

TEST_F(ZozuvaDialogTest, ASlideOffGivesTheFocusBackToTheWidgetThatHadItBeforeTheDialog)
{
    WidgetManager& manager = *mApp.mWidgetManager;
    Page page;
    manager.AddWidget(&page);
    // The focus the dialog's layer gave: to a text field it added beside itself, or to itself.
    for (const bool toField : {true, false})
    {
        SCOPED_TRACE(toField ? "the field beside it" : "the dialog itself");
        // The page must hold the focus before the dialog opens, because that is the widget the
        // slide-off has to return it to.
        manager.SetFocus(&page);
        auto* dialog = new ZozuvaDialog(&mApp, 5, true, L"", L"", L"OK", 3);
        dialog->Resize(100, 100, 400, 300);
        mApp.AddDialog(5, dialog);
        ASSERT_EQ(manager.mFocusWidget, nullptr) << "the modal layer takes the focus";
        Page field;
        manager.AddWidget(&field);
        manager.SetFocus(toField ? static_cast<Widget*>(&field) : dialog);

        dialog->DoScrollOff(true);
        // The focus goes back as soon as the slide-off starts. By the time the field is removed it
        // no longer holds the focus, so its removal has nothing to clear.
        EXPECT_EQ(manager.mFocusWidget, &page);
        EXPECT_FALSE(field.mHasFocus);
        SlideSteps(*dialog);
        manager.RemoveWidget(&field);
        EXPECT_EQ(manager.mFocusWidget, &page) << "the field's leaving takes nothing";
        // The dialog was only queued when its slide ended. Emptying the queue in each round frees
        // it before the next round opens another dialog under id 5.
        mApp.ProcessSafeDeleteList();
    }
    manager.RemoveWidget(&page);
}

TEST_F(ZozuvaDialogTest, ASlideOffAskedToDeleteQueuesTheDialogAndCanDriftSideways)
{
    auto* dialog = new ZozuvaDialog(&mApp, 6, false, L"", L"", L"", 0);
    dialog->Resize(100, 100, 400, 300);
    mApp.AddDialog(6, dialog);
    dialog->DoScrollOff(true);
    // The drift is added to mX at each update beside the vertical step: one update takes the
    // dialog from (100, 100) to (140, 60).
    dialog->mScrollDriftX = 40;
    dialog->Update();
    EXPECT_EQ(dialog->mX, 140);
    EXPECT_EQ(dialog->mY, 60);
    // SlideSteps still reads the dialog after the update that ends the slide, which works because
    // the dialog is queued for deletion and not deleted on the spot.
    SlideSteps(*dialog);
    ASSERT_EQ(mApp.mSafeDeleteList.size(), 1u);
    EXPECT_EQ(mApp.mSafeDeleteList.front().mWidget, dialog);
    mApp.ProcessSafeDeleteList();
}

// One step of the slide-off moves the dialog from 100 to 60. The new slide-in takes 60 as its
// goal, so the original 100 is not restored, and the touch flags removed for the leaving dialog
// are given back.
TEST_F(ZozuvaDialogTest, ASlideInDuringASlideOffKeepsTheDialogAndCancelStopsIt)
{
    ZozuvaDialog dialog(&mApp, 7, false, L"", L"", L"", 0);
    dialog.Resize(100, 100, 400, 300);
    dialog.DoScrollOff(true);
    dialog.Update();
    dialog.DoScroll(1);
    EXPECT_FALSE(dialog.mScrollingOff);
    EXPECT_EQ(dialog.mFlagsMod.mRemoveFlags, 0);
    SlideSteps(dialog);
    EXPECT_EQ(dialog.mY, 60) << "it heads for where it stood";
    EXPECT_TRUE(dialog.mMouseVisible);

    dialog.DoScrollOff(false);
    dialog.mScrollDriftX = 5;
    // Cancelling stops the drift as well as the slide: the next update leaves both coordinates
    // alone and the dialog can be touched again.
    dialog.CancelScroll();
    dialog.Update();
    EXPECT_EQ(dialog.mY, 60);
    EXPECT_EQ(dialog.mX, 100);
    EXPECT_TRUE(dialog.mMouseVisible);
}

TEST_F(ZozuvaDialogTest, ACentredSingleButtonFitsItsLabelButIsNeverNarrowerThanTheMinimum)
{
    struct Case
    {
        const wchar_t* mLabel;
        int mWidth;
    };
    // The two-letter label shows the least width of 360. The thirty-letter one needs 420, and the
    // button stays centred on 100 + 400 = 500, so its left edge moves from 320 to 290.
    for (const Case& c : {Case{L"OK", 360}, Case{L"A label of thirty characters..", 420}})
    {
        ZozuvaDialog dialog(&mApp, 5, true, L"", L"", c.mLabel, 3);
        // The flag has to be set before Resize, the call after which this test expects the button
        // in its place.
        dialog.mCenterYesButton = true;
        dialog.Resize(100, 100, 800, 300);
        EXPECT_EQ(dialog.mYesButton->mWidth, c.mWidth) << c.mLabel;
        EXPECT_EQ(dialog.mYesButton->mX, 100 + 400 - c.mWidth / 2) << c.mLabel;
        // The button's top is the dialog's lower edge at 400 less the inset of 56 and the button
        // height of 60, which is 284.
        EXPECT_EQ(dialog.mYesButton->mY, 100 + 300 - 56 - 60);
    }
}

// The buttons stand above the bottom inset. A dialog that keeps its buttons on the fill never
// has them lower than the fill's lower edge: a bottom inset below the frame's width leaves them
// whole on the fill (the single centred button and a pair alike). Any other dialog keeps them
// where its inset puts them, below that edge too (the results draw no frame).
TEST_F(ZozuvaDialogTest, ButtonsStandOnTheFillWhateverTheBottomInset)
{
    const int fillBottom = 100 + 300 - DIALOG_FILL_MARGIN_BOTTOM;
    const struct
    {
        int mInset;
        bool mOnFill;
        // With an inset of 56 the buttons end at 344 either way. With 56 - 65 = -9 they would end
        // at 409, below the dialog, so a dialog that keeps its buttons on the fill stops them at
        // the fill's edge and any other lets them go there.
        int mButtonBottom;
    } cases[] = {{56, true, 100 + 300 - 56},
                 {DIALOG_FILL_MARGIN_BOTTOM, true, fillBottom},
                 {56 - 65, true, fillBottom},
                 {-200, true, fillBottom},
                 {56, false, 100 + 300 - 56},
                 {13, false, 100 + 300 - 13},
                 {56 - 65, false, 100 + 300 - (56 - 65)}};
    for (const auto& c : cases)
        for (int mode : {1, 3})
        {
            SCOPED_TRACE(testing::Message()
                         << c.mInset << (c.mOnFill ? " on the fill" : "") << " mode " << mode);
            ZozuvaDialog dialog(&mApp, 5, true, L"", L"", L"OK", mode);
            dialog.mCenterYesButton = true;
            dialog.mButtonsOnFill = c.mOnFill;
            dialog.mContentInsets.mBottom = c.mInset;
            dialog.Resize(100, 100, 800, 300);
            for (const DialogButton* button : {dialog.mYesButton.get(), dialog.mNoButton.get()})
                if (button != nullptr)
                    EXPECT_EQ(button->mY + button->mHeight, c.mButtonBottom);
        }
}

TEST_F(ZozuvaDialogTest, OnlyCompletedClicksReachTheListenerAndTheBodyCannotBeDragged)
{
    ZozuvaDialog dialog(&mApp, 5, true, L"", L"", L"OK", 3);
    // A dialog answers to the application of the manager that holds it.
    mApp.mWidgetManager->AddWidget(&dialog);
    dialog.Resize(100, 100, 400, 300);
    dialog.MouseDown(10, 10, 1);
    EXPECT_FALSE(dialog.mDragging);
    DialogButton& button = *dialog.mYesButton;
    // The events go straight to the button and not through the manager, so nothing else marks the
    // pointer as over it. The test sets that state itself so that the release counts as a click.
    button.mIsOver = true;
    button.MouseDown(5, 5, 1);
    button.MouseUp(5, 5, 1);
    // The press alone is not passed on to the application; only the completed click arrives, with
    // the dialog's id and the button's.
    EXPECT_TRUE(mApp.mPressed.empty());
    EXPECT_EQ(mApp.mDialogClicks, (std::vector<std::pair<int, int>>{{5, Dialog::ID_YES}}));
    EXPECT_EQ(mApp.mSounds, (std::vector<int>{Veze::Test::kButtonClick}));
    mApp.mWidgetManager->RemoveWidget(&dialog);
}

// A game dialog that writes down what its controls report.
class ListeningDialog : public ZozuvaDialog, public CheckboxListener, public SliderListener
{
public:
    // The button handlers are replaced without calling the base, so presses and clicks end up in
    // mHeard and are not passed on from here to the application.
    explicit ListeningDialog(AppServices* app) : ZozuvaDialog(app, 9, true, L"", L"", L"OK", 3) {}
    void ButtonPress(int id) override { mHeard.push_back("press " + std::to_string(id)); }
    void ButtonDepress(int id) override { mHeard.push_back("click " + std::to_string(id)); }
    void CheckboxChecked(int id, bool) override { mHeard.push_back("box " + std::to_string(id)); }
    void SliderVal(int id, double) override { mHeard.push_back("slider " + std::to_string(id)); }
    std::vector<std::string> mHeard;
};

// The game dialog base takes touches while it slides in: its own button beside it in the widget
// manager, and the buttons, check boxes and sliders it holds, however deep, act during the slide
// as at rest, each with its click sound. The kit holds nothing back; the dialogs that wait for
// their slide do so in their own handlers.
TEST_F(ZozuvaDialogTest, ItsControlsActWhileItSlidesIn)
{
    ListeningDialog dialog(&mApp);
    mApp.mWidgetManager->AddWidget(&dialog);
    dialog.Resize(100, 100, 400, 300);
    Widget panel;
    dialog.AddWidget(&panel);
    ZozuvaButton button(&mApp, nullptr, 5, &dialog);
    button.SetClickSound(Veze::Test::kButtonClick);
    SimpleButton simple(&mApp, nullptr, 6, &dialog);
    ZozuvaCheckbox box(&mApp, nullptr, nullptr, 7, &dialog);
    box.SetClickSound(Veze::Test::kCheckboxClick);
    ZozuvaSlider slider(L"", 8, &dialog);
    for (Widget* control : std::initializer_list<Widget*>{&button, &simple, &box, &slider})
    {
        control->Resize(0, 0, 100, 20);
        dialog.AddWidget(control);
    }
    // The slider inside a panel of the dialog.
    dialog.RemoveWidget(&slider);
    panel.AddWidget(&slider);
    const struct
    {
        Widget* mControl;
        std::vector<std::string> mHeard;
        std::vector<int> mSounds;
    } cases[] = {
        {dialog.mYesButton.get(), {"press 1000", "click 1000"}, {Veze::Test::kButtonClick}},
        {&button, {"press 5", "click 5"}, {Veze::Test::kButtonClick}},
        {&simple, {"press 6", "click 6"}, {Veze::Test::kButtonClick}},
        {&box, {"box 7"}, {Veze::Test::kCheckboxClick}},
        {&slider, {"slider 8"}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mHeard.back());
        Widget& control = *c.mControl;
        control.mIsOver = true;
        for (const bool sliding : {true, false})
        {
            // Every pass starts a new slide. The first sends the touch while the dialog is still
            // moving, the second lets the slide run out before touching.
            dialog.DoScroll(1);
            if (!sliding)
                SlideSteps(dialog);
            ASSERT_EQ(dialog.IsScrolling(), sliding);
            // Starting the slide plays the dialog's own sound, which would otherwise be counted
            // with the control's.
            mApp.mSounds.clear();
            control.MouseDown(50, 5, 1);
            control.MouseUp(50, 5, 1);
            EXPECT_EQ(dialog.mHeard, c.mHeard) << (sliding ? "sliding in" : "at rest");
            EXPECT_EQ(mApp.mSounds, c.mSounds);
            // The list is emptied so that the second pass is compared with its own reports only.
            dialog.mHeard.clear();
        }
    }
    // All these controls are on the stack, so each is taken out of its parent before the end of
    // the scope, the slider from the panel first.
    panel.RemoveWidget(&slider);
    for (Widget* control : std::initializer_list<Widget*>{&button, &simple, &box, &panel})
        dialog.RemoveWidget(control);
    mApp.mWidgetManager->RemoveWidget(&dialog);
}

// The screen is dimmed around the dialog's opaque fill, each pixel once, wherever the dialog is
// (a sliding dialog lies partly off the screen): under the fill the dim would not show.
TEST_F(ZozuvaDialogTest, DrawsTheDimAroundTheStripedFillThenTheFrame)
{
    struct Case
    {
        int mX;
        int mY;
    };
    // The three places put the dialog wholly on the screen, over its upper left corner and over
    // its lower right corner, so the fill is cut on different sides.
    for (const Case& c : {Case{100, 128}, Case{-300, -150}, Case{900, 600}})
    {
        SCOPED_TRACE(testing::Message() << "at " << c.mX << "," << c.mY);
        // The record is emptied for each place, or the quads of the previous dialog would be read
        // again as part of this one.
        mGL.ClearRecord();
        ZozuvaDialog dialog(&mApp, 5, true, L"", L"", L"", 0);
        dialog.Resize(c.mX, c.mY, 400, 300);
        Graphics g;
        // The dialog draws in its own coordinates, so the graphics object is moved to the dialog's
        // corner, as the dialog expects its parent to have done.
        g.Translate(float(c.mX), float(c.mY));
        dialog.Draw(&g);
        const std::vector<Quad> quads = Veze::Test::DrawnQuads(mGL);
        size_t dims = 0;
        while (dims < quads.size() && quads[dims].mColour == 0xAA000000u) // black at alpha 170
            ++dims;
        // This also guards the reads below: both the fill at dims and the first stripe at dims + 1
        // must exist.
        ASSERT_LT(dims + 1, quads.size());
        const Quad& fill = quads[dims];
        // The fill starts 22 to the right of the dialog's corner and 75 below it, cut at the
        // screen's edge. At (100, 128) that is (122, 203); at (-300, -150) both values are
        // negative and become 0.
        EXPECT_EQ(fill.mLeft, std::max(c.mX + 22, 0));
        EXPECT_EQ(fill.mTop, std::max(c.mY + 75, 0));
        EXPECT_EQ(fill.mColour, 0xFF520912u) << "(18, 9, 82)";
        float dimmed = 0;
        for (size_t i = 0; i < dims; ++i)
        {
            const Quad& dim = quads[i];
            // Two rectangles are apart when one lies wholly to a side of the other. Sharing an
            // edge is allowed, since the dim must touch the fill without a gap.
            EXPECT_TRUE(dim.mRight <= fill.mLeft || dim.mLeft >= fill.mRight || dim.mBottom <= fill.mTop ||
                        dim.mTop >= fill.mBottom)
                << "dim " << i << " under the fill";
            dimmed += (dim.mRight - dim.mLeft) * (dim.mBottom - dim.mTop);
        }
        const float filled = (fill.mRight - fill.mLeft) * (fill.mBottom - fill.mTop);
        // The areas must add up to 786432. A larger sum would mean pixels dimmed twice, a smaller
        // one a strip left bright. The number is small enough for a float to hold exactly.
        EXPECT_EQ(dimmed + filled, 1024.0f * 768.0f) << "the dim and the fill cover the screen";
        EXPECT_EQ(quads[dims + 1].mColour, 0xFF640B17u) << "stripes (23, 11, 100)";
        EXPECT_EQ(quads.back().mTexture, 5u) << "the frame last";
    }
    ZozuvaDialog dialog(&mApp, 5, true, L"", L"", L"", 0);
    dialog.Resize(100, 128, 400, 300);
    EXPECT_EQ(dialog.GetLeft(), 184);
    // The sum is the top inset, the header font's height of 24 and the space after the header,
    // less 12. The header's height counts although the title is empty.
    EXPECT_EQ(dialog.GetTop(), 128 + 14 + 24 + 48 - 12);
    // The width is the dialog's 400 less the two side insets of 84.
    EXPECT_EQ(dialog.GetWidth(), 232);
}

TEST_F(ZozuvaDialogTest, TextOnlyDrawsJustTheBody)
{
    std::vector<std::string> draws;
    mKit.mLinesFont.mDraws = &draws;
    ZozuvaDialog dialog(&mApp, 5, true, L"Head", L"Body", L"", 0);
    dialog.mTextOnly = true;
    dialog.Resize(0, 0, 400, 300);
    Graphics g;
    dialog.Draw(&g);
    // With mTextOnly set there is no dim, no fill, no stripes and no frame, and the text does not
    // show up as quads because the fake font only notes its calls.
    EXPECT_TRUE(Veze::Test::DrawnQuads(mGL).empty());
    // The title is not drawn and takes no room: 26 is the top inset of 14 plus 12. The body's
    // middle is 84 + 232 / 2 = 200, so text starting at 180 is centred on it.
    EXPECT_EQ(draws, (std::vector<std::string>{"Body 180,26 #255"})) << "centred in the body";
    // A second has 100 ticks, and the fraction is dropped: 123.7 becomes 123.
    EXPECT_EQ(ticksForSeconds(1.237f), 123);
}

} // namespace
} // namespace Veze
