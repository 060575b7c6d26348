// A region of the board that swallows balls: an axis-aligned rectangle or the ellipse inscribed
// in it. The collision manager asks it every tick whether a ball's centre lies inside; a hit is
// reported through the collision sink and makes the hole flash. What happens to the ball is the
// rules' business, driven by the hole's score, exit object and delay.
#pragma once

#include "game/board/PhysObj.h"

namespace Veze
{

class Ball;

// The scores a bonus hole has a picture for, in the order of the pictures' ids from
// IMAGE_BONUS_05_100000 (the lit twins from IMAGE_BONUS_00_100000LIGHT); a hole of any other
// score shows the 10000 picture, but for the halves below.
inline constexpr int kBonusHoleScores[5] = {100000, 50000, 25000, 10000, 5000};
// A duel halves every bonus hole's score; the two halves that have no picture above have planks
// of their own, picture files of the bundle (HalvedPlankFile), so that every bucket shows what
// it pays.
inline constexpr int kHalvedBonusHoleScores[2] = {kBonusHoleScores[2] / 2, kBonusHoleScores[4] / 2};
// The file of a halved score's plank, or of its lit twin, under the resource set's images folder.
std::string HalvedPlankFile(int score, bool lit);

class Hole : public PhysObj
{
public:
    Hole();
    ~Hole() override;

    bool EditGetSetValHook(const std::string& key, bool set) override;
    // The object the hole lets balls out by, then the path's.
    void DropHeldObjects(HeldObjects& held) override;
    void SyncState(DataSync& sync) override;
    int GetClass() const override;
    void EditDrawOutline(Graphics* g) override;
    void SetPos(float x, float y) override;
    void Translate(float dx, float dy) override;
    void SetVelocity(float vx, float vy) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void DrawLight(Graphics* g) override;
    float GetXPos() const override { return mX; }
    float GetYPos() const override { return mY; }
    virtual void SetSize(int width, int height);

    // True when the ball's centre lies inside; with a collision sink installed the hit is
    // reported and the hole flashes.
    bool CheckCollision(Ball* ball);
    void SetFlashCount(int n) { mFlashCount = n; }
    // The bare shape in the two colours, exchanged in the bright phase of a flash.
    void DrawHole(Graphics* g, int fillColor, int borderColor);
    // In the bright phase of a flash.
    bool IsFlashBright() const { return mFlashCount > 0 && (mFlashCount / 15) % 2 == 0; }
    // The plank a bonus hole shows for its score, or the plank's lit twin; null when the picture
    // is not loaded.
    Image* GetScorePlank(bool lit) const;

    SmartPtr<PhysObj> mExitObj;
    int mOutDelay = 0;
    int mFlashCount = 0;
    int mScore = 0;
    float mX = 0;
    float mY = 0;
    float mVelX = 0;
    float mVelY = 0;
    int mWidth = 100;
    int mHeight = 20;
    bool mCircular = false;

private:
    void CalcBox();
};

} // namespace Veze
