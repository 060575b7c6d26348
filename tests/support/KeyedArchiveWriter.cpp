#include "tests/support/KeyedArchiveWriter.h"

#include <cstring>
#include <map>

namespace Veze::Test
{
namespace
{

void PutBE(std::vector<uint8_t>& out, uint64_t value, int n)
{
    for (int i = n - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A marker with its count: in the low nibble, or 15 and an eight-byte integer after it.
void PutMarker(std::vector<uint8_t>& out, uint8_t high, size_t count)
{
    if (count < 15)
        out.push_back(static_cast<uint8_t>(high | count));
    else
    {
        out.push_back(static_cast<uint8_t>(high | 0x0F));
        out.push_back(0x13);
        PutBE(out, count, 8);
    }
}

std::vector<uint16_t> Utf16(const std::string& utf8)
{
    std::vector<uint16_t> units;
    for (size_t i = 0; i < utf8.size();)
    {
        const auto byte = static_cast<uint8_t>(utf8[i]);
        const int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        uint32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
        i += 1 + extra;
        if (c >= 0x10000)
        {
            c -= 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (c >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (c & 0x3FF)));
        }
        else
            units.push_back(static_cast<uint16_t>(c));
    }
    return units;
}

} // namespace

KeyedArchiveWriter::KeyedArchiveWriter()
{
    AddObject(AddText("$null"));
}

size_t KeyedArchiveWriter::Add(Node node)
{
    mNodes.push_back(std::move(node));
    return mNodes.size() - 1;
}

size_t KeyedArchiveWriter::AddText(const std::string& text)
{
    Node node;
    node.mKind = Node::Text;
    node.mText = text;
    return Add(node);
}

size_t KeyedArchiveWriter::AddUid(uint64_t uid)
{
    Node node;
    node.mKind = Node::Uid;
    node.mInt = static_cast<int64_t>(uid);
    return Add(node);
}

size_t KeyedArchiveWriter::AddDict(const std::vector<std::pair<std::string, size_t>>& entries)
{
    Node node;
    node.mKind = Node::Dict;
    for (const auto& entry : entries)
        node.mRefs.push_back(AddText(entry.first));
    for (const auto& entry : entries)
        node.mRefs.push_back(entry.second);
    return Add(node);
}

KeyedArchiveWriter::Ref KeyedArchiveWriter::AddObject(size_t node)
{
    mObjects.push_back(node);
    return Ref{mObjects.size() - 1};
}

KeyedArchiveWriter::Ref KeyedArchiveWriter::Text(const std::string& utf8)
{
    return AddObject(AddText(utf8));
}

KeyedArchiveWriter::Ref KeyedArchiveWriter::Number(int64_t value)
{
    Node node;
    node.mInt = value;
    return AddObject(Add(node));
}

KeyedArchiveWriter::Ref KeyedArchiveWriter::Real(double value)
{
    Node node;
    node.mKind = Node::Real;
    node.mReal = value;
    return AddObject(Add(node));
}

KeyedArchiveWriter::Ref KeyedArchiveWriter::Boolean(bool value)
{
    Node node;
    node.mKind = Node::Bool;
    node.mInt = value ? 1 : 0;
    return AddObject(Add(node));
}

KeyedArchiveWriter::Ref KeyedArchiveWriter::ClassOf(const std::string& className)
{
    const size_t classes = [&] {
        Node list;
        list.mKind = Node::Array;
        list.mRefs = {AddText(className), AddText("NSObject")};
        return Add(list);
    }();
    return AddObject(AddDict({{"$classname", AddText(className)}, {"$classes", classes}}));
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
    Node refs;
    refs.mKind = Node::Array;
    for (const Ref& item : items)
        refs.mRefs.push_back(AddUid(item.mIndex));
    const size_t array = Add(refs);
    mObjects[self.mIndex] = AddDict({{"NS.objects", array}, {"$class", AddUid(cls.mIndex)}});
    return self;
}

KeyedArchiveWriter::Ref KeyedArchiveWriter::Dictionary(const std::vector<std::pair<std::string, Ref>>& entries)
{
    const Ref self = AddObject(0);
    const Ref cls = ClassOf("NSDictionary");
    Node keys;
    keys.mKind = Node::Array;
    Node values;
    values.mKind = Node::Array;
    for (const auto& entry : entries)
    {
        keys.mRefs.push_back(AddUid(Text(entry.first).mIndex));
        values.mRefs.push_back(AddUid(entry.second.mIndex));
    }
    const size_t keyList = Add(keys);
    const size_t valueList = Add(values);
    mObjects[self.mIndex] =
        AddDict({{"NS.keys", keyList}, {"NS.objects", valueList}, {"$class", AddUid(cls.mIndex)}});
    return self;
}

KeyedArchiveWriter::Ref KeyedArchiveWriter::Instance(const std::string& className,
                                                     const std::vector<std::pair<std::string, Value>>& fields)
{
    const Ref self = AddObject(0);
    const Ref cls = ClassOf(className);
    std::vector<std::pair<std::string, size_t>> entries;
    for (const auto& [key, value] : fields)
    {
        Node node;
        if (const Ref* ref = std::get_if<Ref>(&value))
        {
            entries.emplace_back(key, AddUid(ref->mIndex));
            continue;
        }
        if (const int64_t* i = std::get_if<int64_t>(&value))
            node.mInt = *i;
        else if (const double* d = std::get_if<double>(&value))
        {
            node.mKind = Node::Real;
            node.mReal = *d;
        }
        else
        {
            node.mKind = Node::Bool;
            node.mInt = std::get<bool>(value) ? 1 : 0;
        }
        entries.emplace_back(key, Add(node));
    }
    entries.emplace_back("$class", AddUid(cls.mIndex));
    mObjects[self.mIndex] = AddDict(entries);
    return self;
}

std::vector<uint8_t> KeyedArchiveWriter::Finish(Ref root, const std::string& archiver)
{
    Node objects;
    objects.mKind = Node::Array;
    objects.mRefs = mObjects;
    const size_t objectList = Add(objects);
    Node version;
    version.mInt = 100000;
    const size_t top = AddDict({{"$archiver", AddText(archiver)},
                                {"$version", Add(version)},
                                {"$top", AddDict({{"root", AddUid(root.mIndex)}})},
                                {"$objects", objectList}});

    std::vector<uint8_t> out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<uint64_t> offsets;
    for (const Node& node : mNodes)
    {
        offsets.push_back(out.size());
        switch (node.mKind)
        {
        case Node::Bool:
            out.push_back(node.mInt != 0 ? 0x09 : 0x08);
            break;
        case Node::Int:
            out.push_back(0x13);
            PutBE(out, static_cast<uint64_t>(node.mInt), 8);
            break;
        case Node::Real:
        {
            uint64_t bits;
            std::memcpy(&bits, &node.mReal, 8);
            out.push_back(0x23);
            PutBE(out, bits, 8);
            break;
        }
        case Node::Text:
        {
            bool ascii = true;
            for (char c : node.mText)
                ascii = ascii && static_cast<uint8_t>(c) < 0x80;
            if (ascii)
            {
                PutMarker(out, 0x50, node.mText.size());
                out.insert(out.end(), node.mText.begin(), node.mText.end());
            }
            else
            {
                const std::vector<uint16_t> units = Utf16(node.mText);
                PutMarker(out, 0x60, units.size());
                for (uint16_t unit : units)
                    PutBE(out, unit, 2);
            }
            break;
        }
        case Node::Uid:
            out.push_back(0x83);
            PutBE(out, static_cast<uint64_t>(node.mInt), 4);
            break;
        case Node::Array:
        case Node::Dict:
        {
            const bool dict = node.mKind == Node::Dict;
            PutMarker(out, dict ? 0xD0 : 0xA0, dict ? node.mRefs.size() / 2 : node.mRefs.size());
            for (size_t ref : node.mRefs)
                PutBE(out, ref, 4);
            break;
        }
        }
    }
    const uint64_t table = out.size();
    for (uint64_t offset : offsets)
        PutBE(out, offset, 4);
    out.insert(out.end(), 6, 0);
    out.push_back(4);
    out.push_back(4);
    PutBE(out, mNodes.size(), 8);
    PutBE(out, top, 8);
    PutBE(out, table, 8);
    return out;
}

} // namespace Veze::Test
