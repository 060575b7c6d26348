// Holes: placement and size, the hit test of a ball's centre against the rectangle or ellipse,
// the flash countdown, the named properties, the record and the drawing.
#include "game/board/Hole.h"

#include "framework/app/VezeAppBase.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/util/MathUtil.h"
#include "game/board/Ball.h"
#include "game/kit/EllipseDraw.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ImageMgr.h"
#include "game/kit/ResourceIds.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace Veze
{

namespace
{
// A hit starts in the bright phase, since 100 / 15 = 6 is even in IsFlashBright. Counting down,
// 100 to 90 is bright, 89 to 75 dark, 74 to 60 bright and so on, ending bright from 14 to 1.
constexpr int kFlashTicks = 100;
constexpr int kMinSize = 1;
// The named properties and a read record share this range. DrawHole multiplies a size by the
// display height in whole numbers: at a height of 1080 the largest product is 108000000, which
// still fits a 32-bit int.
constexpr int kMaxSize = 100000;

int ClampSize(int size)
{
    return size < kMinSize ? kMinSize : (size > kMaxSize ? kMaxSize : size);
}

// The score image of a bonus hole; its lit twin's id is 5 lower.
int BonusImageId(int score)
{
    // The ids must be consecutive and in the order of kBonusHoleScores: 25000 stands at index 2,
    // so its picture is the first id plus 2.
    for (int i = 0; i < int(std::size(kBonusHoleScores)); ++i)
        if (kBonusHoleScores[i] == score)
            return IMAGE_BONUS_05_100000_ID + i;
    return IMAGE_BONUS_08_10000_ID;
}

// True for 12500 and 2500. The other halves, 50000, 25000 and 5000, are themselves in
// kBonusHoleScores and keep their ordinary pictures.
bool IsHalvedPlankScore(int score)
{
    return std::find(std::begin(kHalvedBonusHoleScores), std::end(kHalvedBonusHoleScores), score) !=
           std::end(kHalvedBonusHoleScores);
}
} // namespace

std::string HalvedPlankFile(int score, bool lit)
{
    // 12500 gives "planks/12500.png", and its lit twin "planks/12500light.png".
    return "planks/" + std::to_string(score) + (lit ? "light" : "") + ".png";
}

Image* Hole::GetScorePlank(bool lit) const
{
    // The halved scores must be tested first, as BonusImageId would answer 12500 or 2500 with the
    // 10000 picture.
    if (IsHalvedPlankScore(mScore))
    {
        ImageMgr* images = GetImageMgr();
        const std::string path = GetResourceDir() + "images/" + VezeAppBase::mResPathPrefix;
        return images != nullptr ? images->GetImage(path + HalvedPlankFile(mScore, lit), nullptr, true)
                                 : nullptr;
    }
    return GetImageById(BonusImageId(mScore) - (lit ? 5 : 0));
}

Hole::Hole()
{
    mKind = KIND_HOLE;
    // The call sets the size and also derives the box, which around the starting centre (0, 0)
    // runs from -50 to 50 and from -10 to 10.
    SetSize(100, 20);
}

Hole::~Hole() = default;

void Hole::DropHeldObjects(HeldObjects& held)
{
    held.Take(mExitObj);
    PhysObj::DropHeldObjects(held);
}

int Hole::GetClass() const
{
    return CLASS_HOLE;
}

// The position is the centre, and halving in floats keeps the half unit of an odd size: a width of
// 101 reaches 50.5 to each side. Call it after any direct write to the size or the position.
void Hole::CalcBox()
{
    const float hw = static_cast<float>(mWidth) / 2;
    const float hh = static_cast<float>(mHeight) / 2;
    mMinX = mX - hw;
    mMinY = mY - hh;
    mMaxX = mX + hw;
    mMaxY = mY + hh;
}

// Resizes around an unchanged centre. The size is taken as given; the limits are applied by the
// property hook and by SyncState.
void Hole::SetSize(int width, int height)
{
    mWidth = width;
    mHeight = height;
    CalcBox();
}

// Goes through Translate so that the centre and the box move by the same step.
void Hole::SetPos(float x, float y)
{
    Translate(x - mX, y - mY);
}

void Hole::Translate(float dx, float dy)
{
    mX += dx;
    mMinX += dx;
    mMaxX += dx;
    mY += dy;
    mMinY += dy;
    mMaxY += dy;
}

// The velocity is stored and recorded; nothing in this class's own code moves the hole by it.
void Hole::SetVelocity(float vx, float vy)
{
    mVelX = vx;
    mVelY = vy;
}

// Tests the centre of the ball alone, so its radius plays no part, and the edges count as inside.
// A 100 by 20 hole at (200, 100) takes centres from x 150 to 250 and y 90 to 110. The ball must
// not be null.
bool Hole::CheckCollision(Ball* ball)
{
    const float bx = ball->mX;
    const float by = ball->mY;
    const float hw = static_cast<float>(mWidth) / 2;
    const float hh = static_cast<float>(mHeight) / 2;
    // Negating the whole condition also turns away a coordinate that is not a number, since every
    // comparison with it is false.
    if (!(mX - hw <= bx && bx <= mX + hw && mY - hh <= by && by <= mY + hh))
        return false;
    if (mCircular)
    {
        // A zero-sized hole only holds its centre line; it has no ellipse to divide by.
        if (hw == 0 || hh == 0)
            return false;
        // The ellipse leaves out the corners of the rectangle. For a 100 by 20 hole an offset of
        // (40, 8) gives 1600 / 2500 + 64 / 100 = 1.28, a miss although the rectangle holds it.
        const float dx = bx - mX;
        const float dy = by - mY;
        if (dx * dx / (hw * hw) + dy * dy / (hh * hh) > 1)
            return false;
    }
    if (mNotifyCollisionFunc != nullptr)
    {
        // The sink runs before the flash is set, so it still sees the old count, and a count it
        // sets itself is overwritten. The hole must outlive the call, as it is used again right
        // after.
        mNotifyCollisionFunc(ball, this);
        SetFlashCount(kFlashTicks);
    }
    return true;
}

void Hole::Update()
{
    PhysObj::Update();
    if (mFlashCount != 0)
        --mFlashCount;
}

bool Hole::EditGetSetValHook(const std::string& key, bool set)
{
    // The base class sees the key first, so a name it handles never reaches the holes' own
    // properties.
    if (PhysObj::EditGetSetValHook(key, set))
        return true;
    if (key == "poly_width" || key == "poly_height")
    {
        EditValSyncNum(key == "poly_width" ? mWidth : mHeight, kMinSize, kMaxSize);
        // The sync works on the size member directly, so setting a value has to go through SetSize
        // to bring the box into line.
        if (set && mEditVal != nullptr)
            SetSize(mWidth, mHeight);
        return true;
    }
    if (key == "hole_circular")
        return EditValSyncBool(mCircular);
    if (key == "hole_score")
        return EditValSyncNum(mScore);
    if (key == "hole_outdelay")
        return EditValSyncNum(mOutDelay);
    return false;
}

void Hole::SyncState(DataSync& sync)
{
    PhysObj::SyncState(sync);
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
    {
        // Fields whose bit is clear are not in the record, so they need their defaults before
        // reading starts.
        mFlashCount = 0;
        mScore = 0;
        mOutDelay = 0;
        mExitObj = nullptr;
    }

    // When writing, these flags say which optional fields follow; when reading, the bits replace
    // them. The order of the bits and of the fields below is the record's format and must be the
    // same both ways.
    bool hasFlash = mFlashCount != 0;
    // A hole carried by a mover leaves its position out, since it can be taken from the mover
    // again.
    bool hasPosition = mMover == nullptr;
    bool hasScore = mScore != 0;
    bool hasExit = mExitObj != nullptr;
    bool hasOutDelay = mOutDelay != 0;
    bool hasVelocity = mVelX != 0 || mVelY != 0;
    sync.SyncBoolBit(mCircular);
    sync.SyncBoolBit(hasFlash);
    sync.SyncBoolBit(hasPosition);
    sync.SyncBoolBit(hasScore);
    sync.SyncBoolBit(hasExit);
    sync.SyncBoolBit(hasOutDelay);
    sync.SyncBoolBit(hasVelocity);
    sync.EndBit();

    sync.SyncLong(mWidth);
    sync.SyncLong(mHeight);
    // The hit test divides by the half sizes: a read size is kept in the range the named
    // properties allow.
    if (reading)
    {
        mWidth = ClampSize(mWidth);
        mHeight = ClampSize(mHeight);
    }
    if (hasFlash)
        sync.SyncShort(mFlashCount);
    if (hasScore)
        sync.SyncLong(mScore);
    if (hasOutDelay)
        sync.SyncLong(mOutDelay);
    if (hasExit)
        DataSync_SyncSmartPtrFactory(sync, mExitObj);

    if (hasPosition)
    {
        sync.SyncFloat(mX);
        sync.SyncFloat(mY);
    }
    else if (reading && mMover != nullptr)
    {
        // The base record has been synced by now, so the mover it holds can supply the centre.
        mX = mMover->mPos.x;
        mY = mMover->mPos.y;
    }
    if (hasVelocity)
    {
        sync.SyncFloat(mVelX);
        sync.SyncFloat(mVelY);
    }
    else
    {
        // The velocity is not among the fields cleared at the start, so a record without one
        // resets it here.
        mVelX = 0;
        mVelY = 0;
    }
    // Comes last because the box depends on both the size and the position read above.
    SetSize(mWidth, mHeight);
}

void Hole::EditDrawOutline(Graphics* g)
{
    // The frame stands 3 units outside the box: a 100 by 20 hole at (200, 100) gets a 106 by 26
    // frame from (147, 87).
    g->DrawRect(static_cast<int>(mMinX - 3), static_cast<int>(mMinY - 3), static_cast<int>(mMaxX - mMinX + 6),
                static_cast<int>(mMaxY - mMinY + 6));
    if (mExitObj != nullptr)
        g->DrawLine(static_cast<int>(mX), static_cast<int>(mY), static_cast<int>(mExitObj->GetXPos()),
                    static_cast<int>(mExitObj->GetYPos()));
}

void Hole::DrawHole(Graphics* g, int fillColor, int borderColor)
{
    // The two colours trade places in the bright phase of a flash.
    const bool bright = IsFlashBright();
    const int fill = bright ? borderColor : fillColor;
    const int border = bright ? fillColor : borderColor;
    // Physical pixels: the position scales in floats and divides in double precision, the size
    // in whole numbers.
    const int height = gPhysicalDisplayHeight;
    // Board units are 600 to the display height: at a height of 1080, x 100 lands on pixel 180.
    // The whole-number size drops its fraction, so a width of 101 becomes 181 and not 181.8.
    const int sx = static_cast<int>(static_cast<double>(mX * static_cast<float>(height)) / 600.0);
    const int sy = static_cast<int>(static_cast<double>(mY * static_cast<float>(height)) / 600.0);
    const int sw = mWidth * height / 600;
    const int sh = mHeight * height / 600;
    if (mCircular)
    {
        const float rx = static_cast<float>(sw) / 2.0f;
        const float ry = static_cast<float>(sh) / 2.0f;
        const auto cx = static_cast<float>(sx);
        const auto cy = static_cast<float>(sy);
        // Painted from the back: a rim one pixel larger, the border ellipse over it, then the fill
        // drawn 3 pixels smaller, which leaves the border showing as a ring.
        g->SetColor(Color(0));
        DrawEllipse(g, cx, cy, rx + 1.0f, ry + 1.0f, IMAGE_CIRCLE);
        g->SetColor(Color(border));
        DrawEllipse(g, cx, cy, rx, ry, IMAGE_CIRCLE);
        g->SetColor(Color(fill));
        DrawEllipse(g, cx, cy, rx - 3.0f, ry - 3.0f, IMAGE_CIRCLE);
    }
    else
    {
        const int left = sx - sw / 2;
        const int top = sy - sh / 2;
        g->SetColor(Color(fill));
        g->FillRect(left, top, sw, sh);
        g->SetColor(Color(border));
        // Three nested frames, each one pixel further in, make the border as thick as the
        // ellipse's ring.
        for (int i = 0; i < 3; ++i)
            g->DrawRect(left + i, top + i, sw - 2 * i, sh - 2 * i);
        g->SetColor(Color(0));
        g->DrawRect(left - 1, top - 1, sw + 2, sh + 2);
    }
    if (mScore <= 0 || FONT_PLAIN == nullptr)
        return;
    g->SetFont(FONT_PLAIN);
    g->SetColor(Color(border));
    const VezeString text = std::to_wstring(mScore);
    const int x = sx - FONT_PLAIN->StringWidth(text) / 2;
    // Centres the line of text on the hole, then adds the ascent to get from its top to its
    // baseline.
    const int y = sy - FONT_PLAIN->GetHeight() / 2 + FONT_PLAIN->GetAscent();
    DrawStringWithShadow(*g, text, x, y, 0, 2);
}

// Without a picture the hole is its bare shape. With one, a bonus hole is layered: halo and plank
// first, the hole's own picture over them, and the flash on top.
void Hole::Draw(Graphics* g)
{
    if (mImage == nullptr)
    {
        DrawHole(g, static_cast<int>(mSolidColor), static_cast<int>(mOutlineColor));
        return;
    }

    const bool bonus = mSubId != 0 && mId == "fever";
    // Centres a picture across the hole with its top edge DY board units above the hole's centre.
    // A picture that is not loaded is skipped, so the calls need no test of their own.
    const auto place = [this, g](Image* image, float dy)
    {
        if (image == nullptr)
            return;
        g->DrawImage(image, static_cast<int>(BoardToScreen(mX) - image->GetWidth() / 2),
                     static_cast<int>(BoardToScreen(mY - dy)));
    };
    // Sub-id 3 raises its pictures by 25, and 1, 2, 4 and 5 by 20. The plain plank's top is thus
    // 50 or 45 units above the centre, and the lit one's 65 or 60.
    const int yo = (mSubId == 3) ? 25 : (mSubId >= 1 && mSubId <= 5 ? 20 : 0);
    if (bonus)
    {
        place(IMAGE_BONUSHALO, static_cast<float>(yo + 40));
        place(GetScorePlank(false), static_cast<float>(yo + 25));
    }

    PhysObj::DrawImage(g, mX, mY, 0, g->Is3D(), false);

    if (bonus && mFlashCount > 0)
    {
        g->SetDrawMode(1);
        g->SetColorizeImages(true);
        g->SetColor(Color(0xFFFFFF));
        Image* glow = (mSubId == 1 || mSubId == 5)   ? IMAGE_BONUSGLOW_BLUE
                      : (mSubId == 2 || mSubId == 4) ? IMAGE_BONUSGLOW_GREEN
                                                     : IMAGE_BONUSGLOW;
        // The glow stays for the whole countdown, while the lit plank below blinks with the bright
        // phases.
        place(glow, 55);
        if (IsFlashBright())
        {
            g->SetColor(Color(0x808080));
            place(GetScorePlank(true), static_cast<float>(yo + 40));
        }
        // The draw mode and the colorizing belong to the shared Graphics and would carry over into
        // whatever is drawn next.
        g->SetColorizeImages(false);
        g->SetDrawMode(0);
    }
}

void Hole::DrawLight(Graphics* g)
{
    PhysObj::DrawLight(g);
}

} // namespace Veze
