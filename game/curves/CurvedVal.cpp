// Curved values: the in-value and its range mode, the out-value of each curve kind, the curve
// data string parser and the table builder.
#include "game/curves/CurvedVal.h"

#include "framework/util/StringUtil.h"
#include "framework/util/UpdateClock.h"
#include "game/curves/BSpline.h"

#include <algorithm>
#include <cmath>

namespace Veze
{

// Values keep raw pointers into these records. That works because std::map does not move its
// elements on insertion; a container that relocates them would leave those pointers dangling.
std::map<std::string, CurvedVal::CurveCacheRecord> CurvedVal::mCurveCacheMap;

namespace
{

constexpr float kPiF = 3.1415927f;

// The spline fit solves a dense system of four unknowns per point pair, so its cost grows with
// the cube of the points. Curve strings come from level files too: points past this many are
// ignored (the game's own curves have a handful).
constexpr size_t kMaxCurvePoints = 100;

// The digit code of curve strings: '#' is 0 up to '[' 56, then ']' is 57 up to '~' 90; the
// backslash reads as 56 too.
int DecodeDigit(char c)
{
    // The signed cast gives bytes above 127 the same negative digit on platforms where plain char
    // is unsigned.
    const auto s = static_cast<signed char>(c);
    return s > '[' ? s - 36 : s - 35;
}

float DecodeValue(char c)
{
    // Maps '#' to 0, 'P' (digit 45) to 0.5 and '~' to 1.
    return static_cast<float>(DecodeDigit(c)) / 90.0f;
}

float DecodeAngle(const char* d)
{
    // Three base-90 digits, 90 * 90 * 90 = 729000 steps to a full turn: "P##" is 364500, or 180
    // degrees. The caller makes sure three characters are there.
    const int sum = (DecodeDigit(d[0]) * 90 + DecodeDigit(d[1])) * 90 + DecodeDigit(d[2]);
    return static_cast<float>(sum) * 360.0f / 729000.0f;
}

// The table index of X: the float product widened, plus a half, truncated.
int TableIndex(float x, int count)
{
    return static_cast<int>(static_cast<double>(x * static_cast<float>(count - 1)) + 0.5);
}

} // namespace

void CurvedVal::SetCurve(const std::string& data, CurvedVal* driver, const UpdateClock* clock)
{
    mClock = clock;
    if (clock != nullptr)
        mStartTick = clock->GetUpdateCount();
    mEndReached = false;
    mDriver = driver;
    mCurveKind = kKindCurve;
    ParseDataString(data);
    if (mKeepText)
        mCurveText = data;
    // The parser does not touch mInStart, so the value restarts from whatever in-start it already
    // had.
    mInValue = mInStart;
}

void CurvedVal::SetConstant(double v)
{
    mInValue = 0;
    mEndReached = false;
    mDriver = nullptr;
    mCurveKind = kKindLinear;
    // Equal in-ends together with the linear kind are what mark a constant: GetOutVal then returns
    // mOutStart, and IncInVal() has nothing to step.
    mInStart = 0;
    mInEnd = 0;
    mOutStart = v;
    mOutEnd = v;
}

double CurvedVal::GetInVal() const
{
    // The flag is read from the driver, not from this value. Drivers may be chained, but a chain
    // must not lead back to itself or this would recurse without end.
    if (mDriver != nullptr)
        return mDriver->mDriverGivesOut ? mDriver->GetOutVal() : mDriver->GetInVal();
    if (mTimeDriven && mClock != nullptr)
    {
        // The tick difference wraps as a 32-bit int, like the counter itself.
        const int ticks = static_cast<int>(static_cast<unsigned>(mClock->GetUpdateCount()) -
                                           static_cast<unsigned>(mStartTick));
        // Stops at the in-end whatever the range mode: from 0 with a step of 0.01, 30 ticks give
        // 0.3.
        return std::min(mInStart + static_cast<double>(ticks) * mInStep, mInEnd);
    }
    return mInValue;
}

double CurvedVal::GetOutVal(double in) const
{
    // With an empty in-range this is not a usable number; the linear and curve kinds test for that
    // before they use it.
    const double t = (in - mInStart) / (mInEnd - mInStart);
    const double range = mOutEnd - mOutStart;
    switch (mCurveKind)
    {
    case kKindLinear:
        if (mInStart == mInEnd)
            return mOutStart;
        return mOutStart + t * range;
    case kKindEase:
        // Half a cosine wave: t = 0 gives the start, 0.5 about the middle and 1 about the end.
        // Here t is not limited, so past 1 the value swings back.
        return mOutStart + ((1 - std::cos(t * 3.14159)) / 2) * range;
    case kKindCurve:
        break;
    default:
        return mOutStart;
    }

    if (mTable == nullptr || mInStart == mInEnd)
        return 0.0;
    float tf = static_cast<float>(t);
    if (tf > 1.0f)
        tf = 1.0f;
    if (mTangents && mHermite != nullptr)
    {
        double out = mOutStart + mHermite->Evaluate(tf) * range;
        // The out-range may run downwards, so the lower bound is the smaller of the two ends.
        if (!mUnclamped)
            out = std::clamp(out, std::min(mOutStart, mOutEnd), std::max(mOutStart, mOutEnd));
        return out;
    }
    // Below the in-start the table would be read before its first sample: hold the start.
    if (!(tf >= 0.0f))
        tf = 0.0f;
    // For tf = 0.5 the position is 4095.5, giving the mean of samples 4095 and 4096.
    const float position = tf * static_cast<float>(kTableSize - 1);
    const int i = static_cast<int>(position);
    float sample = 0;
    // At tf = 1 there is no next sample to blend with, so the last one is taken directly.
    if (i >= kTableSize - 1)
    {
        sample = mTable[kTableSize - 1];
    }
    else
    {
        const float f = position - static_cast<float>(i);
        sample = mTable[i] * (1 - f) + mTable[i + 1] * f;
    }
    return mOutStart + sample * range;
}

bool CurvedVal::ApplyRangeMode()
{
    if (mRangeMode == kRangeWrap)
    {
        if (mInValue > mInEnd || mInValue < mInStart)
        {
            // One span is added so that a value slightly below the start also wraps upwards: in 0
            // to 1, 1.25 becomes 0.25 and -0.25 becomes 0.75.
            const double span = mInEnd - mInStart;
            // An empty range has nowhere to wrap to (fmod by 0 is not a number).
            mInValue = span > 0 ? mInStart + std::fmod((mInValue - mInStart) + span, span) : mInStart;
        }
        // Wrapping does not count as clamping, so the callers do not mark the end as reached in
        // this mode.
        return false;
    }
    if (mInValue < mInStart)
    {
        mInValue = mInStart;
        return true;
    }
    if (mInValue > mInEnd)
    {
        mInValue = mInEnd;
        return true;
    }
    return false;
}

bool CurvedVal::SetInVal(double v)
{
    mInValue = v;
    mEndReached = false;
    if (!ApplyRangeMode())
        return true;
    mEndReached = true;
    return false;
}

// Landing exactly on the end is not a clamp: in 0 to 1, a step of 0.25 from 0.75 returns true, and
// the step after it is the first to return false. Clamping at the in-start counts as well, for
// negative steps.
bool CurvedVal::IncInVal(double d)
{
    mInValue += d;
    if (!ApplyRangeMode())
        return true;
    if (!mEndReached)
    {
        mEndReached = true;
        return false;
    }
    return mReportEndOnce;
}

bool CurvedVal::IncInVal()
{
    if (mCurveKind == kKindLinear && mInStart == mInEnd)
        return true;
    if (mInStep == 0)
        return false;
    return IncInVal(mInStep);
}

bool CurvedVal::IsFinished() const
{
    // For a constant this is 0 / 0, which compares false, so a constant does not finish.
    return GetInVal() / mInEnd >= 1.0;
}

bool CurvedVal::HasBeenTriggered()
{
    // Exact comparison works for a clock-driven value because GetInVal returns mInEnd itself once
    // the time is up.
    if (mTimeDriven)
        mEndReached = GetInVal() == mInEnd;
    return mEndReached;
}

void CurvedVal::ParseDataString(const std::string& data)
{
    // The in-range is not reset here, so the short format, which has no in-end, keeps the one the
    // value had.
    mInStep = 0;
    mOutStart = 0;
    mOutEnd = 1;
    mUnclamped = false;
    mReportEndOnce = false;
    mDriverGivesOut = false;
    mTangents = false;
    mTimeDriven = false;

    size_t p = 0;
    const bool format1 = !data.empty() && data[0] == 'b';
    if (!data.empty())
        ++p;
    if (format1 && p < data.size())
    {
        // The flags are the bits of one digit: '4' is 17, which sets unclamped (1) and time-driven
        // (16).
        const int flags = DecodeDigit(data[p++]);
        mUnclamped = (flags & 1) != 0;
        mReportEndOnce = (flags & 2) != 0;
        mDriverGivesOut = (flags & 4) != 0;
        mTangents = (flags & 8) != 0;
        mTimeDriven = (flags & 16) != 0;
    }

    // The pointers stand in the order of the text, with the in-end last so that the short format
    // can stop after three.
    double* const numbers[] = {&mOutStart, &mOutEnd, &mInStep, &mInEnd};
    const int count = format1 ? 4 : 3;
    for (int n = 0; n < count; ++n)
    {
        const size_t comma = data.find(',', p);
        // Each number needs its closing comma, the last one too. Without it parsing stops, keeping
        // the numbers already read and the previous table.
        if (comma == std::string::npos)
        {
            if (n == 0)
                mTangents = true;
            return;
        }
        double value = 0;
        StringToDouble(data.substr(p, comma - p), value);
        *numbers[n] = static_cast<float>(value);
        p = comma + 1;
    }

    const std::string text = data.substr(p);
    auto found = mCurveCacheMap.find(text);
    if (found != mCurveCacheMap.end())
    {
        mTable = found->second.mTable;
        mHermite = &found->second.mHermite;
        return;
    }
    // A new record starts with a zeroed table, so samples the builder does not write read as 0.
    CurveCacheRecord& record = mCurveCacheMap[text];
    mTable = record.mTable;
    mHermite = &record.mHermite;
    BuildRecord(text, record);
}

void CurvedVal::BuildRecord(const std::string& text, CurveCacheRecord& record)
{
    std::vector<DataPoint> points;
    float x = 0;
    size_t p = 0;
    while (p < text.size() && points.size() < kMaxCurvePoints)
    {
        DataPoint point;
        point.mX = x;
        point.mY = DecodeValue(text[p++]);
        if (mTangents)
        {
            // An angle cut short by the end of the text ends the points.
            if (p + 3 > text.size())
                break;
            point.mAngle = DecodeAngle(&text[p]);
            p += 3;
        }
        points.push_back(point);
        // The gap to the next point is any run of spaces, 0.1 each, ended by one digit worth up to
        // 0.1: two spaces and 'P' move x by 0.25.
        while (p < text.size())
        {
            const char c = text[p++];
            if (c == ' ')
            {
                x += 0.1f;
                continue;
            }
            x += DecodeValue(c) * 0.1f;
            // Rounding in the sums could carry x past 1 and its index past the table.
            x = std::min(x, 1.0f);
            break;
        }
    }

    GenerateTable(&points, record.mTable, kTableSize);
    VezeMathHermite& hermite = record.mHermite;
    hermite.mPoints.clear();
    // The Hermite curve wants slopes, so the angle goes through its tangent: 45 degrees becomes 1.
    for (const DataPoint& point : points)
        hermite.mPoints.emplace_back(point.mX, point.mY, std::tan(point.mAngle * kPiF / 180.0f));
    hermite.Rebuild();
}

void CurvedVal::GenerateTable(std::vector<DataPoint>* points, float* table, int count)
{
    const std::vector<DataPoint>& pts = *points;
    BSpline spline;
    for (const DataPoint& point : pts)
        spline.AddPoint(point.mX, point.mY);
    spline.CalculateSpline(false);

    auto write = [&](int index, float y)
    {
        if (index >= 0 && index < count)
            table[index] = mUnclamped ? y : std::clamp(y, 0.0f, 1.0f);
    };

    int last = 0;
    float lastY = 0;
    bool first = true;
    for (size_t i = 1; i < pts.size(); ++i)
    {
        // Each pair of points covers its own stretch of the table: x from 0 to 0.5 is indices 0 to
        // 4096 of 8192.
        const int s = TableIndex(pts[i - 1].mX, count);
        const int e = TableIndex(pts[i].mX, count);
        // A pair on one index has no span to sample (its parameter would be 0 / 0).
        if (e == s)
            continue;
        for (int j = s; j <= e; ++j)
        {
            // The spline parameter counts points, so u runs from i - 1 to i across this pair.
            const float u = static_cast<float>(i - 1) + static_cast<float>(j - s) / static_cast<float>(e - s);
            const float y = spline.GetYPoint(u);
            const float sx = spline.GetXPoint(u);
            // The spline's x need not advance evenly with u, so y is stored where x really falls
            // rather than at j. Samples that step backwards or pass the pair's end are dropped.
            const int k = TableIndex(sx, count);
            if (k < last || k > e)
                continue;
            if (!first)
            {
                // Skipped indices are filled along a straight line: from 10 to 14, index 12 gets
                // half of each y.
                if (k > last + 1)
                {
                    for (int m = last; m <= k; ++m)
                    {
                        const float a = static_cast<float>(m - last) / static_cast<float>(k - last);
                        write(m, a * y + (1 - a) * lastY);
                    }
                }
                else
                {
                    write(k, y);
                }
            }
            last = k;
            lastY = y;
            first = false;
        }
    }
    // Runs last so that each point's own y replaces the spline's approximation at its index.
    for (const DataPoint& point : pts)
    {
        const int index = TableIndex(point.mX, count);
        if (index >= 0 && index < count)
            table[index] = point.mY;
    }
}

} // namespace Veze
