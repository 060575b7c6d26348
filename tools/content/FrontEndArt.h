// Pictures of the front-end screens that are laid out around where the game draws on them: the
// new player's certificate, its name line, date line and the place its stamp lands.
#pragma once

#include "tools/content/Canvas.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace Veze::Content
{

// The certificate's size: wide enough for the name field the game lays over it, high enough for
// the date and the stamp under it.
int CertificateWidth();
int CertificateHeight();

// The whole certificate on a W x H surface.
void PaintCertificate(cairo_t* cr, double w, double h);

// The volume slider's bar: as wide as its picture, the slider being this much wider.
constexpr int kSliderBarWidth = 256;
// The bar is drawn from a point above the slider's middle: twice that distance high, its tube
// runs through the knob's centre.
int SliderBarHeight();
// The backdrop is drawn from a point left of and above the slider; it reaches past the slider's
// right and bottom edges as far.
int SliderBackdropWidth();
int SliderBackdropHeight();
// One face of the edition chooser's picture button (face 1 is the pressed one): the edition's
// sky and hills with three of its characters over a band with its name.
void PaintEditionButton(cairo_t* cr, double x, double y, double w, double h, bool pressed, bool night,
                        const Rgb& colour, const char* name);
// The help pages' Next and Previous: the buttons take a third of the picture's height (normal,
// highlighted and pressed faces stacked) and stretch it across their width, the middle third
// repeated, so the arrow stands in the end cap. The help page sets them at HELPSCREEN_NEXT_BTN_Y,
// 30 points above its OK button: no taller, or they would reach over it.
constexpr int kArrowButtonWidth = 96;
constexpr int kArrowButtonHeight = 28;
void PaintArrowButton(cairo_t* cr, double x, double y, double w, double h, bool pressed, bool right,
                      const Rgb& colour);
// A character picture that a screen draws at a point off its top left corner (IMAGE_HASKE_LARGE on
// the more-games page, IMAGE_ZO_LARGE on the credits): the character stands in the part of the
// picture that falls inside the screen's frame, so no edge cuts it.
void PaintPlacedCreature(cairo_t* cr, const std::string& id, double w, double h, int character);
// The character selection portraits (IMAGE_CHARSEL_..._LARGE) are drawn by the story page and
// the character dialog at offsets left of and above the screen's frame; each picture is that much
// larger than kPortraitSize, and its character stands in the part inside the frame.
constexpr int kPortraitSize = 192;
int PortraitMarginX(int character);
int PortraitMarginY(int character);
// The ending picture's characters, five in a row in the strip between the credits box the story
// screen lays over the picture and its Continue link, so that neither covers a face.
struct CastPlace
{
    int mCharacter;
    double mX, mY, mSize;
};
std::vector<CastPlace> EndingCast(bool secondEdition, double w);
// A tile of the character choice, W x H, with its character standing in the middle; the duel's
// "1" and "2" badges sit on the tile's sides, beside the face.
CastPlace TileCast(int character, double w, double h);
// The first edition's trophy room: panelled walls with a nail for every badge and a shelf under
// every trophy where the room draws them (and their mirrored copies).
// Sizes that keep every award clear of the others at the room's places.
constexpr int kBadgeSize = 64;
constexpr int kTrophySize = 128;
constexpr int kAcedSize = 48;
// The cover the room draws at (TROPHY_ROOM_TROPHY_COVER_X, TROPHY_ROOM_TROPHY_COVER_Y) while
// fewer than eleven awards are earned: a drape hung over the trophies' shelves, which it hides
// whole, marked with a question mark (the trophies are still to win).
constexpr int kCoverWidth = 440;
constexpr int kCoverHeight = 240;
void PaintTrophyCover(cairo_t* cr, double w, double h);
// Where the room's awards go and what holds them: each badge hangs on a nail inside the clear
// top of its own square, above its rim; each trophy stands on a shelf under its foot.
struct RoomPiece
{
    enum Kind
    {
        Award,
        Hook,
        Shelf,
    };
    Kind mKind;
    int mAward;
    // 0 where the award stands, 1 at its mirrored copy.
    int mCopy;
    double mX, mY, mW, mH;
};
// How far down a badge's square its rim begins.
constexpr int kBadgeRimTop = 7;
std::vector<RoomPiece> TrophyRoomPieces();
void PaintTrophyRoom(cairo_t* cr, double w, double h);
// The second edition's progress room over its night sky: a frame on the wall behind every
// portrait where the page draws it, a shelf under each master trophy and the table the adventure
// trophy rises out of, all placed from the page's own position tables.
void PaintProgressRoom(cairo_t* cr);
constexpr int kProgressPortraits = 11;
constexpr int kProgressPortraitWidth = 112;
constexpr int kProgressPortraitHeight = 144;
constexpr int kTableFrontWidth = 240;
constexpr int kTableFrontHeight = 64;
// The front edge of that table, drawn over the rising trophy: clear above its lower kTableLip rows.
constexpr int kTableLip = 22;
void PaintTableFront(cairo_t* cr, double w, double h);
// The progress page's spotlight: a mask the page tints with its darkness, opaque at its edges so
// that it joins the darkness round it, clear in a soft circle in the middle where the light falls.
void PaintSpotlightMask(cairo_t* cr, double w, double h);
// The size of the second edition's trophy T (0..3) as the page places it.
int ProgressTrophyWidth(int trophy);
int ProgressTrophyHeight(int trophy);
// A stage badge: a medal with as many stars as its stage, set round it symmetrically so that the
// room's mirrored copy looks the same.
void PaintStageBadge(cairo_t* cr, double w, double h, const Rgb& colour, int stars);
// One cel of a level picker's thumbnail sheet: the level of that stage and place, drawn small
// from the objects its level file is made of (pegs, bricks, shapes) over its background colour.
// Rows are stages from firstStage, columns the levels of a stage; a cel past the edition's last
// stage stays empty.
void PaintLevelThumbnail(cairo_t* cr, double x, double y, double w, double h, int firstStage,
                         bool secondEdition, int cel, int columns);
// A level thumbnail's cel; the details panel shows one as its picture, rounded off by corner
// pieces kThumbCornerSize square and framed by a ring as large as the picture. The picker's grid
// draws the cels small; the panel draws one at its own size, less the panel's trim: large enough
// for a challenge's three level pictures side by side and two rows high without overlapping.
int ThumbWidth();
int ThumbHeight();
constexpr int kThumbCornerSize = 8;
void PaintThumbRing(cairo_t* cr, double w, double h, const Rgb& colour);
void PaintThumbCorner(cairo_t* cr, double size, int corner);
void PaintSliderBackdrop(cairo_t* cr, double w, double h, const Rgb& colour);
void PaintSliderBar(cairo_t* cr, double w, double h, const Rgb& colour);

} // namespace Veze::Content
