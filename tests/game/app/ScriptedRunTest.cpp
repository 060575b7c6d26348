// The program's scripted runs: the command line, the script's reading and stepping, when a
// screen's picture is taken, and the pictures of a headless run.
#include "game/app/ScriptedRun.h"
#include "game/app/RunOptions.h"

#include "framework/graphics/ImageLib.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/PlayerInfo.h"
#include "game/kit/ZozuvaButton.h"
#include "game/screens/LoadingScreen.h"
#include "tests/support/GameDriver.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/StandInBundle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace Veze
{
namespace
{

TEST(RunOptionsTest, ReadsTheOptionsAndRefusesWhatItDoesNotKnow)
{
    // What a good command line must give. In a refused row only mGood counts: the other fields are
    // fillers that are never compared.
    struct Case
    {
        std::vector<std::string> mArgs;
        bool mGood;
        int mFrames;
        std::string mScript;
        std::string mShots;
        bool mHeadless;
    };
    // The refused numbers fail in different ways: below zero, with letters after the digits, and
    // too large for a 32-bit int (99999999999 against 2147483647). An option at the end of the
    // line without its value is refused, and so is an empty script name, which could not be told
    // from no script at all.
    const Case cases[] = {
        {{}, true, 0, "", "", false},
        {{"--frames", "120", "--screenshot-dir", "out"}, true, 120, "", "out", false},
        {{"--headless", "--script", "run.txt"}, true, 0, "run.txt", "", true},
        {{"--frames", "-3"}, false, 0, "", "", false},
        {{"--frames", "12x"}, false, 0, "", "", false},
        {{"--frames", "99999999999"}, false, 0, "", "", false},
        {{"--frames"}, false, 0, "", "", false},
        {{"--script", ""}, false, 0, "", "", false},
        {{"--screenshot-dir"}, false, 0, "", "", false},
        {{"--fullscreen"}, false, 0, "", "", false},
        {{"--help"}, true, 0, "", "", false},
    };
    for (const Case& c : cases)
    {
        // Fresh for each row, so a value read from one command line cannot make the next one pass.
        RunOptions options;
        std::string error;
        const std::string args = ::testing::PrintToString(c.mArgs);
        ASSERT_EQ(ParseRunOptions(c.mArgs, &options, &error), c.mGood) << args;
        // A refusal must come with a message; what it leaves in the options is not checked, so
        // callers should not count on it.
        if (!c.mGood)
        {
            EXPECT_FALSE(error.empty()) << args;
            continue;
        }
        EXPECT_EQ(options.mFrames, c.mFrames) << args;
        EXPECT_EQ(options.mScript, c.mScript) << args;
        EXPECT_EQ(options.mScreenshotDir, c.mShots) << args;
        EXPECT_EQ(options.mHeadless, c.mHeadless) << args;
        EXPECT_EQ(options.mHelp, c.mArgs == std::vector<std::string>{"--help"}) << args;
    }
}

TEST(RunScriptTest, RefusesLinesItCannotRunNamingTheLine)
{
    const struct
    {
        const char* mScript;
        const char* mError;
    } cases[] = {
        {"tap 10 10\nfly 3", "line 2: unknown step"},
        {"tap 1024 10", "line 1: tap"},
        {"tap 10", "line 1: tap"},
        {"tap nan 5", "line 1: tap"},
        {"doubletap 10", "line 1: doubletap"},
        {"doubletap 10 10 10", "line 1: doubletap"},
        {"wait -1", "line 1: wait"},
        {"wait 1 2", "line 1: wait"},
        {"until MainMenu soon", "line 1: until"},
        {"shot ../../etc/x", "line 1: shot"},
        {"key 32 -2", "line 1: key"},
        {"type", "line 1: type"},
        {"\nrepeat 3\ntap 1 1", "line 2: repeat without end"},
        {"end", "line 1: end without repeat"},
        {"repeat 0\nend", "line 1: repeat"},
        {"if", "line 1: if takes"},
        {"if Board\nrepeat 2\nend", "line 1: if without end"},
        {"autoplay soon", "line 1: autoplay"},
        {"autoplay 30 pegs", "line 1: autoplay"},
        {"autoplay pegs -1", "line 1: autoplay"},
        {"autoplay 30 20 pegs 1", "line 1: autoplay"},
        {"autoplay 30 goals 1", "line 1: autoplay"},
        {"fire", "line 1: fire"},
        {"fire 1.5", "line 1: fire"},
        {"fire 1 30 2", "line 1: fire"},
        {"playdown", "line 1: playdown"},
        {"playdown -1", "line 1: playdown"},
        {"playdown 1.5", "line 1: playdown"},
        {"playdown 100", "line 1: playdown"},
        {"playdown 2 soon", "line 1: playdown"},
        {"playdown 2 30 9", "line 1: playdown"},
        {"tap green 0", "line 1: tap green"},
        {"tap green 2x", "line 1: tap green"},
        {"tap green 1 2", "line 1: tap green"},
        {"tap greenest", "line 1: tap green"},
    };
    for (const auto& c : cases)
    {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(ParseRunScript(c.mScript, &steps, &error)) << c.mScript;
        // With 0 as its start, rfind can match only at the front, so this asks whether the error
        // begins with the expected words.
        EXPECT_EQ(error.rfind(c.mError, 0), 0u) << c.mScript << " gave " << error;
        // Also after good lines: "tap 10 10" before "fly 3" is not handed back, so no caller can
        // run the first half of a refused script.
        EXPECT_TRUE(steps.empty());
    }
}

// Runs the player frame by frame (30 a second) until it is finished or the time is up, and
// returns the actions with the time each came at.
std::vector<std::pair<double, ScriptAction>> Play(const std::string& script, const std::string& screen,
                                                  double seconds)
{
    // Parsing is checked with EXPECT because gtest's ASSERT macros return without a value and this
    // function has one to return.
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(ParseRunScript(script, &steps, &error)) << error;
    ScriptPlayer player(std::move(steps));
    std::vector<std::pair<double, ScriptAction>> actions;
    // The time is worked out from the frame number, not added up, so no rounding gathers over a
    // long run. The last frame falls on the time limit itself: 10 seconds are frames 0 to 300. The
    // screen on top stays the same throughout, so an "until" is met at once or not at all.
    for (int frame = 0; frame <= seconds * 30 && !player.Finished(); ++frame)
        for (ScriptAction& action : player.Advance(frame / 30.0, screen))
            actions.emplace_back(frame / 30.0, action);
    return actions;
}

TEST(RunScriptTest, StepsComeAtTheirTimesAndLoopsRepeat)
{
    // MainMenu is the second name of the "until", so that step passes at once. The wait puts the
    // first tap at 1.0 s and the half second inside the loop puts the second at 1.5 s. The closing
    // "tap 5 5" stands after the quit to show that it is never handed out.
    const auto actions = Play("# a comment\n"
                              "until Board|MainMenu 5\n"
                              "wait 1 # seconds\n"
                              "repeat 2\n"
                              "  tap 100 200\n"
                              "  wait 0.5\n"
                              "end\n"
                              "type Ann Lee\n"
                              "key 32 0.2\n"
                              "shot menu\n"
                              "quit\n"
                              "tap 5 5\n",
                              "MainMenu", 10);
    // Two taps of two events each make four, then the text, key down, key up, the shot and the
    // quit. The count must hold before the entries are read by index, hence the ASSERT.
    ASSERT_EQ(actions.size(), 9u);
    EXPECT_EQ(actions[0].second.mEvent.mType, HostEvent::TouchBegan);
    EXPECT_EQ(actions[0].second.mEvent.mX, 100);
    EXPECT_EQ(actions[0].second.mEvent.mY, 200);
    // The tolerance is a little more than one frame, 1/30 s or about 0.033, since an action can
    // only come on a frame.
    EXPECT_NEAR(actions[0].first, 1.0, 0.05);
    EXPECT_EQ(actions[1].second.mEvent.mType, HostEvent::TouchEnded);
    EXPECT_EQ(actions[2].second.mEvent.mType, HostEvent::TouchBegan);
    EXPECT_NEAR(actions[2].first, 1.5, 0.05);
    EXPECT_EQ(actions[4].second.mEvent.mType, HostEvent::TextInput);
    // The text is the rest of the line, its inner space included, and arrives as one event.
    EXPECT_EQ(actions[4].second.mEvent.mText, "Ann Lee");
    EXPECT_EQ(actions[5].second.mEvent.mType, HostEvent::KeyDown);
    EXPECT_EQ(actions[6].second.mEvent.mType, HostEvent::KeyUp);
    EXPECT_EQ(actions[6].second.mEvent.mKey, 32);
    // The second number of a key step is how long the key is held: the release waits for it, so
    // the two events fall on different frames.
    EXPECT_NEAR(actions[6].first - actions[5].first, 0.2, 0.05);
    EXPECT_EQ(actions[7].second.mKind, ScriptAction::TakeShot);
    EXPECT_EQ(actions[7].second.mText, "menu");
    EXPECT_EQ(actions[8].second.mKind, ScriptAction::QuitRun);
    EXPECT_EQ(actions.back().second.mKind, ScriptAction::QuitRun) << "nothing after quit";
}

// A double tap is two taps in one moment at one point, the second counting two, as a window's
// double click comes.
TEST(RunScriptTest, ADoubleTapIsTwoTapsTheSecondCountingTwo)
{
    // Four touch events, and the quit the player adds when a script runs out.
    const auto actions = Play("wait 1\ndoubletap 300 400\n", "Board", 3);
    ASSERT_EQ(actions.size(), 5u);
    const HostEvent::Type types[] = {HostEvent::TouchBegan, HostEvent::TouchEnded, HostEvent::TouchBegan,
                                     HostEvent::TouchEnded};
    // The release carries the same count as the press before it, so both halves of the second tap
    // say 2.
    const int counts[] = {1, 1, 2, 2};
    for (size_t i = 0; i < 4; ++i)
    {
        const HostEvent& e = actions[i].second.mEvent;
        EXPECT_EQ(e.mType, types[i]) << i;
        EXPECT_EQ(e.mTapCount, counts[i]) << i;
        EXPECT_EQ(e.mX, 300) << i;
        EXPECT_EQ(e.mY, 400) << i;
        EXPECT_NEAR(actions[i].first, 1.0, 0.05) << i;
    }
    EXPECT_EQ(actions[4].second.mKind, ScriptAction::QuitRun);
}

TEST(RunScriptTest, PickAnswersThePhotoPickerWithAFileOrACancel)
{
    // The path runs to the end of the line: the space inside it is kept and the one after it
    // dropped. The word "cancel" turns into an empty text, which is how the action says that no
    // picture was chosen.
    const auto actions = Play("pick /tmp/my photos/beach.jpg \npick cancel\n", "MainMenu", 1);
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0].second.mKind, ScriptAction::AnswerPicker);
    EXPECT_EQ(actions[0].second.mText, "/tmp/my photos/beach.jpg");
    EXPECT_EQ(actions[1].second.mKind, ScriptAction::AnswerPicker);
    EXPECT_EQ(actions[1].second.mText, "");
    EXPECT_EQ(actions[2].second.mKind, ScriptAction::QuitRun) << "the run ends with its script";
    std::vector<ScriptStep> steps;
    std::string error;
    // A bare "pick" is refused, not read as a cancel, so an empty answer can come only from the
    // word itself.
    EXPECT_FALSE(ParseRunScript("pick\n", &steps, &error));
    EXPECT_NE(error.find("pick takes"), std::string::npos) << error;
}

