// The screen tour's allowances: each entry names its kind, state, widget and check with a
// reason; a fault is allowed by an entry that names it or stands for it with "*".
#include "game/app/ScreenChecks.h"

#include "framework/data/DuzuLoc.h"
#include "framework/graphics/Image.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/DialogButton.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/PlacedPictures.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/framework/widgets/FakeFont.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

TEST(ScreenAllowances, ReadsEntriesAndRefusesThoseWithoutAReason)
{
    std::vector<ScreenAllowance> allowances;
    std::string error;
    ASSERT_TRUE(ParseScreenAllowances("# comment\n"
                                      "placed  *  ZozuvaButton@0  outside-screen  # the menu button\n"
                                      "open  credits  ZozuvaButton:BACK  not-drawn  # not drawn\n",
                                      &allowances, &error))
        << error;
    ASSERT_EQ(allowances.size(), 2u);
    EXPECT_FALSE(allowances[0].mOpen);
    EXPECT_TRUE(allowances[1].mOpen);
    EXPECT_EQ(allowances[1].mReason, "not drawn");
    EXPECT_EQ(allowances[1].mLine, 3);

    const struct
    {
        const char* mText;
        const char* mError;
    } bad[] = {
        {"open credits BACK not-drawn\n", "line 1: gives no reason"},
        {"later credits BACK not-drawn # why\n", "line 1: takes placed|open STATE WIDGET CHECK # reason"},
        {"open credits BACK # why\n", "line 1: takes placed|open STATE WIDGET CHECK # reason"},
        {"\nopen a b c d # why\n", "line 2: takes placed|open STATE WIDGET CHECK # reason"},
    };
    for (const auto& c : bad)
    {
        EXPECT_FALSE(ParseScreenAllowances(c.mText, &allowances, &error)) << c.mText;
        EXPECT_EQ(error, c.mError) << c.mText;
        EXPECT_TRUE(allowances.empty());
    }
}

TEST(ScreenAllowances, AllowTheFaultsTheyNameOrStandFor)
{
    const ScreenAllowance any{true, "*", "ZozuvaButton@0", "outside-screen", "", 1};
    const ScreenAllowance one{true, "credits", "*", "not-drawn", "", 2};
    EXPECT_TRUE(any.Matches({"aiming", "ZozuvaButton@0", "outside-screen", ""}));
    EXPECT_FALSE(any.Matches({"aiming", "ZozuvaButton@0", "outside-parent", ""}));
    EXPECT_FALSE(any.Matches({"aiming", "ZozuvaButton@1", "outside-screen", ""}));
    EXPECT_TRUE(one.Matches({"credits", "ZozuvaButton:BACK", "not-drawn", ""}));
    EXPECT_FALSE(one.Matches({"more-games", "ZozuvaButton:BACK", "not-drawn", ""}));
}

