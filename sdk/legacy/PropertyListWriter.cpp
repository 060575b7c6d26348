/*
 * Collects values as nodes in one table, then serialises the table into a binary property list.
 * Each adding method appends a node and hands back its index, and arrays and dictionaries store
 * such indexes, so children are usually added before the container that names them. `Finish` walks
 * the table once, noting where each object starts, then writes those offsets and a trailer that
 * tells a reader where to begin. Places must come from the same writer, since they are written as
 * given.
 */
#include "sdk/legacy/PropertyListWriter.h"

#include <cstring>

namespace Dudeza
{
namespace
{

// Writes the low `n` bytes of the value, most significant first, so 0x0102 with n = 2 gives 01 02.
// Higher bits are dropped, so the caller picks a width that holds the value.
void PutBE(std::vector<uint8_t>& out, uint64_t value, int n)
{
    for (int i = n - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A marker with its count: in the low nibble, or 15 and an eight-byte integer after it.
void PutMarker(std::vector<uint8_t>& out, uint8_t high, size_t count)
{
    // A nibble of 15 is the sign that the count follows, so 14 is the largest count that fits
    // inline: 14 with 0x50 gives 5E, while 15 gives 5F 13 and eight bytes of count.
    if (count < 15)
        out.push_back(static_cast<uint8_t>(high | count));
    else
    {
        out.push_back(static_cast<uint8_t>(high | 0x0F));
        out.push_back(0x13);
        PutBE(out, count, 8);
    }
}

void PutDouble(std::vector<uint8_t>& out, uint8_t marker, double value)
{
    // The bit pattern is copied rather than the number converted, and then goes through `PutBE` so
    // the byte order does not depend on the machine.
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    out.push_back(marker);
    PutBE(out, bits, 8);
}

// UTF-16 code units of a UTF-8 text; a malformed sequence stands as U+FFFD.
std::vector<uint16_t> Utf16(const std::string& utf8)
{
    std::vector<uint16_t> units;
    for (size_t i = 0; i < utf8.size();)
    {
        const auto byte = static_cast<uint8_t>(utf8[i]);
        // The lead byte tells how many continuation bytes should follow. The mask on the next line
        // keeps its payload bits: 0x1F, 0x0F or 0x07 for one, two or three of them.
        const int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        uint32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
        // False when the sequence runs past the end of the text or when a continuation byte stands
        // where a lead should, so the loop below never reads out of range.
        bool whole = i + extra < utf8.size() && (extra != 0 || byte < 0x80);
        for (int k = 1; whole && k <= extra; ++k)
        {
            const auto next = static_cast<uint8_t>(utf8[i + k]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // After a broken sequence only one byte is skipped, so a valid character right behind it
        // is still found.
        i += whole ? 1 + extra : 1;
        if (!whole || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            c = 0xFFFD;
        if (c >= 0x10000)
        {
            // Code points past 0xFFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600,
            // whose upper ten bits give D83D and lower ten DE00.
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

size_t PropertyListWriter::Add(Node node)
{
    mNodes.push_back(std::move(node));
    // Nodes are never removed or reordered, so an index stays valid as the object's place in the
    // finished table.
    return mNodes.size() - 1;
}

size_t PropertyListWriter::Bool(bool value)
{
    Node node;
    node.mKind = Node::Bool;
    node.mInt = value ? 1 : 0;
    return Add(std::move(node));
}

size_t PropertyListWriter::Int(int64_t value)
{
    // The kind is left alone because a fresh node is already an `Int`.
    Node node;
    node.mInt = value;
    return Add(std::move(node));
}

size_t PropertyListWriter::Real(double value)
{
    Node node;
    node.mKind = Node::Real;
    node.mReal = value;
    return Add(std::move(node));
}

size_t PropertyListWriter::Date(double seconds)
{
    Node node;
    node.mKind = Node::Date;
    node.mReal = seconds;
    return Add(std::move(node));
}

size_t PropertyListWriter::Data(const std::vector<uint8_t>& bytes)
{
    Node node;
    node.mKind = Node::Data;
    node.mBytes.assign(bytes.begin(), bytes.end());
    return Add(std::move(node));
}

size_t PropertyListWriter::Text(const std::string& utf8)
{
    Node node;
    node.mKind = Node::Text;
    node.mBytes = utf8;
    return Add(std::move(node));
}

size_t PropertyListWriter::Uid(uint64_t value)
{
    Node node;
    node.mKind = Node::Uid;
    // Kept in the signed field and cast back in `Finish`, which writes four bytes, so the value
    // must fit 32 bits.
    node.mInt = static_cast<int64_t>(value);
    return Add(std::move(node));
}

size_t PropertyListWriter::Array(const std::vector<size_t>& items)
{
    Node node;
    node.mKind = Node::Array;
    node.mRefs = items;
    return Add(std::move(node));
}

size_t PropertyListWriter::Dict(const std::vector<std::pair<size_t, size_t>>& entries)
{
    Node node;
    node.mKind = Node::Dict;
    // Two passes put all keys before all values, as the format wants: entries (1,2) and (3,4)
    // become 1, 3, 2, 4.
    for (const auto& entry : entries)
        node.mRefs.push_back(entry.first);
    for (const auto& entry : entries)
        node.mRefs.push_back(entry.second);
    return Add(std::move(node));
}

std::vector<uint8_t> PropertyListWriter::Finish(size_t top) const
{
    std::vector<uint8_t> out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<uint64_t> offsets;
    offsets.reserve(mNodes.size());
    for (const Node& node : mNodes)
    {
        // Taken before the marker is written, because an offset points at the marker and not at
        // the payload.
        offsets.push_back(out.size());
        switch (node.mKind)
        {
        case Node::Null:
            out.push_back(0x00);
            break;
        case Node::Bool:
            out.push_back(node.mInt != 0 ? 0x09 : 0x08);
            break;
        case Node::Int:
            out.push_back(0x13);
            PutBE(out, static_cast<uint64_t>(node.mInt), 8);
            break;
        case Node::Real:
            PutDouble(out, 0x23, node.mReal);
            break;
        case Node::Date:
            PutDouble(out, 0x33, node.mReal);
            break;
        case Node::Data:
            PutMarker(out, 0x40, node.mBytes.size());
            out.insert(out.end(), node.mBytes.begin(), node.mBytes.end());
            break;
        case Node::Text:
        {
            bool ascii = true;
            for (char c : node.mBytes)
                ascii = ascii && static_cast<uint8_t>(c) < 0x80;
            if (ascii)
            {
                PutMarker(out, 0x50, node.mBytes.size());
                out.insert(out.end(), node.mBytes.begin(), node.mBytes.end());
                break;
            }
            // The count in the marker is in code units, not bytes, so the text has to be converted
            // before the marker can be written.
            const std::vector<uint16_t> units = Utf16(node.mBytes);
            PutMarker(out, 0x60, units.size());
            for (uint16_t unit : units)
                PutBE(out, unit, 2);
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
            // `mRefs` holds two references for each dictionary entry, while the marker counts
            // entries.
            PutMarker(out, dict ? 0xD0 : 0xA0, dict ? node.mRefs.size() / 2 : node.mRefs.size());
            for (size_t ref : node.mRefs)
                PutBE(out, ref, 4);
            break;
        }
        }
    }
    // Offsets go out in four bytes each, so the objects together must stay below 4 GiB.
    const uint64_t table = out.size();
    for (uint64_t offset : offsets)
        PutBE(out, offset, 4);
    // The trailer is 32 bytes at the very end: six zero bytes, the widths of an offset and of a
    // reference, then the object count, the top object and the start of the offset table. The two
    // widths must agree with the 4 passed to `PutBE` above.
    out.insert(out.end(), 6, 0);
    out.push_back(4);
    out.push_back(4);
    PutBE(out, mNodes.size(), 8);
    PutBE(out, top, 8);
    PutBE(out, table, 8);
    return out;
}

} // namespace Dudeza