TEST(RunScriptTest, AScreenThatDoesNotComeFailsTheRunAfterItsTime)
{
    // TrophyRoom never comes, so at 2 s the player hands out a failure and is done: the tap does
    // not follow, nor does the quit that ends a good script. The message names the screen that was
    // on top instead.
    const auto actions = Play("until TrophyRoom 2\ntap 1 1\n", "MainMenu", 10);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].second.mKind, ScriptAction::Fail);
    EXPECT_NEAR(actions[0].first, 2.0, 0.05);
    EXPECT_NE(actions[0].second.mText.find("MainMenu is"), std::string::npos) << actions[0].second.mText;
}

TEST(RunScriptTest, AnIfRunsItsStepsOnlyWhenItsScreenIsOnTop)
{
    // An "if" looks at the screen once and does not wait as an "until" does. Each tap has its own
    // x, so the list of x values shows which blocks ran.
    const std::string script = "if Board|StoryScreen\n"
                               "  tap 1 1\n"
                               "end\n"
                               "repeat 3\n"
                               "  if MainMenu\n"
                               "    tap 2 2\n"
                               "  end\n"
                               "end\n"
                               "tap 3 3\n";
    // On MainMenu the first block is skipped and the inner one runs in each of the three rounds,
    // giving 2, 2, 2 and then 3. With no screen on top both are skipped, and the run goes on to
    // the last tap.
    const struct
    {
        const char* mScreen;
        std::vector<float> mTapped;
    } cases[] = {
        {"Board", {1, 3}},
        {"MainMenu", {2, 2, 2, 3}},
        {"", {3}},
    };
    for (const auto& c : cases)
    {
        std::vector<float> tapped;
        // Only the presses are gathered: a tap also hands out a release, which would list it
        // twice.
        for (const auto& [time, action] : Play(script, c.mScreen, 5))
            if (action.mEvent.mType == HostEvent::TouchBegan)
                tapped.push_back(action.mEvent.mX);
        EXPECT_EQ(tapped, c.mTapped) << c.mScreen;
    }
}

