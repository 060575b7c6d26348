// The continue dialog, the text entry dialog and the rating prompt.
#include "framework/graphics/Graphics.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/dialogs/ContinueDialog.h"
#include "game/dialogs/EditDialog.h"
#include "game/dialogs/RateViewController.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaButton.h"
#include "services/device/DeviceServicesDriver.h"
#include "tests/framework/widgets/FakeTextField.h"
#include "tests/game/dialogs/DialogFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

// Checks three small dialogs by building them on the fixture's application, pressing their buttons
// or updating them, and reading back what happened. Dialogs that are only inspected live on the
// stack, while those handed to AddDialog are made with new and then leave by sliding off or
// through KillDialog. Results are read from the fixture's records: mLog, mListener.mClicks,
// mApp.mSamples and mStore. These records last for a whole test, so loops that compare one exactly
// clear it before each case.
class SmallDialogsTest : public Veze::Test::DialogFixture
{
protected:
    // A missing key gives nullopt rather than 0, so comparing the result with 0 passes only when a
    // zero was really written.
    std::optional<int64_t> Stored(const std::string& key) const
    {
        const auto value = mStore.Get(key);
        if (!value)
            return std::nullopt;
        return value->mInteger;
    }
};

TEST_F(SmallDialogsTest, TheContinueChoicesFollowTheMode)
{
    struct Case
    {
        GameMode mMode;
        const wchar_t* mAnew;
    };
    for (const Case& c :
         {Case{GAMEMODE_ADVENTURE, L"Restart Level"}, Case{GAMEMODE_ADVENTURE_VOVOZE, L"Restart Level"},
          Case{GAMEMODE_QUICKPLAY, L"New Game"}, Case{GAMEMODE_DUEL, L"New Game"},
          Case{GAMEMODE_CHALLENGE, L"New Game"}})
    {
        ContinueDialog dialog(&mApp, mQuestions, c.mMode, L"A saved game is waiting.");
        EXPECT_EQ(dialog.mButtons[0]->mLabel, L"Continue");
        // The mode is printed on failure because the expected label alone does not tell which of
        // the modes sharing it went wrong.
        EXPECT_EQ(dialog.mButtons[1]->mLabel, c.mAnew) << c.mMode;
        // Cancel occupies the dialog's yes button, so in the tests below Dialog::ID_YES means
        // cancel, not agreement.
        EXPECT_EQ(dialog.mYesButton->mLabel, L"Cancel");
        EXPECT_EQ(dialog.mHeader, L"Continue Game?");
    }
}

TEST_F(SmallDialogsTest, TheContinueChoicesSitSideBySideAboveCancel)
{
    ContinueDialog dialog(&mApp, mQuestions, GAMEMODE_QUICKPLAY, L"A saved game is waiting.");
    // The buttons are compared after a Resize with an x offset of 100, which shows that their
    // positions include the dialog's own. The centre is 100 + 400 = 500, so a Cancel 200 wide
    // would start at 400.
    dialog.Resize(100, 50, 800, dialog.GetPreferredHeight(800));
    DialogButton* cancel = dialog.mYesButton.get();
    ZozuvaButton* first = dialog.mButtons[0];
    ZozuvaButton* second = dialog.mButtons[1];
    EXPECT_EQ(first->mWidth, cancel->mWidth);
    EXPECT_EQ(second->mWidth, cancel->mWidth);
    EXPECT_EQ(cancel->mX, 100 + 400 - cancel->mWidth / 2) << "centred on the dialog";
    EXPECT_EQ(first->mY + first->mHeight + 5, cancel->mY);
    EXPECT_EQ(second->mY, first->mY);
    EXPECT_EQ(second->mX, first->mX + first->mWidth + dialog.mButtonSpacing);
}

TEST_F(SmallDialogsTest, CancelKeepsTheSaveAndTellsNobody)
{
    auto* dialog = new ContinueDialog(&mApp, mQuestions, GAMEMODE_QUICKPLAY, L"A saved game is waiting.");
    dialog->mListener = &mListener;
    mApp.AddDialog(dialog);
    dialog->ButtonDepress(Dialog::ID_YES);
    EXPECT_TRUE(mLog.empty());
    EXPECT_TRUE(mListener.mClicks.empty());
    // The application has already forgotten the dialog, but the widget still exists while it
    // slides off, so its fields can be read until the frames below run.
    EXPECT_TRUE(dialog->mScrollingOff);
    EXPECT_EQ(mApp.GetDialog(ContinueDialog::kDialogId), nullptr);
    // Frames run until the manager lets the dialog go. The limit of 200 keeps a dialog that never
    // leaves from hanging the test.
    for (int i = 0; i < 200 && mApp.mWidgetManager->HasWidget(dialog); ++i)
        mApp.mWidgetManager->UpdateFrame();
}

