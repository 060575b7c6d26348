// The effect record: the common update and motion rules, the dispatch to the kinds' drawing and
// updates, and the saved form.
#include "game/effects/Effect.h"

#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "game/board/PhysObj.h"

namespace Veze
{

namespace
{

// Limits downward speed only, and only for effects with positive gravity; see Move.
constexpr float kMaxFallSpeed = 10.0f;

// Bytes of the fixed head every layout starts with: type, age, life, x and y.
constexpr int kRecordHeadSize = 20;

} // namespace

Effect::Effect()
{
    Reset();
}

Effect::Effect(const Effect& other)
{
    // No Reset is needed first, because CopyFrom assigns each field that Reset would set, and the
    // object references too.
    CopyFrom(other);
}

Effect& Effect::operator=(const Effect& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

Effect::~Effect() = default;

// Clears the plain values and leaves mObj1 to mObj3 alone. A new field belongs here and in
// CopyFrom, and also in SyncState if it has to survive a save.
void Effect::Reset()
{
    mPriority = 0;
    mType = EffectType(0);
    mUpdateCnt = 0;
    mDuration = 0;
    mX = 0;
    mY = 0;
    mVelX = 0;
    mVelY = 0;
    mGravity = 0;
    mAngle = 0;
    mSpin = 0;
    mSize = 0;
    mColor = 0;
    mVariant = 0;
    mParam = 0;
    mIgnoreSlowMo = false;
}

void Effect::CopyFrom(const Effect& other)
{
    mPriority = other.mPriority;
    mType = other.mType;
    mUpdateCnt = other.mUpdateCnt;
    mDuration = other.mDuration;
    mX = other.mX;
    mY = other.mY;
    mVelX = other.mVelX;
    mVelY = other.mVelY;
    mGravity = other.mGravity;
    mAngle = other.mAngle;
    mSpin = other.mSpin;
    mSize = other.mSize;
    mColor = other.mColor;
    mVariant = other.mVariant;
    mParam = other.mParam;
    mIgnoreSlowMo = other.mIgnoreSlowMo;
    mObj1 = other.mObj1;
    mObj2 = other.mObj2;
    mObj3 = other.mObj3;
}

// Chooses the drawing by type; a type without a case draws nothing. The age is not tested here, so
// a negative age, which means a delay, reaches the kind's drawing as it is.
void Effect::Draw(Graphics* g)
{
    switch (mType)
    {
    case EffectType::Explosion:
        DrawExplosion(g);
        break;
    // The two sparkles look alike and differ in motion: only SparkleFever has a case in
    // UpdateKind.
    case EffectType::Sparkle:
    case EffectType::SparkleFever:
        DrawSparkle(g);
        break;
    case EffectType::FireballFire:
        DrawFireballFire(g);
        break;
    case EffectType::Streak:
        DrawStreak(g);
        break;
    case EffectType::Bubble:
        DrawBubble(g);
        break;
    case EffectType::Smoke:
        DrawSmoke(g);
        break;
    case EffectType::Fleck:
        DrawFleck(g);
        break;
    case EffectType::FlameTrail:
        DrawFlameTrail(g);
        break;
    case EffectType::FireballEmber:
        DrawFireballEmber(g);
        break;
    case EffectType::LightningBolt:
        DrawLightningBolt(g);
        break;
    case EffectType::LightningCrackle:
        DrawLightningCrackle(g);
        break;
    case EffectType::Ember:
        DrawEmber(g);
        break;
    case EffectType::FeverRay:
        DrawFeverRay(g);
        break;
    case EffectType::FeverStar:
        DrawFeverStar(g);
        break;
    case EffectType::FeverSpark:
        DrawFeverSpark(g);
        break;
    case EffectType::FeverTrail:
        DrawFeverTrail(g);
        break;
    case EffectType::FeverCrackle:
        DrawFeverCrackle(g);
        break;
    case EffectType::FeverScoreText:
        DrawFeverScoreText(g);
        break;
    case EffectType::FeverRainbow:
        DrawFeverRainbow(g);
        break;
    case EffectType::RainbowSpark:
        DrawRainbowSpark(g);
        break;
    case EffectType::ExtremeFever:
        DrawExtremeFever(g);
        break;
    case EffectType::Ribbon:
        DrawRibbon(g);
        break;
    case EffectType::MasterBadge:
        DrawMasterBadge(g);
        break;
    case EffectType::CoinFlip:
        DrawCoinFlip(g);
        break;
    case EffectType::Pyramid:
        DrawPyramid(g);
        break;
    case EffectType::Pyramid2:
        DrawPyramid2(g);
        break;
    case EffectType::CatcherGlow:
        DrawCatcherGlow(g);
        break;
    case EffectType::CatcherMote:
        DrawCatcherMote(g);
        break;
    case EffectType::FlowerSparkle:
        DrawFlowerSparkle(g);
        break;
    case EffectType::Pelko:
        DrawPelko(g);
        break;
    case EffectType::SpaceCracks:
        DrawSpaceCracks(g);
        break;
    case EffectType::SpaceBurst:
        DrawSpaceBurst(g);
        break;
    case EffectType::SpaceBubble:
        DrawSpaceBubble(g);
        break;
    case EffectType::SpaceHalo:
        DrawSpaceHalo(g);
        break;
    case EffectType::SpaceStar:
        DrawSpaceStar(g);
        break;
    case EffectType::SpookyPoof:
        DrawSpookyPoof(g);
        break;
    case EffectType::SpookyGhost:
        DrawSpookyGhost(g);
        break;
    case EffectType::SpookyEyes:
        DrawSpookyEyes(g);
        break;
    case EffectType::SpookySparkle:
        DrawSpookySparkle(g);
        break;
    case EffectType::BallHole:
        DrawBallHole(g);
        break;
    case EffectType::Hat:
        DrawHat(g);
        break;
    case EffectType::LevelBumper:
        DrawLevelBumper(g);
        break;
    case EffectType::StyleSpin:
        DrawStyleSpin(g);
        break;
    default:
        break;
    }
}

// Runs before Move within a tick, so a velocity set by a kind update takes effect in that same
// tick. Types without a case rely on Move alone.
void Effect::UpdateKind()
{
    switch (mType)
    {
    case EffectType::Bubble:
        UpdateBubble();
        break;
    case EffectType::ExtremeFever:
        UpdateExtremeFever();
        break;
    case EffectType::FeverStar:
        UpdateFeverStar();
        break;
    case EffectType::FeverSpark:
        UpdateFeverSpark();
        break;
    case EffectType::FeverCrackle:
        UpdateFeverCrackle();
        break;
    case EffectType::SparkleFever:
        UpdateSparkleFever();
        break;
    case EffectType::Ribbon:
        UpdateRibbon();
        break;
    case EffectType::CoinFlip:
        UpdateCoin();
        break;
    case EffectType::Pyramid:
        UpdatePyramid();
        break;
    case EffectType::CatcherMote:
        UpdateCatcherMote();
        break;
    case EffectType::FlowerSparkle:
        UpdateFlowerSparkle();
        break;
    case EffectType::Pelko:
        UpdatePelko();
        break;
    case EffectType::SpaceStar:
        UpdateSpaceStar();
        break;
    case EffectType::SpookyEyes:
        UpdateSpookyTrail();
        break;
    case EffectType::BallHole:
        UpdateBallHole();
        break;
    case EffectType::Hat:
        UpdateHat();
        break;
    case EffectType::StyleSpin:
        UpdateStyleSpin();
        break;
    default:
        break;
    }
}

void Effect::Move(float factor)
{
    mX += mVelX * factor;
    mY += mVelY * factor;
    if (mGravity > 0)
    {
        mVelY += mGravity * factor;
        if (mVelY > kMaxFallSpeed)
            mVelY = kMaxFallSpeed;
    }
}

// One tick of life; false means the effect is over and the caller should drop it. In slow motion
// the age and most kind updates still advance at the normal rate, and only the movement is left to
// UpdateSlowMo.
bool Effect::Update(bool slowMo)
{
    // Such an effect advances through UpdateSlowMo instead, at full speed.
    if (slowMo && mIgnoreSlowMo)
        return true;
    ++mUpdateCnt;
    if (mUpdateCnt < 0)
    {
        // This kind is also updated during its delay, unlike the others.
        if (mType == EffectType::ExtremeFever)
            UpdateExtremeFever();
        return true;
    }
    // A life of 0 means no limit. The age may equal the life for one last tick, which
    // UpdatePyramid depends on.
    if (mDuration != 0 && mUpdateCnt > mDuration)
        return false;
    // The spark's steering runs from UpdateSlowMo while the board is slowed.
    if (!(slowMo && mType == EffectType::FeverSpark))
        UpdateKind();
    // A ball falling into a hole is placed by its kind update alone.
    if (mType == EffectType::BallHole)
        return true;
    // Moving here as well would add to the motion that UpdateSlowMo applies.
    if (!slowMo)
        Move(1.0f);
    return true;
}

// The companion of Update while the board is slowed. For an effect that ignores slow motion this
// is its only real tick, so the result can be false and must be heeded; for the rest it is always
// true.
bool Effect::UpdateSlowMo(float factor)
{
    if (mIgnoreSlowMo)
        return Update(false);
    // An effect still in its delay must not drift from its starting place.
    if (mUpdateCnt < 0)
        return true;
    if (mType == EffectType::FeverSpark)
        UpdateKind();
    Move(factor);
    return true;
}

// The fewest bytes a record can take, with all optional fields absent: 30 before version 17, 21
// from 17, 22 from 35 and 23 from 44. It has to follow any change in SyncState.
int Effect::MinRecordSize(int version)
{
    if (version < 17)
        return kRecordHeadSize + 4 + 4 + 2;
    // The extra byte holds the eight presence bits.
    int size = kRecordHeadSize + 1;
    // The second group of bits, for object references, mParam and the slow motion flag.
    if (version >= 44)
        ++size;
    // The priority, stored without a presence bit.
    if (version >= 35)
        ++size;
    return size;
}

// One routine both reads and writes, so the order of the calls is the format itself; reordering
// them would make existing saves unreadable.
void Effect::SyncState(DataSync& sync)
{
    // Fields whose bit is off are not read, so they must already hold their zero defaults.
    if (sync.GetReader() != nullptr)
        Reset();
    const int version = sync.GetVersion();

    int type = static_cast<int>(mType);
    sync.SyncLong(type);
    mType = static_cast<EffectType>(type);
    sync.SyncLong(mUpdateCnt);
    sync.SyncLong(mDuration);
    sync.SyncFloat(mX);
    sync.SyncFloat(mY);

    // The oldest layout has no presence bits: both speeds are always stored, the size is a short,
    // and the other fields stay as Reset left them.
    if (version < 17)
    {
        sync.SyncFloat(mVelX);
        sync.SyncFloat(mVelY);
        sync.SyncShort(mSize);
        return;
    }

    // On writing the bits come from the record; on reading they say which fields follow.
    bool hasVelX = mVelX != 0;
    bool hasVelY = mVelY != 0;
    bool hasSize = mSize != 0;
    bool hasGravity = mGravity != 0;
    bool hasColor = mColor != 0;
    bool hasAngle = mAngle != 0;
    bool hasSpin = mSpin != 0;
    bool hasVariant = mVariant != 0;
    sync.SyncBoolBit(hasVelX);
    sync.SyncBoolBit(hasVelY);
    sync.SyncBoolBit(hasSize);
    sync.SyncBoolBit(hasGravity);
    sync.SyncBoolBit(hasColor);
    sync.SyncBoolBit(hasAngle);
    sync.SyncBoolBit(hasSpin);
    sync.SyncBoolBit(hasVariant);
    sync.EndBit();

    // These stay false for versions below 44, so the matching fields further down are then neither
    // written nor expected.
    bool hasObj1 = false;
    bool hasObj2 = false;
    bool hasObj3 = false;
    bool hasParam = false;
    if (version >= 44)
    {
        hasObj1 = mObj1 != nullptr;
        hasObj2 = mObj2 != nullptr;
        hasParam = mParam != 0;
        hasObj3 = mObj3 != nullptr;
        sync.SyncBoolBit(hasObj1);
        // The bit is the value itself; nothing follows for it later.
        sync.SyncBoolBit(mIgnoreSlowMo);
        sync.SyncBoolBit(hasObj2);
        sync.SyncBoolBit(hasParam);
        sync.SyncBoolBit(hasObj3);
        sync.EndBit();
    }

    // Values follow in their own order, not that of the bits: mParam comes after mObj3 here but
    // before it above. At version 44 a record with only mVelX and mVariant set takes 23 + 4 + 1 =
    // 28 bytes.
    if (hasVelX)
        sync.SyncFloat(mVelX);
    if (hasVelY)
        sync.SyncFloat(mVelY);
    if (hasSize)
        sync.SyncLong(mSize);
    if (hasGravity)
        sync.SyncFloat(mGravity);
    if (hasColor)
        sync.SyncLong(mColor);
    if (hasAngle)
        sync.SyncFloat(mAngle);
    if (hasSpin)
        sync.SyncFloat(mSpin);
    if (hasVariant)
        sync.SyncByte(mVariant);
    if (hasObj1)
        DataSync_SyncSmartPtrFactory(sync, mObj1);
    if (hasObj2)
        DataSync_SyncSmartPtrFactory(sync, mObj2);
    if (hasObj3)
        DataSync_SyncSmartPtrFactory(sync, mObj3);
    if (hasParam)
        sync.SyncByte(mParam);
    // Signed, because priorities can be negative, such as the -1 used by AddPelko.
    if (version >= 35)
        sync.SyncSByte(mPriority);
}

} // namespace Veze