TEST(RunScriptTest, AutoplayAndFireHandTheRunOverBeforeTheStepsAfterThemStart)
{
    // Without a number of seconds the limit is 600. A count of -1 means that no goal was set,
    // which keeps it apart from 0, a goal a script may ask for. The first number after "fire" is
    // its count and the second its seconds, whereas "autoplay" takes the seconds first.
    const struct
    {
        const char* mStep;
        ScriptAction::Kind mKind;
        double mSeconds;
        int mCount;
    } cases[] = {
        {"autoplay 30", ScriptAction::Autoplay, 30, -1},
        {"autoplay", ScriptAction::Autoplay, 600, -1},
        {"autoplay pegs 2", ScriptAction::Autoplay, 600, 2},
        {"autoplay 90 pegs 0", ScriptAction::Autoplay, 90, 0},
        {"fire 1", ScriptAction::Fire, 600, 1},
        {"fire 0 45", ScriptAction::Fire, 45, 0},
    };
    for (const auto& c : cases)
    {
        // The player only hands the play over and does not carry it out, so here the script moves
        // on without a game behind it.
        const auto actions = Play(std::string(c.mStep) + "\nwait 1\nshot fever\n", "Board", 5);
        ASSERT_EQ(actions.size(), 3u) << c.mStep;
        EXPECT_EQ(actions[0].second.mKind, c.mKind) << c.mStep;
        EXPECT_EQ(actions[0].second.mSeconds, c.mSeconds) << c.mStep;
        EXPECT_EQ(actions[0].second.mCount, c.mCount) << c.mStep;
        // The action carries its script line, so whoever carries out the play can say which step
        // it belongs to.
        EXPECT_EQ(actions[0].second.mText, "line 1");
        EXPECT_EQ(actions[1].second.mKind, ScriptAction::TakeShot);
        // The comparison is strict on purpose: a wait begun on the frame of the handover would
        // bring the shot exactly 30 frames later, at 1.0 s, and fail here.
        EXPECT_GT(actions[1].first - actions[0].first, 1.0) << c.mStep << ": the wait starts once the play has ended";
    }
}

