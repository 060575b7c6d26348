// The numbered texts of the bundle: every text the game's screens and dialogs ask for by number
// is in the table with the wording the screen gives it (a number reused for another text shows
// the wrong words, as the statistics page once showed a name-conflict title for its best shot),
// and no number is listed twice. The player's word for the pieces on the board is "peg": every
// text whose default in the game's sources says "zid" has an entry that says "peg" instead, and
// a "zid" in the sources that is not such a default never reaches the screen. The game is played
// with a mouse: every text whose default speaks of touching (a tap, a touch, a finger, a swipe)
// has an entry in the desktop's words, and no entry speaks of touching. Each power and each thing
// has one name in every text a player reads by number (the bundle's table as the game reads it,
// and the game's defaults the table leaves as they are), in the loading screen's phrases, in the
// words painted into the pictures and in every text of the bundle's characters and of its stage
// and challenge catalogues.
#include "framework/app/AppPropertyTables.h"
#include "framework/data/PropertiesParser.h"
#include "framework/util/StringUtil.h"
#include "game/app/DaraduvovApp.h"
#include "game/app/ScreenChecks.h"
#include "game/board/ZidInfo.h"
#include "game/data/CatalogueBundle.h"
#include "game/data/StageMgr.h"
#include "game/data/StyleShot.h"
#include "game/data/TrophyMgr.h"
#include "game/kit/Edition.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/RulesText.h"
#include "game/screens/LoadingScreen.h"
#include "tests/framework/app/TestApp.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/TempDir.h"
#include "tools/content/ImageRecipes.h"
#include "tools/content/Texts.h"
#include "tools/levels/Cast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace Veze::Content
{
namespace
{

// The wording each screen gives its numbered texts.
const std::map<int, std::string>& ScreenWordings()
{
    static const std::map<int, std::string> wordings = {
        {1, "%d."},
        {2, "%d."},
        {10, "Style Shots:"},
        {11, "Best Shot:"},
        {12, "Best Fever:"},
        {13, "Total Score:"},
        {14, "Retries:"},
        {15, "Challenges Finished:"},
        {16, "Levels 100% Cleared:"},
        {17, "Trophies"},
        {20, "Replay Load Error"},
        {21, "There was an error loading the replay."},
        {22, "Ok"},
        {23, "Invalid _base Level"},
        {24, "Invalid Save Game"},
        {25, "Load Error"},
        {26, "Ok"},
        {40, "Super Guide"},
        {41, "Multiball"},
        {42, "Pyramid"},
        {43, "Space Blast"},
        {44, "Flippers"},
        {45, "Spooky Ball"},
        {46, "Flower Power"},
        {47, "Lucky Spin"},
        {48, "Fireball"},
        {49, "Zen Ball"},
        {50, "Random"},
        {59, "Random"},
        {60, "Choose a random character."},
        {63, "Name"},
        {70, "Zo Made It"},
        {73, "Total Miss!"},
        {96, "Main Menu"},
        {98, "Yay!  You beat the challenge!"},
        {99, "Trophy Menu"},
        {101, "You're doing great.  Keep up the excellent work on the next level!"},
        {102, "Continue"},
        {104, "There are %d levels left in this challenge."},
        {105, "There is 1 level left in this challenge."},
        {106, "Restart"},
        {107, "Continue"},
        {109, "Don't let this level stop you.  You can do it!"},
        {110, "\n\nThis is your last life."},
        {111, "\n\nYou have %d lives left."},
        {112, "Restart"},
        {113, "Continue"},
        {117, "Continue"},
        {119, "Next Level"},
        {121, "You didn't get more than "},
        {122, " points.\n\n"},
        {123, "You didn't clear every peg and brick on the level.\n\n"},
        {124, "You ran out of lives.\n\n"},
        {125, "Would you like to retry the challenge?"},
        {126, "Retry Challenge"},
        {128, "Retry Level"},
        {129, "Play New Level"},
        {131, "Replay Level"},
        {133, "New High Score!"},
        {134, "Total Score:"},
        {135, "Level Score:"},
        {136, "Score:"},
        {137, "Win on 1st Try:"},
        {138, "Win on 2nd Try:"},
        {139, "Win on 3rd Try:"},
        {141, "Shots:"},
        {142, "Free Balls:"},
        {143, "% Cleared:"},
        {144, "Shot Points:"},
        {145, "Fever Points:"},
        {146, "Style Points:"},
        {147, "Adventure Complete!"},
        {148, "Retries:"},
        {149, "Efficiency Bonus:"},
        {150, "Final Score:"},
        {151, "It's a Tie!"},
        {152, "%S Wins!"},
        {153, "%S Wins!"},
        {154, "Wins:"},
        {155, "Streak:"},
        {156, "Fevers:"},
        {157, "Points:"},
        {158, "%d%% More Zen!"},
        {159, "+%S Style Points"},
        {160, "+%S"},
        {161, "%S x Pegs"},
        {176, "There are four types of pegs in Daraduvov."},
        {186, "There are a few different ways to get a Free Ball."},
        {191, "There are four game modes in Daraduvov."},
        {196, "Duel Mode has slightly different rules than the single player modes."},
        {205, "What else, what else, what else?"},
        {212, "OK"},
        {215, "Instructions"},
        {216, "Controls"},
        {217, "Pegs"},
        {218, "Scoring"},
        {219, "Free Balls"},
        {220, "Game Modes"},
        {221, "Duel Mode"},
        {222, "Instant Replays"},
        {223, "Extra Tidbits"},
        {310, "Replays"},
        {311, "Options"},
        {312, "Stats"},
        {313, "Not You? Click Here"},
        {323, "More Games!"},
        {327, "MENU"},
        {328, "OPTIONS"},
        {334, "Left Handed"},
        {335, "New Level"},
        {337, "Restart Challenge"},
        {338, "Next Level"},
        {339, "Restart Level"},
        {340, "Credits"},
        {345, "Locked"},
        {346, "Ok"},
        {368, "Lucky Spin!"},
        {376, "Continue"},
        {419, "Save Game Error"},
        {420, "The save game file was corrupt."},
        {421, "OK"},
        {422, "Leave Game?"},
        {423, "Your game session will be saved upon leaving.  Do you want to continue?"},
        {424, "Leave"},
        {425, "Restart"},
        {426, "Restart Challenge?"},
        {427, "Are you sure that you want to restart the challenge?"},
        {428, "Restart Level?"},
        {429, "Are you sure that you want to restart the level?"},
        {430, "New Level?"},
        {431, "Are you sure that you want to pick a new level?"},
        {432, "New Level"},
        {433, "New Challenge?"},
        {435, "New Challenge"},
        {442, "Replays"},
        {444, "Ok"},
        {483, "Continue"},
        {493, "Player 2"},
        {494, "Computer"},
        {495, "Zoom Enabled"},
        {496, "Zoom Disabled"},
        {497, "Player 1"},
        {498, "Player 2"},
        // Worded for the desktop, where the mouse clicks.
        {512, "Click to Continue"},
        {559, "+%s Style Points"},
        {569, "Computer"},
        {570, "Player 2"},
        {577, "Levels Aced:"},
        {578, " Aced!!"},
        {579, "Ace Score:"},
        {580, "Select Game"},
        {598, "Chain Lightning"},
        {599, "Grab Trophy!"},
        {600, "Grab Trophy!"},
        {601, "Next Stage"},
        {603, "You didn't stay under "},
        {604, " points.\n\n"},
        {605, "You didn't get "},
        {606, " style points.\n\n"},
        {607, "You didn't clear all of the orange pegs on the level.\n\n"},
        {621, "Back"},
        {624, "FREE BALL SKILLS"},
        {625, "5,000 / 2,500 points"},
        {626, "Bounce the ball directly from one (and only one) peg into the Free Ball Bucket."},
        {627, "LONG SHOT"},
        {628, "25,000 / 5,000 points"},
        {629, "Hit a non-blue peg first, travel 1/3 the width of the screen and hit another non-blue peg."},
        {630, "DOUBLE LONG SHOT"},
        {631, "25,000 / 10,000 points"},
        {632, "Get a LONG SHOT, then travel 1/3 the width of the screen and hit a third non-blue peg."},
        {633, "SUPER LONG SHOT"},
        {634, "50,000 / 10,000 points"},
        {635, "Hit a non-blue peg first, travel 2/3 the width of the screen and hit another non-blue peg."},
        {636, "EXTREME SLIDE"},
        {637, "50,000 / 5,000 points"},
        {638, "Slide above a certain speed for 12 pegs."},
        {639, "OFF THE WALL"},
        {640, "25,000 / 5,000 points"},
        {641,
         "Bounce the ball off the wall, then travel a while and make a non-blue peg the first peg or brick "
         "it hits."},
        {642, "KICK THE BUCKET"},
        {643, "25,000 / 5,000 points"},
        {644, "Bounce the ball off the Free Ball Bucket to hit the final orange peg for Fever."},
        {645, "LUCKY BOUNCE"},
        {646, "25,000 / 2,500 points"},
        {647, "Bounce the ball off the Free Ball Bucket, then catch it again."},
        {648, "MAD SKILLZ"},
        {649, "25,000 /   N/A   points"},
        {650, "Have 5 balls in a row fall in the Free Ball Bucket."},
        {651, "CRAZY MAD SKILLZ"},
        {652, "100,000 /   N/A   points"},
        {653, "Have 10 balls in a row fall in the Free Ball Bucket."},
        {654, "ORANGE ATTACK"},
        {655, "50,000 / 5,000 points"},
        {656, "Hit a large percentage of the remaining orange pegs in one shot."},
        {657, "COOL CLEAR"},
        {658, "50,000 /   N/A   points"},
        {659, "Get Ultra Extreme Fever (100% pegs cleared) on a shot that hits at least two pegs."},
        {660, "MULTIBALL MADNESS"},
        {661, "25,000 / 5,000 points"},
        {662, "Get the Multiball after hitting the final orange peg for Fever."},
        {663, "FREE BALL FRENZY"},
        {664, "100,000 / 10,000 points"},
        {665, "Have more than one ball go into the Free Ball Bucket in one shot."},
        {666, "FLIPPER MANIAC"},
        {667, "25,000 / 5,000 points"},
        {668, "Bounce off a Flipper and hit at least one peg; do this four times."},
        {669, "SHOCK IT TO ME"},
        {670, "25,000 / 5,000 points"},
        {671, "Zap a dozen or more pegs with Chain Lightning."},
        {672, "EYE OF THE PYRAMID"},
        {673, "10,000 / 5,000 points"},
        {674, "Get a ball into the Free Ball Bucket without hitting the Pyramid bumpers."},
        {675, "PYRAMID PICKUP"},
        {676, "10,000 / 5,000 points"},
        {677, "Bounce a ball off the Pyramid bumpers and into the Free Ball Bucket."},
        {678, "HAT TRICK"},
        {679, "10,000 / 2,500 points"},
        {680, "Have a ball wearing the Magic Hat go into the Free Ball Bucket on a shot that hits a peg."},
        {681, "HOT STUFF"},
        {682, "25,000 / 5,000 points"},
        {689, "Style Shots"},
        {690, "More Style Shots"},
        {691, "Still More Style Shots"},
        {692, "Character Style Shots"},
        {693, "More Character Style Shots"},
        {706, "Random Powerup"},
        {707, "Magic Hat!"},
        {708, "Score Tripler"},
        {709, "Extra Ball"},
        {757, "Cancel"},
        {758, "Cancel"},
        {762, "Back"},
        {763, "Update Available!"}, // spelt right
        {764, "Yes"},
        {766, "Later"},
        {767, "Menu"}, // the update notice's one dialog-button face holds no more
        {802, "Adventure Complete"},
        {803, "New Game"},
        {1000, "ADVENTURE"},
        {1001, "QUICK PLAY"},
        {1002, "CHALLENGE"},
        {1003, "DUEL"},
        {1005, "MAIN MENU"},
        {1006, "DONE"},
        {1007, "BACK"},
        {1008, "BACK"},
        {1010, "BACK"},
        {1011, "PLAY"},
        {1014, "NEXT"},
        {1017, "Ask Later"}, // the rating prompt's dialog-button faces hold no more
        {1018, "Don't Ask"},
        {1030, "ADVENTURE"},
        {1031, "QUICK PLAY"},
        {1032, "DUEL"},
        {1033, "CHALLENGE"},
        {1120, "You didn't make every style shot the challenge asks for.\n\n"},
        {1121, "You didn't make %d different style shots.\n\n"},
    };
    return wordings;
}

TEST(TextTable, EveryNumberedTextHasItsScreensWording)
{
    std::map<int, std::string> table;
    for (const LocalizedText& text : AllLocalizedTexts())
        EXPECT_TRUE(table.emplace(text.mId, text.mText).second) << "text " << text.mId << " is listed twice";
    for (const auto& [id, wording] : ScreenWordings())
    {
        const auto found = table.find(id);
        ASSERT_NE(found, table.end()) << "text " << id << " is missing";
        EXPECT_EQ(found->second, wording) << "text " << id;
    }
}

// The help's style-shot pages give each style shot's points as the rules pay them: the points in
// single play, then in a duel, where a shot no duel makes shows "N/A". Read from the bundle as the
// game reads its texts; each row names its shot by the help's title above the points.
TEST(TextTable, EachStyleShotsHelpPointsAreTheRulesScores)
{
    struct HelpRow
    {
        int mPointsId; // the title is the number before
        const char* mTitle;
        StyleShot mShot;
    };
    const HelpRow kRows[] = {
        {625, "FREE BALL SKILLS", STYLESHOT_SKILLSHOT},
        {628, "LONG SHOT", STYLESHOT_LONGSHOT},
        {631, "DOUBLE LONG SHOT", STYLESHOT_DOUBLELONGSHOT},
        {634, "SUPER LONG SHOT", STYLESHOT_EXTRALONGSHOT},
        {637, "EXTREME SLIDE", STYLESHOT_EXTREMESLIDE},
        {640, "OFF THE WALL", STYLESHOT_WALLSHOT},
        {643, "KICK THE BUCKET", STYLESHOT_BUCKETFEVER},
        {646, "LUCKY BOUNCE", STYLESHOT_LUCKYBOUNCE},
        {649, "MAD SKILLZ", STYLESHOT_MADSKILLS},
        {652, "CRAZY MAD SKILLZ", STYLESHOT_CRAZYMADSKILLS},
        {655, "ORANGE ATTACK", STYLESHOT_ORANGEATTACK},
        {658, "COOL CLEAR", STYLESHOT_COOLCLEAR},
        {661, "MULTIBALL MADNESS", STYLESHOT_MULTIBALLMADNESS},
        {664, "FREE BALL FRENZY", STYLESHOT_FREEBALLFRENZY},
        {667, "FLIPPER MANIAC", STYLESHOT_FLIPPERMANIAC},
        {670, "SHOCK IT TO ME", STYLESHOT_SHOCKITTOME},
        {673, "EYE OF THE PYRAMID", STYLESHOT_PYRAMIDEYESHOT},
        {676, "PYRAMID PICKUP", STYLESHOT_PYRAMIDSHOT},
        {679, "HAT TRICK", STYLESHOT_HATTRICK},
        {682, "HOT STUFF", STYLESHOT_HOTSTUFF},
    };
    // No duel makes these: the run of catches starts again at every duel turn, and a board
    // cleared in a duel is no Cool Clear (the rules' own tests hold both).
    const std::set<StyleShot> kNoDuel = {STYLESHOT_MADSKILLS, STYLESHOT_CRAZYMADSKILLS, STYLESHOT_COOLCLEAR};

    Veze::Test::ResetHost();
    const Veze::Test::TempDir prefs("help-points");
    Veze::Test::TestApp app(prefs.File("prefs"));
    AppPropertyTables tables(&app);
    PropertiesParser parser(&tables);
    ASSERT_TRUE(parser.ParsePropertiesFile(Veze::Test::BundleDir() + "/properties/default.xml"));
    const auto shown = [&app](int id) { return WStringToString(app.GetLocalizedString(id, VezeString())); };
    const auto grouped = [](const std::string& digits)
    {
        std::string number;
        for (const char c : digits)
            if (c != ',')
                number += c;
        return std::stoi(number);
    };
    const std::regex line("([0-9]{1,3}(?:,[0-9]{3})*) / (?:([0-9]{1,3}(?:,[0-9]{3})*)|  N/A  ) points");
    for (const HelpRow& row : kRows)
    {
        SCOPED_TRACE(row.mTitle);
        ASSERT_EQ(shown(row.mPointsId - 1), row.mTitle);
        const std::string text = shown(row.mPointsId);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, line)) << text;
        EXPECT_EQ(grouped(m[1].str()), GetStyleShotScore(row.mShot, false, 0)) << text;
        if (kNoDuel.count(row.mShot) != 0)
            EXPECT_FALSE(m[2].matched) << text << ": no duel makes this shot";
        else
            EXPECT_TRUE(m[2].matched && grouped(m[2].str()) == GetStyleShotScore(row.mShot, true, 0)) << text;
    }
}

