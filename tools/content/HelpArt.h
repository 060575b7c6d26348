// The pictures of the how-to-play pages: each cel of the help's icon sheet shows what the row of
// the page drawn beside it says. Which page and row a cel stands for is the game's own table
// (game/dialogs/HelpTexts.h); the picture is chosen by the id of the row's text, so a picture
// follows its words wherever the pages put them.
#pragma once

#include <cairo.h>

namespace Veze::Content
{

// Paints the cel (column, celRow) of the help's icon sheet into (x, y, w, h); a cel no page shows
// stays clear.
void PaintHelpIcon(cairo_t* cr, int column, int celRow, double x, double y, double w, double h);
// Whether a picture is painted for the row whose text has the id.
bool HasHelpPicture(int textId);

} // namespace Veze::Content