TEST(RunScriptTest, PlaydownIsAnAutoplayThatEndsAtItsBallsLeft)
{
    // Both steps give the same kind of action and differ in mBalls. It is -1 for a plain autoplay,
    // since 0 is a limit of its own: "playdown 0 45" plays until no ball is left, or for 45 s.
    const struct
    {
        const char* mScript;
        double mSeconds;
        int mBalls;
    } cases[] = {
        {"autoplay 30\n", 30, -1},
        {"autoplay pegs 2\n", 600, -1},
        {"playdown 2\n", 600, 2},
        {"playdown 0 45\n", 45, 0},
    };
    for (const auto& c : cases)
    {
        const auto actions = Play(std::string(c.mScript) + "wait 1\nshot end\n", "Board", 5);
        ASSERT_EQ(actions.size(), 3u) << c.mScript;
        EXPECT_EQ(actions[0].second.mKind, ScriptAction::Autoplay) << c.mScript;
        EXPECT_EQ(actions[0].second.mSeconds, c.mSeconds) << c.mScript;
        EXPECT_EQ(actions[0].second.mBalls, c.mBalls) << c.mScript;
    }
}

TEST(RunScriptTest, ATapOnAGreenZidNamesWhichOne)
{
    const auto actions = Play("tap green\nwait 1\ntap green 2 # the second\n", "Board", 5);
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0].second.mKind, ScriptAction::TapGreen);
    EXPECT_EQ(actions[0].second.mCount, 1);
    EXPECT_EQ(actions[1].second.mCount, 2);
    EXPECT_EQ(actions[1].second.mText, "line 3");
}

