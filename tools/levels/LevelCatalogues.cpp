// Catalogue texts.
#include "tools/levels/LevelCatalogues.h"

#include "tools/content/Cast.h"
#include "tools/levels/LevelPlan.h"

#include "framework/util/StringUtil.h"

#include <sstream>

namespace Veze::Levels
{
namespace
{

using Content::CastMember;
using Content::kCast;

// Each stage's title and the story told before it; the speaker is a character of the cast.
struct StageStory
{
    const char* mTitle;
    int mSpeaker;
    const char* mStory;
    const char* mLevelTip; // shown before the stage's first level
};

const StageStory kStories[kStages] = {
    {"The Meadow School", 0,
     "Welcome to the meadow! Aim the launcher, click fire and light every orange peg before your balls run "
     "out.",
     "Clear all the orange pegs to finish a level."},
    {"Pelko's Bounce House", 1,
     "Two balls are better than one. Light a green peg and I will split your next shot in two!",
     "Green pegs wake up your helper's power."},
    {"Sesk's Garden", 2, "My pyramid grows under the bucket. Balls that slip past it roll right back in.",
     "The bucket at the bottom gives a free ball."},
    {"Grumbo's Quarry", 3, "Things start to move from here on. Watch them turn before you fire!",
     "Moving shapes keep their rhythm: time your shot."},
    {"Morven's Lagoon", 4, "Hold the fire button and my flippers throw the ball back up the board.",
     "Orbits and pendulums swing back where they started."},
    {"Quillard's Night Walk", 5,
     "Bricks curve like the moon. A ball that falls off the bottom comes back once with my help.",
     "Bricks light up just like pegs."},
    {"Vora's Ember Fields", 6, "Sparks fly over the fields. Let my flowers light the pegs you cannot reach.",
     "Purple pegs are worth extra points."},
    {"Haskel's Crystal Caves", 7,
     "Spin my wheel and see what luck brings. The caves echo every lucky bounce.",
     "Long shots across the board earn style points."},
    {"Glimr's Starry Loom", 8,
     "A fireball burns through pegs without bouncing. Aim it down a line of orange!",
     "A free ball on the last shot can save a level."},
    {"Zo's Storm Garden", 9, "Breathe. The zen shot finds a path when the storm hides it.",
     "Slow down, watch the movers, then fire."},
    {"Oskra's Summit", 10, "Lightning jumps from peg to peg. One last climb to the summit!",
     "The last orange peg starts the finale."},
    {"The Coral Coast", 5, "A new journey begins by the sea. The tides move everything a little.",
     "Some levels start with moving pegs."},
    {"Reef Wheel", 1, "Bubbles lift, currents loop. Keep two balls in the water if you can.",
     "Watch the current loops before you aim."},
    {"The Dune Sea", 2, "Sand shifts under the arches. My pyramid stands firm.",
     "Arches hide orange pegs behind them."},
    {"Sun Dial Desert", 3, "Time your shots to the sun dial. Every turn of the shadow opens a path.",
     "Turning shapes open and close gaps."},
    {"Copper Works", 4, "Gears and pistons everywhere. My flippers fit right in.",
     "Bricks on pistons move together."},
    {"The Boiler Room", 8, "It is getting hot in here. Fire through the steam!",
     "A fireball clears a whole row."},
    {"Misty Marsh", 6, "Frogs sing, reeds sway. Flowers bloom where the ball has been.",
     "Flower power lights the nearest orange pegs."},
    {"Bog Lanterns", 7, "Lanterns flicker in the fen. Luck favours a brave shot.",
     "The wheel may grant any power."},
    {"Cloud Harbor", 9, "Kites and balloons drift by. Aim calmly between them.",
     "Use the walls for bank shots."},
    {"The Northern Loom", 0, "The aurora weaves long paths. My guide shows where they lead.",
     "The guide shows the first bounce."},
    {"The Comet Forge", 10, "Stars are forged here. Chain the lightning through the nebula!",
     "Chain lightning jumps between pegs."},
    {"The Celestial Clock", 9, "The last stage. Every gear turns toward the grand finale.",
     "Every level can be cleared: keep trying."},
};

// The next levels of each edition's first stage have lines of their own too, each beside the
// picture of what that level brings in: the second level's dialog opens on the help page about
// zooming, then shows its line beside the goal pegs (the first edition) or the green pegs (the
// second); the third level's stands beside the green pegs (the first edition) or the purple peg
// (the second), the fourth's beside the purple peg (the first edition) or the portrait of the
// stage's character, Drosk, whose power is the Super Guide (the second edition's instructions
// pictures end a level sooner). The rules bring in each kind of peg on the level that shows it.
struct LevelTip
{
    int mStage;
    int mLevel; // from 1, as the catalogue numbers a stage's levels
    const char* mTip;
};
const LevelTip kLevelTips[] = {
    {0, 2, "Clear orange pegs to raise your score multiplier."},
    {0, 3, "Green pegs join in now: each one wakes a power."},
    {0, 4, "The purple peg pays a bonus. It moves every turn."},
    {kFirstEditionStages, 2, "Light a green peg to wake up your helper's power."},
    {kFirstEditionStages, 3, "Catch the purple peg for bonus points each turn."},
    {kFirstEditionStages, 4, "Green pegs wake the Super Guide to show the way."},
};

const char* const kTips[] = {
    "Click anywhere on the board to aim there.",
    "Drag the wheel or press the arrow keys to fine-tune your aim.",
    "Orange pegs must all be cleared to win the level.",
    "The moving bucket returns your ball for free.",
    "Each green peg wakes your helper's power.",
    "A shot worth 25,000 points or more earns a Free Ball.",
    "The purple peg is worth far more than a blue one.",
    "Watch moving shapes for a whole turn before you fire.",
    "Bank shots off the side walls reach hidden pegs.",
    "Ace a level by beating its ace score.",
    "Unused balls give a bonus at the end of a level.",
    "The finale buckets score the most in the middle.",
};

// The credits page's column: headings (shown brighter) over the lines under them. The page
// scrolls it, so it may run longer than the page is high.
struct CreditLine
{
    bool mHeading;
    const char* mText;
};
const CreditLine kCredits[] = {
    {true, "Daraduvov"},
    {false, "Designed and built by the Daraduvov team"},
    {false, ""},
    {true, "Game Design"},
    {false, "The launcher, the pegs and the fever"},
    {false, "Eleven characters and their powers"},
    {false, ""},
    {true, "Programming"},
    {false, "The board and its physics"},
    {false, "The computer opponent"},
    {false, "Screens, dialogs and menus"},
    {false, "Replays and saved games"},
    {false, ""},
    {true, "Levels"},
    {false, "Drawn by our own level designer"},
    {false, "Two editions, twenty-three stages"},
    {false, ""},
    {true, "Pictures"},
    {false, "Painted by our picture generator"},
    {false, "Characters, boards and trophy rooms"},
    {false, ""},
    {true, "Sound and Music"},
    {false, "Made by our sound generator"},
    {false, "Every chime, pop and fanfare"},
    {false, ""},
    {true, "Texts"},
    {false, "Stories, tips and help pages"},
    {false, ""},
    {true, "Testing"},
    {false, "Thousands of shots, fired again and again"},
    {false, "Every screen visited, every button pressed"},
    {false, ""},
    {true, "Special Thanks"},
    {false, "Our families and friends"},
    {false, "Everyone who played the early builds"},
    {false, ""},
    {true, "Thanks for playing!"},
};

// The ending page's credits lists, one for each award it presents (the first edition: the
// adventure won, then every challenge, then every level cleared too, then every level aced; the
// second edition: one to four progress trophies). Each list opens with its own greeting, the
// player's name ("@") and the trophy's picture ("$"), then the credits as the credits page has them.
const char* const kEndingGreetings[2][4] = {
    {"The adventure is won!", "Every challenge is won!", "Every challenge and every level!",
     "Every level aced!"},
    {"Your first progress trophy!", "Your second progress trophy!", "Your third progress trophy!",
     "All four progress trophies!"},
};

// Challenge templates: each page draws five, with levels from its own edition.
enum class Kind
{
    Score,
    Clear,
    Duel,
    Style,
    Power,
    FewBalls,
    MoreOrange,
    Marathon,
    NoBucket,
    LowGravity,
};

const char* const kPageNames[20] = {
    "Warm Up",      "Sharp Shooter", "Rival Rumble", "Style School", "Power Play",
    "Tight Budget", "Orange Flood",  "Marathon",     "Sea Trials",   "Sand Games",
    "Gear Grind",   "Marsh Mayhem",  "Sky High",     "Frozen Feats", "Star Struck",
    "Grand Tour",   "Master Class",  "Lucky Streak", "Night Shift",  "Hall of Fame",
};

const char* KindTitle(Kind kind)
{
    switch (kind)
    {
    case Kind::Score:
        return "High Score";
    case Kind::Clear:
        return "Clean Sweep";
    case Kind::Duel:
        return "Duel";
    case Kind::Style:
        return "Style Show";
    case Kind::Power:
        return "Power Surge";
    case Kind::FewBalls:
        return "Thrifty";
    case Kind::MoreOrange:
        return "Orange Rush";
    case Kind::Marathon:
        return "Marathon";
    case Kind::NoBucket:
        return "No Safety Net";
    default:
        return "Moon Gravity";
    }
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Writes the ending page's list NUMBER (1 to 5 in the catalogue): the greeting, the name, the
// trophy and the credits, in the page's styles (0 and 1 large, 2 a gap, none small).
void WriteEndingCredits(std::ostream& out, int number, const char* greeting)
{
    out << "    Credit: " << number << ", " << Quoted(greeting) << ", 0\n";
    out << "    Credit: " << number << ", " << Quoted("@") << ", 1\n";
    out << "    Credit: " << number << ", " << Quoted("$") << "\n";
    for (const CreditLine& credit : kCredits)
    {
        if (credit.mText[0] == '\0')
            out << "    Credit: " << number << ", " << Quoted("") << ", 2\n";
        else
            out << "    Credit: " << number << ", " << Quoted(credit.mText) << (credit.mHeading ? ", 1" : "")
                << "\n";
    }
}

// A level of the edition by a running number.
const LevelPlan& EditionLevel(bool second, int n)
{
    const int first = second ? kFirstEditionStages * kLevelsPerStage : 0;
    const int count =
        second ? (kStages - kFirstEditionStages) * kLevelsPerStage : kFirstEditionStages * kLevelsPerStage;
    return AllLevelPlans()[static_cast<size_t>(first + n % count)];
}

void WriteChallenge(std::ostringstream& out, int page, int slot)
{
    const bool second = page >= 8;
    const Kind kind = static_cast<Kind>((page * 3 + slot * 7) % 10);
    const int n = page * 5 + slot;
    const LevelPlan& level = EditionLevel(second, n * 3 + 1);
    const CastMember& hero = kCast[static_cast<size_t>((n * 5) % kCast.size())];
    const CastMember& rival = kCast[static_cast<size_t>((n * 7 + 3) % kCast.size())];
    out << "  Trophy " << Quoted(std::string(KindTitle(kind)) + ": " + level.mDisplayName) << " {\n";
    out << "    Id: " << (second ? 2000 : 1000) + n + 1 << "\n";
    const int scale = 1 + page % 8;
    switch (kind)
    {
    case Kind::Score:
        out << "    Levels: " << level.mName << "\n    ScoreReq: " << 60000 + 15000 * scale << "\n";
        // Numbers the player reads carry their thousands separators, as the game's own do.
        out << "    Desc: \"Score more than " << WStringToString(CommaSeperate(60000 + 15000 * scale))
            << " points on " << level.mDisplayName << ".\"\n";
        break;
    case Kind::Clear:
        out << "    Levels: " << level.mName << "\n    ClearLevel: true\n";
        out << "    Desc: \"Clear every peg on " << level.mDisplayName << ", not only the orange ones.\"\n";
        break;
    case Kind::Duel:
        out << "    Levels: " << level.mName << "\n    Characters: " << hero.mName
            << "\n    Opponents: " << rival.mName << "\n    OpponentDifficulty: " << (page < 10 ? 0 : 1)
            << "\n";
        out << "    Desc: \"Beat " << rival.mName << " in a duel on " << level.mDisplayName << ".\"\n";
        break;
    case Kind::Style:
        out << "    Levels: pick\n    StyleShots: LongShot, " << (page % 2 ? "SkillShot" : "FreeballFrenzy")
            << "\n";
        out << "    Desc: \"Make a long shot and a " << (page % 2 ? "skill shot" : "free ball frenzy")
            << " on any level.\"\n";
        break;
    case Kind::Power:
        out << "    Levels: " << level.mName << "\n    Characters: " << hero.mName
            << "\n    Powerups: " << hero.mPower << "=" << std::hex << 2 + page % 3 << std::dec
            << ", MagicHat=1\n";
        out << "    Desc: \"Start " << level.mDisplayName << " with extra " << hero.mPowerText
            << " charges and a magic hat.\"\n";
        break;
    case Kind::FewBalls:
        out << "    Levels: " << level.mName << "\n    Balls: " << 8 - page % 3 << "\n";
        out << "    Desc: \"Clear " << level.mDisplayName << " with only " << 8 - page % 3 << " balls.\"\n";
        break;
    case Kind::MoreOrange:
    {
        // More goal pegs than a level's usual 25, but no more than the level has pegs for, with
        // three to spare for the green and purple ones: the rules make only as many goal pegs as
        // there are candidates. The levels these fall on have 32 pegs or more.
        const int goals = 27 + page % 3;
        out << "    Levels: " << level.mName << "\n    NumOrange: " << goals << "\n";
        out << "    Desc: \"Clear " << goals << " orange pegs on " << level.mDisplayName << ".\"\n";
        break;
    }
    case Kind::Marathon:
        // Each level must be cleared: a lost one costs a life and is played again.
        out << "    Levels: " << level.mName << ", rand, rand2\n    Lives: 3\n    ScoreReset: true\n";
        out << "    Desc: \"Clear three levels in a row with three lives.\"\n";
        break;
    case Kind::NoBucket:
        out << "    Levels: " << level.mName << "\n    NoFreeballs: true\n    FreeballCovered: true\n";
        out << "    Desc: \"Clear " << level.mDisplayName << " with the bucket closed.\"\n";
        break;
    default:
        out << "    Levels: " << level.mName << "\n    GravityMod: 0.8\n    Powerups: TripleScore=1\n";
        out << "    Desc: \"Clear " << level.mDisplayName << " under light gravity with a triple score.\"\n";
        break;
    }
    out << "  }\n";
}

} // namespace

std::string StageCatalogueText()
{
    std::ostringstream out;
    const std::vector<LevelPlan>& plans = AllLevelPlans();
    for (int stage = 0; stage < kStages; ++stage)
    {
        const StageStory& story = kStories[stage];
        out << "\nStage " << Quoted(story.mTitle) << " {\n";
        for (const LevelPlan& plan : plans)
            if (plan.mStage == stage)
                out << "    Level: " << plan.mName << ", " << Quoted(plan.mDisplayName) << ", "
                    << plan.mAceScore << "\n";
        out << "    Dialog: 1, " << Quoted(story.mLevelTip) << ", " << Quoted(story.mTitle) << "\n";
        for (const LevelTip& tip : kLevelTips)
            if (tip.mStage == stage)
                out << "    Dialog: " << tip.mLevel << ", " << Quoted(tip.mTip) << ", "
                    << Quoted(story.mTitle) << "\n";
        // The story page: the title and its speaker, then the story as a player reads it before
        // winning the adventure and after one, two and three wins (the first edition), or the
        // story and a second page (the second edition).
        out << "    StageDialog: 1, " << Quoted(story.mTitle) << ", " << story.mSpeaker << "\n";
        out << "    StageDialog: 2, " << Quoted(story.mStory) << "\n";
        if (stage < kFirstEditionStages)
        {
            static const char* const kReturns[] = {"Welcome back! ", "Here again? Good! ",
                                                   "You know the way by now. "};
            for (int wins = 0; wins < 3; ++wins)
                out << "    StageDialog: " << wins + 3 << ", "
                    << Quoted(kReturns[wins] + std::string(story.mStory)) << "\n";
        }
        else
        {
            // The page types the second text straight after the story: it brings its own space.
            out << "    StageDialog: 3, " << Quoted(std::string(" ") + story.mLevelTip) << "\n";
        }
        if (stage == kFirstEditionStages - 1)
        {
            // The credits follow the stage's closing text after a record of one space.
            out << "    Credit: 2, " << Quoted(" ") << "\n";
            for (const CreditLine& credit : kCredits)
                out << "    Credit: 2, " << Quoted(credit.mText) << (credit.mHeading ? ", 1" : "") << "\n";
        }
        // The edition's last stage holds its ending page's credits: lists 1, 3 and 4 after their
        // story texts (list 2 is the credits page's and serves the ending page's second award as it
        // is); the second edition's list 4 has no story text, so a blank record stands first.
        if (stage == kFirstEditionStages - 1)
        {
            for (int award : {0, 2, 3})
                WriteEndingCredits(out, award + 1, kEndingGreetings[0][award]);
        }
        else if (stage == kStages - 1)
        {
            out << "    Credit: 4, " << Quoted(" ") << "\n";
            for (int award = 0; award < 4; ++award)
                WriteEndingCredits(out, award + 1, kEndingGreetings[1][award]);
        }
        out << "}\n";
    }
    out << "\n";
    for (const char* tip : kTips)
        out << "Tip: " << Quoted(tip) << "\n";
    return out.str();
}

std::string ChallengeCatalogueText()
{
    std::ostringstream out;
    for (int page = 0; page < 20; ++page)
    {
        out << "\nPage " << Quoted(kPageNames[page]) << " {\n";
        out << "  Desc: " << Quoted(std::string("Challenges of the ") + kPageNames[page] + " page.") << "\n";
        out << "  SmallDesc: " << Quoted(kPageNames[page]) << "\n";
        for (int slot = 0; slot < 5; ++slot)
            WriteChallenge(out, page, slot);
        out << "}\n";
    }
    return out.str();
}

} // namespace Veze::Levels
