/*
 * Builds an archive in two layers: `mList` holds property list nodes, and `mObjects` lists the
 * nodes that form the object table. A `Ref` is a place in `mObjects`, while a plain `size_t` is a
 * node of `mList`, so a `Ref` has to go through `Uid` before it can be stored in an array or
 * dictionary. Containers reserve their place, add their class, then fill the reserved place in.
 * `Finish` comes last, since it takes the table as it stands.
 */
#include "tests/support/KeyedArchiveWriter.h"

namespace Veze::Test
{

KeyedArchiveWriter::KeyedArchiveWriter()
{
    // Has to be the first object: `Nil()` refers to place 0.
    AddObject(mList.Text("$null"));
}

// The values are nodes of `mList`; only the keys are turned into nodes here.
size_t KeyedArchiveWriter::AddDict(const std::vector<std::pair<std::string, size_t>>& entries)
{
    std::vector<std::pair<size_t, size_t>> keyed;
    for (const auto& entry : entries)
        keyed.emplace_back(mList.Text(entry.first), entry.second);
    return mList.Dict(keyed);
}

KeyedArchiveWriter::Ref KeyedArchiveWriter::AddObject(size_t node)
{
    // The place is the table's size before the push: the first object added after construction
    // gets 1, as "$null" holds 0.
    mObjects.push_back(node);
    return Ref{mObjects.size() - 1};
}

KeyedArchiveWriter::Ref KeyedArchiveWriter::Text(const std::string& utf8)
{
    return AddObject(mList.Text(utf8));
}

KeyedArchiveWriter::Ref KeyedArchiveWriter::Number(int64_t value)
{
    return AddObject(mList.Int(value));
}

KeyedArchiveWriter::Ref KeyedArchiveWriter::Real(double value)
{
    return AddObject(mList.Real(value));
}

KeyedArchiveWriter::Ref KeyedArchiveWriter::Boolean(bool value)
{
    return AddObject(mList.Bool(value));
}

KeyedArchiveWriter::Ref KeyedArchiveWriter::ClassOf(const std::string& className)
{
    // The class chain is written as the class itself followed by NSObject. Each call adds another
    // class object, even for a name used before.
    const size_t classes = mList.Array({mList.Text(className), mList.Text("NSObject")});
    return AddObject(AddDict({{"$classname", mList.Text(className)}, {"$classes", classes}}));
}

KeyedArchiveWriter::Ref KeyedArchiveWriter::Date(double seconds)
{
    return Instance("NSDate", {{"NS.time", seconds}});
}

KeyedArchiveWriter::Ref KeyedArchiveWriter::List(const std::vector<Ref>& items)
{
    // The object takes its place first, as the archiver writes containers before their items.
    const Ref self = AddObject(0);
    const Ref cls = ClassOf("NSArray");
    std::vector<size_t> refs;
    for (const Ref& item : items)
        refs.push_back(mList.Uid(item.mIndex));
    const size_t array = mList.Array(refs);
    // Replaces the placeholder 0 now that the contents are known. On a new writer an empty list
    // takes place 1 and its class place 2.
    mObjects[self.mIndex] = AddDict({{"NS.objects", array}, {"$class", mList.Uid(cls.mIndex)}});
    return self;
}

KeyedArchiveWriter::Ref
KeyedArchiveWriter::Dictionary(const std::vector<std::pair<std::string, Ref>>& entries)
{
    const Ref self = AddObject(0);
    const Ref cls = ClassOf("NSDictionary");
    std::vector<size_t> keys;
    std::vector<size_t> values;
    for (const auto& entry : entries)
    {
        // Keys become objects of their own, placed after the class, while the values were added by
        // the caller earlier. Both arrays are filled in the same pass, so key i belongs to value
        // i.
        keys.push_back(mList.Uid(Text(entry.first).mIndex));
        values.push_back(mList.Uid(entry.second.mIndex));
    }
    const size_t keyList = mList.Array(keys);
    const size_t valueList = mList.Array(values);
    mObjects[self.mIndex] =
        AddDict({{"NS.keys", keyList}, {"NS.objects", valueList}, {"$class", mList.Uid(cls.mIndex)}});
    return self;
}

KeyedArchiveWriter::Ref KeyedArchiveWriter::Instance(const std::string& className,
                                                     const std::vector<std::pair<std::string, Value>>& fields)
{
    // Reserved before anything else is added, so a `Next()` evaluated among the arguments of this
    // call names this very object.
    const Ref self = AddObject(0);
    const Ref cls = ClassOf(className);
    std::vector<std::pair<std::string, size_t>> entries;
    for (const auto& [key, value] : fields)
    {
        // Only a reference goes through the object table; the numbers and booleans are stored
        // directly in the object's dictionary.
        if (const Ref* ref = std::get_if<Ref>(&value))
            entries.emplace_back(key, mList.Uid(ref->mIndex));
        else if (const int64_t* i = std::get_if<int64_t>(&value))
            entries.emplace_back(key, mList.Int(*i));
        else if (const double* d = std::get_if<double>(&value))
            entries.emplace_back(key, mList.Real(*d));
        else
            entries.emplace_back(key, mList.Bool(std::get<bool>(value)));
    }
    entries.emplace_back("$class", mList.Uid(cls.mIndex));
    mObjects[self.mIndex] = AddDict(entries);
    return self;
}

std::vector<uint8_t> KeyedArchiveWriter::Finish(Ref root, const std::string& archiver)
{
    const size_t objectList = mList.Array(mObjects);
    const size_t top = AddDict({{"$archiver", mList.Text(archiver)},
                                {"$version", mList.Int(100000)},
                                {"$top", AddDict({{"root", mList.Uid(root.mIndex)}})},
                                {"$objects", objectList}});
    return mList.Finish(top);
}

} // namespace Veze::Test