// A run ends with its script: the last step done, the player hands out the quit that a quit
// step would (once, and not after a failure, which ends the run itself).
TEST(RunScriptTest, TheRunEndsWithItsLastStep)
{
    // The screen on top is MainMenu, so "until Board 1" runs out after a second and the list ends
    // with the failure, without shot or quit. A script that has its own quit does not get a second
    // one. Each tap in the loop counts as two events, four for the two rounds.
    const struct
    {
        const char* mScript;
        std::vector<ScriptAction::Kind> mKinds;
    } cases[] = {
        {"wait 1\nshot menu\n", {ScriptAction::TakeShot, ScriptAction::QuitRun}},
        {"shot menu\nquit\n", {ScriptAction::TakeShot, ScriptAction::QuitRun}},
        {"autoplay 30\n", {ScriptAction::Autoplay, ScriptAction::QuitRun}},
        {"until Board 1\nshot menu\n", {ScriptAction::Fail}},
        {"repeat 2\n  tap 1 1\nend\n",
         {ScriptAction::SendEvent, ScriptAction::SendEvent, ScriptAction::SendEvent, ScriptAction::SendEvent,
          ScriptAction::QuitRun}},
    };
    for (const auto& c : cases)
    {
        std::vector<ScriptAction::Kind> kinds;
        for (const auto& [time, action] : Play(c.mScript, "MainMenu", 5))
            kinds.push_back(action.mKind);
        EXPECT_EQ(kinds, c.mKinds) << c.mScript;
    }
}

// Every run of scripts/runs/ (the README's examples and the check scripts' parts) comes to its end
// when the screens it waits for come: here each screen the script names comes on top in turn, a
// frame each, so every "until" is met and every "if" sees screens it names and screens it does not.
TEST(RunScriptTest, EveryRunOfTheRunsFolderComesToItsEnd)
{
    // Counts the scripts read, so that a folder without any does not pass as a success.
    int runs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Veze::Test::SourceRoot() + "/scripts/runs"))
    {
        if (entry.path().extension() != ".txt")
            continue;
        ++runs;
        const std::string name = entry.path().filename().string();
        std::vector<ScriptStep> steps;
        std::string error;
        ASSERT_TRUE(ParseRunScript(Veze::Test::ReadFile(entry.path().string()), &steps, &error))
            << name << ": " << error;
        // The empty name comes first for two reasons: the list is never empty when the frame
        // number is taken modulo its size, and each "if" meets a moment when none of its screens
        // is on top.
        std::vector<std::string> screens{""};
        for (const ScriptStep& step : steps)
            if (step.mKind == ScriptStep::Until || step.mKind == ScriptStep::If)
                for (size_t from = 0; from <= step.mText.size();)
                {
                    // Past the last bar, find gives npos, which min turns into the length of the
                    // text. "Board|MainMenu" has 14 characters: the first round takes 0 to 5 and
                    // goes on from 6, the second takes 6 to 14 and sets 15, which ends the loop.
                    const size_t bar = std::min(step.mText.find('|', from), step.mText.size());
                    screens.push_back(step.mText.substr(from, bar - from));
                    from = bar + 1;
                }
        // The steps are moved into the player here, so the screen names have to be gathered before
        // this line.
        ScriptPlayer player(std::move(steps));
        std::vector<ScriptAction::Kind> ends;
        // An hour of script time, 108000 frames, which pass without any real waiting. A script
        // that needs longer counts as one that does not end.
        for (int frame = 0; frame < 3600 * 30 && ends.empty(); ++frame)
            for (const ScriptAction& action : player.Advance(frame / 30.0, screens[frame % screens.size()]))
                if (action.mKind == ScriptAction::QuitRun || action.mKind == ScriptAction::Fail)
                    ends.push_back(action.mKind);
        // Exactly one quit: a failure, or an empty list after the hour, both fail here.
        EXPECT_EQ(ends, std::vector<ScriptAction::Kind>{ScriptAction::QuitRun}) << name << " does not end";
    }
    EXPECT_GT(runs, 0);
}

