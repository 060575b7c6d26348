// The texts of the how-to-play pages: each page's title, summary and row texts with their text
// ids and English defaults. Pages 1 to 8 have one text per row; pages 9 to 13 list style shots
// (a name, its points and a description). Texts are looked up when drawn, so they follow the
// current language: the application's string table, or the English defaults without one.
#pragma once

#include "framework/util/StringUtil.h"

namespace Veze
{

class AppServices;

constexpr int kHelpPageCount = 13;
// The first page that lists style shots.
constexpr int kFirstStyleShotPage = 9;

struct HelpText
{
    int mId;
    const wchar_t* mDefault;
};

struct StyleShotHelp
{
    HelpText mName;
    HelpText mPoints;
    HelpText mDescription;
};

// The localized title of a page; "Instructions" outside 1 to 13.
VezeString GetHelpPageTitle(const AppServices* app, int page);
// The localized summary of a page; empty outside 1 to 13.
VezeString GetHelpSummary(const AppServices* app, int page);
// The localized text of a row of a text page (1 to 8); empty for a row the page lacks.
VezeString GetHelpRowText(const AppServices* app, int page, int row);
// The localized texts of a row of a style-shot page (9 to 13); empty texts otherwise.
struct StyleShotTexts
{
    VezeString mName;
    VezeString mPoints;
    VezeString mDescription;
};
StyleShotTexts GetHelpStyleShot(const AppServices* app, int page, int row);
// The help's pictures. The icon sheet holds one column a page and one cel row a page's row; the
// game-modes page has no column (it shows the main menu's mode buttons) and the replays page shows
// only two pictures, the cel rows 0 and 2. The content generator paints each cel from these.
constexpr int kHelpIconColumns = kHelpPageCount - 1;
constexpr int kHelpIconRows = 4;
constexpr int kHelpModePage = 5;
constexpr int kHelpReplayPage = 7;
// The icon column of a page; -1 for the game-modes page and outside 1 to 13.
int HelpIconColumn(int page);
// The page whose pictures stand in a column; 0 outside the sheet.
int HelpIconColumnPage(int column);
// How many rows of a page show a picture.
int HelpIconRowCount(int page);
// The cel row of the picture in a row of a page.
int HelpIconCelRow(int page, int row);
// The id of the text a row of a page says (a style shot's name on pages 9 to 13); 0 for a row the
// page lacks.
int HelpRowTextId(int page, int row);

// The baseline of a game-mode label on its picture, the upper half of the main menu's purple mode
// button (a fixed number, not a layout constant): the picture must reach below it.
constexpr int kHelpModeLabelBaseline = 90;

// The labels of the four game-mode pictures of page 5, in the order adventure, quick play,
// duel, challenge.
VezeString GetGameModeLabel(const AppServices* app, int index);

} // namespace Veze