// Pictures a screen lays side by side run into each other where both draw: a disc beside a
// square may meet it corner to corner, where the disc leaves its picture clear, but not where
// the disc itself lies; a picture of unknown pixels counts whole.
class ScreenPictures : public Test::RecordingFixture
{
protected:
    // A white disc of radius 14 in the middle of a clear 32 x 32 picture.
    static std::vector<uint32_t> Disc()
    {
        std::vector<uint32_t> disc(32 * 32, 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if ((x - 16) * (x - 16) + (y - 16) * (y - 16) <= 14 * 14)
                    disc[size_t(y) * 32 + size_t(x)] = 0xFFFFFFFF;
        return disc;
    }
};

TEST_F(ScreenPictures, PicturesThatDrawIntoTheSamePixelsAreAFault)
{
    std::vector<uint32_t> square(32 * 32, 0xFF2040C0);
    std::vector<uint32_t> disc = Disc();
    Image squareImage(PixelFormat_RGBA8888, 32, 32, square.data());
    Image discImage(PixelFormat_RGBA8888, 32, 32, disc.data());
    const TRect<int> whole(0, 0, 32, 32);
    const struct
    {
        Image* mSecond;
        int mX;
        int mY;
        bool mFault;
    } cases[] = {
        {&discImage, 40, 0, false},  // apart
        {&discImage, 28, 28, false}, // the disc's clear corner over the square's
        {&discImage, 20, 0, true},   // the disc's side over the square
        {nullptr, 28, 28, true},     // unknown pixels
    };
    for (const auto& c : cases)
    {
        const std::vector<PlacedPicture> pictures = {{"square", &squareImage, whole, 0, 0},
                                                     {"other", c.mSecond, whole, c.mX, c.mY}};
        const std::vector<ScreenFault> faults = PictureOverlaps("menu", "MainMenu", pictures);
        EXPECT_EQ(!faults.empty(), c.mFault) << c.mX << ", " << c.mY;
        if (!faults.empty())
        {
            EXPECT_EQ(faults[0].mWidget, "MainMenu:square");
            EXPECT_EQ(faults[0].mCheck, "picture-overlap");
            EXPECT_NE(faults[0].mWhat.find("MainMenu:other"), std::string::npos) << faults[0].mWhat;
        }
    }
}

// A screen's buttons stay off its characters: a button over a character's clear corner or over
// a picture that is no character is no fault, one over what the character draws is.
TEST_F(ScreenPictures, AButtonOverACharacterIsAFault)
{
    std::vector<uint32_t> disc = Disc();
    Image discImage(PixelFormat_RGBA8888, 32, 32, disc.data());
    const TRect<int> whole(0, 0, 32, 32);
    const struct
    {
        bool mCharacter;
        TRect<int> mButton;
        bool mFault;
    } cases[] = {
        {true, TRect<int>(40, 0, 20, 10), false},   // beside it
        {true, TRect<int>(28, 28, 20, 10), false},  // over its clear corner
        {true, TRect<int>(10, 24, 20, 10), true},   // over its lower half
        {false, TRect<int>(10, 24, 20, 10), false}, // over a picture that is no character
    };
    for (const auto& c : cases)
    {
        const std::vector<PlacedPicture> pictures = {{"character", &discImage, whole, 0, 0, c.mCharacter}};
        const std::vector<ScreenFault> faults =
            CoveredCharacters("menu", "MainMenu", pictures, {{"ZozuvaButton:Stats", c.mButton}});
        EXPECT_EQ(!faults.empty(), c.mFault) << c.mButton.mX << ", " << c.mButton.mY;
        if (!faults.empty())
        {
            EXPECT_EQ(faults[0].mWidget, "ZozuvaButton:Stats");
            EXPECT_EQ(faults[0].mCheck, "picture-covered");
            EXPECT_NE(faults[0].mWhat.find("MainMenu:character"), std::string::npos) << faults[0].mWhat;
        }
    }
}

// A foreground (the evening's hills) lies over what is drawn before it by design: it runs into no
// picture, but drawn after a character it may not cover what the character draws; a character
// drawn after it stands in front of it.
TEST_F(ScreenPictures, AForegroundOverACharacterDrawnBeforeItIsAFault)
{
    std::vector<uint32_t> disc = Disc();
    // A hill strip clear in its top half.
    std::vector<uint32_t> hill(64 * 16, 0);
    for (size_t i = hill.size() / 2; i < hill.size(); ++i)
        hill[i] = 0xFF603080;
    Image discImage(PixelFormat_RGBA8888, 32, 32, disc.data());
    Image hillImage(PixelFormat_RGBA8888, 64, 16, hill.data());
    const PlacedPicture front{"front", &hillImage, TRect<int>(0, 0, 64, 16), 0, 24, false, true};
    const struct
    {
        bool mCharacter;
        int mY;
        bool mHillFirst;
        bool mFault;
    } cases[] = {
        {true, -8, false, false}, // above the hill strip
        {true, 0, false, false},  // over the strip's clear top only
        {true, 8, false, true},   // its lower half behind the hill
        {true, 8, true, false},   // drawn in front of the hill
        {false, 8, false, false}, // a picture that is no character
    };
    for (const auto& c : cases)
    {
        const PlacedPicture character{"character", &discImage, TRect<int>(0, 0, 32, 32),
                                      16,          c.mY,       c.mCharacter};
        const std::vector<PlacedPicture> pictures = c.mHillFirst
                                                        ? std::vector<PlacedPicture>{front, character}
                                                        : std::vector<PlacedPicture>{character, front};
        EXPECT_TRUE(PictureOverlaps("menu", "MainMenu", pictures).empty()) << c.mY;
        const std::vector<ScreenFault> faults = CoveredCharacters("menu", "MainMenu", pictures, {});
        EXPECT_EQ(!faults.empty(), c.mFault) << c.mY << (c.mHillFirst ? " behind" : "");
        if (!faults.empty())
        {
            EXPECT_EQ(faults[0].mWidget, "MainMenu:front");
            EXPECT_EQ(faults[0].mCheck, "picture-covered");
            EXPECT_NE(faults[0].mWhat.find("MainMenu:character"), std::string::npos) << faults[0].mWhat;
        }
    }
}

// A caption keeps 8 points inside the face its button's picture draws: the button less the clear
// sides the bundle names for the picture, kept whole in the corners of the 3 x 3 box however wide
// the button. A button without a picture holds its caption anywhere inside it.
TEST_F(ScreenPictures, ACaptionPastTheFaceOfItsPictureIsAFault)
{
    std::vector<uint32_t> pixels(200 * 168, 0xFF2040C0);
    Image picture(PixelFormat_RGBA8888, 200, 168, pixels.data());
    Image* const bound = IMAGE_DLG_BUTTON3;
    IMAGE_DLG_BUTTON3 = &picture;
    const std::map<std::string, int> said{{"IMAGE_DLG_BUTTON3_CLEAR_LEFT", 33},
                                          {"IMAGE_DLG_BUTTON3_CLEAR_RIGHT", 33}};
    const auto bundle = [&said](const std::string& name)
    {
        const auto it = said.find(name);
        return it != said.end() ? it->second : 0;
    };
    const auto silent = [](const std::string&) { return 0; };
    Veze::Test::FakeFont font(16, 20); // 10 pixels a character
    const struct
    {
        int mWidth;
        int mCharacters;
        int mOffsetX;
        bool mSaid; // the bundle names the picture's clear sides
        int mSlice; // the width of one state's slice of the picture (0: the whole picture)
        bool mFault;
    } cases[] = {
        {200, 11, 0, true, 0, false},  // 110 from x 45 to 155, inside 33 + 8 .. 167 - 8
        {200, 12, 0, true, 0, true},   // 120 from x 40
        {200, 18, 0, false, 0, false}, // a picture the bundle says nothing of: 180 inside 8 .. 192
        {200, 19, 0, false, 0, true},
        {200, 11, 5, true, 0, true},   // moved right to end at 160
        {300, 21, 0, true, 0, false},  // wider: the sides stay 33, 210 from x 45
        {300, 22, 0, true, 0, true},
        {200, 14, 0, true, 60, false}, // corners of 20: only 20 of the sides show clear
        {200, 15, 0, true, 60, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mWidth) + " " + std::to_string(c.mCharacters));
        DialogButton button(&picture, 1000, nullptr);
        button.Resize(0, 0, c.mWidth, 56);
        button.SetFont(&font);
        button.mLabel = VezeString(size_t(c.mCharacters), L'x');
        button.mTextOffsetX = c.mOffsetX;
        if (c.mSlice > 0)
            button.mNormalRect = TRect<int>(0, 0, c.mSlice, 56);
        const std::string fault = CaptionFault(button, c.mSaid ? std::function<int(const std::string&)>(bundle)
                                                              : std::function<int(const std::string&)>(silent));
        EXPECT_EQ(!fault.empty(), c.mFault) << fault;
    }
    DialogButton plain(nullptr, 1000, nullptr);
    plain.Resize(0, 0, 140, 56);
    plain.SetFont(&font);
    plain.mLabel = L"fourteen chars";
    EXPECT_EQ(CaptionFault(plain, bundle), "") << "a button without a picture is face all over";
    plain.mLabel += L"!";
    EXPECT_NE(CaptionFault(plain, bundle), "");
    IMAGE_DLG_BUTTON3 = bound;
}

