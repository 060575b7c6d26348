// The main menu's update and rate pictures, sized to where the menu draws them: the character
// stands at the left edge below the top, and one bubble beside it serves both as the update
// button and under the rate text, at the same place for both; it stays clear of the sun (first
// skin), the moon (second skin) and the welcome bubble. The rating prompt's large bubble. And the
// menu's mascot, standing on the hills at the bottom left above the buttons there.
#pragma once

#include "tools/content/Canvas.h"

#include <cairo.h>

namespace Veze::Content
{

// The update character, drawn at the menu's left edge from MAINMENU_UPDATE_PELKO_Y. The menu
// places the update button MAINMENU_UPDATE_BUBBLE_OFFSET_X and MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_X
// right of the character's right edge: this width puts it at MAINMENU_RATE_BUBBLE_X, where the
// rate bubble stands.
int UpdateCharacterWidth();
constexpr int kUpdateCharacterHeight = 100;
// The update button is placed MAINMENU_UPDATE_BUBBLE_OFFSET_Y and
// MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_Y below the character's top less the height of
// IMAGE_UPDATE_BUBBLE (never drawn): this height puts it at MAINMENU_RATE_BUBBLE_Y.
int UpdateBubbleHeight();
// The news bubble (IMAGE_UPDATE_TEXT): the update button, and the rate bubble drawn at
// (MAINMENU_RATE_BUBBLE_X, MAINMENU_RATE_BUBBLE_Y). Its body holds the rate text, one line centred
// MAINMENU_RATE_BUBBLE_TEXT_OFFSET_X in with its baseline MAINMENU_RATE_BUBBLE_TEXT_OFFSET_Y down;
// a gold "!" at its upper left corner, clear of it, says there is news; its tail points left at
// the character.
constexpr int kNewsBubbleWidth = 200;
constexpr int kNewsBubbleHeight = 124;
struct BubbleBody
{
    double mX, mY, mW, mH;
};
BubbleBody NewsBubbleBody();
// The rating prompt's bubble, drawn at (the mascot's width + 10, 120) beside the mascot: its body
// holds the message's rectangle (RATE_BOX_X + RATE_BOX_CONTENT_TEXT_X_OFFSET,
// RATE_BOX_Y + RATE_BOX_CONTENT_TEXT_Y_OFFSET, RATE_BOX_CONTENT_TEXT_W, RATE_BOX_CONTENT_TEXT_H)
// and ends above the prompt's buttons.
constexpr int kPromptMascotWidth = 256;
constexpr int kPromptBubbleX = kPromptMascotWidth + 10;
constexpr int kPromptBubbleY = 120;
int PromptBubbleWidth();
int PromptBubbleHeight();
BubbleBody PromptBubbleBody();

// The params of a Paint::Bubble painted by PaintSideBubble: the news bubble with its mark, and the
// prompt's bubble.
constexpr int kNewsBubble = 1;
constexpr int kPromptBubble = 2;
// A speech bubble whose body is BODY within a W x H picture and whose tail points left from the
// body's lower left to the picture's left edge.
void PaintSideBubble(cairo_t* cr, double w, double h, const BubbleBody& body, const Rgb& fill,
                     const Rgb& outline);
// The gold "!" of the news bubble at its body's upper left corner.
void PaintNewsMark(cairo_t* cr, const BubbleBody& body);
// The prompt's bubble: its body far right of the mascot, and a trail of rounds from it to the
// picture's left edge, by the mascot's head.
void PaintPromptBubble(cairo_t* cr, const Rgb& fill, const Rgb& outline);

// The param of the Paint::Button of the dialog button (IMAGE_DLG_BUTTON3), whose sides stay clear
// ButtonClearSide() points each: the main menu's two columns of bottom buttons, whose rectangles
// overlap by that much, stand apart when drawn, and a click on what a left button draws never
// lands in the right one's rectangle, which lies over it.
constexpr int kClearSidesButton = 3;
int ButtonClearSide();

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
