// What the board objects ask of the play field they are on: adding and removing objects, the
// board's update counter, the loop and one-shot sounds of the board's sound manager, the
// bubbles of its effect manager, whether the rules are replaying a shot and the services of the
// application the board belongs to. The board implements it and makes itself current while it
// lives; without a current board these services are absent and the objects do without them.
#pragma once

#include "framework/graphics/TRect.h"

#include <vector>

namespace Veze
{

class AppServices;
class CollisionMgr;
class Effect;
class EffectMgr;
class Image;
class LightningOrb;
class PhysObj;
class SoundInstance;

class BoardObjectHost
{
public:
    virtual ~BoardObjectHost() = default;

    // Appends the object to the board, registers it with the board's collision manager and
    // calls its AddedToGame.
    virtual void AddObj(PhysObj* obj) = 0;
    // Unregisters the object from the collision manager and takes it off the board.
    virtual void RemoveObj(PhysObj* obj) = 0;
    // Grows by one every board update; ball drawing animates with it.
    virtual int GetUpdateCnt() const = 0;
    // True while the application plays a replay or the rules replay a recorded shot: loop
    // sounds do not start then.
    virtual bool IsReplaying() const = 0;
    // A new instance of the sound from the application's sound manager, or null.
    virtual SoundInstance* GetSoundInstance(int soundId) = 0;
    // Takes over a playing instance, fades it out and releases it.
    virtual void AddFadeSound(SoundInstance* sound) = 0;
    // Plays the sound now, at least MININTERVAL frames after the last time it played.
    virtual void AddSound(int soundId, int minInterval) = 0;
    // Adds a rising bubble at (x, y) that starts after DELAY ticks.
    virtual void AddBubble(float x, float y, int delay) = 0;
    // The services of the application the board belongs to (its update count, sound effects,
    // string properties); null without one.
    virtual AppServices* GetAppServices() const { return nullptr; }

    // What the launcher and its aiming guide read of the board and its rules; a board without
    // rules answers these defaults.
    // The board's collision manager, or null.
    virtual CollisionMgr* GetCollisionMgr() { return nullptr; }
    // The play rectangle in board units.
    virtual TRect<int> GetPlayRect() const { return TRect<int>(75, 40, 650, 560); }
    // The rules' state (1 aiming, 2 ball in play, 10 the computer choosing the shot) and the
    // ticks since it began.
    virtual int GetLogicState() const { return 0; }
    virtual int GetLogicStateTimer() const { return 0; }
    // 1 when a turn begins, counted up while the new ball loads, 0 when no loading runs.
    virtual int GetReloadCounter() const { return 0; }
    virtual bool IsZenBallReady() const { return false; }
    virtual bool IsLightningBallActive() const { return false; }
    // Above 0 while the board is drawn magnified, and whether magnifying is enabled.
    virtual float GetMagnification() const { return 0; }
    virtual bool IsMagnificationEnabled() const { return true; }
    // The rules' lightning rod, which the bolts of a chain of lightning end at; null without one.
    virtual LightningOrb* GetLightningOrb() const { return nullptr; }

    // What the finale's, the rewards' and the powers' effects ask of the board and its rules.
    // The board's effect manager, which effects add their followers to; null without one.
    virtual EffectMgr* GetEffectMgr() const { return nullptr; }
    // The objects on the board, in list order.
    virtual std::vector<PhysObj*> GetObjects() const { return {}; }
    // Sets the screen-shake countdown in ticks; 0 stops a shake.
    virtual void SetShakeTicks(int) {}
    // The balls on the board, in list order, and the board position of the one at INDEX.
    virtual int GetNumBalls() const { return 0; }
    virtual bool GetBallPos(int, float&, float&) const { return false; }
    // The ball at INDEX of the board's ball list, or null.
    virtual PhysObj* GetBallAt(int) const { return nullptr; }
    // The board's background picture and whether it is shown; the board widget's top on screen.
    virtual Image* GetBackgroundImage() const { return nullptr; }
    virtual bool IsBackgroundShown() const { return false; }
    virtual int GetScreenTop() const { return 0; }
    // The board widget's width and height in board units.
    virtual void GetBoardSize(float& w, float& h) const { w = 800, h = 600; }
    // True while the rules' sets of remaining goal pegs are both empty.
    virtual bool AreGoalPegsGone() const { return false; }
    // True on a tick that the board's slow motion skips.
    virtual bool IsSlowMoSkipTick() const { return false; }
    // The centre of the board's magnification, in board units.
    virtual void GetMagnificationCentre(float& x, float& y) const { x = y = 0; }
    // Shows the interface's small ribbon of a reward ribbon that has flown home: the aced one
    // with ACED, else the cleared one.
    virtual void ShowSmallRibbon(bool) {}
    // Adds the cleared ribbon that joins an aced ribbon when a pair splits; null without rules.
    virtual Effect* AddPairedClearedRibbon() { return nullptr; }
};

// The current board, or null when none exists.
BoardObjectHost* GetBoard();
void SetBoard(BoardObjectHost* board);

} // namespace Veze
