// Named properties: every board object, zid state and movement path can be read and changed one
// property at a time by a string key. The value travels as an EditVal (a number or a text,
// converted on demand); each class answers its own keys in one virtual hook.
#pragma once

#include "framework/data/RefCount.h"

#include <cstdint>
#include <string>

namespace Veze
{

class EditVal
{
public:
    EditVal() = default;
    explicit EditVal(double num) : mNumValid(true), mNum(num) {}
    explicit EditVal(const std::string& str) : mStrValid(true), mStr(str) {}

    // The number form; a text that is not exactly one number reads as 0.
    double ToNum();
    // The text form; a number is formatted with "%g".
    const std::string& ToString();
    operator double() { return ToNum(); }

    bool mStrValid = false;
    bool mNumValid = false;
    std::string mStr;
    double mNum = 0;
};

class EditValObj : public RefCount
{
public:
    EditValObj() = default;
    ~EditValObj() override = default;

    // Serves one request: a read leaves the property's value in VAL, a write takes it from VAL.
    // True when the key was recognised.
    bool EditGetSetVal(const std::string& key, EditVal& val, bool set, bool keepEmpty);
    virtual bool EditGetSetValHook(const std::string& key, bool set);
    // Passes the request being served on to OTHER, with the same value, direction and keep flag.
    bool EditGetSetValDelegate(EditValObj* other, const std::string& key);
    static bool EditKeyPrefix(const std::string& key, const std::string& prefix);

    EditVal* GetEditVal() const { return mEditVal; }
    double GetEditValNum() const;
    bool SetEditValNum(double value);

    // Field functions: move one field in or out of the request's value. Outside a request they
    // do nothing; they always answer true (the key was recognised).
    bool EditValSyncNum(int& value);
    bool EditValSyncNum(int& value, int low, int high);
    bool EditValSyncNum(uint32_t& value);
    bool EditValSyncNum(float& value);
    bool EditValSyncNum(float& value, float low, float high);
    bool EditValSyncBool(bool& value);
    bool EditValSyncString(std::string& value);

    EditVal* mEditVal = nullptr;
    bool mEditSet = false;
    bool mEditKeepEmpty = false;
};

// Number-to-integer conversions of the property layer. They truncate toward zero and saturate at
// the ends of the range (not a number gives 0), so no text from a level editor can overflow them.
int EditValToInt(double value);
uint32_t EditValToUnsigned(double value);

} // namespace Veze
