// The floating text record: setting and measuring lines, its life, keyframes, spin, following an
// object, and its saved form across versions.
#include "game/effects/FloatingText.h"

#include "game/board/PhysObj.h"
#include "tests/framework/app/TestApp.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/PhysicsTestSupport.h"
#include "tests/game/effects/TextTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace Veze::Test
{
namespace
{

// Follows a single floating text from its wording to its end. SetText keeps the lines as given and
// a second set as shown, after properties, patterns and translations, and measures both. Update
// then advances one counter that drives delay, life, keyframes, blinking and spin, and returns
// false once the life is over. The remaining tests write a text with SyncState and read it back,
// including an older version and damaged streams. All of them share a font with simple fixed
// widths, so the expected sizes can be worked out by hand.
class FloatingTextTest : public PhysicsTest
{
protected:
    // A text in the test font.
    static void Prepare(FloatingText& text) { text.mFontId = BlockFont::kId; }

    PlainFontScope mFont;
};

TEST_F(FloatingTextTest, SetTextSplitsLocalizesAndMeasures)
{
    struct Case
    {
        const char* mText;
        std::vector<VezeString> mLines;
        int mWidth;
        int mHeight;
    };
    // Small letters, digits and signs are 10 wide, W is 18 and a line is 25 high. The width is
    // that of the widest line: "W\nabc" gives 30, not 48. A trailing newline opens an empty line
    // that still counts for the height, 2 x 25 = 50.
    const Case cases[] = {
        {"", {L""}, 0, 25},
        {"ab\n", {L"ab", L""}, 20, 50},
        {"W\nabc", {L"W", L"abc"}, 30, 50},
        {"+1500", {L"+1,500"}, 60, 25},          // a line rewritten by its pattern; the source keeps 50
        {"^FF0000^ab", {L"^FF0000^ab"}, 20, 25}, // colour codes take no room
    };
    for (const Case& c : cases)
    {
        FloatingText text;
        Prepare(text);
        text.SetText(c.mText);
        EXPECT_EQ(text.mLines, c.mLines) << c.mText;
        EXPECT_EQ(text.mTextWidth, c.mWidth) << c.mText;
        EXPECT_EQ(text.mTextHeight, c.mHeight) << c.mText;
        EXPECT_EQ(text.mSourceHeight, c.mHeight) << c.mText;
        EXPECT_EQ(text.mSourceLines.size(), c.mLines.size());
    }
    FloatingText plus;
    Prepare(plus);
    plus.SetText("+1500");
    // The source width comes from the text as given, 5 characters x 10, while the shown +1,500
    // takes 60.
    EXPECT_EQ(plus.mSourceWidth, 50);
    EXPECT_FALSE(plus.mColorCodes);
}

TEST_F(FloatingTextTest, AWholeTextPatternOverTwoLines)
{
    FloatingText tip;
    Prepare(tip);
    // This pattern spans the line break, and its result is split into lines again. With the
    // English formats the result equals the source.
    tip.SetText("You have ^FF8800^10 ORANGE pegs^oldclr^ to go!\nClear all of the ^FF8800^orange "
                "pegs^oldclr^ to win!");
    EXPECT_TRUE(tip.mColorCodes);
    ASSERT_EQ(tip.mLines.size(), 2u);
    EXPECT_EQ(tip.mSourceLines.size(), 2u);
    EXPECT_EQ(tip.mLines[0], L"You have ^FF8800^10 ORANGE pegs^oldclr^ to go!");
}

TEST_F(FloatingTextTest, LifeCountsFromTheEndOfTheDelay)
{
    FloatingText text;
    text.mDuration = 100;
    int updates = 0;
    // Counts 1 to 100 still return true; the call that reaches 101 returns false and is not
    // counted, which is why the two numbers differ by one.
    while (text.Update())
        ++updates;
    EXPECT_EQ(updates, 100);
    EXPECT_EQ(text.mUpdateCnt, 101);

    FloatingText delayed;
    delayed.mDuration = 10;
    delayed.mUpdateCnt = -5;
    delayed.mVelX = 1;
    delayed.mBlinkTicks = 30;
    // Four updates take the count from -5 to -1, the last tick of the wait.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(delayed.Update());
    EXPECT_EQ(delayed.mX, 0) << "waits without moving";
    EXPECT_EQ(delayed.mBlinkTicks, 30);
    delayed.Update(); // count 0: everything starts
    EXPECT_EQ(delayed.mX, 1);
    EXPECT_EQ(delayed.mBlinkTicks, 29);
    int alive = 0;
    // The life starts at count 0, so counts 1 to 10 are alive and 11 ends it; the five ticks of
    // delay cost nothing.
    while (delayed.Update())
        ++alive;
    EXPECT_EQ(alive, 10);

    // With the duration left at its default the text has no end of its own.
    FloatingText forever;
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(forever.Update());
}

TEST_F(FloatingTextTest, KeyframesPlaceAndScale)
{
    FloatingText text;
    text.mX = 10;
    text.mY = 20;
    text.mVelX = 0.5f;
    // The hold ends at tick 4 and the move is chained after it, ending at tick 14. The scale has
    // its own track, from tick 0 to 10. At tick 4 it is 1 + 2 x 4/10 = 1.8; at tick 9 the move is
    // half done, so x is 10 + 20 x 5/10 = 20. The velocity of 0.5 has no effect until the position
    // keys are used up.
    text.HoldPos(4);
    text.MoveTo(30, 20, 10);
    text.AddScale(3.0f, 10);
    for (int i = 0; i < 4; ++i)
        text.Update();
    EXPECT_EQ(text.mX, 10);
    EXPECT_EQ(text.mY, 20);
    EXPECT_FLOAT_EQ(text.mScale, 1.8f);
    for (int i = 0; i < 5; ++i)
        text.Update();
    EXPECT_FLOAT_EQ(text.mX, 20);
    for (int i = 0; i < 5; ++i)
        text.Update();
    EXPECT_FLOAT_EQ(text.mX, 30);
    EXPECT_FLOAT_EQ(text.mScale, 3.0f);
    text.Update(); // past the last keyframe it drifts on
    EXPECT_FLOAT_EQ(text.mX, 30.5f);

    FloatingText now;
    // A scale over zero ticks applies at once, without waiting for an update.
    now.AddScale(2.0f, 0);
    EXPECT_EQ(now.mScale, 2.0f);

    FloatingText waiting;
    // During a delay the keys count from tick 0 rather than from -7, so the move starts when the
    // text appears. MoveTo on an empty track also adds the starting key, hence two keys.
    waiting.mUpdateCnt = -7;
    waiting.MoveTo(5, 5, 3);
    ASSERT_EQ(waiting.mPosKeys.size(), 2u);
    EXPECT_EQ(waiting.mPosKeys[0].mTick, 0);
    EXPECT_EQ(waiting.mPosKeys[1].mTick, 3);
}

TEST_F(FloatingTextTest, SpinStopsUprightAfterItsEndTick)
{
    FloatingText text;
    text.mSpin = 0.7f;
    text.mSpinEndTick = 20;
    int turnsStopped = 0;
    for (int i = 0; i < 60; ++i)
    {
        text.Update();
        // The exact comparison with zero holds because stopping sets the angle to 0, instead of
        // leaving the rounding of many added steps.
        if (text.mUpdateCnt > 20 && text.mAngle == 0.0f)
            ++turnsStopped;
    }
    EXPECT_EQ(text.mAngle, 0.0f);
    EXPECT_GT(turnsStopped, 0);

    // A negative spin completes its turn from the other side, so the stop has to work in both
    // directions.
    FloatingText backwards;
    backwards.mSpin = -1.0f;
    backwards.mSpinEndTick = 3;
    for (int i = 0; i < 20; ++i)
        backwards.Update();
    EXPECT_EQ(backwards.mAngle, 0.0f);
}

TEST_F(FloatingTextTest, FollowsAMovingObject)
{
    SmartPtr<PhysObj> obj(new PhysObj());
    obj->Translate(100, 100);
    FloatingText text;
    text.mX = 50;
    text.mY = 60;
    text.mVelY = -0.5f;
    text.SetRefObj(obj);
    // Only movement after SetRefObj carries over: the earlier shift to (100, 100) leaves the text
    // at x 50, and this one takes it to 55. The text's own velocity is added on top, 60 - 0.5 =
    // 59.5.
    obj->Translate(5, 0);
    text.Update();
    EXPECT_FLOAT_EQ(text.mX, 55);
    EXPECT_FLOAT_EQ(text.mY, 59.5f);
    // The text holds a counted reference next to the one in this test; setting null gives it back.
    EXPECT_EQ(obj->GetRefCount(), 2);
    text.SetRefObj(nullptr);
    EXPECT_EQ(obj->GetRefCount(), 1);
}

TEST_F(FloatingTextTest, SavedTextComesBackRemeasured)
{
    SmartPtr<PhysObj> obj(MakePeg(30, 40));
    FloatingText saved;
    Prepare(saved);
    saved.SetText("+1500\nW");
    saved.mHAlign = -1;
    saved.mVAlign = 1;
    saved.mId = 9;
    saved.mColor = 0xFFFF00;
    saved.mShadowColor = 0x101010;
    saved.mDuration = 200;
    // Negative on purpose: it must survive saving, and the keys added below are then placed from
    // tick 0, so the scale key lands on 10 and not on 7.
    saved.mUpdateCnt = -3;
    saved.mBlinkTicks = 40;
    saved.mX = 1.5f;
    saved.mVelY = -0.1f;
    saved.mFadeInTicks = 5;
    saved.mFadeOutTicks = 6;
    saved.mSpin = 0.25f;
    saved.mAngle = 1;
    saved.mSpinEndTick = 50;
    saved.mBackShade = true;
    saved.mArrow = 3;
    saved.mTipData[0] = 1;
    saved.mTipData[2] = 3;
    saved.mLayer = 2;
    saved.mFontHeightInBoardUnits = true;
    saved.SetRefObj(obj);
    saved.AddScale(2, 10);
    saved.MoveTo(7, 8, 9);

    const std::vector<uint8_t> bytes = WriteBytes(87, [&](DataSync& s) { saved.SyncState(s); });
    // Not prepared with a font, since the font id has to come from the stream before the lines can
    // be measured.
    FloatingText loaded;
    EXPECT_EQ(ReadBytes(bytes, 87, [&](DataSync& s) { loaded.SyncState(s); }), 0u);
    EXPECT_EQ(loaded.mLines, saved.mLines);
    EXPECT_EQ(loaded.mTextWidth, saved.mTextWidth);
    EXPECT_EQ(loaded.mSourceLines, saved.mSourceLines);
    EXPECT_EQ(loaded.mHAlign, -1);
    EXPECT_EQ(loaded.mVAlign, 1);
    EXPECT_EQ(loaded.mId, 9);
    EXPECT_EQ(loaded.mShadowColor, 0x101010);
    EXPECT_EQ(loaded.mUpdateCnt, -3);
    EXPECT_EQ(loaded.mBlinkTicks, 40);
    EXPECT_EQ(loaded.mVelY, -0.1f);
    EXPECT_EQ(loaded.mFadeInTicks, 5);
    EXPECT_EQ(loaded.mFadeOutTicks, 6);
    EXPECT_EQ(loaded.mSpin, 0.25f);
    EXPECT_EQ(loaded.mAngle, 1);
    EXPECT_EQ(loaded.mSpinEndTick, 50);
    EXPECT_TRUE(loaded.mBackShade);
    EXPECT_EQ(loaded.mArrow, 3);
    EXPECT_EQ(loaded.mTipData[2], 3);
    EXPECT_EQ(loaded.mLayer, 2);
    EXPECT_TRUE(loaded.mFontHeightInBoardUnits);
    // The object is found again by its position, not by its pointer.
    ASSERT_NE(loaded.mRefObj, nullptr);
    EXPECT_EQ(loaded.mRefObj->GetXPos(), 30);
    ASSERT_EQ(loaded.mScaleKeys.size(), 1u);
    EXPECT_EQ(loaded.mScaleKeys[0].mTick, 10);
    ASSERT_EQ(loaded.mPosKeys.size(), 2u);
    EXPECT_EQ(loaded.mPosKeys[1].mPos, VezeVector2(7, 8));
}

TEST_F(FloatingTextTest, OldAndDamagedSaves)
{
    FloatingText saved;
    Prepare(saved);
    saved.SetText("W");
    saved.AddScale(2, 10);
    saved.mFadeOutTicks = 6;
    saved.mArrow = 1;
    saved.mLayer = 3;
    saved.mSpin = 1;
    // An out-of-range font becomes the plain font on loading.
    saved.mFontId = 40;
    // Version 20 comes before the fade-out, arrow, layer and spin, so these load as 0, while the
    // scale key is present in both versions.
    for (int version : {87, 20})
    {
        const std::vector<uint8_t> bytes = WriteBytes(version, [&](DataSync& s) { saved.SyncState(s); });
        FloatingText loaded;
        EXPECT_EQ(ReadBytes(bytes, version, [&](DataSync& s) { loaded.SyncState(s); }), 0u);
        EXPECT_EQ(loaded.mFontId, 18);
        // Unrelated to the font id 18 above: this is the width of a W.
        EXPECT_EQ(loaded.mTextWidth, 18);
        EXPECT_EQ(loaded.mScaleKeys.size(), 1u);
        const bool modern = version == 87;
        EXPECT_EQ(loaded.mFadeOutTicks, modern ? 6 : 0);
        EXPECT_EQ(loaded.mArrow, modern ? 1 : 0);
        EXPECT_EQ(loaded.mLayer, modern ? 3 : 0);
        EXPECT_EQ(loaded.mSpin, modern ? 1 : 0);
    }

    // Line counts beyond what the stream can hold: far beyond, and 100 lines in 150 bytes.
    for (const std::vector<uint8_t>& damaged :
         {std::vector<uint8_t>{0x00, 0x00, 0x10, 0x00, 0x01, 0x00}, std::vector<uint8_t>(154, 0)})
    {
        // The table entries are const, so the count is patched into a copy.
        std::vector<uint8_t> bytes = damaged;
        if (bytes.size() > 100)
            bytes[0] = 100;
        FloatingText loaded;
        EXPECT_THROW(ReadBytes(bytes, 87, [&](DataSync& s) { loaded.SyncState(s); }), DataReaderException);
        // The count is refused before a line is stored, so a failed load leaves no half-filled
        // list.
        EXPECT_TRUE(loaded.mSourceLines.empty());
    }
}

TEST_F(FloatingTextTest, LinesTakeTheApplicationsPropertiesAndTranslations)
{
    // Declared before the application, so the folder outlives it.
    TempDir dir;
    TestApp app(dir.File("prefs"));
    ASSERT_EQ(gVezeAppBase, &app);
    app.mStringProperties["GoodShot"] = L"Beau tir";
    app.mLocalizedStrings.SetString(160, L"%S pts", true);
    // A translation asking for a number where the English default gives a name is not used.
    app.mLocalizedStrings.SetString(164, L"%d tour", true);
    app.mLocalizedStrings.SetString(480, L"Joueur 1", true);

    FloatingText text(&app);
    Prepare(text);
    // Each line takes its own route: the first is a property name, the second matches a pattern
    // and uses the translated format, the third falls back to the English format but still gets
    // the translated player name.
    text.SetText("GoodShot\n+1500\nPlayer 1's Turn");
    EXPECT_EQ(text.mLines, (std::vector<VezeString>{L"Beau tir", L"1,500 pts", L"Joueur 1's Turn"}));
    // "1,500 pts" has 9 characters, so 90; its source "+1500" has 5, so 50.
    EXPECT_EQ(text.mLineWidths[1], 90);
    EXPECT_EQ(text.mSourceLineWidths[1], 50);

    // A whole text naming a property, when no line matched a pattern.
    app.mStringProperties["Two\nLines"] = L"Deux";
    FloatingText whole(&app);
    Prepare(whole);
    whole.SetText("Two\nLines");
    EXPECT_EQ(whole.mLines, std::vector<VezeString>{L"Deux"});
    EXPECT_EQ(whole.mSourceLines.size(), 2u);

    // A shot's score is shown as it is, though the texts are named by their numbers.
    app.mStringProperties["220"] = L"Game Modes";
    app.mStringProperties["1,500"] = L"Help";
    for (const char* score : {"220", "1,500"})
    {
        FloatingText total(&app);
        Prepare(total);
        total.SetText(score);
        EXPECT_EQ(total.mSourceLines, std::vector<std::string>{score});
        EXPECT_EQ(total.mLines.size(), 1u);
        // Comparing lengths is enough: 220 has 3 characters against 10 in its property, and 1,500
        // has 5 against 4.
        EXPECT_EQ(total.mLines[0].size(), std::string(score).size()) << "shown as it is";
    }
}

} // namespace
} // namespace Veze::Test
