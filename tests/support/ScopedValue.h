// Sets a value shared by the whole process (a class's static) for the rest of a scope and puts
// the old one back as the scope ends, so that the next test in the process finds it as it was.
#pragma once

#include <utility>

namespace Veze::Test
{

template <class T> class ScopedValue
{
public:
    ScopedValue(T& value, T scoped) : mValue(value), mSaved(std::exchange(value, std::move(scoped))) {}
    ~ScopedValue() { mValue = std::move(mSaved); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& mValue;
    T mSaved;
};

} // namespace Veze::Test