TEST(ScreenSettleTest, OnePicturePerVisitOnceTheScreenHasStayed)
{
    // The third frame in a row with the same screen brings the picture. The first A gives it at
    // its third frame and no more while it stays. B is gone after two frames and gets none. A is
    // then a new visit and is pictured again at its third frame. The empty name also lasts three
    // frames, but no screen is no picture.
    ScreenSettle settle(3);
    std::string shots;
    for (const char* screen : {"", "", "", "A", "A", "A", "A", "A", "B", "B", "A", "A", "A"})
        shots += settle.OnFrame(screen) ? "x" : ".";
    EXPECT_EQ(shots, ".....x......x");
}

// A headless run of the game with the screenshot folder set: the settled screens are written as
// pictures of the landscape frame the player sees.
TEST(ScriptedRunEndToEndTest, WritesTheSettledScreensAsTheLandscapeFrame)
{
    // Both folders are declared before the driver and so are removed after it: the game and the
    // run may still use them while they shut down.
    Veze::Test::TempDir bundleDir("e2e-bundle");
    Veze::Test::TempDir shots("e2e-shots");
    Veze::Test::GameDriverOptions options;
    options.mBundleDir = Veze::Test::EndToEndBundle(bundleDir.Path());
    Veze::Test::GameDriver game(options);
    ASSERT_TRUE(game.Start()) << "no headless display";
    // Without steps, the run has only the settled screens to take. It is not named again below,
    // but must stay alive through the ticks, for the pictures are written while it exists.
    ScriptedRun run(game.Shell(), {}, shots.Path(), false);
    game.WaitForLoadingThread();
    for (int frame = 0; frame < 60; ++frame)
        game.Ticks(3);

    std::vector<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(shots.Path()))
        pictures.push_back(entry.path());
    ASSERT_FALSE(pictures.empty());
    const std::string name = TopScreenName();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(pictures.back().filename().string().substr(3), "-" + name + ".png");

    // The last screen once more, to compare with the frame's pixels.
    const std::string path = shots.Path() + "/now.png";
    // No tick runs between this picture and the pixels read below, so both show the same frame.
    ASSERT_TRUE(WriteFramePicture(game.Shell(), path));
    std::unique_ptr<ImageLib::Image> picture(ImageLib::GetPNGImage(path));
    ASSERT_NE(picture, nullptr);
    // The size is asserted because the index below is built on rows of 1024 pixels; another size
    // would read the wrong pixel or beyond the end.
    ASSERT_EQ(picture->mWidth, 1024);
    ASSERT_EQ(picture->mHeight, 768);
    // The points lie near the edges as well as in the middle, since the middle alone could match
    // in a picture that is turned or mirrored. Alpha is set to full on both sides, so only the
    // colours are compared.
    for (auto [x, y] : {std::pair{10, 10}, {1000, 20}, {512, 384}, {30, 740}})
        EXPECT_EQ(picture->mBits[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)] | 0xFF000000u,
                  game.Pixel(Veze::Test::Coords::Landscape, x, y) | 0xFF000000u)
            << x << "," << y;
}