// A token of C++ source: a word (name or number), a string (adjacent literals joined, escapes
// read) or one punctuation character. Comments and preprocessor lines are left out.
struct SourceToken
{
    enum Kind
    {
        kWord,
        kString,
        kPunct,
    } mKind;
    std::string mText;
};

std::vector<SourceToken> LexSource(const std::string& src)
{
    std::vector<SourceToken> tokens;
    const auto addString = [&tokens](std::string text)
    {
        if (!tokens.empty() && tokens.back().mKind == SourceToken::kString)
            tokens.back().mText += text;
        else
            tokens.push_back({SourceToken::kString, std::move(text)});
    };
    const size_t n = src.size();
    bool lineStart = true;
    size_t i = 0;
    while (i < n)
    {
        const char c = src[i];
        if (c == '\n')
            lineStart = true;
        if (std::isspace(static_cast<unsigned char>(c)))
        {
            ++i;
            continue;
        }
        if (src.compare(i, 2, "//") == 0 || (lineStart && c == '#'))
        {
            // To the line's end, past continued lines of a directive.
            while (i < n && (src[i] != '\n' || (c == '#' && src[i - 1] == '\\')))
                ++i;
            continue;
        }
        lineStart = false;
        if (src.compare(i, 2, "/*") == 0)
        {
            const size_t end = src.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
            continue;
        }
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
        {
            size_t end = i;
            while (end < n && (std::isalnum(static_cast<unsigned char>(src[end])) || src[end] == '_' ||
                               (std::isdigit(static_cast<unsigned char>(c)) && src[end] == '\'')))
                ++end;
            const std::string word = src.substr(i, end - i);
            if (end < n && (src[end] == '"' || src[end] == '\'') &&
                (word == "L" || word == "u" || word == "U" || word == "u8"))
            {
                i = end; // the literal's prefix
                continue;
            }
            if (end < n && src[end] == '"' && !word.empty() && word.back() == 'R' && word.size() <= 3)
            {
                const size_t open = src.find('(', end);
                const std::string close = ")" + src.substr(end + 1, open - end - 1) + "\"";
                const size_t stop = src.find(close, open);
                addString(src.substr(open + 1, stop - open - 1));
                i = stop + close.size();
                continue;
            }
            tokens.push_back({SourceToken::kWord, word});
            i = end;
            continue;
        }
        if (c == '"' || c == '\'')
        {
            std::string text;
            size_t k = i + 1;
            for (; k < n && src[k] != c; ++k)
            {
                if (src[k] != '\\')
                {
                    text += src[k];
                    continue;
                }
                const char e = src[++k];
                text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            }
            if (c == '"')
                addString(std::move(text));
            else
                tokens.push_back({SourceToken::kWord, "'" + text + "'"});
            i = k + 1;
            continue;
        }
        tokens.push_back({SourceToken::kPunct, std::string(1, c)});
        ++i;
    }
    return tokens;
}