TEST_F(SmallDialogsTest, TheChoicesCloseTheDialogAndFinish)
{
    for (int id : {ContinueDialog::kContinueId, ContinueDialog::kAnewId})
    {
        mLog.clear();
        auto* dialog = new ContinueDialog(&mApp, mQuestions, GAMEMODE_QUICKPLAY, L"A saved game is waiting.");
        mApp.AddDialog(dialog);
        dialog->ButtonDepress(id);
        // Comparing the whole log also proves that the choice is reported once. The number in the
        // entry is 1 for continuing and 0 for starting anew.
        EXPECT_EQ(mLog,
                  std::vector<std::string>{id == ContinueDialog::kContinueId ? "continue 1" : "continue 0"});
        EXPECT_EQ(mApp.GetDialog(ContinueDialog::kDialogId), nullptr);
        mApp.mWidgetManager->UpdateFrame();
    }
}

TEST_F(SmallDialogsTest, TheRestrictedEntryTakesLettersDigitsAccentsAndSpaces)
{
    // The last argument selects the restricted entry. Both kinds are built side by side so that
    // each character is tried against both rules.
    EditDialog restricted(&mApp, 30, L"Name", L"", true);
    EditDialog open(&mApp, 31, L"Caption", L"", false);
    struct Case
    {
        wchar_t mChar;
        bool mRestricted;
    };
    // 233 and 223 are an accented e and a sharp s. They lie outside ASCII, so a plain a to z test
    // would wrongly refuse them.
    for (const Case& c : {Case{L'a', true}, Case{L'Z', true}, Case{L'7', true}, Case{L' ', true},
                          Case{wchar_t(233), true}, Case{wchar_t(223), true}, Case{L'_', false},
                          Case{L'-', false}, Case{L'.', false}, Case{L'!', false}})
    {
        // The character is streamed as an int so that a failure shows its code, which also works
        // for characters that cannot be printed.
        EXPECT_EQ(restricted.AllowChar(0, c.mChar), c.mRestricted) << int(c.mChar);
        EXPECT_TRUE(open.AllowChar(0, c.mChar)) << int(c.mChar);
    }
    // Control characters are refused in both modes: a caption never holds them.
    for (const wchar_t c : {wchar_t(0), wchar_t(7), L'\t', L'\n', L'\r', wchar_t(27), wchar_t(127),
                            wchar_t(0x85), wchar_t(0x9F)})
    {
        EXPECT_FALSE(restricted.AllowChar(0, c)) << int(c);
        EXPECT_FALSE(open.AllowChar(0, c)) << int(c);
    }
    // 0xA0 is the first code after the second block of control characters, so together with 0x9F
    // above it pins the exact edge.
    EXPECT_TRUE(open.AllowChar(0, wchar_t(0xA0)));
    const wchar_t pasted[] = L"two\nlines";
    // One line break refuses the whole pasted text. The open entry is used because it takes every
    // other character here.
    EXPECT_FALSE(open.mEditWidget->ShouldChangeCharacters(0, 0, pasted));
    EXPECT_EQ(restricted.mEditWidget->mMaxChars, 12);
    EXPECT_EQ(open.mEditWidget->mMaxChars, 32);

    // Typed into the shell's field, which holds what the entry holds.
    Veze::Test::FakeTextField shell;
    // The bridge is given a local object, so it is set back to nullptr at the end of the test,
    // before the shell field goes away.
    EditFieldBridge::Install(&shell);
    shell.SetDelegate(restricted.mEditWidget);
    EXPECT_TRUE(shell.Type(0, 0, L"abcdefghijkl"));
    // Inserting at 12 and replacing nothing would give 12 + 1 = 13 characters, one over the limit.
    EXPECT_FALSE(shell.Type(12, 0, L"m")) << "a 13th character";
    // This replaces one character by one, so the length would stay 12 and the refusal can only
    // come from the character rule.
    EXPECT_FALSE(shell.Type(0, 1, L"-"));
    EXPECT_EQ(restricted.GetString(), L"abcdefghijkl");
    EditFieldBridge::Install(nullptr);
}

