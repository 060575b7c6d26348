// Catalogue texts.
#include "tools/levels/LevelCatalogues.h"

#include "game/kit/ZozuvaCommon.h"
#include "tools/levels/Cast.h"
#include "tools/levels/LevelDesigner.h"
#include "tools/levels/LevelPlan.h"
#include "tools/levels/LocalizedTexts.h"

#include "framework/util/StringUtil.h"
#include "game/data/NameTables.h"
#include "game/data/TrophyMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/RulesText.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <sstream>
#include <string>

namespace Veze::Levels
{
namespace
{

using Content::CastMember;
using Content::kCast;

// Each stage's title and the story told before it, in the voice of the character the stage puts
// in play (GetCharacterForStage): it promises that character's power only, and none where the
// player chooses the character; a text that names the power names the green peg that starts it.
// The second edition's story page shows its story and its level tip after the edition is won too,
// when the player brings a character of their choice: there the power comes "with me at your
// side" (or "with me"). What it says of the levels, the stage's levels hold.
struct StageStory
{
    const char* mTitle;
    const char* mStory;
    const char* mLevelTip; // shown before the stage's first level
};

const StageStory kStories[kStages] = {
    {"The Meadow School",
     "Welcome to the meadow! Aim the launcher, click fire and light every orange peg before your balls run "
     "out.",
     "Clear all the orange pegs to finish a level."},
    {"Pelko's Bounce House",
     "Two balls are better than one. Light a green peg and a second ball springs out of it!",
     "Green pegs wake up your character's power."},
    {"Sesk's Garden",
     "Light a green peg and my pyramid grows under the bucket. Balls that slip past it roll right back in.",
     "The bucket at the bottom gives a free ball."},
    {"Grumbo's Quarry", "Things start to move here: watch them before you fire!",
     "Moving shapes keep their rhythm: time your shot."},
    {"Morven's Lagoon",
     "Light a green peg, then hold the mouse button: my flippers throw the ball back up the board.",
     "Circling pegs come back where they started: wait for yours."},
    {"Quillard's Night Walk",
     "Bricks curve like the moon. After a green peg, a ball that falls off the bottom comes back once "
     "with my help.",
     "Bricks light up just like pegs."},
    {"Vora's Ember Fields",
     "Sparks fly over the fields. Hit a green peg and my flowers light the orange pegs nearest to it.",
     "Purple pegs are worth extra points."},
    {"Haskel's Crystal Caves",
     "Light a green peg and my Lucky Spin turns: see what luck brings. The caves echo every lucky bounce.",
     "Long shots across the board earn style points."},
    {"Glimr's Starry Loom",
     "Light a green peg and your next ball turns to fire: it burns through pegs without bouncing. Aim "
     "it down a line of orange!",
     "A free ball on the last shot can save a level."},
    {"Zo's Storm Garden", "Breathe. After a green peg, my Zen Ball finds a path when the storm hides it.",
     "Slow down, watch the movers, then fire."},
    {"The Last Summit",
     "One last climb to the summit! Choose the character you like best and light every orange peg.",
     "The last orange peg starts the finale."},
    {"The Coral Coast",
     "A new journey begins by the sea. With me at your side, a green peg wakes my guide to show where your "
     "ball will bounce.",
     "Nothing moves on the coast yet."},
    {"Reef Wheel",
     "Bubbles lift, currents loop. With me at your side, a green peg brings a second ball to join the first: "
     "keep both in the water!",
     "Pegs circle round and round: watch them come back!"},
    {"The Dune Sea",
     "The sun beats down on the dunes. With me at your side, a green peg brings a ball that slips off the "
     "bottom back once from the top.",
     "A shape turns under the arch: time your shot."},
    {"Sun Dial Desert",
     "Time your shots to the sun dial. With me at your side, a green peg grows my pyramid under the "
     "bucket to send back the balls that slip past it.",
     "Bricks join the pegs here: they light up just the same."},
    {"Copper Works",
     "Gears turn and pistons slide. With me at your side, a green peg sets off my Space Blast to light "
     "the pegs all around it!",
     "Some bricks rock to and fro with the machines."},
    {"The Boiler Room",
     "It is getting hot in here. With me at your side, light a green peg, then hold the mouse button: my "
     "flippers bat the ball back up through the steam.",
     "Gears turn and bricks rock: time your shot."},
    {"Misty Marsh",
     "Reeds sway in the mist. With me at your side, every green peg you light makes my flowers bloom.",
     "With me, a green peg's Flower Power lights the nearest orange pegs."},
    {"Bog Lanterns",
     "Lanterns flicker in the fen. With me at your side, after a green peg your next ball turns to fire and "
     "burns straight through the pegs in its way.",
     "With me, a green peg makes a fireball: aim it down a line of orange pegs."},
    {"Cloud Harbor",
     "Kites and balloons drift by. With me at your side, a green peg turns my Lucky Spin: a Magic Hat, a "
     "Score Tripler or the power of a character you have met.",
     "Use the walls for bank shots."},
    {"The Northern Loom",
     "The aurora weaves long paths. Breathe: with me at your side, after a green peg my Zen Ball finds the "
     "path for you.",
     "Watch every moving part for a whole turn before you fire."},
    {"The Comet Forge",
     "Stars are forged here. With me at your side, a green peg sends my Chain Lightning through the nebula!",
     "With me, a green peg's Chain Lightning jumps between pegs."},
    {"The Celestial Clock",
     "The last stage. The sky turns like a clock toward the grand finale: choose the character you like "
     "best.",
     "Every level can be cleared: keep trying."},
};

// The words a first-edition stage says once the adventure is won, after the greeting of a
// return: the player then brings a character of their choice, so they promise no power.
const char* const kReturnWisdom[kFirstEditionStages] = {
    "Light every orange peg before your balls run out.",
    "Two green pegs in one shot earn a Style Shot.",
    "The moving bucket gives a free ball for every ball it catches.",
    "Watch what moves before you fire.",
    "A shot that misses every peg may still win a free ball on a coin flip.",
    "The purple peg pays a bonus: catch it before it moves.",
    "The fewer orange pegs are left, the more each peg is worth.",
    "Long shots across the board earn style points.",
    "A free ball on the last shot can save a level.",
    "Breathe, aim, then let the ball go.",
    "Pick the character you like best and light every orange peg.",
};

// The character a stage puts in play, in the game's own table; -1 where the player chooses.
int StageCharacter(int stage)
{
    const bool second = stage >= kFirstEditionStages;
    const int character = GetCharacterForStage(second ? stage - kFirstEditionStages : stage, second ? 1 : 0);
    return character < static_cast<int>(kCast.size()) ? character : -1;
}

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
    {0, kPowerPegsFirstLevel[0] + 1, "Green pegs join in now: each one wakes a power."},
    {0, kScorePegFirstLevel[0] + 1, "The purple peg pays a bonus. Hitting pegs moves it."},
    {kFirstEditionStages, kPowerPegsFirstLevel[1] + 1, "Light a green peg to wake your character's power."},
    {kFirstEditionStages, kScorePegFirstLevel[1] + 1, "Catch the purple peg for bonus points each turn."},
    {kFirstEditionStages, 4, "Green pegs wake the Super Guide to show the way."},
};

const std::string kTips[] = {
    "Click anywhere on the board to aim there.",
    "Turn the mouse wheel a notch at a time to fine-tune your aim.",
    "Orange pegs must all be cleared to win the level.",
    "The moving bucket returns your ball for free.",
    "Each green peg wakes your character's power.",
    WStringToString(CommaSeperate(kExtraBallThresholds[0])) +
        " points on one shot earn a Free Ball; style points don't count.",
    "The purple peg is worth far more than a blue one.",
    "Watch moving shapes for a whole turn before you fire.",
    "Bank shots off the side walls reach hidden pegs.",
    "Ace a level by beating its ace score.",
    "Unused balls give a bonus at the end of a level.",
    "The bonus buckets score the most in the middle.",
};

// A count in words, as the credits write it ("twenty-three"), from 1 to 99.
std::string CountInWords(int n)
{
    static const char* const kOnes[20] = {"",        "one",     "two",       "three",    "four",
                                          "five",    "six",     "seven",     "eight",    "nine",
                                          "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                          "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* const kTens[10] = {"",      "",      "twenty",  "thirty", "forty",
                                          "fifty", "sixty", "seventy", "eighty", "ninety"};
    if (n < 20)
        return kOnes[n];
    return std::string(kTens[n / 10]) + (n % 10 != 0 ? std::string("-") + kOnes[n % 10] : std::string());
}

std::string Capitalised(std::string text)
{
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// The credits page's column: headings (shown brighter) over the lines under them. The page
// scrolls it, so it may run longer than the page is high. The counts of the cast, the editions
// and their stages are the tables' own.
struct CreditLine
{
    bool mHeading;
    std::string mText;
};
const CreditLine kCredits[] = {
    {true, "Daraduvov"},
    {false, "Designed and built by the Daraduvov team"},
    {false, ""},
    {true, "Game Design"},
    {false, "The launcher, the pegs and the fever"},
    {false, Capitalised(CountInWords(static_cast<int>(kCast.size()))) + " characters and their powers"},
    {false, ""},
    {true, "Programming"},
    {false, "The board and its physics"},
    {false, "The computer opponent"},
    {false, "Screens, dialogs and menus"},
    {false, "Replays and saved games"},
    {false, ""},
    {true, "Levels"},
    {false, "Drawn by our own level designer"},
    {false, Capitalised(CountInWords(PackOfStage(kStages - 1) + 1)) + " editions, " + CountInWords(kStages) +
                " stages"},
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
        return "Head Start"; // "Power Surge!" is a style shot's title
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

// Writes the head of the ending page's list NUMBER (1 to 5 in the catalogue): the greeting, the
// name and the trophy, in the page's styles (0 and 1 large, none small).
void WriteEndingHead(std::ostream& out, int number, const char* greeting)
{
    out << "    Credit: " << number << ", " << Quoted(greeting) << ", 0\n";
    out << "    Credit: " << number << ", " << Quoted("@") << ", 1\n";
    out << "    Credit: " << number << ", " << Quoted("$") << "\n";
}

// Writes the ending page's list NUMBER: its head, then the credits (style 2 a gap).
void WriteEndingCredits(std::ostream& out, int number, const char* greeting)
{
    WriteEndingHead(out, number, greeting);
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

// A text as the game shows it: the shipped table's wording of text ID, else the game's own
// ENGLISH, without the exclamation mark a notice ends with.
std::string ShownText(int id, const char* english)
{
    std::string text = english;
    for (const Content::LocalizedText& entry : Content::AllLocalizedTexts())
        if (entry.mId == id)
            text = entry.mText;
    while (!text.empty() && text.back() == '!')
        text.pop_back();
    return text;
}

// A style shot's name as the game shows it when the shot is made.
std::string StyleShotName(const char* catalogueName)
{
    int shot = 0;
    while (shot < NUM_STYLESHOTS && StringToWString(catalogueName) != styleshot_names[shot])
        ++shot;
    int textId = 0;
    const char* english = nullptr;
    if (!StyleShotTitle(shot, &textId, &english))
        return catalogueName;
    return ShownText(textId, english);
}

// The power type of a cast member's power.
int PowerType(const CastMember& member)
{
    int type = 0;
    while (type < NUM_POWERUPS && StringToWString(member.mPower) != powerup_names[type])
        ++type;
    return type;
}

// The rules put the player's character in play for a catalogue id above 0 only: the first
// character of the cast (id 0) cannot be fixed by a challenge.
bool CanBeFixed(size_t id)
{
    return id > 0;
}

// The cast member from START on (in cast order, round) that OK accepts.
size_t NextCast(size_t start, const std::function<bool(size_t)>& ok)
{
    size_t id = start % kCast.size();
    while (!ok(id))
        id = (id + 1) % kCast.size();
    return id;
}

void WriteChallenge(std::ostringstream& out, int page, int slot)
{
    const bool second = PackOfPage(page) == 1;
    const Kind kind = static_cast<Kind>((page * 3 + slot * 7) % 10);
    const int n = page * kChallengesPerPage + slot;
    const LevelPlan& level = EditionLevel(second, n * 3 + 1);
    const std::string& where = level.mDisplayName;
    const size_t rivalId = static_cast<size_t>((n * 7 + 3) % kCast.size());
    const CastMember& rival = kCast[rivalId];
    // A challenge is named for the level it is played on; a style show's level is the player's pick.
    const std::string on = kind == Kind::Style ? std::string("Pick a Level") : level.mDisplayName;
    out << "  Trophy " << Quoted(std::string(KindTitle(kind)) + ": " + on) << " {\n";
    out << "    Id: " << (second ? 2000 : 1000) + n + 1 << "\n";
    // The in-game pod names the kind of challenge in play.
    out << "    SmallDesc: " << Quoted(KindTitle(kind)) << "\n";
    const int scale = 1 + page % 8;
    // Every challenge but the duel is won only with its level cleared: the rules end it as lost
    // otherwise, whatever its other terms, so each text says so.
    switch (kind)
    {
    case Kind::Score:
        out << "    Levels: " << level.mName << "\n    ScoreReq: " << 60000 + 15000 * scale << "\n";
        // Numbers the player reads carry their thousands separators, as the game's own do.
        out << "    Desc: \"Clear " << where << " and score more than "
            << WStringToString(CommaSeperate(60000 + 15000 * scale)) << " points.\"\n";
        break;
    case Kind::Clear:
    {
        // The rules count every zid of the level, its bricks too.
        const ObjectVec objects = DesignLevel(level);
        const bool bricks =
            std::any_of(objects.begin(), objects.end(),
                        [](const SmartPtr<PhysObj>& object)
                        { return object->mZidInfo != nullptr && object->GetClass() == CLASS_BRICK; });
        out << "    Levels: " << level.mName << "\n    ClearLevel: true\n";
        out << "    Desc: \"Clear every peg" << (bricks ? " and brick" : "") << " on " << where
            << ", not only the orange pegs.\"\n";
        break;
    }
    case Kind::Duel:
    {
        // The player's character: one the rules can fix, and never the rival.
        const CastMember& hero =
            kCast[NextCast(static_cast<size_t>((n * 5) % kCast.size()),
                           [rivalId](size_t id) { return CanBeFixed(id) && id != rivalId; })];
        out << "    Levels: " << level.mName << "\n    Characters: " << hero.mName
            << "\n    Opponents: " << rival.mName << "\n    OpponentDifficulty: " << (page < 10 ? 0 : 1)
            << "\n";
        out << "    Desc: \"Play as " << hero.mName << " and beat " << rival.mName << " in a duel on "
            << where << ".\"\n";
        break;
    }
    case Kind::Style:
    {
        const char* const shots[2] = {"LongShot", page % 2 ? "SkillShot" : "FreeballFrenzy"};
        out << "    Levels: pick\n    StyleShots: " << shots[0] << ", " << shots[1] << "\n";
        out << "    Desc: \"Clear a level you pick, making these style shots on it: "
            << StyleShotName(shots[0]) << " and " << StyleShotName(shots[1]) << ".\"\n";
        break;
    }
    case Kind::Power:
    {
        // A power held as turns, so that the turns granted before the first shot count; the
        // powers that act at once at the power peg would take nothing from them.
        const CastMember& hero =
            kCast[NextCast(static_cast<size_t>((n * 5) % kCast.size()), [](size_t id)
                           { return CanBeFixed(id) && PowerHeldAsTurns(PowerType(kCast[id])); })];
        // "=" with a count grants that many turns: the rules hold one more, spent as the first turn
        // starts. The hat and the tripler are spent one a turn, from the first.
        const int turns = 2 + page % 3;
        out << "    Levels: " << level.mName << "\n    Characters: " << hero.mName
            << "\n    Powerups: " << hero.mPower << "=" << std::hex << turns << std::dec << ", MagicHat=1\n";
        out << "    Desc: \"Clear " << where << " as " << hero.mName << ", with " << hero.mPowerText
            << " for the first " << turns << " shots and the " << ShownText(707, "Magic Hat!")
            << " on the first ball.\"\n";
        break;
    }
    case Kind::FewBalls:
        out << "    Levels: " << level.mName << "\n    Balls: " << 8 - page % 3 << "\n";
        out << "    Desc: \"Clear " << where << ", starting with only " << 8 - page % 3 << " balls.\"\n";
        break;
    case Kind::MoreOrange:
    {
        // More goal pegs than a level's usual 25, but no more than the level has pegs for, with
        // three to spare for the green and purple ones: the rules make only as many goal pegs as
        // there are candidates. The levels these fall on have 32 pegs or more.
        const int goals = kGoalPegsPerLevel + 2 + page % 3;
        out << "    Levels: " << level.mName << "\n    NumOrange: " << goals << "\n";
        out << "    Desc: \"Clear " << where << " with " << goals << " orange pegs instead of "
            << kGoalPegsPerLevel << ".\"\n";
        break;
    }
    case Kind::Marathon:
        // Each level must be cleared: a lost one costs a life and is played again.
        out << "    Levels: " << level.mName << ", rand, rand2\n    Lives: 3\n    ScoreReset: true\n";
        out << "    Desc: \"Clear " << where << ", then two levels drawn at random, with three lives.\"\n";
        break;
    case Kind::NoBucket:
        // The rules then give no ball for the bucket, for a shot's big score or for a total miss.
        out << "    Levels: " << level.mName << "\n    NoFreeballs: true\n    FreeballCovered: true\n";
        out << "    Desc: \"Clear " << where
            << " with the bucket closed and no free ball at all, not even for a big shot or a total "
               "miss.\"\n";
        break;
    default:
        out << "    Levels: " << level.mName << "\n    GravityMod: 0.8\n    Powerups: TripleScore=1\n";
        out << "    Desc: \"Clear " << where << " under light gravity, with a "
            << ShownText(708, "Score Tripler") << " on the first shot.\"\n";
        break;
    }
    out << "  }\n";
}

// The stage of each level a page's challenges name (a picked or random one has none), in stage
// order.
std::vector<int> PageStages(int page)
{
    std::vector<int> stages;
    const bool second = PackOfPage(page) == 1;
    for (int slot = 0; slot < kChallengesPerPage; ++slot)
    {
        if (static_cast<Kind>((page * 3 + slot * 7) % 10) == Kind::Style)
            continue;
        const int stage = EditionLevel(second, (page * kChallengesPerPage + slot) * 3 + 1).mStage;
        if (std::find(stages.begin(), stages.end(), stage) == stages.end())
            stages.push_back(stage);
    }
    std::sort(stages.begin(), stages.end());
    return stages;
}

// A page is named for the stages its levels come from, in the edition's order: a run of three or
// more stages that follow one another by its first and last, others one by one ("A, B & C"). A name an
// earlier page has already takes the page's round after a comma ("Round 2"), so that it never reads as a
// stage's own name.
std::string PageName(int page)
{
    const auto nameOf = [](int p)
    {
        const std::vector<int> stages = PageStages(p);
        // A stage's title without its leading "The", so that a list of three still fits above the
        // page's row.
        const auto title = [](int stage)
        {
            const std::string full = kStories[stage].mTitle;
            return full.rfind("The ", 0) == 0 ? full.substr(4) : full;
        };
        const int size = static_cast<int>(stages.size());
        if (size > 2 && stages.back() - stages.front() == size - 1)
            return title(stages.front()) + " to " + title(stages.back());
        std::string name = title(stages[0]);
        for (int i = 1; i < size; ++i)
            name += (i + 1 == size ? " & " : ", ") + title(stages[static_cast<size_t>(i)]);
        return name;
    };
    const std::string name = nameOf(page);
    int round = 1;
    for (int earlier = 0; earlier < page; ++earlier)
        if (nameOf(earlier) == name)
            ++round;
    return round == 1 ? name : name + ", Round " + std::to_string(round);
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
        // The title's number is the speaker, whose colour the text takes; where the player chooses
        // the character there is none, and the page takes its own.
        out << "    StageDialog: 1, " << Quoted(story.mTitle);
        if (StageCharacter(stage) >= 0)
            out << ", " << StageCharacter(stage);
        out << "\n";
        out << "    StageDialog: 2, " << Quoted(story.mStory) << "\n";
        if (stage < kFirstEditionStages)
        {
            static const char* const kReturns[] = {"Welcome back! ", "Here again? Good! ",
                                                   "You know the way by now. "};
            for (int wins = 0; wins < 3; ++wins)
                out << "    StageDialog: " << wins + 3 << ", "
                    << Quoted(kReturns[wins] + std::string(kReturnWisdom[stage])) << "\n";
        }
        else
        {
            // The page types the second text straight after the story: it brings its own space.
            out << "    StageDialog: 3, " << Quoted(std::string(" ") + story.mLevelTip) << "\n";
        }
        if (stage == kFirstEditionStages - 1)
        {
            // List 2 is the credits page's and the ending page's for every challenge won: the
            // ending page reads the greeting, the name and the trophy from its second record on,
            // and the credits page, which shows only what follows the record of one space, leaves
            // them out.
            WriteEndingHead(out, 2, kEndingGreetings[0][1]);
            out << "    Credit: 2, " << Quoted(" ") << "\n";
            for (const CreditLine& credit : kCredits)
                out << "    Credit: 2, " << Quoted(credit.mText) << (credit.mHeading ? ", 1" : "") << "\n";
        }
        // The edition's last stage holds its ending page's credits: lists 1, 3 and 4 after their
        // story texts (list 2's are above); the second edition's list 4 has no story text, so a
        // blank record stands first.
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
    for (const std::string& tip : kTips)
        out << "Tip: " << Quoted(tip) << "\n";
    return out.str();
}

std::string ChallengeCatalogueText()
{
    std::ostringstream out;
    for (int page = 0; page < kChallengePages; ++page)
    {
        const std::string name = PageName(page);
        out << "\nPage " << Quoted(name) << " {\n";
        out << "  Desc: " << Quoted("Challenges on the levels of " + name + ".") << "\n";
        out << "  SmallDesc: " << Quoted(name) << "\n";
        for (int slot = 0; slot < kChallengesPerPage; ++slot)
            WriteChallenge(out, page, slot);
        out << "}\n";
    }
    return out.str();
}

} // namespace Veze::Levels
