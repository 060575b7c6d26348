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
class PhysObj;
class VezeVector2;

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

    // The fever finale's effects (FeverEffects.cpp).
    // The fever score banner, life 100000 until FinishFeverRainbow.
    Effect* AddFeverScoreText();
    // The burst of rainbow streaks and crackles at the goal zid that clears the level; it shakes
    // the board. Nothing without a board.
    void AddFeverBlast(float x, float y);
    // The smaller burst behind a zid's points in the finale; it stops a shake.
    void AddFeverPointsBlast(float x, float y);
    // One fever ray rising from (x, y), life 200.
    Effect* AddRay(float x, float y);
    // Rays, stars and streaks over the bonus hole HOLE (0, 1, any other value the largest).
    void AddFeverHoleEffect(float x, float y, int hole);
    // The rainbow over the board, living LIFE ticks.
    Effect* AddFeverRainbow(int life);
    // Lets the rainbow, its sparks and the score banner run out.
    void FinishFeverRainbow();
    // The banner of big letters (ExtremeFever.cpp): "extreme" and "fever", after a line "ultra"
    // with ULTRA, starting after DELAY ticks. Nothing without a board.
    void AddExtremeFever(float x, float y, bool ultra, int delay);

    // The powers' effects (PowerEffects.cpp).
    // The space blast at (x, y) after DELAY ticks: cracks in the background, a flash, a bubble,
    // a halo and 25 stars.
    void AddSpaceBlast(float x, float y, int delay);
    // One point of the crack pattern: spoke I of RING at TICK, shimmering by the visual random
    // numbers.
    static void SetCrackPoint(VezeVector2* out, int i, int ring, int tick);
    // The spooky ball's puffs and ghosts at (x, y), and with EYES the watcher that redraws the
    // spooky balls with eyes while any is left.
    void AddSpookyBall(float x, float y, bool eyes);
    // The ghost of a spooky ball that wrapped to (x1, y1) from (x2, y2).
    void AddSpookyBallWrap(float x1, float y1, float x2, float y2);

    // The characters' smaller power effects (CharacterPowerEffects.cpp).
    // The pyramid's ray from (x, y) to the level's "bumperc" object; nothing without one.
    void AddPyramid(float x, float y, bool unused);
    // The glow and motes over the free-ball bucket after DELAY ticks; with TWIRL two rings turn
    // in the glow. Nothing without a bucket.
    void AddCatcherGlow(int delay, bool twirl);
    void AddFlowerSparkles(float x, float y);
    // The zen shot's sparks converging on (x, y).
    void AddZenPowerup(float x, float y);
    // Pelko in the bottom corner away from the balls (the right one with RIGHTSIDE), shouting
    // exclamation PHRASE (a random one when negative), after DELAY ticks: two records, one
    // behind the board objects and one over them.
    void AddPelko(bool rightSide, int phrase, int delay);

    // The results of play (RewardEffects.cpp).
    // The total miss's coin (life 250) that comes to rest on heads with HEADS; its mSize turns
    // negative when it has stopped.
    Effect* AddCoinFlip(float x, float y, bool heads);
    // The end-reward ribbon of KIND (0 cleared, 1 aced, 2 both) and the challenge badge, each
    // after DELAY ticks; they stay until the tap to continue.
    Effect* AddRibbon(float x, float y, int kind, int delay);
    Effect* AddMasterBadge(float x, float y, int delay);
    // The tap to continue sends REWARD (a ribbon or the badge) away: it ends in
    // Effect::kRewardLeaveTicks, a ribbon flying off over everything (from its corner with
    // FLYHOME). One not shown yet goes at once, a ribbon leaving its small ribbons as it would at
    // its hold. REWARD is not valid afterwards.
    void SendOffReward(Effect* reward, bool flyHome);

    // The flash over a struck level bumper (BoardObjectEffects.cpp): a strike on a running flash
    // restarts it. Null without a board.
    Effect* AddLevelBumper(PhysObj* bumper);

    std::list<Effect> mLists[kNumLists];

private:
    template <class Step> void UpdateAll(Step step);
    // One list of the saved form; every record read gets the list's layer.
    void SyncList(DataSync& sync, std::list<Effect>& list, int priority);
};

} // namespace Veze