// The continue dialog and the text entry dialog take touches while they slide in: each button
// clicks and acts as it would at rest.
TEST_F(SmallDialogsTest, TheContinueAndEntryButtonsActWhileTheySlideIn)
{
    // Presses and releases a button directly. mIsOver is set by hand because no pointer movement
    // is sent that would set it.
    auto click = [](DialogButton& button)
    {
        button.mIsOver = true;
        button.MouseDown(5, 5, 1);
        button.MouseUp(5, 5, 1);
    };
    // The cast gives the braced list a single element type, which the range loop needs.
    for (int id : {ContinueDialog::kContinueId, ContinueDialog::kAnewId, int(Dialog::ID_YES)})
    {
        SCOPED_TRACE(id);
        mLog.clear();
        auto* dialog = new ContinueDialog(&mApp, mQuestions, GAMEMODE_QUICKPLAY, L"A saved game is waiting.");
        dialog->Resize(100, 200, 800, dialog->GetPreferredHeight(800));
        mApp.AddDialog(dialog);
        dialog->DoScroll(1);
        ASSERT_TRUE(dialog->IsScrolling());
        // Opening and sliding may play sounds of their own, so the record is emptied just before
        // the click.
        mApp.mSamples.clear();
        // The ids of the two choices double as indexes into mButtons, so renumbering them would
        // break this lookup.
        click(id == Dialog::ID_YES ? *dialog->mYesButton : *dialog->mButtons[size_t(id)]);
        ASSERT_FALSE(mApp.mSamples.empty());
        // Only the first sound is checked, which leaves room for sounds that closing the dialog
        // may add after the click.
        EXPECT_EQ(mApp.mSamples.front(), Veze::Test::kButtonClick);
        if (id == Dialog::ID_YES)
            EXPECT_TRUE(dialog->mScrollingOff) << "Cancel";
        else
            EXPECT_EQ(mLog, std::vector<std::string>{id == ContinueDialog::kContinueId ? "continue 1"
                                                                                       : "continue 0"});
        EXPECT_EQ(mApp.GetDialog(ContinueDialog::kDialogId), nullptr);
        for (int i = 0; i < 200 && mApp.mWidgetManager->HasWidget(dialog); ++i)
            mApp.mWidgetManager->UpdateFrame();
    }

    auto* entry = new EditDialog(&mApp, 30, L"Name", L"", false);
    // At y 300 the dialog has a distance to rise, so adding it starts a slide without a call to
    // DoScroll.
    entry->Resize(100, 300, 600, entry->GetPreferredHeight(600));
    entry->mListener = &mListener;
    mApp.AddDialog(entry);
    ASSERT_TRUE(entry->IsScrolling()) << "it rises to the top";
    mApp.mSamples.clear();
    click(*entry->mYesButton);
    EXPECT_EQ(mApp.mSamples, std::vector<int>{Veze::Test::kButtonClick});
    // Each recorded click is a pair of dialog id and button id.
    EXPECT_EQ(mListener.mClicks, (std::vector<std::pair<int, int>>{{30, Dialog::ID_YES}}));
    mApp.KillDialog(entry);
}

TEST_F(SmallDialogsTest, ReturnAnswersLikeOk)
{
    auto* dialog = new EditDialog(&mApp, 30, L"Name", L"", false);
    dialog->mListener = &mListener;
    mApp.AddDialog(dialog);
    dialog->EditWidgetText(0, L"My shot");
    EXPECT_EQ(dialog->mResult, Dialog::ID_YES);
    EXPECT_EQ(mListener.mClicks, (std::vector<std::pair<int, int>>{{30, Dialog::ID_YES}}));
    mApp.KillDialog(dialog);
}

TEST_F(SmallDialogsTest, TheFieldGetsTheFocusOnceTheDialogRestsAtTheTop)
{
    auto* dialog = new EditDialog(&mApp, 30, L"Name", L"", true);
    dialog->Resize(100, 0, 600, dialog->GetPreferredHeight(600));
    mApp.AddDialog(dialog);
    WidgetManager& manager = *mApp.mWidgetManager;
    // The focus starts on the dialog itself, so its move to the field can be seen.
    manager.SetFocus(dialog);
    dialog->Update();
    EXPECT_NE(manager.mFocusWidget, dialog->mEditWidget) << "placed at 0, the first update ends the rise";
    dialog->Update();
    EXPECT_EQ(manager.mFocusWidget, dialog->mEditWidget);
    EXPECT_FALSE(dialog->mFocusPending);
    // Taking the focus back and updating again shows that the dialog hands it over a single time.
    // Otherwise it would pull the focus to the field on every update.
    manager.SetFocus(dialog);
    dialog->Update();
    EXPECT_EQ(manager.mFocusWidget, dialog) << "only once";
    mApp.KillDialog(dialog);
}

