// The pictures of the board's interface that must match where the game draws them: the two side
// columns with the FEVER and BALLS tubes, the thin rims along the field's edges, the fever
// meter's lights, tags and lamps, the ball tube's glass and plunger, the corners' faces and their
// glows, and the check box faces. The play field between the columns stays clear.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

namespace Veze::Content
{

struct ImageSpec;
const ImageSpec& ImageSpecOf(const std::string& id);

// The pictures' sizes by id: the picture table's, or a table still being made, which cannot ask
// for itself.
using PictureSizes = std::function<const ImageSpec&(const std::string&)>;

// The pieces, chosen by the spec's param.
enum InterfacePiece
{
    kFeverColumn = 1, // left column: the FEVER tube with the empty light slots and tag places
    kBallsColumn,     // right column: the BALLS tube's window
    kFieldRim,        // a thin rim along a side of the field (vertical)
    kBottomRim,       // the rim along the bottom, painted upright (the game turns it a quarter)
    kFeverLight,      // one light of the fever meter
    kFeverTag,        // the multiplier tags, label list in the spec
    kFeverLamp,       // the lit tags, drawn over the tags
    kBallGlass,       // the glass over the ball stack
    kPlunger,         // the spring under the ball stack
    kCheckBox,        // check box faces: unchecked, unchecked over, checked, checked over
    kToggleBox,       // button-like box faces: off, off over, on
    kPlankGlow,       // a long soft glow behind a plank
    kWheelRidges,     // the dial's ridged wheel, repeating seamlessly from top to bottom
    kSpeedUpGlow,     // the held speed-up corner, lit over its face
    kReplayGlow,      // the held replay corner, lit over its face
    kSpeedUpFace,     // the speed-up corner's face, as large as the cover drawn over it
    kReplayFace,      // the replay corner's face, as large as the cover drawn over it
    kVersusBanner,    // the VS ribbon, centred in a picture as large as the place between the
                      // duel's two portraits (the character dialog draws it at a fixed corner)
};

// The params of a Paint::Button picture drawn on the board's interface (the dialog button's is
// kClearSidesButton, MenuArt.h).
constexpr int kLeftClearButton = 2; // the face leaves 8 clear pixels on its left (the board's MENU)
constexpr int kTopCutButton = 4;    // the face cut off square at the cel's top edge, over the top of
                                    // a button standing just above it (the zoom frame's FIRE)

// The check box's face leaves its picture's ends clear: a box laid out as wide as a column of
// buttons, or reaching past the screen's left edge, shows its face inside those margins. The
// picture's three columns are each this wide, so that the left one holds the margin and the tick.
constexpr int kCheckBoxClearLeft = 44;
constexpr int kCheckBoxClearRight = 36;
constexpr int kCheckBoxColumn = 84;

// Paints cel INDEX of COUNT of the spec into the rectangle (x, y, w, h).
void PaintInterfacePiece(cairo_t* cr, const ImageSpec& spec, double x, double y, double w, double h,
                         int index, int count);

// Where the fever meter's light I (0 = bottom) is drawn in the left column, as the interface
// stacks them: its top edge and height.
struct LightPlace
{
    int mTop;
    int mHeight;
};
LightPlace FeverLightPlace(int i, const PictureSizes& sizes = ImageSpecOf);

// The fever meter's multiplier tags stand at rows of their own, while the lights stack 17 pixels
// apart: each tag's picture paints its plate level with the light whose lighting lights the tag.
// The top of tag K's plate below the row the tag is drawn at, and the height of a tag's picture,
// which holds the lowest plate.
int FeverTagPlateTop(int k, const PictureSizes& sizes = ImageSpecOf);
int FeverTagHeight(const PictureSizes& sizes = ImageSpecOf);

// The BALLS tube's window as the board shows it once the ball is loaded, into the rectangle
// (x, y, w, h): its two doors slid back to the window's sides and the ridged dial between them.
void PaintOpenDialWindow(cairo_t* cr, double x, double y, double w, double h);

// Row ROW of the help page about pegs, into the cel (x, y, w, h): round and rectangular blue pegs,
// the orange pegs in both shapes, the purple zid and the green zid.
void PaintPegsHelpIcon(cairo_t* cr, int row, double x, double y, double w, double h);

} // namespace Veze::Content
