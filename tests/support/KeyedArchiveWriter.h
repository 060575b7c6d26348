// Writes small keyed archives (binary property lists whose object table names the class of each
// object) for tests of the SDK's reader of its predecessor's files. Objects are added one by one
// and referred to by their place in the object table; `Next` gives the place of the next one, so
// that an object can refer to itself.
#pragma once

#include "sdk/legacy/PropertyListWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Veze::Test
{

class KeyedArchiveWriter
{
public:
    struct Ref
    {
        uint64_t mIndex = 0;
    };
    // A keyed value of an object: a reference, or a number stored in place.
    using Value = std::variant<Ref, int64_t, double, bool>;

    KeyedArchiveWriter();

    static Ref Nil() { return Ref{0}; }
    Ref Next() const { return Ref{mObjects.size()}; }
    Ref Text(const std::string& utf8);
    Ref Number(int64_t value);
    Ref Real(double value);
    Ref Boolean(bool value);
    // Seconds since 1 January 2001.
    Ref Date(double seconds);
    Ref List(const std::vector<Ref>& items);
    Ref Dictionary(const std::vector<std::pair<std::string, Ref>>& entries);
    Ref Instance(const std::string& className, const std::vector<std::pair<std::string, Value>>& fields);

    std::vector<uint8_t> Finish(Ref root, const std::string& archiver = "NSKeyedArchiver");

private:
    size_t AddDict(const std::vector<std::pair<std::string, size_t>>& entries);
    Ref AddObject(size_t node);
    Ref ClassOf(const std::string& className);

    Dudeza::PropertyListWriter mList;
    std::vector<size_t> mObjects;
};

} // namespace Veze::Test