// The replay dialogs lower their field to say what to type above it: the prompt is centred with
// its line's foot on its layout line, inside the dialog's face. A field left at the top, or no
// prompt, shows none.
TEST_F(SmallDialogsTest, ThePromptStandsAboveTheLoweredField)
{
    const std::wstring prompt = L"Enter a description for this replay.";
    struct Case
    {
        std::wstring mPrompt;
        int mExtraOffsetY;
        bool mShown;
    };
    // Each of the last two cases removes one of the two conditions, so the prompt needs both a
    // text and a lowered field.
    const Case cases[] = {
        {prompt, DIALOG_SAVE_REPLAY_EDIT_EXTRA_OFFSET_Y, true},
        {prompt, 0, false},
        {L"", DIALOG_SAVE_REPLAY_EDIT_EXTRA_OFFSET_Y, false},
    };
    Graphics g;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mExtraOffsetY);
        EditDialog dialog(&mApp, 30, L"Save Replay", c.mPrompt, false);
        dialog.mExtraEditOffsetY = c.mExtraOffsetY;
        dialog.Resize(0, 0, SCREEN_WIDTH, dialog.GetPreferredHeight(SCREEN_WIDTH));
        std::vector<std::string> draws;
        mKit.mLinesFont.mDraws = &draws;
        dialog.Draw(&g);
        // The font belongs to the fixture and outlives this vector, so the recording is switched
        // off before the vector is destroyed.
        mKit.mLinesFont.mDraws = nullptr;
        if (!c.mShown)
        {
            EXPECT_TRUE(draws.empty());
            continue;
        }
        const int width = mKit.mLinesFont.StringWidth(prompt);
        const int descent = mKit.mLinesFont.GetHeight() - mKit.mLinesFont.GetAscent();
        // Text is drawn at its baseline, so the descent is taken off the line's foot. With a
        // height of 20 and an ascent of 16 the baseline lies 4 above it.
        const int baseline = EDIT_DIALOG_PROMT_TEXT_Y - descent;
        EXPECT_EQ(draws, std::vector<std::string>{std::string(prompt.begin(), prompt.end()) + " " +
                                                  std::to_string((SCREEN_WIDTH - width) / 2) + "," +
                                                  std::to_string(baseline) + " #255"});
        // The top of the letters is the baseline less the ascent, and it must not rise above the
        // face's top margin.
        EXPECT_GE(baseline - mKit.mLinesFont.GetAscent(), DIALOG_FILL_MARGIN_TOP);
    }
}

TEST_F(SmallDialogsTest, TheRatingButtonsAreEqualAndTenApart)
{
    RateViewController prompt(&mApp, mAchievements);
    const int w = mKit.mButton3.GetWidth();
    // The picture stacks three button states, so one button is a third of its height.
    const int h = mKit.mButton3.GetHeight() / 3;
    for (int i = 0; i < 3; ++i)
    {
        ZozuvaButton* button = prompt.mRateButtons[size_t(i)];
        EXPECT_EQ(button->mX, RATE_BOX_BTN_X_OFFSET);
        // The step is the button height plus 10, so buttons 40 high would start 0, 50 and 100
        // below the first one's place.
        EXPECT_EQ(button->mY, RATE_BOX_Y + RATE_BOX_BTN_Y_OFFSET + i * (h + 10));
        EXPECT_EQ(button->mWidth, w);
        EXPECT_EQ(button->mHeight, h);
    }
    EXPECT_EQ(prompt.mRateButtons[0]->mLabel, L"Rate Now");
    EXPECT_EQ(prompt.mRateButtons[2]->mLabel, L"No Thanks");
    EXPECT_EQ(prompt.mMessage,
              L"Think Gorvel is awesome? Please let us know! Rate it on the App Store today!");
}

