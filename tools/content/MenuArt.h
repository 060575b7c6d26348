// The main menu's update and rate pictures, sized to where the menu draws them: the character
// stands at the left edge below the top, the rate bubble beside it, the UPDATE! ribbon above the
// bubble; each is clear of the sun (first skin), the moon (second skin), the welcome bubble and
// the others when all show at once. And the menu's mascot, standing on the hills at the bottom
// left above the buttons there.
#pragma once

#include "tools/content/Canvas.h"

#include <cairo.h>

namespace Veze::Content
{

// The update character, drawn at the menu's left edge from MAINMENU_UPDATE_PELKO_Y: small enough
// to stay left of the rate bubble and above the sun.
constexpr int kUpdateCharacterSize = 100;
// The UPDATE! ribbon: the menu places it right of the character, MAINMENU_UPDATE_BUBBLE_OFFSET_Y
// and MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_Y below the character's top less the height of
// IMAGE_UPDATE_BUBBLE; that height puts it a few points under the screen's top.
constexpr int kUpdateRibbonWidth = 120;
constexpr int kUpdateRibbonHeight = 48;
constexpr int kUpdateRibbonTop = 4;
int UpdateBubbleHeight();
// The rate bubble, drawn at (MAINMENU_RATE_BUBBLE_X, MAINMENU_RATE_BUBBLE_Y): its body holds the
// one-line rate text, centred MAINMENU_RATE_BUBBLE_TEXT_OFFSET_X in with its baseline
// MAINMENU_RATE_BUBBLE_TEXT_OFFSET_Y down, and starts below the ribbon; its tail points left at
// the character.
constexpr int kRateBubbleWidth = 170;
constexpr int kRateBubbleHeight = 124;
struct BubbleBody
{
    double mX, mY, mW, mH;
};
BubbleBody RateBubbleBody();

// The param of a Paint::Bubble painted by PaintSideBubble with RateBubbleBody().
constexpr int kSideBubble = 1;
// A speech bubble whose body is BODY within a W x H picture and whose tail points left from the
// body's lower left to the picture's left edge.
void PaintSideBubble(cairo_t* cr, double w, double h, const BubbleBody& body, const Rgb& fill,
                     const Rgb& outline);

// The bands of hills of a scene picture (Paint::Scene), back then front, each a phase and the
// height it rises to (Hills) as a part of the picture's height: a backdrop's, and a strip's of
// hills only (the loading screen's and the evening's foreground).
struct HillBand
{
    double mPhase;
    double mHeight;
};
constexpr HillBand kBackdropHills[2] = {{0.3, 0.42}, {1.9, 0.28}};
constexpr HillBand kStripHills[2] = {{0.7, 0.8}, {2.1, 0.55}};

// The main menu's mascot (IMAGE_MM_DROSK; IMAGE_MM_VOVOZE_DROSK in the evening), a W x H picture
// the menu draws at its bottom left corner, the bottom buttons over its lower part and in the
// evening the foreground's hills too. The creature stands on the crest of the hills in front (the
// backdrop's front band by day, the foreground strip's in the evening), above the buttons, as
// large as the picture's top leaves room for; the rows below its feet stay clear but for its
// shadow on the ground, which goes no lower than the crest.
void PaintMenuMascot(cairo_t* cr, double w, double h, bool evening);

} // namespace Veze::Content
