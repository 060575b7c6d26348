// The how-to-play texts and their English defaults. Several summaries share one English text
// under different ids, so that each page can be translated on its own.
#include "game/dialogs/HelpTexts.h"

#include "game/kit/ZozuvaCommon.h"

namespace Veze
{

namespace
{

// Indexed by page - 1. The ids jump from 223 to 689 after page 8, so an id cannot be worked out
// from the page number. An entry left out at the end would compile as {0, nullptr} and show as an
// empty title.
constexpr HelpText kTitles[kHelpPageCount] = {
    {216, L"Controls"},
    {217, L"Pegs"},
    {218, L"Scoring"},
    {219, L"Free Balls"},
    {220, L"Game Modes"},
    {221, L"Duel Mode"},
    {222, L"Instant Replays"},
    {223, L"Extra Tidbits"},
    {689, L"Style Shots"},
    {690, L"More Style Shots"},
    {691, L"Still More Style Shots"},
    {692, L"Master-Specific Style Shots"},
    {693, L"Even More Master-Specific Style Shots"},
};

// Used by pages 9 to 11 under the ids 684 to 686. Changing it changes the English default of all
// three, while text found under an id in the string table is not affected.
constexpr const wchar_t* kStyleShotSummary =
    L"Certain kinds of shots earn special recognition and bonus points! The second score listed is specific "
    L"to duel mode.";
// Used by pages 12 and 13, under the ids 687 and 688.
constexpr const wchar_t* kMasterSummary =
    L"All Masters have a Style Shot awarded for hitting both green pegs in the same shot. Some Masters have "
    L"additional Style Shots specific to their powers.";

// Indexed by page - 1 like kTitles, so a page added or moved must change in both tables at the
// same position.
constexpr HelpText kSummaries[kHelpPageCount] = {
    {171,
     L"Touch where you want the ball to go. The Launcher will automatically aim so that the ball heads to "
     L"that point."},
    {176, L"There are four types of pegs in Gorvel."},
    {181, L"The number of points you get for a shot is the total value of all of the pegs multiplied by the "
          L"number of pegs you hit."},
    {186, L"There are a few different ways to get a Free Ball."},
    {191, L"There are four game modes in Gorvel."},
    {196, L"Duel Mode has slightly different rules than the single player modes."},
    {201, L"Instant replays are useful for reliving your favorite shots and showing them to your friends and "
          L"family over and over again."},
    {205, L"What else, what else, what else?"},
    {684, kStyleShotSummary},
    {685, kStyleShotSummary},
    {686, kStyleShotSummary},
    {687, kMasterSummary},
    {688, kMasterSummary},
};

// The row count of both tables below. HelpWidget loops over its own kRows and the icon sheet has
// kHelpIconRows; all three are 4 and must stay equal.
constexpr int kRowsPerPage = 4;
// Pages 1 to 8, derived from the first style-shot page: 9 - 1 = 8. Moving that page changes the
// size of both row tables.
constexpr int kTextPageCount = kFirstStyleShotPage - 1;

// Page 7 has two rows; its others are {0, nullptr}.
constexpr HelpText kRows[kTextPageCount][kRowsPerPage] = {
    {{174, L"\nTouch the fire button to fire the ball. The ball will head right to where you last aimed."},
     {173,
      L"Touch the fast forward button to speed up time. This is helpful when waiting for moving objects."},
     {622, L"You can also aim using the new scroll wheel on the side of the screen."},
     {175, L"Need more control?  Double-tap the screen to enable Gorvel Zoom for precision aiming."}},
    {{177, L"\nPegs can be both round and rectangular."},
     {178,
      L"Orange pegs are worth 10x the value of blue pegs. Clear all of the orange pegs on a level to beat "
      L"the level."},
     {179,
      L"The purple zid is worth 50x the value of the blue pegs. This zid changes location on every shot."},
     {180, L"The green zid activates your Magic Power. There are two green pegs per level."}},
    {{182, L"Every zid that you hit on a shot adds to a subtotal score. The shot score is the subtotal score "
           L"multiplied by the number of pegs hit."},
     {183,
      L"The value of the pegs goes up as you eliminate orange pegs. The Fevermeter on the right shows the "
      L"current score multiplier."},
     {184,
      L"Certain cool shots give you extra style points. These points add directly to your score and don't "
      L"factor into getting a 25,000 point Free Ball."},
     {185,
      L"After beating a level you earn extra points from the bonus buckets. You also earn 10,000 points per "
      L"extra ball left over."}},
    {{187, L"You get a Free Ball if your ball lands in the Free Ball Bucket."},
     {188, L"Scoring 25K, 75K, and 125K on a shot also gives you a Free Ball."},
     {189,
      L"If you don't hit any pegs on a shot then you may be awarded a Free Ball by winning a coin flip!"},
     {190,
      L"In Duel Mode, you get style points instead of Free Balls. Also, there are no coin flip Free Balls in "
      L"Duel Mode."}},
    {{192,
      L"Adventure Mode allows you to train with all the Gorvel Masters. Progress through all the levels to "
      L"become a Gorvel Master yourself."},
     {193,
      L"Quick Play Mode lets you select an individual level to play. You may only play levels that you've "
      L"completed in Adventure Mode."},
     {194, L"Duel Mode allows you to compete in a two player version of Gorvel. You can play against the "
           L"computer or another person."},
     {195, L"Challenge Mode presents you with extra difficult Gorvel feats.  Beat all of the challenges to "
           L"become a Gorvel Grand Master."}},
    {{197,
      L"In Duel Mode, two players take turns shooting the ball. The player with the most points at the end "
      L"of the game wins."},
     {198,
      L"You must hit at least one orange zid on a shot. If you don't then you are penalized by losing 25% "
      L"of your total score."},
     {199,
      L"In Duel Mode, you get style points instead of Free Balls. Also, there are no coin flip Free Balls in "
      L"Duel Mode."},
     {200,
      L"The game ends either when a player eliminates the last orange zid or when both players run out of "
      L"balls."}},
    {{202, L"Touch the Camera icon on the bottom right of the screen to see a replay of the last shot."},
     {203,
      L"You can save replays and view them later!\nPress the Replays button on the main menu to view saved "
      L"replays."},
     {0, nullptr},
     {0, nullptr}},
    {{206,
      L"After beating Adventure Mode, you can replay it again using any Gorvel Master on any level!  Can you "
      L"top your high score?"},
     {207, L"Clearing all of the pegs on a level gives you a bonus blue ribbon!"},
     {623,
      L"Each level has an Ace Score. Beat that score for a bonus red ribbon! Get Ace Scores on all levels "
      L"for an even fancier trophy!"},
     {209, L"Left-handed and color blind modes are available in the options menu.  "}},
};

// The pages left after the text pages: 13 - 8 = 5, which are pages 9 to 13.
constexpr int kStyleShotPageCount = kHelpPageCount - kTextPageCount;

// Indexed by page - kFirstStyleShotPage, so page 9 is entry 0. The points are plain text with the
// duel score second, and N/A where duel mode has none. No score is computed from them, so a
// changed award has to be edited here by hand, under its text id too.
constexpr StyleShotHelp kStyleShots[kStyleShotPageCount][kRowsPerPage] = {
    {{{624, L"FREE BALL SKILLS"},
      {625, L"5,000 / 2,500 points"},
      {626, L"Bounce the ball directly from one (and only one) zid into the Free Ball Bucket."}},
     {{627, L"LONG SHOT"},
      {628, L"25,000 / 5,000 points"},
      {629, L"Hit a non-blue zid first, travel 1/3 the width of the screen and hit another non-blue zid."}},
     {{630, L"DOUBLE LONG SHOT"},
      {631, L"25,000 / 10,000 points"},
      {632, L"Get a LONG SHOT, then travel 1/3 the width of the screen and hit a third non-blue zid."}},
     {{633, L"SUPER LONG SHOT"},
      {634, L"50,000 / 10,000 points"},
      {635, L"Hit a non-blue zid first, travel 2/3 the width of the screen and hit another non-blue zid."}}},
    {{{636, L"EXTREME SLIDE"},
      {637, L"50,000 / 5,000 points"},
      {638, L"Slide above a certain speed for 12 pegs."}},
     {{639, L"OFF THE WALL"},
      {640, L"25,000 / 5,000 points"},
      {641, L"Bounce the ball off the wall, travel 1/5 the width of the screen and hit a non-blue zid."}},
     {{642, L"KICK THE BUCKET"},
      {643, L"25,000 / 5,000 points"},
      {644, L"Bounce the ball off the Free Ball Bucket to hit the final orange zid for Fever."}},
     {{645, L"LUCKY BOUNCE"},
      {646, L"25,000 / 2,500 points"},
      {647, L"Bounce the ball off the Free Ball Bucket, then catch it again."}}},
    {{{648, L"MAD SKILLZ"},
      {649, L"25,000 / 5,000 points"},
      {650, L"Have 5 balls in a row fall in the Free Ball Bucket."}},
     {{651, L"CRAZY MAD SKILLZ"},
      {652, L"100,000 /   N/A   points"},
      {653, L"Have 10 balls in a row fall in the Free Ball Bucket."}},
     {{654, L"ORANGE ATTACK"},
      {655, L"50,000 / 5,000 points"},
      {656, L"Hit a large percentage of the remaining orange pegs in one shot."}},
     {{657, L"COOL CLEAR"},
      {658, L"50,000 /   N/A   points"},
      {659, L"Get Ultra Extreme Fever (100% pegs cleared) on a shot that hits at least two pegs."}}},
    {{{660, L"MULTIBALL MADNESS"},
      {661, L"25,000 / 5,000 points"},
      {662, L"Get the Multiball after hitting the final orange zid for Fever."}},
     {{663, L"FREE BALL FRENZY"},
      {664, L"100,000 / 10,000 points"},
      {665, L"Have more than one ball go into the Free Ball Bucket in one shot."}},
     {{666, L"FLIPPER MANIAC"},
      {667, L"25,000 / 5,000 points"},
      {668, L"Bounce off a Flipper and hit at least one zid; do this four times."}},
     {{669, L"SHOCK IT TO ME"},
      {670, L"25,000 / 5,000 points"},
      {671, L"Zap a dozen or more pegs with Vazododarod."}}},
    {{{672, L"EYE OF THE PYRAMID"},
      {673, L"10,000 / 5,000 points"},
      {674, L"Get a ball into the Free Ball Bucket without hitting the Pyramid bumpers."}},
     {{675, L"PYRAMID PICKUP"},
      {676, L"10,000 / 5,000 points"},
      {677, L"Bounce a ball off the Pyramid bumpers and into the Free Ball Bucket."}},
     {{678, L"HAT TRICK"},
      {679, L"10,000 / 2,500 points"},
      {680, L"Have a ball wearing the Magic Hat go into the Free Ball Bucket."}},
     {{681, L"HOT STUFF"},
      {682, L"25,000 / 5,000 points"},
      {683,
       L"Bounce a Fireball off the cap on the Free Ball Bucket, then have the Fireball land in the Free Ball "
       L"Bucket."}}},
};

// The position is the row on page 5, and each label is drawn on the picture beside that row's
// text. The order must therefore match the page 5 rows of kRows: adventure, quick play, duel,
// challenge.
constexpr HelpText kGameModeLabels[4] = {
    {1030, L"ADVENTURE"},
    {1031, L"QUICK PLAY"},
    {1032, L"DUEL"},
    {1033, L"CHALLENGE"},
};

// A null default marks an entry that does not exist, such as the last two rows of page 7. It gives
// an empty string without looking up id 0.
VezeString Text(const AppServices* app, const HelpText& text)
{
    return text.mDefault != nullptr ? Localized(app, text.mId, text.mDefault) : VezeString();
}

// Guards the second index of both row tables. A negative row is refused as well, since the
// parameter is signed.
bool ValidRow(int row)
{
    return row >= 0 && row < kRowsPerPage;
}

} // namespace

// The sheet leaves no gap for page 5, so the later pages move one column to the left: page 4 is
// column 3, page 6 is column 4 and page 13 is column 11. Callers must test for -1 before using the
// result as a column.
int HelpIconColumn(int page)
{
    if (page < 1 || page > kHelpPageCount || page == kHelpModePage)
        return -1;
    return page < kHelpModePage ? page - 1 : page - 2;
}

// The inverse of HelpIconColumn: column 3 gives page 4, column 4 gives page 6 and column 11 gives
// page 13. Both functions must change together, or the painted pictures would no longer stand
// beside their texts. Page numbers start at 1, so 0 is free to mean no page.
int HelpIconColumnPage(int column)
{
    if (column < 0 || column >= kHelpIconColumns)
        return 0;
    return column < kHelpModePage - 1 ? column + 1 : column + 2;
}

int HelpIconRowCount(int page)
{
    // One test covers both the game-modes page and a page out of range, as both have column -1.
    if (HelpIconColumn(page) < 0)
        return 0;
    return page == kHelpReplayPage ? 2 : kHelpIconRows;
}

// On the replays page row 0 keeps cel row 0 and row 1 takes cel row 2. Everywhere else the row is
// returned as it came, without a range check.
int HelpIconCelRow(int page, int row)
{
    return page == kHelpReplayPage && row == 1 ? 2 : row;
}

// For a style shot only the name's id is returned, not those of its points or description: page
// 10, row 2 reads kStyleShots[1][2] and gives 642. Rows 2 and 3 of page 7 pass the range check,
// but their table entries hold the id 0, so they too report no text.
int HelpRowTextId(int page, int row)
{
    if (page < 1 || page > kHelpPageCount || !ValidRow(row))
        return 0;
    if (page < kFirstStyleShotPage)
        return kRows[page - 1][row].mId;
    return kStyleShots[page - kFirstStyleShotPage][row].mName.mId;
}

VezeString GetHelpPageTitle(const AppServices* app, int page)
{
    // A page out of range still gets a heading, unlike the other lookups here, which return empty
    // text.
    if (page < 1 || page > kHelpPageCount)
        return Localized(app, 215, L"Instructions");
    return Text(app, kTitles[page - 1]);
}

// The result is used both for measuring and for drawing the summary, so the height that HelpWidget
// reserves matches the text on the page.
VezeString GetHelpSummary(const AppServices* app, int page)
{
    if (page < 1 || page > kHelpPageCount)
        return VezeString();
    return Text(app, kSummaries[page - 1]);
}

VezeString GetHelpRowText(const AppServices* app, int page, int row)
{
    // The upper limit is the last text page, not the last page, because kRows has no entries for
    // the style-shot pages; those go through GetHelpStyleShot.
    if (page < 1 || page > kTextPageCount || !ValidRow(row))
        return VezeString();
    return Text(app, kRows[page - 1][row]);
}

// Page 12, row 1 reads kStyleShots[3][1], which is FREE BALL FRENZY. The lower page limit matters
// as much as the upper: page 8 would give the index -1.
StyleShotTexts GetHelpStyleShot(const AppServices* app, int page, int row)
{
    if (page < kFirstStyleShotPage || page > kHelpPageCount || !ValidRow(row))
        return {};
    const StyleShotHelp& shot = kStyleShots[page - kFirstStyleShotPage][row];
    // The values are matched by position, so their order must be that of the members of
    // StyleShotTexts.
    return {Text(app, shot.mName), Text(app, shot.mPoints), Text(app, shot.mDescription)};
}

VezeString GetGameModeLabel(const AppServices* app, int index)
{
    // The limit is the length of kGameModeLabels, written out here; it has to follow if the table
    // grows.
    if (index < 0 || index >= 4)
        return VezeString();
    return Text(app, kGameModeLabels[index]);
}

} // namespace Veze