bool IsNumber(const std::string& text)
{
    return !text.empty() && text.size() < 9 &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// TEXT as the shipped table must word it (the screen checks' reading).
std::string WithPegs(const std::string& text)
{
    return WStringToBytes(PegWording(StringToWString(text)));
}

bool SaysZid(const std::string& text)
{
    return WithPegs(text) != text;
}

// The word of TEXT that speaks of touching, as the screen checks read it; empty when none does.
std::string TouchingWord(const std::string& text)
{
    return TouchWord(StringToWString(text));
}

struct SourceTexts
{
    // The defaults that say "zid", and those that speak of touching, given with a text number: a
    // number or a named one, a comma and a literal or a named one, as in a lookup
    // Localized(app, 508, "...") and in a table entry {626, L"..."}.
    std::map<int, std::set<std::string>> mZidDefaults;
    std::map<int, std::set<std::string>> mTouchDefaults;
    // Every default given with a text number.
    std::map<int, std::set<std::string>> mDefaults;
    // Every other literal that says "zid", with its file under the source root.
    std::set<std::pair<std::string, std::string>> mOtherZids;
};

// The game's sources (game/, framework/ and services/), read once.
const SourceTexts& ScannedSources()
{
    static const SourceTexts scanned = []
    {
        namespace fs = std::filesystem;
        const std::string root = Test::SourceRoot() + "/";
        std::map<std::string, std::vector<SourceToken>> files;
        for (const char* dir : {"game", "framework", "services"})
            for (const auto& entry : fs::recursive_directory_iterator(root + dir))
            {
                const std::string ext = entry.path().extension().string();
                if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".mm"))
                    files[entry.path().string().substr(root.size())] =
                        LexSource(Test::ReadFile(entry.path().string()));
            }
        // Named numbers and texts, "NAME = VALUE;": a file's own first, else the one value the
        // name has elsewhere. A text's value starts with a quote.
        std::map<std::string, std::map<std::string, std::string>> named;
        std::map<std::string, std::set<std::string>> namedAnywhere;
        for (const auto& [path, t] : files)
            for (size_t k = 0; k + 3 < t.size(); ++k)
                if (t[k + 1].mText == "=" && t[k + 3].mText == ";" && t[k].mKind == SourceToken::kWord &&
                    t[k + 3].mKind == SourceToken::kPunct && t[k + 2].mKind != SourceToken::kPunct)
                {
                    const std::string value =
                        (t[k + 2].mKind == SourceToken::kString ? "\"" : "") + t[k + 2].mText;
                    named[path].emplace(t[k].mText, value);
                    namedAnywhere[t[k].mText].insert(value);
                }
        SourceTexts texts;
        for (const auto& [path, t] : files)
        {
            const std::map<std::string, std::string>& own = named[path];
            const auto value = [&](const SourceToken& token) -> std::string
            {
                if (token.mKind == SourceToken::kString)
                    return "\"" + token.mText;
                if (token.mKind != SourceToken::kWord)
                    return std::string();
                const auto mine = own.find(token.mText);
                if (mine != own.end())
                    return mine->second;
                const auto any = namedAnywhere.find(token.mText);
                if (any != namedAnywhere.end() && any->second.size() == 1)
                    return *any->second.begin();
                return token.mText;
            };
            std::set<size_t> defaults;
            for (size_t k = 0; k + 2 < t.size(); ++k)
            {
                if (t[k + 1].mKind != SourceToken::kPunct || t[k + 1].mText != ",")
                    continue;
                const std::string text = value(t[k + 2]);
                if (text.empty() || text[0] != '"')
                    continue;
                const bool zid = SaysZid(text);
                const bool touch = !TouchingWord(text).empty();
                const std::string id = value(t[k]);
                if (IsNumber(id))
                    texts.mDefaults[std::stoi(id)].insert(text.substr(1));
                if ((!zid && !touch) || !IsNumber(id))
                    continue;
                if (zid)
                    texts.mZidDefaults[std::stoi(id)].insert(text.substr(1));
                if (touch)
                    texts.mTouchDefaults[std::stoi(id)].insert(text.substr(1));
                defaults.insert(k + 2);
            }
            for (size_t k = 0; k < t.size(); ++k)
                if (t[k].mKind == SourceToken::kString && defaults.count(k) == 0 && SaysZid(t[k].mText))
                    texts.mOtherZids.emplace(path, t[k].mText);
        }
        return texts;
    }();
    return scanned;
}

