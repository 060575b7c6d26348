// The game's shared helpers: the factories of its standard skinned widgets and the label colours
// of the button font, the drawing helpers that many screens and dialogs use (image boxes, level
// thumbnails, dialog fills, the play-field frame), and small game facts (stage and character
// colours, the stage to character mapping, player-name texts, a random float).
#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/TRect.h"
#include "framework/util/StringUtil.h"

#include <string>

namespace Veze
{

class AppServices;
class ButtonListener;
class CheckboxListener;
class Dialog;
class DialogButton;
class EditListener;
class EditWidget;
class ListListener;
class Graphics;
class Image;
class SimpleButton;
class Widget;
class ZozuvaButton;
class ZozuvaCheckbox;
class ZozuvaListWidget;

// Label colour styles of the button font: a skinned widget with style s draws its label in s,
// in s + 1 while hovered and in s + 2 while pressed.
enum ButtonFontColor : int
{
    BUTTON_FONT_COLOR_COUNT = 17,
    // Leaves the label font's colours as they are.
    BUTTON_FONT_COLOR_NONE = 17,
};

// Widget factories. Each returns a new widget that the caller owns; APP plays its click sound
// (none without one).

// Recolours the first three layers of FONT_BUTTON for STYLE (0 to 16), their alpha scaled by
// ALPHA; further layers are left alone. Every copy of the font shares the colours.
void SetButtonFontColor(int style, float alpha);
// A colour from fractions 0..1 (each times 255, truncated).
Color MakeColor(double r, double g, double b, double a);
// Cuts the normal, over and down slices from the button's image (stacked, or side by side when
// HORIZONTAL), gives it FONT_BUTTON and white labels. Null is ignored.
void SetupButton(DialogButton* button, bool horizontal);
// A standard button of IMAGE (IMAGE_DLG_BUTTON3 when null): three stacked states, labels in
// styles 3 to 5, the button click sound.
ZozuvaButton* MakeButton(AppServices* app, int id, ButtonListener* listener, const VezeString& label,
                         Image* image);
// A label-less button from a two-cel image: the first cel normally, the second while pressed; with
// GLOW the first cel brightened by an additive pass while pressed (a one-cel image is then used
// whole).
ZozuvaButton* MakeEmbeddedButton(AppServices* app, int id, ButtonListener* listener, Image* image, bool glow);
// A labelled button of IMAGE whose faces are the halves of SIZEIMAGE's size (IMAGE itself when
// null): normal and mouse-over the top half, pressed the bottom half.
ZozuvaButton* MakeHalfButton(AppServices* app, Image* image, Image* sizeImage, int id,
                             ButtonListener* listener, const VezeString& label);
SimpleButton* MakeSimpleButton(AppServices* app, int id, ButtonListener* listener, Image* image, int padWidth,
                               int padHeight);
// Style 0 a four-slice box of IMAGE_DLG_BUTTON1, style 1 a three-slice box of IMAGE_DLG_BUTTON2;
// any other style is taken as 0.
ZozuvaCheckbox* MakeCheckbox(AppServices* app, int id, CheckboxListener* listener, int style);
// A box wide enough for LABEL.
ZozuvaCheckbox* MakeCheckbox2(AppServices* app, int id, CheckboxListener* listener, const VezeString& label,
                              int style);
// A labelled box that a press cannot uncheck.
ZozuvaCheckbox* MakeRadioButton(AppServices* app, int id, CheckboxListener* listener, const VezeString& label,
                                int style);
// The game's text-entry look: plain font, black text on a clear field, one edit line high (plus
// room for accents unless NO_EXTRA_ROOM).
void SetupEditWidget(EditWidget* edit, bool noExtraRoom);
EditWidget* CreateEditWidget(int id, EditListener* listener, bool noExtraRoom);
// The text-box frame around EDIT, drawn in the coordinates of the edit's parent, RAISE pixels up.
void DrawEditBox(Graphics* g, EditWidget* edit, int raise);
// Where DrawEditBox draws that frame, in the coordinates of EDIT's own position (its mX and mY).
TRect<int> EditBoxRect(const EditWidget& edit, int raise);
// Sizes DIALOG to at least WIDTH (and at least its header) and centres it on the logical screen
// of APP (on (0, 0) without one). The last two arguments have no effect.
void PositionDialog(const AppServices* app, Dialog* dialog, int width, bool unused1 = false, int unused2 = 0);
// The game's list: FONT_OVERLOAD12OUTLINE, a clear background, yellow new lines, white hilite, a
// blue selection frame, no outline and rows DIALOG_LIST_ITEM_HEIGHT high.
ZozuvaListWidget* MakeListWidget(int id, ListListener* listener);

// Drawing helpers; each draws at the context's translation.

// IMAGE as a nine-part box over DEST: corners at their size, edges and centre each one stretch.
void MyDrawImageBox(Graphics* g, const TRect<int>& dest, Image* image);
// The thumbnail of a level (5 levels a stage) from the thumbnail sheets of its edition.
void DrawLevelThumbnail(Graphics* g, int stage, int level, const TRect<int>& dest);
// Where DrawDialogFill paints over RECT: inside the dialog's margins.
TRect<int> DialogFillRect(const TRect<int>& rect);
// The striped interior of a game dialog over RECT; colours packed 0xAARRGGBB, an alpha byte of 0
// counting as opaque.
void DrawDialogFill(Graphics* g, const TRect<int>& rect, int fillColor, int stripeColor);
// The frame around the play field and its fast-forward and fire overlays.
void DrawScreenFrame(Graphics* g);
// The overlay cels the last DrawScreenFrame used.
extern TRect<int> srcRectFF;
extern TRect<int> srcRectFire;

// The integer property through which the bundle says how many whole columns the button picture
// IMAGEID leaves clear from top to bottom at its left or its right (RIGHT): its face lies between
// them. Without the property a picture has no clear side.
std::string ButtonClearSideProperty(const std::string& imageId, bool right);

// Game facts and services.

// The localized text ID from the application's string table, or TEXT (also without an
// application).
VezeString Localized(const AppServices* app, int id, const VezeString& text);
// Plays a sound effect through the application; nothing without one.
void PlayAppSample(AppServices* app, int sound);

// A multiple of 0.002 from -1.0 to 0.998, from the framework's random numbers.
float GetRandFloat();
// Packed 0xRRGGBB; the last two arguments are not used.
int GetColorForCharacter(int character, int unused1 = 0, bool unused2 = false);
// Packed 0xRRGGBB; the second edition's order when FIRST_ORDER is false and the pack is not 0.
int GetColorForStage(int stage, int levelPack, bool firstOrder);
// The character of an adventure stage: pack 0 covers stages 0 to 10; pack 1 counts the second
// edition's stages from 0, clamped to 11; any other pack gives 0.
int GetCharacterForStage(int stage, int levelPack);
// The second-edition stage of a character; 0 for a character outside 0 to 11.
int GetStageForCharacter(int character);
// Degrees the launcher's aim keeps from straight up.
float GetAngleConstraint();
// The platform has no window title.
void SetAppTitle(const VezeString& title);
// Digits, ASCII letters and the codes 192 to 255.
bool isalnum(wchar_t c);
// The localized text of a default player name ("Computer", "Player 1"...) from APP's string table
// (the default text without one); any other name as is.
VezeString GetLocalizedPlayerName(const AppServices* app, const std::string& name);
VezeString GetLocalizedPlayerName(const AppServices* app, const VezeString& name);

} // namespace Veze
