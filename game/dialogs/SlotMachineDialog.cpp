// The Lucky Spin wheel's spin, its lights, its drawing and its saved record.
#include "game/dialogs/SlotMachineDialog.h"

#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/util/MTRand.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/Ball.h"
#include "game/board/PhysObj.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaCommon.h"

#include <cassert>
#include <cmath>

namespace Veze
{

namespace
{

// Single precision, as the wheel has always turned: the same numbers give the same stop.
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

// The rim lights at the segments' borders, and the lights the pointer meets just before them.
bool IsBorderLight(int light)
{
    return (light - 5) % 10 == 0;
}

bool IsDingLight(int light)
{
    return (light + 4) % 10 == 0;
}

} // namespace

SlotMachineDialog::SlotMachineDialog(AppServices* app, SlotMachineBoard* board)
    : OverBoardWheel(app, kDialogId, false, Localized(app, 368, L"Lucky Spin!"), VezeString(), VezeString(),
                     0),
      mBoard(board)
{
}

SlotMachineDialog::~SlotMachineDialog()
{
    RemoveAllWidgets(true, false);
    mHitObj = nullptr;
    mBall = nullptr;
}

int SlotMachineDialog::ResultForSegment(int segment)
{
    static constexpr int kResults[4] = {2, 1, 0, 3};
    assert(segment >= 0 && segment < 4);
    return kResults[segment];
}

int SlotMachineDialog::PowerCelForType(int powerType)
{
    for (int cel = 0; cel < int(kLabelPowerTypes.size()); ++cel)
    {
        if (kLabelPowerTypes[size_t(cel)] == powerType)
            return cel;
    }
    return 0;
}

void SlotMachineDialog::Init(Ball* ball, PhysObj* hitObj)
{
    mPriority = 1;
    mBall = ball;
    mHitObj = hitObj;
    mDoneCount = 0;
    if (IMAGE_SPIN_SPINNER != nullptr)
    {
        mWidth = IMAGE_SPIN_SPINNER->GetWidth();
        mHeight = IMAGE_SPIN_SPINNER->GetHeight();
    }
    mCurLight = 0;
    mCurSegment = 0;
    mPowerCel = PowerCelForType(mBoard->GetSlotMachinePowerup());
    // The two draws keep their order: the start angle first, then the full-speed time.
    mAngle = DegToRad(static_cast<float>(Rand() % 360));
    mSpeed = kStartSpeed;
    mSlowdownDelay = Rand() % kMaxSlowdownDelay;
    mLights.fill(0);
    mDingCount = 0;
    mStartDelay = kStartDelay;
    CalcCurLight();
}

void SlotMachineDialog::CalcCurLight()
{
    static const float kBorders[4] = {DegToRad(45), DegToRad(135), DegToRad(225), DegToRad(315)};
    int segment = 4;
    for (int i = 0; i < 4; ++i)
    {
        if (mAngle < kBorders[i])
        {
            segment = i;
            break;
        }
    }
    mCurSegment = segment % 4;

    if (mDoneCount == 0)
    {
        mCurLight = IntMod(static_cast<int>((mAngle - DegToRad(-5)) * 20.0f / kPi), kNumLights);
        mLights[size_t(mCurLight)] = kFullLight;
        return;
    }
    mLights.fill(0);
    if ((mDoneCount / kBlinkTicks) % 2 != 1)
        return;
    // The eleven lights of the winning segment, border lights included.
    const int centre = 10 * mCurSegment;
    for (int i = centre - 5; i <= centre + 5; ++i)
        mLights[size_t(IntMod(i, kNumLights))] = kFullLight;
}

void SlotMachineDialog::UpdatePointer(bool)
{
    const int previousLight = mCurLight;
    const bool holding = mStartDelay >= 1;
    if (holding)
        --mStartDelay;
    else
        mAngle -= mSpeed;
    CalcCurLight();
    if (mAngle > kTwoPi)
        mAngle -= kTwoPi;
    else if (mAngle < 0)
        mAngle += kTwoPi;
    if (holding)
        return;

    if (mSlowdownDelay > 0)
        --mSlowdownDelay;
    if (IsBorderLight(mCurLight))
    {
        // Over a border light the pointer runs free.
    }
    else if (IsDingLight(mCurLight) && mCurLight != previousLight)
    {
        mBoard->AddSoundPitch(SOUND_DING, 0.0f, 1);
        mDingCount = (mDingCount + 1) % 4;
        if (mSlowdownDelay == 0)
            mSpeed -= kDingFriction;
    }
    else if (mSlowdownDelay == 0)
        mSpeed -= kFriction;

    if (mSpeed <= 0)
    {
        mBoard->DoSlotMachineResult(ResultForSegment(mCurSegment), mBall.get());
        mSpeed = 0;
        mDoneCount = 1;
    }
}

void SlotMachineDialog::Update()
{
    if (mBoard->IsBoardPaused())
        return;
    const bool fast = mBoard->IsSpeedUp() && mWidgetManager != nullptr && mWidgetManager->IsRightButtonDown();
    const int steps = fast ? 4 : 1;
    for (int i = 0; i < steps; ++i)
    {
        if (!Step())
            return;
    }
}

bool SlotMachineDialog::Step()
{
    ZozuvaDialog::Update();
    MarkDirty();
    for (int& light : mLights)
    {
        if (light > 0)
            --light;
    }
    if (mDoneCount < 1)
    {
        UpdatePointer(true);
        return true;
    }
    ++mDoneCount;
    if (mDoneCount == kSlideAtCount)
    {
        mScrollTargetY = kSlideTargetY;
        mScrollDir = 1;
    }
    if (mDoneCount > kDoneAtCount)
    {
        // The references go to the rules after the wheel has left; they stay held until the
        // next spin.
        mBoard->RemoveSlotMachineDialog();
        if (mBall.get() != nullptr && mHitObj.get() != nullptr)
            mBoard->FinishSlotMachine(mBall.get(), mHitObj.get());
        return false;
    }
    CalcCurLight();
    return true;
}

void SlotMachineDialog::MouseDown(int, int, int)
{
    if (mBoard->IsBoardPaused())
    {
        mBoard->Pause(false);
        return;
    }
    if (mDoneCount != 0 || mSpeed <= 0)
        return;
    // The remaining steps run at once, dings and stop included, so the result is the one the
    // untouched spin would have reached.
    while (mSpeed > 0)
        UpdatePointer(false);
    mLights.fill(0);
}

int SlotMachineDialog::LitSegment() const
{
    if (mStartDelay > 0 || (mDoneCount > 0 && (mDoneCount / kBlinkTicks) % 2 == 0))
        return -1;
    return mCurSegment;
}

void SlotMachineDialog::Draw(Graphics* g)
{
    if (mBoard->GetPauseDim() > 0)
        return;
    if (IMAGE_SPIN_SPINNER != nullptr)
        g->DrawImage(IMAGE_SPIN_SPINNER, 0, 0);

    const int lit = LitSegment();
    Image* const segmentImages[4] = {IMAGE_SPIN_TRIPLEON, IMAGE_SPIN_HATON, IMAGE_SPIN_RANDOMON,
                                     IMAGE_SPIN_EXTRAON};
    const int segmentX[4] = {SLOT_MACHINE_SPIN_POS1_X, SLOT_MACHINE_SPIN_POS2_X, SLOT_MACHINE_SPIN_POS3_X,
                             SLOT_MACHINE_SPIN_POS4_X};
    const int segmentY[4] = {SLOT_MACHINE_SPIN_POS1_Y, SLOT_MACHINE_SPIN_POS2_Y, SLOT_MACHINE_SPIN_POS3_Y,
                             SLOT_MACHINE_SPIN_POS4_Y};
    if (lit >= 0 && segmentImages[lit] != nullptr)
        g->DrawImage(segmentImages[lit], segmentX[lit], segmentY[lit]);

    Image* label = lit == 2 ? IMAGE_SPIN_RANDOMTEXTON : IMAGE_SPIN_RANDOMTEXT;
    if (label != nullptr)
        g->DrawImageCel(label, SLOT_MACHINE_RAND_IMG_X, SLOT_MACHINE_RAND_IMG_Y, mPowerCel);

    DrawLights(g);

    if (IMAGE_SPIN_ARROW != nullptr)
        g->DrawImageRotatedF(IMAGE_SPIN_ARROW, static_cast<float>(SLOT_MACHINE_ARROW_X),
                             static_cast<float>(SLOT_MACHINE_ARROW_Y), mAngle,
                             static_cast<float>(SLOT_MACHINE_ARROW_ROT_X),
                             static_cast<float>(SLOT_MACHINE_ARROW_ROT_Y), nullptr);
}

void SlotMachineDialog::DrawLights(Graphics* g)
{
    // The plain lights are placed by their centre; 13 is half the light picture in pixels.
    constexpr int kLightHalf = 13;
    g->SetColorizeImages(true);
    for (int i = 0; i < kNumLights; ++i)
    {
        const int brightness = mLights[size_t(i)];
        if (brightness <= 0)
            continue;
        g->SetColor(Color(0xFFFFFF, brightness * 255 / kFullLight));
        if (IsBorderLight(i))
        {
            if (IMAGE_SPIN_RIMLIGHT2 == nullptr)
                continue;
            const int cel = (i == 15 || i == 25) ? 1 : 0;
            const bool mirror = i == 25 || i == 35;
            g->DrawImageMirror(IMAGE_SPIN_RIMLIGHT2, SLOT_MACHINE_LIGHTS_X[i] + IPAD_LIGHTS_OFFSET,
                               SLOT_MACHINE_LIGHTS_Y[i] + IPAD_LIGHTS_OFFSET,
                               IMAGE_SPIN_RIMLIGHT2->GetCelRect(cel), mirror);
        }
        else if (IMAGE_SPIN_RIMLIGHT != nullptr)
            g->DrawImage(IMAGE_SPIN_RIMLIGHT, SLOT_MACHINE_LIGHTS_X[i] - kLightHalf,
                         SLOT_MACHINE_LIGHTS_Y[i] - kLightHalf);
    }
    g->SetColorizeImages(false);
}

void SlotMachineDialog::Resize(int x, int y, int width, int height)
{
    ZozuvaDialog::Resize(x, y, width, height);
}

int SlotMachineDialog::GetPreferredHeight(int)
{
    return IMAGE_SPIN_SPINNER != nullptr ? IMAGE_SPIN_SPINNER->GetHeight() : 0;
}

void SlotMachineDialog::SyncState(DataSync& sync)
{
    sync.SyncLong(mCurSegment);
    sync.SyncLong(mDoneCount);
    DataSync_SyncSmartPtr(sync, mBall);
    DataSync_SyncSmartPtrFactory(sync, mHitObj);
    sync.SyncFloat(mAngle);
    sync.SyncFloat(mSpeed);
    sync.SyncLong(mCurLight);
    for (int& light : mLights)
        sync.SyncLong(light);
    sync.SyncLong(mDingCount);
    sync.SyncLong(mPowerCel);
    sync.SyncLong(mSlowdownDelay);
    sync.SyncLong(mStartDelay);
    sync.SyncLong(mScrollTargetY);
    sync.SyncLong(mScrollDir);
    sync.SyncLong(mX);
    sync.SyncLong(mY);
    sync.SyncLong(mWidth);
    sync.SyncLong(mHeight);
    if (sync.GetReader() != nullptr)
        CheckRestored();
}

void SlotMachineDialog::CheckRestored()
{
    // A spin never holds more than it started with: a speed past the start speed (or no number)
    // would keep a tap's run to the stop going for ever, and delays and counts past theirs
    // would hold the wheel for as long. Such a record is damaged.
    const auto require = [](bool holds, const wchar_t* what)
    {
        if (!holds)
            throw DataReaderException(std::wstring(L"Lucky Spin: ") + what + L" out of range");
    };
    require(mSpeed >= 0.0f && mSpeed <= kStartSpeed, L"speed");
    require(std::isfinite(mAngle), L"angle");
    require(mStartDelay >= 0 && mStartDelay <= kStartDelay, L"start delay");
    require(mSlowdownDelay >= 0 && mSlowdownDelay < kMaxSlowdownDelay, L"slowdown delay");
    require(mDoneCount >= 0 && mDoneCount <= kDoneAtCount, L"done count");
    require(mDingCount >= 0 && mDingCount < 4, L"ding count");
    for (const int light : mLights)
        require(light >= 0 && light <= kFullLight, L"light");
    require(mScrollDir >= -1 && mScrollDir <= 1, L"scroll direction");
    // Places within a few screens, so that the slide's steps cannot overflow.
    constexpr int kFar = 1 << 14;
    const auto near = [](int value) { return value >= -kFar && value <= kFar; };
    require(near(mX) && near(mY) && (mScrollTargetY == NO_SCROLL || near(mScrollTargetY)), L"place");
    require(mWidth >= 0 && mWidth <= kFar && mHeight >= 0 && mHeight <= kFar, L"size");
    // The pointer's angle within a turn (the same direction), so the light it shows is in range.
    if (mAngle < 0 || mAngle > kTwoPi)
    {
        mAngle = std::fmod(mAngle, kTwoPi);
        if (mAngle < 0)
            mAngle += kTwoPi;
    }
    mCurLight = IntMod(mCurLight, kNumLights);
    mCurSegment = IntMod(mCurSegment, 4);
    if (mPowerCel < 0 || mPowerCel > 9)
        mPowerCel = 0;
}

} // namespace Veze