std::map<int, std::string> TableById()
{
    std::map<int, std::string> table;
    for (const LocalizedText& text : AllLocalizedTexts())
        table.emplace(text.mId, text.mText);
    return table;
}

TEST(TextTable, EveryTextWhoseDefaultSaysZidSaysPeg)
{
    // Worded anew, so that they say what the rules do (the purple peg's moves, the green pegs of a
    // duel and of the first levels, the duel's halved buckets, Off the Wall's first hit): these
    // only say peg.
    const std::set<int> kWordedAnew = {179, 180, 200, 641};
    const std::map<int, std::string> table = TableById();
    for (const auto& [id, text] : table)
        EXPECT_FALSE(SaysZid(text)) << "text " << id << ": " << text;
    const std::map<int, std::set<std::string>>& zidTexts = ScannedSources().mZidDefaults;
    for (const auto& [id, defaults] : zidTexts)
        for (const std::string& english : defaults)
        {
            const auto found = table.find(id);
            if (found == table.end())
            {
                ADD_FAILURE() << "text " << id
                              << " says zid by default and the table has no entry: " << english;
            }
            // A default that also speaks of touching is worded anew for the desktop (below).
            else if (TouchingWord(english).empty() && kWordedAnew.count(id) == 0)
            {
                EXPECT_EQ(found->second, WithPegs(english)) << "text " << id;
            }
        }
    // The turn text, the duel rules, a help page, a style shot and the shot's multiplier (which
    // says "Ziv" at a capital): the reading finds them all.
    for (const int id : {508, 307, 179, 626, 552})
        EXPECT_EQ(zidTexts.count(id), 1u) << "text " << id << " not found in the sources";
}

