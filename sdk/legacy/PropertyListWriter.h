// Writes binary property lists ("bplist00"), the container of keyed archives. Objects are added
// one by one, each complete, and referred to by their place in the object table; containers hold
// places. `Finish` lays the objects out in the order they were added, with four-byte offsets and
// references, and names the top object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Dudeza
{

// The kinds of objects a binary property list holds.
enum class PropertyListKind
{
    Null,
    Bool,
    Int,
    Real,
    Date,
    Data,
    Text,
    Uid,
    Array,
    Dict
};

class PropertyListWriter
{
public:
    size_t Bool(bool value);
    size_t Int(int64_t value);
    size_t Real(double value);
    // Seconds since 1 January 2001, UTC.
    size_t Date(double seconds);
    size_t Data(const std::vector<uint8_t>& bytes);
    // UTF-8 in; written as ASCII when it is, else as UTF-16.
    size_t Text(const std::string& utf8);
    size_t Uid(uint64_t value);
    size_t Array(const std::vector<size_t>& items);
    // Each entry is the place of a key and the place of its value.
    size_t Dict(const std::vector<std::pair<size_t, size_t>>& entries);

    size_t Count() const { return mNodes.size(); }
    std::vector<uint8_t> Finish(size_t top) const;

private:
    struct Node
    {
        using enum PropertyListKind;
        PropertyListKind mKind = Int;
        int64_t mInt = 0;
        double mReal = 0;
        std::string mBytes;
        // A dictionary's keys first, then its values.
        std::vector<size_t> mRefs;
    };

    size_t Add(Node node);

    std::vector<Node> mNodes;
};

} // namespace Dudeza
