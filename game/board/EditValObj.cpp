// Named properties: the value conversions, the request state and the field functions.
#include "game/board/EditValObj.h"

#include "game/kit/GameUtil.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace Veze
{

// Parses the text on the first call and caches the number. A default-constructed value has neither
// form, so its empty text is scanned and gives 0.
double EditVal::ToNum()
{
    if (!mNumValid)
    {
        double parsed = 0;
        // Exactly one number must be read, else the value is 0.
        if (std::sscanf(mStr.c_str(), "%lf", &parsed) != 1)
            parsed = 0;
        mNum = parsed;
        mNumValid = true;
    }
    return mNum;
}

const std::string& EditVal::ToString()
{
    if (!mStrValid)
    {
        char text[64];
        // "%g" keeps six significant digits, so 1234567 becomes "1.23457e+06". The number itself
        // stays cached at full precision.
        std::snprintf(text, sizeof(text), "%g", mNum);
        mStr = text;
        mStrValid = true;
    }
    return mStr;
}

int EditValToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // The limits are tested before the cast because converting an out-of-range double to int is
    // undefined behaviour.
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

uint32_t EditValToUnsigned(double value)
{
    if (std::isnan(value) || value <= 0)
        return 0;
    if (value >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(value);
}

// Parks the request in members so that the hook and the field functions can reach it without
// passing it along. VAL is only borrowed for the duration of the call.
bool EditValObj::EditGetSetVal(const std::string& key, EditVal& val, bool set, bool keepEmpty)
{
    mEditSet = set;
    mEditVal = &val;
    mEditKeepEmpty = keepEmpty;
    const bool result = EditGetSetValHook(key, set);
    // The pointer doubles as the "request running" flag: once it is null, the field functions
    // leave their fields alone.
    mEditVal = nullptr;
    return result;
}

bool EditValObj::EditGetSetValHook(const std::string&, bool)
{
    return false;
}

bool EditValObj::EditGetSetValDelegate(EditValObj* other, const std::string& key)
{
    if (other == nullptr || mEditVal == nullptr)
        return false;
    // OTHER gets a full request of its own around the same EditVal, so a value it reads lands
    // directly in the original caller's VAL.
    return other->EditGetSetVal(key, *mEditVal, mEditSet, mEditKeepEmpty);
}

bool EditValObj::EditKeyPrefix(const std::string& key, const std::string& prefix)
{
    // compare() clips to the key's length, so a key shorter than the prefix does not match. An
    // empty prefix matches every key.
    return key.compare(0, prefix.size(), prefix) == 0 && key.size() >= prefix.size();
}

double EditValObj::GetEditValNum() const
{
    return mEditVal == nullptr ? 0 : mEditVal->ToNum();
}

// Replaces the whole EditVal instead of just its number, so no text cached from the old value
// survives.
bool EditValObj::SetEditValNum(double value)
{
    if (mEditVal == nullptr)
        return false;
    *mEditVal = EditVal(value);
    return true;
}

bool EditValObj::EditValSyncNum(int& value)
{
    if (mEditVal == nullptr)
        return true;
    if (mEditSet)
        value = EditValToInt(mEditVal->ToNum());
    else
        *mEditVal = EditVal(static_cast<double>(value));
    return true;
}

// Only a write is clamped; a read reports the field as it stands, even when it lies outside LOW to
// HIGH.
bool EditValObj::EditValSyncNum(int& value, int low, int high)
{
    if (mEditVal == nullptr)
        return true;
    if (mEditSet)
        value = ClampRange(EditValToInt(mEditVal->ToNum()), low, high);
    else
        *mEditVal = EditVal(static_cast<double>(value));
    return true;
}

bool EditValObj::EditValSyncNum(uint32_t& value)
{
    if (mEditVal == nullptr)
        return true;
    if (mEditSet)
        value = EditValToUnsigned(mEditVal->ToNum());
    else
        *mEditVal = EditVal(static_cast<double>(value));
    return true;
}

bool EditValObj::EditValSyncNum(float& value)
{
    if (mEditVal == nullptr)
        return true;
    if (mEditSet)
        value = static_cast<float>(mEditVal->ToNum());
    else
        *mEditVal = EditVal(static_cast<double>(value));
    return true;
}

bool EditValObj::EditValSyncNum(float& value, float low, float high)
{
    if (mEditVal == nullptr)
        return true;
    if (mEditSet)
        value = ClampRange(static_cast<float>(mEditVal->ToNum()), low, high);
    else
        *mEditVal = EditVal(static_cast<double>(value));
    return true;
}

bool EditValObj::EditValSyncBool(bool& value)
{
    if (mEditVal == nullptr)
        return true;
    // Goes through the number form: "1" and "-1" give true, while a word such as "true" parses as
    // 0 and gives false.
    if (mEditSet)
        value = mEditVal->ToNum() != 0;
    else
        *mEditVal = EditVal(value ? 1.0 : 0.0);
    return true;
}

bool EditValObj::EditValSyncString(std::string& value)
{
    if (mEditVal == nullptr)
        return true;
    if (mEditSet)
        value = mEditVal->ToString();
    else
        *mEditVal = EditVal(value);
    return true;
}

} // namespace Veze