TEST(TextTable, EveryTextWhoseDefaultSpeaksOfTouchingIsWordedForTheDesktop)
{
    const std::map<int, std::string> table = TableById();
    for (const auto& [id, text] : table)
        EXPECT_EQ(TouchingWord(text), "") << "text " << id << " speaks of touching: " << text;
    const std::map<int, std::set<std::string>>& touchTexts = ScannedSources().mTouchDefaults;
    for (const auto& [id, defaults] : touchTexts)
        EXPECT_EQ(table.count(id), 1u)
            << "text " << id << " says \"" << TouchingWord(*defaults.begin())
            << "\" by default and the table has no desktop entry: " << *defaults.begin();
    // A help page's summary and rows, a tip, the flipper hint, the main menu's link and the prompt
    // after a level (tap, touch, double-tap, finger; in tables, lookups and joined literals): the
    // reading finds them all.
    for (const int id : {171, 174, 175, 511, 309, 313, 512})
        EXPECT_EQ(touchTexts.count(id), 1u) << "text " << id << " not found in the sources";
}

TEST(TextTable, NoZidIsShownWithoutATextNumber)
{
    // Said only to the log, to a scripted run's error output, by the screen check that looks for
    // it, or read by the floating texts' pattern for the shot's multiplier: never on the screen.
    const std::set<std::pair<std::string, std::string>> unseen = {
        {"game/board/ZidInfo.cpp", "Bad zid type"},
        {"game/board/ZidInfo.cpp", "a zid's timer out of range"},
        {"game/app/ScriptedRun.cpp", "tap green takes at most the number of a green zid, from 1"},
        {"game/app/ScriptedRun.cpp", "daraduvov: script %s: no green zid %d on the board (there are %d)\n"},
        {"game/app/ScreenChecks.cpp", "zid"},
        {"game/app/ScreenChecks.cpp", "Ziv"},
        {"game/effects/FloatingTextPatMgr.cpp", " x Ziv"},
        {"game/effects/FloatingTextPatMgr.cpp", "Ziv"},
    };
    for (const auto& found : ScannedSources().mOtherZids)
        EXPECT_EQ(unseen.count(found), 1u)
            << found.first << ": \"" << found.second
            << "\" says zid without a text number: if a player can read it, give it a number and a "
               "table entry that says peg";
}

// The numbered texts of a properties document, recorded while every value goes on to the
// application object as at the game's start.
class RecordedTexts : public PropertyTables
{
public:
    explicit RecordedTexts(VezeAppBase* app) : mTables(app) {}
    void SetString(const std::string& name, const VezeString& value) override
    {
        int id = 0;
        if (StringToInt(name, id))
            mIds.insert(id);
        mTables.SetString(name, value);
    }
    void SetBoolean(const std::string& name, bool value) override { mTables.SetBoolean(name, value); }
    void SetInteger(const std::string& name, int value) override { mTables.SetInteger(name, value); }
    void SetDouble(const std::string& name, double value) override { mTables.SetDouble(name, value); }
    void AddStringList(const std::string& name, std::list<std::string> list) override
    {
        mTables.AddStringList(name, std::move(list));
    }

    std::set<int> mIds;

private:
    AppPropertyTables mTables;
};

struct ShippedText
{
    std::string mWhere;
    std::string mText;
};

class BundleCatalogues : public CatalogueBundle
{
public:
    std::string GetResourcePath(const std::string& relativePath) const override
    {
        const std::string path = Test::BundleDir() + "/" + relativePath;
        return std::filesystem::is_regular_file(path) ? path : std::string();
    }
};

// Every text of the bundle's stage and challenge catalogues, as the game's readers give them: the
// stages' titles, stories and credits, the levels' names and the tips before them, the tips after
// a level, and the challenge pages' and challenges' names and descriptions.
void AddCatalogueTexts(std::vector<ShippedText>& texts)
{
    BundleCatalogues bundle;
    SetCatalogueBundle(&bundle);
    const std::string savedBundleDir = GetHostServices().mBundleDir;
    GetHostServices().mBundleDir = Test::BundleDir() + "/";
    DaraduvovApp app;
    StageMgr stages;
    TrophyMgr trophies(&app);
    testing::internal::CaptureStdout();
    app.Characters().ReadConfig(Test::BundleDir() + "/characters/1024x768/characters.cfg");
    stages.ReadConfig(Test::BundleDir() + "/levels/stages.cfg");
    trophies.ReadConfig(Test::BundleDir() + "/levels/trophy.cfg");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    SetCatalogueBundle(nullptr);
    GetHostServices().mBundleDir = savedBundleDir;
    const auto add = [&texts](const std::string& where, const std::wstring& text)
    {
        if (!text.empty())
            texts.push_back({where, WStringToString(text)});
    };
    EXPECT_EQ(stages.mStages.size(), 23u);
    for (int stage = 0; stage < static_cast<int>(stages.mStages.size()); ++stage)
    {
        const StageInfo& info = *stages.GetStageInfo(stage);
        const std::string where = "stage " + std::to_string(stage) + "'s ";
        for (int list = 0; list < StageInfo::kNumStoryLists; ++list)
            for (const StoryData& line : info.mStoryLists[list])
                add(where + "story list " + std::to_string(list + 1), line.mText);
        for (const SmartPtr<LevelInfo>& level : info.mLevels)
        {
            add(where + "level name", level->mDisplayName);
            add(where + "level tip", level->mDialogText);
            add(where + "level tip's heading", level->mDialogHeader);
        }
    }
    EXPECT_GE(stages.mTips.size(), 5u);
    for (const std::wstring& tip : stages.mTips)
        add("the tip after a level", tip);
    EXPECT_EQ(trophies.mPages.size(), 20u);
    for (const TrophyPage& page : trophies.mPages)
    {
        add("a challenge page's name", page.mName);
        add("a challenge page's text", page.mDesc);
        add("a challenge page's short name", page.mSmallDesc);
        for (const SmartPtr<TrophyInfo>& trophy : page.mTrophies)
        {
            const std::string where = "challenge " + std::to_string(trophy->mId) + "'s ";
            add(where + "name", trophy->mName);
            add(where + "description", trophy->mDesc);
            add(where + "pod", trophy->mSmallDesc);
            add(where + "text in play", trophy->mInGameDesc);
        }
    }
}

