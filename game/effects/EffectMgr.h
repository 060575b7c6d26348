// The board's effects: five lists of Effect records by value, one per drawing layer from -1 (under
// the board objects) to 3 (over everything, unmagnified). The board updates them once per tick,
// draws each layer at its place among its own drawing passes, clears them with the level and
// saves them in its snapshot. The rules create effects through AddEffect, filling in the returned
// record at once, or through the builders, each a fixed sequence of AddEffect calls.
//
// Within a list, order is drawing order (later entries over earlier ones) and update order. The
// builders draw from the framework's generator (Rand) in a fixed order: replays replay the same
// draws, so the order of the draws is part of the game.
#pragma once

#include "game/effects/Effect.h"

#include <list>
#include <vector>

namespace Veze
{

class DataSync;
class Graphics;

class EffectMgr
{
public:
    static constexpr int kMinPriority = -1;
    static constexpr int kMaxPriority = 3;
    static constexpr int kNumLists = kMaxPriority - kMinPriority + 1;

    EffectMgr();
    EffectMgr(const EffectMgr&) = delete;
    EffectMgr& operator=(const EffectMgr&) = delete;
    virtual ~EffectMgr();

    // A new effect of TYPE at (x, y) on the clamped layer, in front of the others of the layer
    // with ATFRONT, else behind them; life 100, every other field zero. The record stays where it
    // is until it is erased or moved by SetPriority.
    Effect* AddEffect(EffectType type, float x, float y, int priority, bool atFront);
    // One update tick of every effect, layer -1 first; finished effects are erased. SLOWMO is
    // the board's slow-motion flag.
    void Update(bool slowMo);
    // The motion step of a slow-motion tick, FACTOR (the slow-motion rate / 1000) of a full one.
    void UpdateSlowMo(float factor);
    // Draws the effects of one layer whose start delay has passed; nothing for a layer outside
    // -1 to 3.
    void Draw(Graphics* g, int priority);

    Effect* GetEffectByType(EffectType type);
    // Appends every effect of TYPE to OUT, in layer and list order.
    void GetEffectsByType(std::vector<Effect*>& out, EffectType type);
    int EraseAllOfType(EffectType type);
    // Moves EFFECT to another layer (behind the others there). Only the returned pointer is valid
    // afterwards: a moved effect is a new record and the old one is gone.
    [[nodiscard]] Effect* SetPriority(Effect* effect, int priority);
    void Clear();
    // Reads or writes all effects in the layout of the stream's version; saves older than
    // version 53 have their effects read and dropped.
    void SyncState(DataSync& sync);

    static int ClampPriority(int priority);
    static int PriorityToList(int priority) { return priority + 1; }

    // The shot's effects (LauncherEffects.cpp).
    // The blast of streaks, smoke and flecks at the launcher's mouth (x, y), the launcher aiming
    // at ANGLE radians; only while a board exists.
    void AddCannonBlast(float x, float y, float angle);
    // A bubble rising from (x, y) until it leaves the top of the board.
    Effect* AddBubble(float x, float y);

    // The chain lightning's effects (LightningEffects.cpp).
    // One jump of a chain from FROM to TO (to the lightning rod when TO is null) carried by BALL:
    // with CRACKLES ten crackles along the jump that wait DELAY ticks (none for a fireball), the
    // bolt itself at once, and for a FIRE ball twenty embers at the far end. Returns the bolt.
    Effect* AddLightningBolt(PhysObj* ball, PhysObj* from, PhysObj* to, int delay, bool fire, bool crackles);

    // The rules' builders of the coin flip, the end rewards and the finale's bursts; the
    // stand-ins in EffectBuildersStandIn.cpp add plain records of the kinds until these effects
    // are built.
    // The free-ball coin flip (life 250) landing on OUTCOME; its mSize turns negative when it
    // has landed.
    Effect* AddCoinFlip(float x, float y, bool outcome);
    // The end-reward ribbon of KIND (mVariant) and the challenge badge, each after DELAY ticks.
    Effect* AddRibbon(float x, float y, int kind, int delay);
    Effect* AddMasterBadge(float x, float y, int delay);
    // The burst at the goal zid that clears the level and behind a zid's points in the finale.
    void AddFeverBlast(float x, float y);
    void AddFeverPointsBlast(float x, float y);
    // The flash of a touched level bumper.
    void AddLevelBumper(PhysObj* obj);
    void FinishFeverRainbow();

    // The finale's and the bucket's effects (FinaleEffectsStandIn.cpp until they are built).
    // The bucket's catcher glow after DELAY ticks (life 90); VARIANT picks its second look.
    Effect* AddCatcherGlow(int delay, bool variant);
    // The fireworks over a fever bucket; LEVEL 0, 1 or 2 picks a larger burst.
    void AddFeverHoleEffect(float x, float y, int level);
    // The finale's banner (ALLCLEAR: every peg is gone), its score text and its rainbow.
    void AddExtremeFever(float x, float y, bool allClear, int n);
    void AddFeverScoreText();
    void AddFeverRainbow(int life);
    // A spooky ball leaving at (x2, y2) and coming back at (x1, y1).
    void AddSpookyBallWrap(float x1, float y1, float x2, float y2);

    // The powers' effects (PowerEffectsStandIn.cpp until they are built).
    // The space blast around (x, y), starting after DELAY ticks.
    void AddSpaceBlast(float x, float y, int delay);
    // The pyramid rising at (x, y); FIRST when the power was not running yet.
    void AddPyramid(float x, float y, bool first);
    // The spooky ball's ghost at (x, y); FIRST when the ball was not spooky yet.
    void AddSpookyBall(float x, float y, bool first);
    // The sparkles of a peg lit by the flower power.
    void AddFlowerSparkles(float x, float y);
    // Character 2 entering at the right edge (RIGHTSIDE) or the left one after DELAY ticks;
    // VARIANT picks his look.
    void AddPelko(bool rightSide, int variant, int delay);

    std::list<Effect> mLists[kNumLists];

private:
    template <class Step> void UpdateAll(Step step);
    // One list of the saved form; every record read gets the list's layer.
    void SyncList(DataSync& sync, std::list<Effect>& list, int priority);
};

} // namespace Veze
