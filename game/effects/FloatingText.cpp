// The floating text record: setting and measuring its lines, its per-tick animation and its saved
// form.
#include "game/effects/FloatingText.h"

#include "framework/app/AppServices.h"
#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/board/PhysObj.h"
#include "game/effects/FloatingTextPatMgr.h"
#include "game/kit/ResourceIds.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace Veze
{

namespace
{

// Keeps a text in two forms, the source lines as given and the lines shown after lookup and
// pattern replacement, each with its measured size. SetText builds both and SetVezeText replaces
// only the shown form; the font must be chosen before either, since they measure with it. Update
// then advances one tick of following, scale, rotation and position. SyncState stores the source
// form and the animation state and, after reading, runs SetText again to rebuild the shown lines.
constexpr float kTwoPi = 6.2831855f;
constexpr int kLastFontId = 25;
constexpr int kPlainFontId = 18;

// Splits TEXT at line feeds: every line feed ends a line and the rest is the last line, so the
// empty text is one empty line.
template <class String> std::vector<String> SplitLines(const String& text)
{
    std::vector<String> lines;
    size_t start = 0;
    for (;;)
    {
        // A text ending in a line feed therefore gets an empty last line.
        const size_t end = text.find('\n', start);
        if (end == String::npos)
        {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// True when TEXT reads as a number (digits, with thousands separators): a score, never the name
// of a text, although the texts are named by their numbers.
bool IsNumber(const std::string& text)
{
    // "1,000" is a number, while "12a", ",5" and the empty text are not. The cast matters because
    // isdigit is undefined for negative char values.
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text.front())) &&
           text.find_first_not_of("0123456789,") == std::string::npos;
}


// The fewest bytes a saved element takes: a string its length, a long, a scale key and a position
// key.
constexpr uint64_t kMinStringSize = 2;
constexpr uint64_t kLongSize = 4;
// A float and a long, and below it two floats and a long. These must follow what the SyncState
// methods of the keys store, or the size check misjudges valid data.
constexpr uint64_t kScaleKeySize = 8;
constexpr uint64_t kPosKeySize = 12;

// A vector as a long count and its elements. When reading, a count the rest of the stream cannot
// hold (each element taking at least MINSIZE bytes) is refused before anything is made.
template <class T, class SyncFunc>
void SyncVector(DataSync& sync, std::vector<T>& vector, SyncFunc syncFunc, uint64_t minSize)
{
    // Writing goes to the shared helper; only reading needs a check on the count.
    DataReader* reader = sync.GetReader();
    if (reader == nullptr)
    {
        DataSync_SyncSTLVectorImplSimple(sync, vector, syncFunc, true);
        return;
    }
    int count = 0;
    sync.SyncLong(count);
    // The negative test comes first, since the cast would turn a negative count into a huge one.
    // With 12 bytes left, a count of 2 at 8 bytes each is refused.
    if (count < 0 || count > kDataSyncMaxVectorCount ||
        static_cast<uint64_t>(count) * minSize > reader->GetBytesLeft())
        throw DataReaderException(L"floating text list beyond the end of the stream");
    vector.clear();
    vector.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        syncFunc(sync, vector.emplace_back());
}

} // namespace

void FloatingText::PosInfo::SyncState(DataSync& sync)
{
    // The order x, y, tick is the saved format.
    sync.SyncFloat(mPos.x);
    sync.SyncFloat(mPos.y);
    sync.SyncLong(mTick);
}

void FloatingText::ScaleInfo::SyncState(DataSync& sync)
{
    sync.SyncFloat(mScale);
    sync.SyncLong(mTick);
}

// Leaves the output untouched when it returns false, so a caller can keep its own default.
bool FloatingText::FindStringProperty(const std::string& name, VezeString* value) const
{
    if (mApp == nullptr || IsNumber(name))
        return false;
    const VezeString* found = mApp->FindStringProperty(name);
    if (found == nullptr)
        return false;
    *value = *found;
    return true;
}

// mTextImage must be null before Reset runs, because Reset deletes it.
FloatingText::FloatingText(const AppServices* app) : mTextImage(nullptr), mApp(app)
{
    Reset();
}

// The image is not copied: each text deletes its own, and a shared pointer would be deleted twice.
// The copy starts with none.
FloatingText::FloatingText(const FloatingText& other)
    : mTextImage(nullptr), mSourceLines(other.mSourceLines), mLines(other.mLines),
      mSourceLineWidths(other.mSourceLineWidths), mLineWidths(other.mLineWidths),
      mScaleKeys(other.mScaleKeys), mPosKeys(other.mPosKeys), mSourceHeight(other.mSourceHeight),
      mTextHeight(other.mTextHeight), mSourceWidth(other.mSourceWidth), mTextWidth(other.mTextWidth),
      mHAlign(other.mHAlign), mVAlign(other.mVAlign), mId(other.mId), mFontId(other.mFontId),
      mColor(other.mColor), mShadowColor(other.mShadowColor), mDuration(other.mDuration),
      mUpdateCnt(other.mUpdateCnt), mBlinkTicks(other.mBlinkTicks), mFadeInTicks(other.mFadeInTicks),
      mFadeOutTicks(other.mFadeOutTicks), mLayer(other.mLayer), mX(other.mX), mY(other.mY),
      mVelX(other.mVelX), mVelY(other.mVelY), mScale(other.mScale), mAngle(other.mAngle), mSpin(other.mSpin),
      mBackShade(other.mBackShade), mColorCodes(other.mColorCodes), mSpinEndTick(other.mSpinEndTick),
      mArrow(other.mArrow), mTipData{other.mTipData[0], other.mTipData[1], other.mTipData[2]},
      mRefObj(other.mRefObj), mRefX(other.mRefX), mRefY(other.mRefY), mRenderingImage(false),
      mFontHeightInBoardUnits(other.mFontHeightInBoardUnits), mApp(other.mApp)
{
}

FloatingText::~FloatingText()
{
    delete mTextImage;
}

// Leaves mApp alone, so a text that SyncState has reset can still look up its strings.
void FloatingText::Reset()
{
    delete mTextImage;
    mTextImage = nullptr;
    mSourceLines.clear();
    mLines.clear();
    mSourceLineWidths.clear();
    mLineWidths.clear();
    mScaleKeys.clear();
    mPosKeys.clear();
    mRefObj = nullptr;
    mSourceHeight = 0;
    mTextHeight = 0;
    mSourceWidth = 0;
    mTextWidth = 0;
    mHAlign = 0;
    mVAlign = 0;
    mId = 0;
    mFontId = 0;
    mColor = 0;
    mShadowColor = 0;
    mDuration = 0;
    mUpdateCnt = 0;
    mBlinkTicks = 0;
    mFadeInTicks = 0;
    mFadeOutTicks = 0;
    mLayer = 0;
    mX = 0;
    mY = 0;
    mVelX = 0;
    mVelY = 0;
    mScale = 1.0f;
    mAngle = 0;
    mSpin = 0;
    mBackShade = false;
    mColorCodes = false;
    mSpinEndTick = 0;
    mArrow = 0;
    mTipData[0] = mTipData[1] = mTipData[2] = 0;
    mRefX = 0;
    mRefY = 0;
    mRenderingImage = false;
    mFontHeightInBoardUnits = false;
}

// Appends to the widths, so callers clear the list first. Width is that of the widest line and
// height is the line count times the font height; without a font both are 0.
void FloatingText::MeasureLines(const std::vector<VezeString>& lines, std::vector<int>& widths, int* width,
                                int* height)
{
    Font* font = GetFontById(mFontId);
    // A context without a target only measures.
    Graphics measure;
    measure.SetFont(font);
    *width = 0;
    for (const VezeString& line : lines)
    {
        int w = 0;
        if (font != nullptr)
            w = mColorCodes ? measure.WriteString(line, 0, 0, -1, -1, false, 0, -1, -1)
                            : font->StringWidth(line);
        widths.push_back(w);
        *width = std::max(*width, w);
    }
    *height = static_cast<int>(lines.size()) * (font != nullptr ? font->GetHeight() : 0);
}

void FloatingText::SetText(const std::string& text)
{
    delete mTextImage;
    mTextImage = nullptr;
    mLines.clear();
    mLineWidths.clear();
    mSourceLines.clear();
    mSourceLineWidths.clear();
    // Set before measuring, which depends on it. A text without codes does not clear a flag set
    // earlier.
    if (text.find('^') != std::string::npos)
        mColorCodes = true;

    bool matched = false;
    std::vector<VezeString> sourceWide;
    for (const std::string& line : SplitLines(text))
    {
        mSourceLines.push_back(line);
        sourceWide.push_back(StringToWString(line));
        mLines.push_back(LocalizeString(line, &matched));
    }
    MeasureLines(sourceWide, mSourceLineWidths, &mSourceWidth, &mSourceHeight);
    MeasureLines(mLines, mLineWidths, &mTextWidth, &mTextHeight);
    // One line recognised by a pattern settles the matter, and the whole text is not tried. A line
    // found only as a property does not set the flag.
    if (matched)
        return;

    // A shape spanning several lines is recognised only in the whole text.
    VezeString whole = StringToWString(text);
    VezeString property;
    // Patterns take precedence over properties here, the reverse of the order used for a single
    // line. Either result replaces the shown lines and leaves the source lines as given.
    if (GetFloatingTextPatMgr().HandlePattern(mApp, whole))
        SetVezeText(whole);
    else if (FindStringProperty(text, &property))
        SetVezeText(property);
}

// Returns the property if there is one, otherwise the line as a pattern left it. The flag is only
// ever raised, so it gathers the result over several lines.
VezeString FloatingText::LocalizeString(const std::string& line, bool* matched)
{
    VezeString text;
    if (FindStringProperty(line, &text))
        return text;
    text = StringToWString(line);
    if (GetFloatingTextPatMgr().HandlePattern(mApp, text))
        *matched = true;
    return text;
}

void FloatingText::SetVezeText(const VezeString& text)
{
    mLines.clear();
    mLineWidths.clear();
    if (text.find(L'^') != VezeString::npos)
        mColorCodes = true;
    mLines = SplitLines(text);
    MeasureLines(mLines, mLineWidths, &mTextWidth, &mTextHeight);
}

void FloatingText::AddScale(float scale, int tick)
{
    // Keys must be added in rising tick order, since UpdateScale stops at the first one still
    // ahead. A key at tick 0 also takes effect at once, before the first Update.
    mScaleKeys.emplace_back(scale, tick);
    if (tick == 0)
        mScale = scale;
}

// The first key pins the present position, so a movement starts from where the text is. At tick
// 10, MoveTo over 20 ticks makes keys at 10 and 30, and a HoldPos of 5 straight after adds one at
// 35. A start delay counts as tick 0.
int FloatingText::StartNextPosKey()
{
    const int now = std::max(mUpdateCnt, 0);
    if (mPosKeys.empty())
        mPosKeys.emplace_back(VezeVector2(mX, mY), now);
    return std::max(mPosKeys.back().mTick, now);
}

void FloatingText::MoveTo(float x, float y, int ticks)
{
    const int start = StartNextPosKey();
    mPosKeys.emplace_back(VezeVector2(x, y), start + ticks);
}

void FloatingText::HoldPos(int ticks)
{
    const int start = StartNextPosKey();
    // Taken as a copy, because adding a key may move the vector's storage.
    const VezeVector2 pos = mPosKeys.back().mPos;
    mPosKeys.emplace_back(pos, start + ticks);
}

void FloatingText::SetRefObj(PhysObj* obj)
{
    mRefObj = obj;
    // Remembers where the object is now, so that the text follows later movement only and keeps
    // its own offset. Null ends the following.
    if (obj != nullptr)
    {
        mRefX = obj->GetXPos();
        mRefY = obj->GetYPos();
    }
}

// Returns false once the text has expired. A duration of 0 never expires, and a duration of 100
// still returns true at tick 100 and false at 101. During a start delay only the counter moves.
bool FloatingText::Update()
{
    ++mUpdateCnt;
    if (mUpdateCnt < 0)
        return true;
    if (mDuration != 0 && mUpdateCnt > mDuration)
        return false;
    if (mRefObj != nullptr)
    {
        const float x = mRefObj->GetXPos();
        const float y = mRefObj->GetYPos();
        // Adds the object's movement since the last tick, which leaves the text's own drift
        // intact.
        mX += x - mRefX;
        mY += y - mRefY;
        mRefX = x;
        mRefY = y;
    }
    if (mBlinkTicks != 0)
        --mBlinkTicks;
    if (!mScaleKeys.empty())
        UpdateScale();
    // Rotation goes on after its end tick until the angle has come back to 0.
    if (mUpdateCnt < mSpinEndTick || mAngle != 0)
        UpdateRotation();
    // Two or more keyframes place the text absolutely, over the drift and the following.
    if (mPosKeys.size() < 2)
    {
        mX += mVelX;
        mY += mVelY;
    }
    else
    {
        UpdatePos();
    }
    return true;
}

void FloatingText::UpdateScale()
{
    // An unseen key of scale 1 at tick 0 precedes the list: with a single key of 2 at tick 10,
    // tick 5 gives 1.5. After the last key its scale is held.
    ScaleInfo previous(1.0f, 0);
    for (const ScaleInfo& key : mScaleKeys)
    {
        if (key.mTick > mUpdateCnt)
        {
            if (key.mTick > previous.mTick)
            {
                const float t = static_cast<float>(mUpdateCnt - previous.mTick) /
                                static_cast<float>(key.mTick - previous.mTick);
                mScale = t * key.mScale + (1 - t) * previous.mScale;
            }
            return;
        }
        previous = key;
    }
    mScale = previous.mScale;
}

void FloatingText::UpdatePos()
{
    for (size_t i = 1; i < mPosKeys.size(); ++i)
    {
        const PosInfo& start = mPosKeys[i - 1];
        const PosInfo& end = mPosKeys[i];
        // Finds the first segment that has not ended yet. With keys at 10 and 30, tick 20 lies
        // halfway between the two positions.
        if (end.mTick < mUpdateCnt)
            continue;
        const int span = end.mTick - start.mTick;
        // A segment without length would divide by zero; the position is left as it is for this
        // tick.
        if (span <= 0)
            return;
        // A hold sets the stored position exactly, free of rounding from the blend.
        if (start.mPos == end.mPos)
        {
            mX = end.mPos.x;
            mY = end.mPos.y;
            return;
        }
        const float t = static_cast<float>(mUpdateCnt - start.mTick) / static_cast<float>(span);
        mX = t * end.mPos.x + (1 - t) * start.mPos.x;
        mY = t * end.mPos.y + (1 - t) * start.mPos.y;
        return;
    }
    // Past the last keyframe the text drifts on from where it left the text.
    mX += mVelX;
    mY += mVelY;
}

void FloatingText::UpdateRotation()
{
    mAngle += mSpin;
    // While spinning, a full turn is subtracted and the remainder kept: 6.35 becomes about 0.07.
    // After the end tick the text turns on to the end of its present turn and snaps to 0, at which
    // point Update stops calling this. Negative spin mirrors it at 0.
    const bool spinning = mUpdateCnt < mSpinEndTick;
    if (mSpin > 0 && mAngle > kTwoPi)
    {
        if (spinning)
            mAngle -= kTwoPi;
        else
            mAngle = 0;
    }
    else if (mSpin <= 0 && mAngle < 0)
    {
        if (spinning)
            mAngle += kTwoPi;
        else
            mAngle = 0;
    }
}

void FloatingText::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    // Fields that an older version does not hold keep the defaults Reset gives them, such as scale
    // 1 and empty key lists.
    if (reading)
        Reset();
    const int version = sync.GetVersion();

    SyncVector(sync, mSourceLines, DataSyncFunc_SyncString(), kMinStringSize);
    SyncVector(sync, mSourceLineWidths, DataSyncFunc_SyncLong(), kLongSize);
    sync.SyncLong(mSourceHeight);
    sync.SyncLong(mSourceWidth);
    sync.SyncSByte(mHAlign);
    sync.SyncSByte(mVAlign);
    sync.SyncLong(mId);
    sync.SyncLong(mFontId);
    sync.SyncLong(mColor);
    sync.SyncLong(mShadowColor);
    sync.SyncLong(mDuration);
    sync.SyncLong(mUpdateCnt);
    sync.SyncLong(mBlinkTicks);
    sync.SyncFloat(mX);
    sync.SyncFloat(mY);
    sync.SyncFloat(mVelX);
    sync.SyncFloat(mVelY);
    if (version >= 16 && version <= 25)
    {
        // These versions hold one more long at this place: it is read and dropped, or written as
        // 0, to keep the following fields aligned.
        int reserved = 0;
        sync.SyncLong(reserved);
    }
    if (version >= 20)
    {
        SyncVector(sync, mScaleKeys, DataSyncFunc_SyncClass<ScaleInfo>(), kScaleKeySize);
        SyncVector(sync, mPosKeys, DataSyncFunc_SyncClass<PosInfo>(), kPosKeySize);
        sync.SyncFloat(mScale);
    }
    // Declared out here because the flag is stored from version 26 but its values follow further
    // down, and only from version 35.
    bool hasSpin = false;
    if (version >= 26)
    {
        // When writing, the flags tell which optional fields follow; when reading, the stored bits
        // replace them. The order of the bits, and of the fields after them, is the format.
        bool hasFadeIn = mFadeInTicks != 0;
        bool hasFadeOut = mFadeOutTicks != 0;
        hasSpin = mSpin != 0;
        bool hasArrow = mArrow != 0;
        bool followsObject = mRefObj != nullptr;
        bool isTip = mArrow == 3;
        sync.SyncBoolBit(hasFadeIn);
        sync.SyncBoolBit(hasFadeOut);
        sync.SyncBoolBit(hasSpin);
        sync.SyncBoolBit(mBackShade);
        sync.SyncBoolBit(mColorCodes);
        sync.SyncBoolBit(hasArrow);
        sync.SyncBoolBit(followsObject);
        sync.SyncBoolBit(isTip);
        sync.EndBit();
        if (hasFadeIn)
            sync.SyncLong(mFadeInTicks);
        if (hasFadeOut)
            sync.SyncLong(mFadeOutTicks);
        if (hasArrow)
            sync.SyncByte(mArrow);
        if (followsObject)
        {
            DataSync_SyncSmartPtrFactory(sync, mRefObj);
            sync.SyncFloat(mRefX);
            sync.SyncFloat(mRefY);
        }
        if (isTip)
        {
            for (int& value : mTipData)
                sync.SyncLong(value);
        }
    }
    if (version >= 32)
        sync.SyncLong(mLayer);
    if (version >= 35 && hasSpin)
    {
        sync.SyncFloat(mAngle);
        sync.SyncFloat(mSpin);
        sync.SyncLong(mSpinEndTick);
    }
    if (version >= 86)
    {
        sync.SyncBoolBit(mFontHeightInBoardUnits);
        sync.EndBit();
    }

    if (!reading)
        return;
    // Must come before SetText, which measures with this font.
    if (mFontId < 0 || mFontId > kLastFontId)
        mFontId = kPlainFontId;
    std::string text;
    for (size_t i = 0; i < mSourceLines.size(); ++i)
    {
        // Joins the lines the way SplitLines parts them, so shapes spanning several lines are
        // recognised again. An empty list becomes one empty line.
        if (i > 0)
            text += '\n';
        text += mSourceLines[i];
    }
    // The shown lines are not stored but looked up afresh, and the source widths just read are
    // measured again.
    SetText(text);
}

} // namespace Veze