// Every text a player can read by number, as the game reads it from the generated bundle: each
// number of the bundle's table, the game's own default of each number the table leaves out, and
// the default player names as the game shows them; the words of the bundle's characters; and the
// texts of its stage and challenge catalogues.
std::vector<ShippedText> ShippedTexts()
{
    // The catalogues first, read with the game's application object gone before the test's own.
    std::vector<ShippedText> catalogues;
    AddCatalogueTexts(catalogues);
    Test::ResetHost();
    const Test::TempDir prefs("texts");
    Test::TestApp app(prefs.File("prefs"));
    RecordedTexts tables(&app);
    PropertiesParser parser(&tables);
    EXPECT_TRUE(parser.ParsePropertiesFile(Test::BundleDir() + "/properties/default.xml"));
    EXPECT_GT(tables.mIds.size(), 300u);
    std::vector<ShippedText> texts;
    for (const int id : tables.mIds)
        texts.push_back(
            {"text " + std::to_string(id), WStringToString(app.GetLocalizedString(id, VezeString()))});
    for (const auto& [id, defaults] : ScannedSources().mDefaults)
        if (tables.mIds.count(id) == 0)
            for (const std::string& english : defaults)
                texts.push_back({"default of text " + std::to_string(id), english});
    // The characters' words of the bundle's character file (UTF-16, little-endian): the
    // character dialog's descriptions, the tips and the progress screen's praise.
    const std::string file = Test::ReadFile(Test::BundleDir() + "/characters/1024x768/characters.cfg");
    std::string characters;
    for (size_t i = 2; i + 1 < file.size(); i += 2)
        characters += file[i + 1] == 0 ? file[i] : '?';
    const std::regex said("\\b(desc|tip|Trophy\\w*): \"([^\"]*)\"");
    size_t words = 0;
    for (auto m = std::sregex_iterator(characters.begin(), characters.end(), said);
         m != std::sregex_iterator(); ++m, ++words)
        texts.push_back({"the character file's " + (*m)[1].str(), (*m)[2].str()});
    EXPECT_GE(words, 11u * 9u) << "the character file's words";
    // The loading screen's phrases, as the screen asks for them.
    for (int phrase = 0; phrase < LoadingScreen::kNumPhrases; ++phrase)
        texts.push_back({"the loading screen's phrase " + std::to_string(phrase),
                         WStringToString(GetPhrase(&app, phrase))});
    // The words painted into the pictures, each picture's words as one text.
    for (const ImageSpec& spec : AllImageSpecs())
    {
        std::string words = spec.mLabel;
        std::replace(words.begin(), words.end(), '|', ' ');
        if (!words.empty())
            texts.push_back({"the picture " + spec.mId + "'s words", words});
    }
    // The names a duel or a score list may have stored.
    for (const char* stored : {"Computer", "Player1", "Player 1", "Player2", "Player 2"})
    {
        texts.push_back({std::string("the stored name ") + stored,
                         WStringToString(GetLocalizedPlayerName(&app, std::string(stored)))});
        texts.push_back({std::string("the stored wide name ") + stored,
                         WStringToString(GetLocalizedPlayerName(&app, StringToWString(stored)))});
    }
    texts.insert(texts.end(), catalogues.begin(), catalogues.end());
    return texts;
}

// Each power and each thing of the game has one name: the one the cast, the character dialog and
// the menus give it. A proper name of two words is written as those two words, or in capitals
// (a thing's common name, "orange peg", may open a sentence); the other names it once had appear
// in no text.
TEST(TextTable, EachPowerAndThingHasOneName)
{
    struct OneName
    {
        const char* mName;
        const char* mOthers; // the other names, a pattern read without regard to case
    };
    const OneName kOneNames[] = {
        {"Super Guide", "superguide"},
        {"Multiball", "multi[- ]ball"},
        {"Pyramid", ""},
        {"Space Blast", "spaceblast"},
        {"Flippers", ""},
        {"Spooky Ball", "spookyball"},
        {"Flower Power", "flowerpower"},
        {"Lucky Spin", "luckyspin"},
        {"Fireball", "fire[- ]ball"},
        {"Zen Ball", "zenball|zen ?shot"},
        {"Chain Lightning", "vazododarod|chainlightning"},
        // "Triple Play!" is the Multiball's style shot, not the tripler, and the fever meter's tags
        // ("x2 x3 x5 x10") its multipliers.
        {"Score Tripler", "triple score|\\btripled?\\b(?! play)|\\bx ?3\\b(?! x5)"},
        {"Magic Hat", ""},
        {"launcher", "zivu|\\bshooter\\b"},
        {"Daraduvov", "gorvel|vovoze"},
        {"Player 1", "player ?one"},
        {"Player 2", "player ?two"},
        // The pegs a level is cleared of, the companions a player picks, and the mouse's wheel: the
        // aiming control beside the board is the dial, and the spinning prize the Lucky Spin.
        {"orange peg", "\\bgoal pegs?\\b|\\borange goal\\b"},
        {"character", "\\bmasters\\b|master-specific|\\bhelpers?\\b|master challenges|daraduvov master\\b"},
        // The buckets of a level's finale.
        {"bonus bucket", "\\b(finale|fever) buckets?\\b"},
        {"mouse wheel", "\\b(the|my|a|scroll) (\\^[0-9a-f]{6}\\^)?wheel\\b"},
    };
    // The cast's powers are among the names.
    for (const auto& member : kCast)
        EXPECT_TRUE(std::any_of(std::begin(kOneNames), std::end(kOneNames),
                                [&member](const OneName& n)
                                { return member.mPowerText == std::string(n.mName); }))
            << member.mPowerText << " has no row";

    const std::vector<ShippedText> texts = ShippedTexts();
    for (const OneName& row : kOneNames)
    {
        const std::string name = row.mName;
        // The name is one the game's texts use.
        ASSERT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&name](const ShippedText& t)
                                { return t.mText.find(name) != std::string::npos; }))
            << "no text says " << name;
        std::string upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        // The name's words in any case, run together or joined by a hyphen.
        std::string spelling;
        for (const char c : name)
            spelling += c == ' ' ? std::string("[- ]?") : std::string(1, c);
        const std::regex spelt(spelling, std::regex::icase);
        const std::regex others(row.mOthers, std::regex::icase);
        for (const ShippedText& text : texts)
        {
            if (name.find(' ') != std::string::npos && std::isupper(static_cast<unsigned char>(name[0])))
                for (auto m = std::sregex_iterator(text.mText.begin(), text.mText.end(), spelt);
                     m != std::sregex_iterator(); ++m)
                    EXPECT_TRUE(m->str() == name || m->str() == upper)
                        << text.mWhere << " writes " << name << " as \"" << m->str() << "\": " << text.mText;
            std::smatch found;
            EXPECT_FALSE(*row.mOthers != '\0' && std::regex_search(text.mText, found, others))
                << text.mWhere << " calls " << name << " \"" << found.str() << "\": " << text.mText;
        }
    }
}

