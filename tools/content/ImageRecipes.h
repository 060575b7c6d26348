// The picture of every image resource of the bundle: its size, its cel grid, the painter that
// draws it and the painter's colour and words. Atlases are not in the table; they are packed
// from the pictures of their sub-images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Veze::Content
{

// The results' master-stage plate: a card as tall as the rows the results show of it on the
// level that completes the adventure (their content ends about 360 rows into the plate there),
// and from kPlateStripTop down the strip that holds the stage's bar.
constexpr int kPlateCardRows = 340;
constexpr int kPlateStripTop = 400;

// The first level's instruction picture about the dial (Paint::Icons).
constexpr int kDialInstruction = 4;

enum class Paint
{
    Orb,           // glossy ball; param 1 adds a glow
    Peg,           // round peg; param: 0 plain, 1 lit, 2 colour-blind plain, 3 colour-blind lit
    Brick,         // curved-brick texture; param 1 lit; +2 colour-blind mark
    Glow,          // soft radial glow
    Pulse,         // expanding ring, one cel per step
    Star,          // five-pointed star; param points
    Sparkle,       // four-pointed twinkle, one cel per step
    Button,        // rounded button with rows faces stacked vertically (the last face pressed)
    Box,           // 3 x 3 stretch box: rounded frame with a fill
    Panel,         // interface panel piece in the colour
    Label,         // words on a ribbon
    TextGrid,      // words from the label list ("|" separated), one cel each, unlit / lit columns
    Badge,         // round medal with a letter or number; param 1 on ribbon tails, 2 a stamp, 3 its disc at
                   // the right end of a wider picture
    Scene,         // backdrop: sky, hills, sun or moon; param 1 night
    Creature,      // a character; param = character index, cols = turning poses
    Mascot,        // the main menu's mascot on its hills (MenuArt.h); param 1 the evening's
    Particle,      // soft dot fading through its cels
    Meter,         // tube for a meter
    Disc,          // plain white disc
    GuideRect,     // aiming line texture, solid down its middle column
    Arrow,         // arrow head(s), one cel each
    Bubble,        // speech bubble; param 1 its body placed within the picture (MenuArt.h)
    Trophy,        // cup on a stand; param 1 the covered place, 2 and 3 the first and second
                   // edition's story trophies, one cel each (StoryTrophyAward)
    Bolt,          // lightning bolt cels
    Smoke,         // puffs growing and fading, one cel per step
    Flame,         // flame tongues, one cel per step
    Thumbs,        // grid of level thumbnails
    Icons,         // grid of help icons; param 1 an instruction picture, 3 the one on zooming,
                   // kDialInstruction the one on the dial
    Letters,       // letters of the label, one cel each
    Ray,           // long soft beam
    Ghost,         // friendly ghost
    Hat,           // magician's hat
    Flower,        // five-petal flower
    YinYang,       // yin-yang disc
    Bumper,        // round bumper
    Catcher,       // bucket
    Claw,          // claw; param 1 mirrored
    Rocket,        // rocket
    Lock,          // padlock
    Coin,          // coin face; param 1 tails
    Wheel,         // the Lucky Spin wheel: four result segments inside a rim of light sockets
    SpinPointer,   // the Lucky Spin pointer, pointing up from its pivot
    SpinSegment,   // a lit quarter of the Lucky Spin wheel; param the segment
    Logo,          // the game's title on a plaque
    Frame,         // picture frame corner or edge; param selects
    Mask,          // speech-bubble piece of the second edition; param selects
    Plate,         // framed dialog plate: heading and words from the label ("|" separated), a star
                   // emblem and an empty trough along the bottom where the game draws a bar
    Interface,     // a piece of the board's interface or a check box; param selects (InterfaceArt.h)
    Diploma,       // the new player's certificate
    SlideTray,     // a volume slider's plate: its label's place and the groove of its bar
    SlideBar,      // a volume slider's bar, a tube across the middle of its height
    Edition,       // the edition chooser's picture button, faces stacked; param 1 the second edition
    Placed,        // a character (param) inside the part of its picture a screen shows
    Room,          // the first edition's trophy room: walls, nails and shelves for its awards
    TableFront,    // the front edge of the progress room's table, clear above it
    SpotlightMask, // the progress page's spotlight: opaque round a clear middle
    StarBadge,     // a stage badge with param stars, the same when mirrored
    LevelMap,      // level thumbnails from the level designs: rows stages from param, label "II" for
                   // the second edition
    ThumbRing,     // the ring round the details panel's picture, clear inside
    ThumbTrim,     // the outside of one rounded corner of that picture; param 0 to 3: TL, TR, BL, BR
    ArrowBar,      // a stretchable button, faces stacked, its arrow in the end cap; param 1 points right
    TipArrow,      // a tip's pointer: the first cel points down, the second up
    Hole,          // a piece of a hole's picture; param selects (HoleArt.h)
};

struct ImageSpec
{
    std::string mId;
    int mWidth = 0;
    int mHeight = 0;
    int mRows = 1;
    int mCols = 1;
    Paint mPaint = Paint::Orb;
    uint32_t mColour = 0xFFFFFF;
    std::string mLabel;
    int mParam = 0;
};

// The Lucky Spin wheel where the dialog draws it: the middle of its ring of lights (the point the
// pointer turns about), the ring's radius and the radius of the face inside the ring.
struct SpinWheelLayout
{
    int mCx = 0;
    int mCy = 0;
    int mRing = 0;
    int mFace = 0;
};
SpinWheelLayout SpinWheel();

// A lit segment's picture where the dialog places it: segments run counter-clockwise from the
// top (0 top, 1 left, 2 bottom, 3 right) like the pointer; the picture reaches from its place
// to the wheel's middle or the face's edge.
struct SpinSegmentBox
{
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
};
SpinSegmentBox SpinSegmentPlace(int segment);
// What the wheel pays for a segment, as the rules book the segment's result.
enum class SpinPrize
{
    Power,   // the random power the label names
    Hat,     // the Magic Hat
    Tripler, // the Score Tripler
};
SpinPrize SpinSegmentPrize(int segment);
// The colour of a segment, its prize's: a segment that pays as another does has its colour.
uint32_t SpinSegmentColour(int segment);

// A bonus hole's score plank showing SCORE, or the plank's lit twin, named ID: the pictures of the
// resource table's planks and of the halved scores' planks the bundle holds as files of their
// own (HalvedPlankFile, game/board/Hole.h).
ImageSpec BonusPlankSpec(const std::string& id, int score, bool lit);

// The picture of the award that cel CEL (0 to 3) of an edition's story trophies stands for: the
// first edition's trophy room award, the second edition's progress trophy. The ending pages paint
// each cel in that picture's colour, so that a trophy looks the same wherever the game shows it.
const char* StoryTrophyAward(bool secondEdition, int cel);

// The picture of the image id, or null when the id has none (a fault of this table).
const ImageSpec* FindImageSpec(const std::string& id);
// The picture of the image id; throws std::runtime_error naming the id when it has none.
const ImageSpec& ImageSpecOf(const std::string& id);
const std::vector<ImageSpec>& AllImageSpecs();

} // namespace Veze::Content