// The message is written in dark blue (red 0x0B) into its rectangle, inside the bubble, which
// carries no words of its own.
TEST_F(SmallDialogsTest, TheRatingMessageIsDarkBlueInItsRectangle)
{
    RateViewController prompt(&mApp, mAchievements);
    prompt.Resize(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    std::vector<std::string> lines;
    mFont.mDraws = &lines;
    Graphics g;
    prompt.Draw(&g);
    mFont.mDraws = nullptr;
    const TRect<int>& rect = prompt.mTextRect;
    EXPECT_EQ((std::vector<int>{rect.mX, rect.mY, rect.mWidth, rect.mHeight}),
              (std::vector<int>{562, 139, 400, 310}));
    // At least two lines are required, so the message must have been wrapped to fit the rectangle.
    ASSERT_GE(lines.size(), 2u);
    for (const std::string& line : lines)
    {
        EXPECT_EQ(line.substr(line.rfind(' ')), " #11") << line;
        // The message contains spaces itself, so each record is read from its end. In "at all
        // 600,200 #11" the last space precedes the colour and the one before it precedes the
        // position.
        const size_t at = line.rfind(' ', line.rfind(' ') - 1) + 1;
        const int x = std::stoi(line.substr(at));
        const int y = std::stoi(line.substr(line.find(',', at) + 1));
        EXPECT_GE(x, 562) << line;
        EXPECT_LT(x, 962) << line;
        // y is a baseline, so it has to lie strictly below the rectangle's top edge.
        EXPECT_GT(y, 139) << line;
        EXPECT_LT(y, 139 + 310) << line;
        EXPECT_EQ(line.find("Rate Me"), std::string::npos);
    }
}

TEST_F(SmallDialogsTest, TheRatingDimmingRisesToAHundredAndStays)
{
    RateViewController prompt(&mApp, mAchievements);
    // Nine updates give 10 to 90, which leaves the step that reaches the limit to the loop below.
    for (int i = 1; i <= 9; ++i)
    {
        prompt.Update();
        EXPECT_FLOAT_EQ(prompt.mDimAlpha, 10.0f * float(i));
    }
    // Without a limit these 50 updates would carry the value from 90 to 590.
    for (int i = 0; i < 50; ++i)
        prompt.Update();
    EXPECT_FLOAT_EQ(prompt.mDimAlpha, 100.0f);
    EXPECT_EQ(prompt.mDimming, 0.0f);
}

TEST_F(SmallDialogsTest, EachRatingAnswerReachesTheTracker)
{
    struct Case
    {
        int mButton;
        bool mAnswered;
        bool mRechecked;
    };
    // The answers reach the launch tracker of the device services the program installs.
    RegisterDeviceServices();
    // The destructor unregisters the services however the test is left, so they do not leak into
    // later tests.
    struct Unregister
    {
        ~Unregister() { UnregisterDeviceServices(); }
    } unregister;
    for (const Case& c : {Case{RateViewController::kRateNowId, true, false},
                          Case{RateViewController::kRateLaterId, true, false},
                          Case{RateViewController::kNoThanksId, false, true}})
    {
        mLog.clear();
        // A count other than 0 is stored first, so the 0 expected after the "later" answer must
        // have been written by that answer.
        mStore.SetInteger("kVezeAppLaunchCount", 5);
        // The test keeps ownership, so the prompt can still be read after it has left the widget
        // manager.
        auto prompt = std::make_unique<RateViewController>(&mApp, mAchievements);
        mApp.mWidgetManager->AddWidget(prompt.get());
        prompt->ButtonDepress(c.mButton);
        EXPECT_EQ(prompt->mAnswered, c.mAnswered) << c.mButton;
        // Only the "No Thanks" answer leaves mAnswered false and logs a recheck, while the other
        // two log nothing.
        EXPECT_EQ(mLog, c.mRechecked ? std::vector<std::string>{"check rate"} : std::vector<std::string>{});
        EXPECT_FALSE(prompt->mVisible);
        // The prompt must be out of the manager here, because it is destroyed at the end of this
        // pass and the manager would keep a dangling pointer.
        EXPECT_FALSE(mApp.mWidgetManager->HasWidget(prompt.get()));
        if (c.mButton == RateViewController::kRateNowId)
        {
            EXPECT_EQ(Stored("kVezeAppRated"), 1);
        }
        if (c.mButton == RateViewController::kRateLaterId)
        {
            EXPECT_EQ(Stored("kVezeAppLaunchCount"), 0);
        }
        if (c.mButton == RateViewController::kNoThanksId)
        {
            EXPECT_EQ(Stored("kVezeAppDeclinedToRate"), 1);
        }
    }
}

} // namespace
} // namespace Veze