// Each text says what the rules do. A row finds its texts by where they stand and a subject they
// speak of (both patterns, read without regard to case), asserts that there is such a text, and
// holds each against the rule: it must not make the claim the rule denies, and must say what the
// rule adds.
TEST(TextTable, EachTextSaysWhatTheRulesDo)
{
    struct Claim
    {
        const char* mWhere;
        const char* mSubject;
        const char* mWrong; // a claim the rule denies; empty for none
        const char* mNeeds; // what the text must also say; empty for nothing
    };
    // The powers a returning story must not promise: the player brings a character of their own.
    std::string powers = "\\bmy\\b|second ball";
    for (const auto& member : kCast)
        powers += std::string("|") + member.mPowerText;
    // The words that name a power or what it does.
    std::string powerWords =
        "\\b(guide|second ball|two balls|pyramid|blast|flippers?|back once|from the top|flowers?|"
        "bloom|fireball|turns to fire|burns?|lightning";
    for (const auto& member : kCast)
        powerWords += std::string("|") + member.mPowerText;
    powerWords += ")\\b";
    const Claim kClaims[] = {
        // The purple peg moves at a shot's end only when the shot hit a peg.
        {"", "purple peg", "(changes location|moves) (on )?every (shot|turn)", ""},
        // One green peg at a time in a duel, none before the progress gate lets them in.
        {"", "green pegs? (activates|per level)", "two green pegs per level", "duel"},
        {"", "both green pegs", "", "outside a duel"},
        // The powers that act by themselves at the green peg: nothing to place or to split.
        {"", "blast|split", "place the blast|split the ball", ""},
        // The bolts run from the struck peg toward the bucket's rod; the guide ends at its second
        // contact.
        {"", "lightning", "its neighbou?rs", ""},
        {"", "guide", "touches twice", ""},
        // The Lucky Spin offers the powers of characters met, and three quarters of it pay the Magic
        // Hat or the Score Tripler.
        {"", "lucky spin|luck|wheel", "any power|luck picks", ""},
        // A won adventure is played again with a character of the player's choice.
        {"^stage ([0-9]|10)'s story list [345]$", ".", powers.c_str(), ""},
        // Every power starts at a green peg: a story, a level's tip or a character's tip that names
        // a power names the green peg too.
        {"story list [2-5]$|level tip$|character file's tip$", powerWords.c_str(), "", "[Gg]reen peg"},
        // The second edition's story page shows its story and its second text after the edition is
        // won too, when the player brings a character of their choice: the stage character's power
        // comes only with that character.
        {"^stage (1[1-9]|2[0-2])'s story list [23]$", powerWords.c_str(), "", "[Ww]ith me\\b"},
        // A Clean Sweep counts every peg and brick of its level.
        {"^(default of )?text 123$", ".", "all of the pegs", "every peg and brick"},
        // So does the blue ribbon's full clear.
        {"", "blue ribbon", "all of the pegs", "every peg and brick"},
        // Off the Wall counts the peg only as the shot's first hit; a Hat Trick needs a peg hit in
        // the shot.
        {"^(default of )?text 641$", ".", "", "the first peg or brick it hits"},
        {"^(default of )?text 680$", ".", "", "on a shot that hits a peg"},
        // The second edition's last character stays locked after the first edition.
        {"^(default of )?text 206$", "after beating adventure", "you choose", "you have met"},
        // A held arrow key turns half a degree a tick, never finer: the mouse wheel turns finely.
        {"", "fine-tune", "arrow key", "mouse wheel"},
        // A duel pays half for each ball left over, and its finale buckets pay half.
        {"", "ball left over", "", "in a duel"},
        {"^(default of )?text 200$", "game ends", "", "buckets pay half in a duel"},
        // The replay's play button is painted green; the duel notice's title is its first line's.
        {"", "\\bplay button", "\\^4B69EF\\^", "\\^00FF00\\^Play Button"},
        {"^(default of )?text 304$", ".", "duel rules", ""},
        // "Power Surge!" is a style shot: no challenge kind shares it.
        {"^challenge [0-9]+'s (name|pod)$", ".", "power surge", ""},
        // A style show is played on a level the player picks.
        {"^challenge [0-9]+'s name$", "^style show", "", "^Style Show: Pick a Level$"},
        // Pages follow the edition's order without wrapping round its end, and a page's round is
        // never read as part of a stage's title.
        {"^a challenge page's (short )?name$", ".", "(summit|clock) to | (ii|iii|iv)$", ""},
    };
    const std::vector<ShippedText> texts = ShippedTexts();
    for (const Claim& row : kClaims)
    {
        SCOPED_TRACE(std::string(row.mWhere) + " " + row.mSubject);
        const std::regex where(row.mWhere, std::regex::icase);
        const std::regex subject(row.mSubject, std::regex::icase);
        std::vector<const ShippedText*> found;
        for (const ShippedText& text : texts)
            if (std::regex_search(text.mWhere, where) && std::regex_search(text.mText, subject))
                found.push_back(&text);
        if (found.empty())
        {
            ADD_FAILURE() << "no text speaks of this";
            continue;
        }
        const std::regex wrong(*row.mWrong != '\0' ? row.mWrong : "$^", std::regex::icase);
        const std::regex needs(row.mNeeds);
        for (const ShippedText* text : found)
        {
            EXPECT_FALSE(*row.mWrong != '\0' && std::regex_search(text->mText, wrong))
                << text->mWhere << ": " << text->mText;
            EXPECT_TRUE(*row.mNeeds == '\0' || std::regex_search(text->mText, needs))
                << text->mWhere << " does not say \"" << row.mNeeds << "\": " << text->mText;
        }
    }
}