// The texts a run shows are read as a mouse player reads them: a word of touching is a fault of
// the text, whether the table or the asker wrote it; other words that hold one are not.
TEST(ScreenTexts, AWordOfTouchingIsAFault)
{
    const struct
    {
        const wchar_t* mText;
        const char* mWord;
    } cases[] = {
        {L"Not You? Click Here", nullptr},
        {L"Not You? Tap Here", "tap"},
        {L"Use your ^00ff00^finger^oldclr^ to help aim!", "finger"},
        {L"Double-tap to exit", "tap"},
        {L"Touch the Camera icon", "touch"},
        {L"The guide touches it twice", "touches"},
        {L"Swiped it!", "swiped"},
        {L"A tapestry of taper pegs", nullptr},
    };
    for (const auto& c : cases)
    {
        ScreenChecker checker({});
        DuzuLoc table;
        table.GetString(7, c.mText);
        const std::vector<ScreenFault> faults = checker.Finish("tips");
        if (c.mWord == nullptr)
        {
            EXPECT_TRUE(faults.empty()) << faults.front().mWhat;
            continue;
        }
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].mWidget, "text@7");
        EXPECT_EQ(faults[0].mCheck, "touch-word");
        EXPECT_EQ(faults[0].mWhat.rfind("says \"" + std::string(c.mWord) + "\"", 0), 0u) << faults[0].mWhat;
    }
}

