// The main menu's update and rate pictures, sized to where the menu draws them: the character
// stands at the left edge below the top, the rate bubble beside it, the UPDATE! ribbon above the
// bubble; each is clear of the sun (first skin), the moon (second skin), the welcome bubble and
// the others when all show at once.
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

} // namespace Veze::Content