// Every style shot's title, as the game shows it when the shot is made, ends on its "!".
TEST(TextTable, EachStyleShotsTitleEndsOnItsMark)
{
    const std::map<int, std::string> table = TableById();
    int titles = 0;
    for (int shot = 0; shot < NUM_STYLESHOTS; ++shot)
    {
        int id = 0;
        const char* english = nullptr;
        if (!StyleShotTitle(shot, &id, &english))
            continue;
        ++titles;
        const auto entry = table.find(id);
        const std::string shown = entry != table.end() ? entry->second : std::string(english);
        ASSERT_FALSE(shown.empty()) << "text " << id;
        EXPECT_EQ(shown.back(), '!') << "text " << id << ": " << shown;
    }
    EXPECT_GE(titles, 20) << "the rules name their style shots";
}

// Every number a help page or a tip states is the rules' own: the free balls' shot scores, the
// leftover ball's points, the pegs' worth against a blue peg's, the missed-goal penalty, the kinds
// of pegs, the green pegs of a level, the counts the style shots ask for, and the credits' counts
// of the cast, the editions and their stages. A row finds its text
// and the number in it (in figures with thousands grouped, "K" for a thousand, or in words), then
// holds it against the rule's constant.
TEST(TextTable, EachNumberAHelpTextStatesIsTheRules)
{
    struct Stated
    {
        const char* mWhere;
        const char* mPattern; // the number is its first group
        int mRule;
    };
    const int blue = ZidBasePoints(ZID_NORMAL, 1);
    const Stated kNumbers[] = {
        {"text 184$", "getting a ([0-9,]+) point Free Ball", kExtraBallThresholds[0]},
        {"text 188$", "^Scoring ([0-9]+K),", kExtraBallThresholds[0]},
        {"text 188$", "^Scoring [0-9]+K, ([0-9]+K),", kExtraBallThresholds[1]},
        {"text 188$", "and ([0-9]+K) on a shot", kExtraBallThresholds[2]},
        {"^the tip after a level$", "^([0-9,]+) points on one shot earn a Free Ball",
         kExtraBallThresholds[0]},
        {"text 185$", "earn ([0-9,]+) points per extra ball", kLeftoverBallBonus},
        {"text 185$", "\\(([0-9,]+) in a duel\\)", kDuelLeftoverBallBonus},
        {"text 178$", "Orange pegs are worth ([0-9]+)x the value of blue pegs",
         ZidBasePoints(ZID_GOAL, 1) / blue},
        {"text 179$", "purple peg is worth ([0-9]+)x the value of the blue pegs",
         ZidBasePoints(ZID_SCORE, 1) / blue},
        {"text 198$", "losing ([0-9]+)% of your total score", kMissedGoalPenaltyPercent},
        {"text 176$", "There are ([a-z]+) types of pegs", ZID_POWERUP - ZID_NONE},
        {"text 180$", "A level has ([a-z]+),", kGreenPegsAtOnce},
        {"text 180$", "([a-z]+) at a time in a duel", kDuelGreenPegsAtOnce},
        {"text 638$", "for ([0-9]+) pegs", kExtremeSlidePegs},
        {"text 650$", "Have ([0-9]+) balls in a row", kMadSkillzCatches},
        {"text 653$", "Have ([0-9]+) balls in a row", kCrazyMadSkillzCatches},
        {"text 668$", "do this ([a-z]+) times", kFlipperManiacTouches},
        {"text 671$", "Zap a ([a-z]+) or more pegs", kShockItToMePegs},
        // The credits count the cast, the editions and their stages.
        {"story list [1-5]$", "^([A-Za-z-]+) characters and their powers$", static_cast<int>(kCast.size())},
        {"story list [1-5]$", "^([A-Za-z-]+) editions, [a-z-]+ stages$", PackOfStage(kStages - 1) + 1},
        {"story list [1-5]$", "^[A-Za-z-]+ editions, ([a-z-]+) stages$", kStages},
    };
    const std::map<std::string, int> kWords = {{"one", 1},    {"two", 2},          {"three", 3},
                                               {"four", 4},   {"five", 5},         {"eleven", 11},
                                               {"dozen", 12}, {"twenty-three", 23}};
    const std::vector<ShippedText> texts = ShippedTexts();
    for (const Stated& row : kNumbers)
    {
        SCOPED_TRACE(std::string(row.mWhere) + " " + row.mPattern);
        const std::regex where(row.mWhere);
        const std::regex pattern(row.mPattern);
        int found = 0;
        for (const ShippedText& text : texts)
        {
            std::smatch m;
            if (!std::regex_search(text.mWhere, where) || !std::regex_search(text.mText, m, pattern))
                continue;
            ++found;
            const std::string number = StringToLower(m[1].str());
            std::string digits;
            for (const char c : number)
                if (std::isdigit(static_cast<unsigned char>(c)))
                    digits += c;
            const auto word = kWords.find(number);
            ASSERT_TRUE(!digits.empty() || word != kWords.end()) << "a number in words to add: " << number;
            const int stated =
                digits.empty() ? word->second : std::stoi(digits) * (number.back() == 'k' ? 1000 : 1);
            EXPECT_EQ(stated, row.mRule) << text.mWhere << ": " << text.mText;
        }
        EXPECT_GE(found, 1) << "no text states this number";
    }
}

} // namespace
} // namespace Veze::Content