// A text shows the table's wording, or its asker's default where the table has none; the table
// says "peg" where the game's defaults say "zid" (or "Ziv"), and rewords others for the desktop.
// A text shown that still says "zid" is a fault of the text; one the table words otherwise is
// not, nor are words that only hold the letters.
TEST(ScreenTexts, ATextShownIsReadForZid)
{
    const struct
    {
        const wchar_t* mAsked;
        const wchar_t* mTable; // null: no entry, the default is shown
        bool mFault;
    } cases[] = {
        {L"Hit a non-blue zid first, then another non-blue zid.",
         L"Hit a non-blue peg first, then another non-blue peg.", false},
        {L"You have ^FF8800^ONE ORANGE ZID^oldclr^ to go!", L"You have ^FF8800^ONE ORANGE PEG^oldclr^ to go!",
         false},
        {L"Zids, zid's and ZIDs", L"Pegs, peg's and PEGs", false},
        {L"%s x %d Ziv", L"%s x %d Peg", false},
        {L"Touch the fire button to fire the ball.", L"Click the FIRE button to fire the ball.", false},
        {L"The purple zid", L"The purple ball", false},
        {L"The purple zid", nullptr, true},
        {L"The purple peg", L"The purple zid", true},
        {L"%s x %d Ziv", nullptr, true},
        {L"Zidane and ZidInfo by the Zivu-Z-Idur", nullptr, false},
    };
    for (const auto& c : cases)
    {
        ScreenChecker checker({});
        DuzuLoc table;
        if (c.mTable != nullptr)
            table.SetString(7, c.mTable, true);
        table.GetString(7, c.mAsked);
        const std::vector<ScreenFault> faults = checker.Finish("help-2");
        ASSERT_EQ(faults.size(), c.mFault ? 1u : 0u) << WStringToString(c.mAsked);
        if (c.mFault)
        {
            EXPECT_EQ(faults[0].mWidget, "text@7");
            EXPECT_EQ(faults[0].mCheck, "text");
        }
    }
}

// A screen that waits for the player keeps playing: more than 5 s of silence at a stretch is a
// fault of the state it ends in (or that it reaches); shorter pauses between sounds are not.
TEST(ScreenSound, ALongSilenceIsAFault)
{
    constexpr int kRate = 100;
    const struct
    {
        std::vector<double> mSeconds; // silence and sound in turn, silence first
        bool mFault;
    } cases[] = {
        {{4.9, 1, 4.9}, false},
        {{0, 1, 5.5}, true},
        {{5.5, 1}, true},
        {{0, 30}, false},
    };
    for (const auto& c : cases)
    {
        ScreenChecker checker({});
        for (size_t part = 0; part < c.mSeconds.size(); ++part)
        {
            const std::vector<float> samples(static_cast<size_t>(c.mSeconds[part] * kRate) * 2,
                                             part % 2 == 0 ? 0.0f : 0.25f);
            checker.AddSound(samples.data(), samples.size(), kRate);
        }
        const std::vector<ScreenFault> faults = checker.Finish("name");
        ASSERT_EQ(faults.size(), c.mFault ? 1u : 0u) << c.mSeconds.front();
        if (c.mFault)
        {
            EXPECT_EQ(faults[0].mCheck, "silence");
        }
    }
}

// The mixer's limiter pins a sum louder than full scale at full scale (give or take the rounding
// of its gain), so a sample there is a fault of the state the sound comes before, counted; a loud
// mix below it is not. The run's count goes on across the states.
TEST(ScreenSound, SamplesAtFullScaleAreAFault)
{
    const struct
    {
        std::vector<float> mSamples;
        long mAtFullScale;
    } cases[] = {
        {{0.5f, -0.95f, 0.9999f, -0.9999f}, 0},
        {{1.0f, -1.0f, 0.5f, 0.25f}, 2},
        {{0.99999994f, 0.2f, -0.99998f, 0.1f}, 2},
    };
    for (const auto& c : cases)
    {
        ScreenChecker checker({});
        checker.AddSound(c.mSamples.data(), c.mSamples.size(), 100);
        checker.AddSound(c.mSamples.data(), c.mSamples.size(), 100);
        const std::vector<ScreenFault> faults = checker.Finish("results");
        EXPECT_EQ(checker.FullScaleSamples(), 2 * c.mAtFullScale) << c.mSamples[2];
        if (c.mAtFullScale == 0)
        {
            EXPECT_TRUE(faults.empty()) << faults.front().mWhat;
            continue;
        }
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].mState, "results");
        EXPECT_EQ(faults[0].mWidget, "sound");
        EXPECT_EQ(faults[0].mCheck, "sound");
        EXPECT_EQ(faults[0].mWhat, std::to_string(2 * c.mAtFullScale) + " samples at full scale");
        EXPECT_TRUE(checker.Finish("next").empty()) << "counted once, at the state it comes before";
        EXPECT_EQ(checker.FullScaleSamples(), 2 * c.mAtFullScale);
    }
}

} // namespace
} // namespace Veze
