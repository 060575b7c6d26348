// The English texts of the game by localized-text number: the table the properties file
// "properties/default.xml" carries, so that every numbered text exists in the bundle. The game's
// own defaults are worded for a touch screen; here the texts that speak of tapping, touching or a
// finger take the desktop's words (click, drag, the arrow keys), and those that place a control
// say where our screen shows it.
#include "game/data/StyleShot.h"
#include "game/data/TrophyMgr.h"
#include "tools/content/Texts.h"

#include <list>
#include <string>

namespace Veze::Content
{

namespace
{

// A text made here from the game's own numbers, kept for the life of the table.
const char* Kept(std::string text)
{
    static std::list<std::string> kept;
    return kept.emplace_back(std::move(text)).c_str();
}

std::string Grouped(int n)
{
    std::string digits = std::to_string(n);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(size_t(i), ",");
    return digits;
}

// A style shot that a duel never makes: its run of catches starts again at every duel turn (Mad
// Skillz, Crazy Mad Skillz), or a board cleared to the last peg makes it only outside a duel
// (Cool Clear).
constexpr bool kNotInADuel = false;

constexpr const char* kCharacterStyleShots =
    "Every character has a Style Shot for hitting both green pegs in the same shot, outside a duel. Some "
    "characters have additional Style Shots specific to their powers.";

// The help's line of a style shot's points, from the rules' own scores: the points in single
// play, then in a duel ("N/A" for a shot no duel makes).
const char* StyleShotPoints(StyleShot shot, bool inDuels = true)
{
    return Kept(Grouped(GetStyleShotScore(shot, false, 0)) + " / " +
                (inDuels ? Grouped(GetStyleShotScore(shot, true, 0)) : std::string("  N/A  ")) + " points");
}

// The lock notice of an edition's challenge mode, with the count of that edition's challenges as
// the game counts them (the shipped catalogue holds as many).
const char* ChallengeLockNotice(bool second)
{
    const std::string edition = second ? "EDITION II" : "EDITION I";
    return Kept(
        "^FFFF00^" + edition + " CHALLENGE MODE LOCKED!^oldclr^\nThis mode presents " +
        std::to_string(TrophiesOfPack(second ? 1 : 0)) +
        " challenges for advanced players.\n\n^FFFF00^To Unlock:^oldclr^\nComplete Adventure Mode in " +
        (second ? "Edition II" : "Edition I") + "!");
}

} // namespace

const std::vector<LocalizedText>& AllLocalizedTexts()
{
    static const std::vector<LocalizedText> texts = {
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
        // The zoom's hint while the board is zoomed in by a double click.
        {38, "Double-click to exit Zoom"},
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
        // The duel's two players as the turns and the score lists name them.
        {61, "Select Player 1"},
        {62, "Select Player 2"},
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
        // A lost challenge's score: it had to be above the target, so a tie with it loses too.
        {121, "You didn't get more than "},
        {122, " points.\n\n"},
        // A Clean Sweep counts every peg and brick of the level.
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
        {162, "%S x %d Peg"},
        {168, "You have ^FF8800^%d ORANGE %S^oldclr^ to go!\nClear all of the ^FF8800^orange pegs^oldclr^ to "
              "win!"},
        // The help pages; the controls page in the desktop's words.
        {171, "Click where you want the ball to go. The Launcher will automatically aim so that the ball "
              "heads to that point."},
        {173, "Hold the mouse button on the fast forward button at the top left to speed up time. This is "
              "helpful when waiting for moving objects."},
        {174, "\nClick the FIRE button at the bottom right to fire the ball. The ball will head right to "
              "where you last aimed."},
        {175, "Need more control?  Double-click the board to enable Zoom for precision aiming."},
        {176, "There are four types of pegs in Daraduvov."},
        // The purple peg moves only after a shot that hit a peg; a duel shows one green peg at a
        // time, and a new player's first levels have none.
        {179, "The purple peg is worth 50x the value of the blue pegs. It moves to another peg after every "
              "shot that hits a peg."},
        {180, "The green peg activates your Magic Power. A level has two, one at a time in a duel; the first "
              "levels of an adventure have none."},
        {181, "The number of points you get for a shot is the total value of all of the pegs multiplied by "
              "the number of pegs you hit."},
        {182,
         "Every peg that you hit on a shot adds to a subtotal score. The shot score is the subtotal score "
         "multiplied by the number of pegs hit."},
        // The fever meter stands at the board's left.
        {183, "The value of the pegs goes up as you eliminate orange pegs. The Fevermeter on the left shows "
              "the current score multiplier."},
        // A duel pays half for a leftover ball.
        {185,
         "After beating a level you earn extra points from the bonus buckets. You also earn 10,000 points "
         "per extra ball left over (5,000 in a duel)."},
        {186, "There are a few different ways to get a Free Ball."},
        // The shot's score that pays free balls leaves its style points out.
        {188, "Scoring 25K, 75K, and 125K on a shot also gives you a Free Ball. Style points don't count "
              "toward these."},
        {191, "There are four game modes in Daraduvov."},
        {192, "Adventure Mode allows you to train with all the characters. Progress through all the levels "
              "to win the adventure."},
        {194, "Duel Mode allows you to compete in a two player version of Daraduvov. You can play against the "
              "computer or another person."},
        {195, "Challenge Mode presents you with extra difficult Daraduvov feats.  Beat all of the challenges to "
              "become a Daraduvov Grand Master."},
        {196, "Duel Mode has slightly different rules than the single player modes."},
        {198,
         "You must hit at least one orange peg on a shot. If you don't then you are penalized by losing 25% "
         "of your total score."},
        // The duel's finale pays half: its buckets and each ball left over.
        {200,
         "The game ends either when a player eliminates the last orange peg or when both players run out "
         "of balls. The bonus buckets pay half in a duel."},
        {201, "Instant replays are useful for reliving your favorite shots and showing them to your friends "
              "and family over and over again."},
        // The replay button is REPLAY at the top right.
        {202, "Click the REPLAY button at the top right of the screen to see a replay of the last shot."},
        {205, "What else, what else, what else?"},
        // Once the adventure is won, its stages are played again with a character the player has
        // met (the second edition's last stays locked); the adventure has no level choice of its own.
        {206, "After beating Adventure Mode, you can play it again with any character you have met!  Can you "
              "top your high score?"},
        // The blue ribbon asks for a full clear: every peg and every brick of the level lit.
        {207, "Clearing every peg and brick on a level gives you a bonus blue ribbon!"},
        // The options offer the colorblind box only.
        {209, "Colorblind Mode is available in the options menu."},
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
        // The loading screen's phrases that name the game and its characters.
        {272, "Doing Daraduvov character stuff..."},
        {273, "Loading Daraduvov balls..."},
        // The corner text names the charge the player holds as the wheel and the powers name it.
        {297, "Score Tripler"},
        {298, "Zen Ball"},
        {299, "Chain Lightning"},
        // The duel notice's first line: its title already says "Duel Rules".
        {304, "Two players, one board:\n\n"},
        {307,
         "You are ^FF4444^penalized^oldclr^ if you ^00FF00^fail to hit an orange peg^oldclr^ on a shot!"},
        {309, "Click to Flip"},
        {310, "Replays"},
        {311, "Options"},
        {312, "Stats"},
        {313, "Not You? Click Here"},
        {315, "Welcome to Daraduvov,"},
        {323, "More Games!"},
        {327, "MENU"},
        {328, "OPTIONS"},
        {334, "Left Handed"},
        {335, "New Level"},
        {337, "Restart Challenge"},
        {338, "Next Level"},
        {339, "Restart Level"},
        {340, "Credits"},
        {344, "^FFFF00^DEMO MODE LOCKED!^oldclr^\nThis mode shows how the characters play.\n\n^FFFF00^To "
              "Unlock:^oldclr^\nFinish Stage 2 of Adventure Mode!"},
        {345, "Locked"},
        {346, "Ok"},
        {368, "Lucky Spin!"},
        {369, "Daraduvov Wisdom"},
        // The stage dialog's help pages, in the desktop's words. The aiming control beside the board
        // is the dial: "wheel" is the mouse's alone.
        {372, "\nDrag the ^64D8FD^DIAL^oldclr^ to adjust your ^FFE078^AIM^oldclr^; the mouse wheel and the "
              "arrow keys turn the launcher too.\n\nClick ^FC920A^FIRE^oldclr^ to shoot the ball."},
        {373, "^FC920A^PRECISION!^oldclr^\n\n^64D8FD^DOUBLE-CLICK^oldclr^ the board while you aim to "
              "^FFE078^ZOOM IN!^oldclr^"},
        {376, "Continue"},
        {390, "A few choice words of\nDaraduvov Wisdom"},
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
        {434, "Are you sure that you want to choose a new challenge? Your progress on this challenge will be "
              "lost."},
        {435, "New Challenge"},
        {442, "Replays"},
        {444, "Ok"},
        // The default player names as they are shown, whichever way they were stored.
        {472, "Player 2"},
        {474, "Player 1"},
        {477, "Player 2"},
        {479, "Player 1"},
        {483, "Continue"},
        // The challenge picker's title.
        {484, "CHALLENGE MODE"},
        {493, "Player 2"},
        {494, "Computer"},
        {495, "Zoom Enabled"},
        {496, "Zoom Disabled"},
        {497, "Player 1"},
        {498, "Player 2"},
        {504, "You got the ^00FF00^ball in the bucket!^oldclr^\nThis ^00FF00^returns the ball^oldclr^ to the "
              "launcher!"},
        {508,
         "You have ^FF8800^ONE ORANGE PEG^oldclr^ to go!\nClear all of the ^FF8800^ORANGE PEGS^oldclr^ to "
         "win!"},
        // The turn tips on aiming, and the prompt after a level. A notch of the mouse wheel turns the
        // launcher finest, finer still while the Super Guide shows its bounce; a held arrow key turns
        // it by five notches a tick.
        {510, "Super Guide Tip: ^00FF00^Fine-tune^oldclr^ your shot with the ^00FF00^mouse wheel!^oldclr^\n"
              "Each notch turns the launcher finer while the guide shows."},
        {511, "Use your ^00ff00^mouse^oldclr^ to help aim!\nThe launcher moves to ^00FF00^exactly^oldclr^ "
              "where you click."},
        {512, "Click to Continue"},
        // The style shots' titles all end on "!".
        {531, "Shock It to Me!"},
        {552, "%s x %d Peg"},
        {559, "+%s Style Points"},
        {560, "Score Tripler!"},
        {569, "Computer"},
        {570, "Player 2"},
        {577, "Levels Aced:"},
        {578, " Aced!!"},
        {579, "Ace Score:"},
        {580, "Select Game"},
        {593, "Continue"},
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
        {622, "You can also aim by dragging the dial at the side of the screen. The mouse wheel turns the "
              "launcher finely; a held arrow key turns it fast."},
        // The ace ribbon is painted gold.
        {623, "Each level has an Ace Score. Beat that score for a bonus gold ribbon! Get Ace Scores on all "
              "levels for an even fancier trophy!"},
        {624, "FREE BALL SKILLS"},
        {625, StyleShotPoints(STYLESHOT_SKILLSHOT)},
        {626, "Bounce the ball directly from one (and only one) peg into the Free Ball Bucket."},
        {627, "LONG SHOT"},
        {628, StyleShotPoints(STYLESHOT_LONGSHOT)},
        {629, "Hit a non-blue peg first, travel 1/3 the width of the screen and hit another non-blue peg."},
        {630, "DOUBLE LONG SHOT"},
        {631, StyleShotPoints(STYLESHOT_DOUBLELONGSHOT)},
        {632, "Get a LONG SHOT, then travel 1/3 the width of the screen and hit a third non-blue peg."},
        {633, "SUPER LONG SHOT"},
        {634, StyleShotPoints(STYLESHOT_EXTRALONGSHOT)},
        {635, "Hit a non-blue peg first, travel 2/3 the width of the screen and hit another non-blue peg."},
        {636, "EXTREME SLIDE"},
        {637, StyleShotPoints(STYLESHOT_EXTREMESLIDE)},
        {638, "Slide above a certain speed for 12 pegs."},
        {639, "OFF THE WALL"},
        {640, StyleShotPoints(STYLESHOT_WALLSHOT)},
        // The shot's first hit of a peg or brick, a while after the ball's first wall.
        {641, "Bounce the ball off the wall, then travel a while and make a non-blue peg the first peg or "
              "brick it hits."},
        {642, "KICK THE BUCKET"},
        {643, StyleShotPoints(STYLESHOT_BUCKETFEVER)},
        {644, "Bounce the ball off the Free Ball Bucket to hit the final orange peg for Fever."},
        {645, "LUCKY BOUNCE"},
        {646, StyleShotPoints(STYLESHOT_LUCKYBOUNCE)},
        {647, "Bounce the ball off the Free Ball Bucket, then catch it again."},
        {648, "MAD SKILLZ"},
        {649, StyleShotPoints(STYLESHOT_MADSKILLS, kNotInADuel)},
        {650, "Have 5 balls in a row fall in the Free Ball Bucket."},
        {651, "CRAZY MAD SKILLZ"},
        {652, StyleShotPoints(STYLESHOT_CRAZYMADSKILLS, kNotInADuel)},
        {653, "Have 10 balls in a row fall in the Free Ball Bucket."},
        {654, "ORANGE ATTACK"},
        {655, StyleShotPoints(STYLESHOT_ORANGEATTACK)},
        {656, "Hit a large percentage of the remaining orange pegs in one shot."},
        {657, "COOL CLEAR"},
        {658, StyleShotPoints(STYLESHOT_COOLCLEAR, kNotInADuel)},
        {659, "Get Ultra Extreme Fever (100% pegs cleared) on a shot that hits at least two pegs."},
        {660, "MULTIBALL MADNESS"},
        {661, StyleShotPoints(STYLESHOT_MULTIBALLMADNESS)},
        {662, "Get the Multiball after hitting the final orange peg for Fever."},
        {663, "FREE BALL FRENZY"},
        {664, StyleShotPoints(STYLESHOT_FREEBALLFRENZY)},
        {665, "Have more than one ball go into the Free Ball Bucket in one shot."},
        {666, "FLIPPER MANIAC"},
        {667, StyleShotPoints(STYLESHOT_FLIPPERMANIAC)},
        {668, "Bounce off a Flipper and hit at least one peg; do this four times."},
        {669, "SHOCK IT TO ME"},
        {670, StyleShotPoints(STYLESHOT_SHOCKITTOME)},
        {671, "Zap a dozen or more pegs with Chain Lightning."},
        {672, "EYE OF THE PYRAMID"},
        {673, StyleShotPoints(STYLESHOT_PYRAMIDEYESHOT)},
        {674, "Get a ball into the Free Ball Bucket without hitting the Pyramid bumpers."},
        {675, "PYRAMID PICKUP"},
        {676, StyleShotPoints(STYLESHOT_PYRAMIDSHOT)},
        {677, "Bounce a ball off the Pyramid bumpers and into the Free Ball Bucket."},
        {678, "HAT TRICK"},
        {679, StyleShotPoints(STYLESHOT_HATTRICK)},
        // Only on a shot that hit a peg.
        {680, "Have a ball wearing the Magic Hat go into the Free Ball Bucket on a shot that hits a peg."},
        {681, "HOT STUFF"},
        {682, StyleShotPoints(STYLESHOT_HOTSTUFF)},
        {683, "Bounce a Fireball off the cap on the Free Ball Bucket, then have the Fireball land in the "
              "Free Ball Bucket."},
        {684, "Certain kinds of shots earn special recognition and bonus points! The second score listed is "
              "specific to duel mode."},
        // Two green pegs in one shot: never in a duel, which shows one at a time. Both summaries of
        // the characters' style-shot pages.
        {687, kCharacterStyleShots},
        {688, kCharacterStyleShots},
        {689, "Style Shots"},
        {690, "More Style Shots"},
        {691, "Still More Style Shots"},
        {692, "Character Style Shots"},
        {693, "More Character Style Shots"},
        {706, "Random Powerup"},
        {707, "Magic Hat!"},
        {708, "Score Tripler"},
        {709, "Extra Ball"},
        // The power notices in the names the character dialog gives the powers.
        {710, "Spooky Ball!"},
        {711, "Zen Ball"},
        {713, "Chain Lightning"},
        {717, "Instant Replay Finished!\nHit ^FF0101^Stop Button^oldclr^ to Return to Game.\nHit "
              "^00FF00^Play Button^oldclr^ to Watch Again."},
        // The lock notices name the editions as the adventure's menu shows them.
        {719,
         "^FFFF00^CHALLENGE MODE LOCKED!^oldclr^\nThis mode presents challenges for advanced players.\n\n"
         "^FFFF00^To Unlock:^oldclr^\nComplete Adventure Mode in Edition I or Edition II!"},
        {720, ChallengeLockNotice(true)},
        {721, ChallengeLockNotice(false)},
        {725, "Back"},
        {757, "Cancel"},
        {758, "Cancel"},
        {759,
         "When you make a good shot you can save it: click ^00FF00^REPLAY^oldclr^ at the top right of the "
         "screen, then the bar's ^00FF00^SAVE^oldclr^ button. You can then view them here or show them to a "
         "friend!"},
        {760,
         "When you make a good shot you can save it: click ^00FF00^REPLAY^oldclr^ at the top right of the "
         "screen, then the bar's ^00FF00^SAVE^oldclr^ button. You can then view them here or show them to a "
         "friend!\n\nYou don't have any saved replays, save one while playing the game!"},
        {762, "Back"},
        {763, "Update Available!"}, // spelt right here; the game's default is not
        {764, "Yes"},
        {766, "Later"},
        {767, "Menu"}, // the update notice's one dialog-button face: "Main Menu" fills it to its rim
        {769, "Space Blast!"},
        {770, "Flower Power!"},
        {801, "You've already completed the last level in Adventure. Do you want to start a ^00FF00^NEW "
              "GAME?^oldclr^"},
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
        {1015, "Daraduvov Needs You!"},
        // The rating prompt's answers on its dialog-button faces, which hold no longer words.
        {1017, "Ask Later"},
        {1018, "Don't Ask"},
        // The rating prompt: this build has no store of its own to name.
        {1019, "Think Daraduvov is awesome? Please let us know! Rate it today!"},
        {1030, "ADVENTURE"},
        {1031, "QUICK PLAY"},
        {1032, "DUEL"},
        {1033, "CHALLENGE"},
        // Texts of our own: the reasons a lost challenge gives when its level was cleared.
        {1120, "You didn't make every style shot the challenge asks for.\n\n"},
        {1121, "You didn't make %d different style shots.\n\n"},
    };
    return texts;
}

} // namespace Veze::Content