// A headless run draws only the frames it takes pictures of; a run that times its frames (a
// report step) draws them all. The pictures are the same: the main menu's mode buttons take their
// captions' colours from the button font as the buttons drawn before them left it, and the checks
// of the name form before leave it otherwise.
TEST(ScriptedRunEndToEndTest, APictureIsTheSameWhetherEveryFrameIsDrawnOrNot)
{
    // The name form is checked before the menu on purpose: its redraws leave the button font in
    // another state, which is what could make the two pictures differ.
    const std::string script =
        "until LoadingScreen\nwait 1\npress ZozuvaButton@0\nuntil NewUserDialog 30\n"
        "wait 1\ncheck name\ntype Ann\nreturn\nuntil MainMenu 30\nwait 2\ncheck menu\nquit\n";
    std::string pictures[2];
    for (const bool everyFrame : {false, true})
    {
        // A new home for each round: with the player of the first round still saved, the second
        // would not be asked for a name and its script would wait in vain.
        Veze::Test::TempDir home("e2e-home");
        Veze::Test::TempDir shots("e2e-shots");
        Veze::Test::GameDriver game({.mBundleDir = Veze::Test::BundleDir(), .mHome = home.Path()});
        // Only status 3, the main menu not reached, stops the test. Zero is not asked for, because
        // the fault expected from the name form may give the run another status.
        std::vector<ScreenFault> faults;
        // The checks redraw the frame as they go (the name form's want of a drawn button is a fault).
        ASSERT_NE(game.RunScript(everyFrame ? "report start\n" + script : script, shots.Path(),
                                 std::make_unique<ScreenChecker>(std::vector<ScreenAllowance>{}), &faults),
                  3);
        // The menu is the second check of the script, hence the 02. The file is read inside the
        // loop because its folder goes away at the end of the round.
        pictures[everyFrame] = Veze::Test::ReadFile(shots.Path() + "/02-menu.png");
    }
    // Two empty reads would be equal too, so there has to be a picture before the comparison means
    // anything.
    ASSERT_FALSE(pictures[0].empty());
    // Compared inside EXPECT_TRUE so that a difference does not print the bytes of two PNG files,
    // as EXPECT_EQ would.
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the pictures differ";
}

// The README's first start, run as it stands: the player named, the main menu reached (status 3
// otherwise), and the run ends by itself with its script, well (a run that went on would hang here).
TEST(ScriptedRunEndToEndTest, TheFirstStartRunEndsWithItsScript)
{
    // An empty home makes this a first start: there is no saved player, so the game has to ask for
    // a name.
    Veze::Test::TempDir home("e2e-home");
    Veze::Test::GameDriver game({.mBundleDir = Veze::Test::BundleDir(), .mHome = home.Path()});
    std::vector<ScreenFault> faults;
    // No picture folder and no checker are given, so the status speaks for the script alone and
    // has to be 0, not merely something other than 3.
    EXPECT_EQ(game.RunScript(Veze::Test::ReadFile(Veze::Test::SourceRoot() + "/scripts/runs/first-start.txt"),
                             "", nullptr, &faults),
              0)
        << "3: the main menu did not come";
}

// A script waits for the name dialog and types into it: the dialog counts as come once it stands
// still and its name field has the focus, so the name is not lost while it slides in.
TEST(ScriptedRunEndToEndTest, TypesIntoTheNameDialogItHasWaitedFor)
{
    Veze::Test::TempDir home("e2e-home");
    Veze::Test::GameDriverOptions options;
    options.mBundleDir = Veze::Test::BundleDir();
    options.mHome = home.Path();
    Veze::Test::GameDriver game(options);
    ASSERT_TRUE(game.Start()) << "no headless display";
    game.WaitForLoadingThread();
    DaraduvovApp& app = game.App();
    auto* loading = dynamic_cast<LoadingScreen*>(app.mLoadingScreen);
    ASSERT_NE(loading, nullptr);
    // The button can be tapped only once it is shown, so the test waits for that before the
    // script's clock starts.
    ASSERT_TRUE(game.RunUntil([&] { return loading->mPlayButton->mVisible; }, 300));
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(
        ParseRunScript("until NewUserDialog 10\ntype Ann\nreturn\nuntil MainMenu 10\n", &steps, &error))
        << error;
    // The run is made before the tap, so its "until" is already waiting when the dialog begins to
    // come in, which is the moment the test is about.
    ScriptedRun run(game.Shell(), steps, "", false);
    game.TapWidget(*loading->mPlayButton);
    // A frame each tick: the script steps on the frames.
    for (int tick = 0; tick < 1500 && run.Status() == 0 && app.mCurPlayer == nullptr; ++tick)
        game.Ticks(1);
    // Still 0 because the loop stops at the new player; a dialog that never counted as come would
    // have failed the run after 10 seconds.
    EXPECT_EQ(run.Status(), 0);
    ASSERT_NE(app.mCurPlayer, nullptr);
    // The whole name is compared, since keys typed too early would drop only its first letters.
    EXPECT_EQ(app.mCurPlayer->mName, "Ann");
}

} // namespace
} // namespace Veze
