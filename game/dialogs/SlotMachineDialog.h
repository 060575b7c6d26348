// The Lucky Spin wheel: a pointer turns around a wheel of four segments (score tripler, magic
// hat, random power, extra ball). It holds still for a moment, runs at full speed for a random
// time, slows under friction with a ding at every segment border and stops on a segment; the
// wheel then hands the segment's result to the rules, blinks the winner, slides down, leaves the
// board and has the rules apply the bonus. A tap runs the rest of the spin at once, so it gives
// the very result the untouched spin would have reached. The whole state is part of a saved
// game, so a game saved mid-spin resumes mid-spin.
#pragma once

#include "framework/data/RefCount.h"
#include "game/data/PowerupType.h"
#include "game/kit/DialogIds.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/OverBoardDialogs.h"

#include <array>

namespace Veze
{

class AppServices;
class Ball;
class DataSync;
class PhysObj;

class SlotMachineDialog : public OverBoardWheel
{
public:
    static constexpr int kDialogId = DialogId::kLuckySpin;
    static constexpr int kNumLights = 40;
    static constexpr int kFullLight = 30;
    static constexpr int kStartDelay = 40;
    // The full-speed time after the hold is drawn below this.
    static constexpr int kMaxSlowdownDelay = 100;
    static constexpr float kStartSpeed = 0.15f;
    static constexpr float kFriction = 0.0008f;
    static constexpr float kDingFriction = 0.0016f;
    // The blink, the slide and the end, counted from the stop.
    static constexpr int kBlinkTicks = 20;
    static constexpr int kSlideAtCount = 120;
    static constexpr int kDoneAtCount = 140;
    static constexpr int kSlideTargetY = 600;

    SlotMachineDialog(AppServices* app, SlotMachineBoard* board);
    ~SlotMachineDialog() override;

    // Prepares a new spin for the ball and the object it hit.
    void Init(Ball* ball, PhysObj* hitObj) override;
    void CalcCurLight();
    void UpdatePointer(bool fromUpdate);
    void SyncState(DataSync& sync) override;

    void Update() override;
    void Draw(Graphics* g) override;
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    using ZozuvaDialog::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    int GetPreferredHeight(int width) override;

    // The result code the rules take for a segment (0 random power, 1 magic hat, 2 score
    // tripler, 3 extra ball, which the rules book as the magic hat).
    static int ResultForSegment(int segment);
    // The power type each cel of the power label names, in cel order (the picture's words
    // follow it).
    static constexpr std::array<int, 10> kLabelPowerTypes = {
        POWERUP_GUIDE,    POWERUP_MULTIBALL,     POWERUP_PYRAMID,     POWERUP_SPACEBLAST,
        POWERUP_FLIPPERS, POWERUP_SPOOKYBALL,    POWERUP_FLOWERPOWER, POWERUP_FIREBALL,
        POWERUP_ZENBALL,  POWERUP_CHAINLIGHTNING};
    // The cel of the power label for a power type; a type without a cel shows cel 0.
    static int PowerCelForType(int powerType);

    SlotMachineBoard* mBoard; // not owned
    int mCurSegment = 0;
    int mDoneCount = 0;
    SmartPtr<Ball> mBall;
    SmartPtr<PhysObj> mHitObj;
    float mAngle = 0;
    float mSpeed = 0;
    int mCurLight = 0;
    std::array<int, kNumLights> mLights{};
    int mDingCount = 0;
    int mPowerCel = 0;
    int mSlowdownDelay = 0;
    int mStartDelay = 0;

private:
    // Refuses a restored spin whose fields no spin can hold (DataReaderException) and brings
    // the angle within a turn.
    void CheckRestored();
    // One step of the update; false when the wheel was removed and the tick ends.
    bool Step();
    void DrawLights(Graphics* g);
    // The segment lit now, or -1.
    int LitSegment() const;
};

} // namespace Veze
