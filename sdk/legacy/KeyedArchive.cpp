/*
 * Reads and writes keyed archives stored as binary property lists. Reading has two layers:
 * `PropertyList` parses the whole file into a flat table, then `Unarchiver` starts at the root and
 * follows references through that table, handing each record's fields to its registered class
 * through a `Decoder`. Writing goes the other way: `KeyedArchiver` gives each value a place in an
 * object table, lets records add their own fields, and wraps the table up at the end. Malformed
 * input leaves the reader as a `KeyedArchiveError`, with no partial result.
 */
#include "sdk/legacy/KeyedArchive.h"

#include "sdk/legacy/PropertyListWriter.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace Dudeza
{
namespace
{

// The one way this code reports bad input. Being marked noreturn, it lets branches such as the
// default case in `Unarchiver::Decode` end without returning a value.
[[noreturn]] void Fault(const std::string& what)
{
    throw KeyedArchiveError{what};
}

// One object of the property list. Lists and dictionaries hold indexes into the object table
// (a dictionary its keys first, then its values), so reading the table itself never recurses.
struct PlistObject
{
    using enum PropertyListKind;
    // Says which of the fields below holds the content; the rest keep their defaults. A Date has
    // no field of its own and keeps its seconds in `mReal`.
    PropertyListKind mKind = Null;
    bool mBool = false;
    int64_t mInt = 0;
    double mReal = 0;
    uint64_t mUid = 0;
    std::string mText;
    std::vector<uint8_t> mData;
    std::vector<uint64_t> mRefs;
};

// Picks one to four bytes by the size of the code point. For example 0x20AC falls in the
// three-byte range and gives E2 82 AC. The function does not check for surrogates, so the caller
// must have joined or refused them first.
void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Parses every object in the constructor and does not change afterwards, so references returned by
// `Object` stay valid for the life of the list. The byte vector is held by reference and must
// outlive the parsing.
class PropertyList
{
public:
    explicit PropertyList(const std::vector<uint8_t>& bytes) : mBytes(bytes)
    {
        const size_t size = bytes.size();
        if (size > kKeyedArchiveMaxBytes)
            Fault("archive too large");
        // The smallest length accepted is 41 bytes: the 8-byte header, one byte of content and the
        // 32-byte trailer. This check must come first, since `size - 32` below would wrap around
        // on shorter input.
        if (size < 8 + 1 + 32 || std::memcmp(bytes.data(), "bplist00", 8) != 0)
            Fault("not a binary property list");
        // The trailer is the last 32 bytes. Bytes 6 and 7 give the widths of offsets and
        // references; three 8-byte big-endian numbers follow: the object count, the index of the
        // top object and the position of the offset table.
        const size_t trailer = size - 32;
        const int offsetSize = bytes[trailer + 6];
        mRefSize = bytes[trailer + 7];
        const uint64_t count = ReadUnsigned(trailer + 8, 8);
        const uint64_t top = ReadUnsigned(trailer + 16, 8);
        const uint64_t table = ReadUnsigned(trailer + 24, 8);
        if (!ValidIntSize(offsetSize) || !ValidIntSize(mRefSize))
            Fault("bad trailer sizes");
        // Every object takes at least one byte, so the count is bounded by the file.
        if (count == 0 || count > size || top >= count)
            Fault("bad object count");
        // Dividing the space by the entry width avoids the overflow that multiplying an arbitrary
        // count could cause. With 100 bytes before the trailer and 2-byte offsets, at most 50
        // objects are accepted.
        if (table < 8 || table > trailer || (trailer - table) / offsetSize < count)
            Fault("bad offset table");
        // Must be set before the loop, because `Parse` limits each object to the bytes below
        // `mEnd` through `Room` and `Take`. `mRefSize` is likewise needed by then.
        mEnd = static_cast<size_t>(table);
        mObjects.resize(static_cast<size_t>(count));
        for (size_t i = 0; i < mObjects.size(); ++i)
        {
            const uint64_t offset = ReadUnsigned(mEnd + i * offsetSize, offsetSize);
            // An offset must land after the header and before the offset table, so `Parse` can
            // read its marker byte without a further check.
            if (offset < 8 || offset >= mEnd)
                Fault("object offset out of range");
            mObjects[i] = Parse(static_cast<size_t>(offset));
        }
        mTop = top;
    }

    const PlistObject& Object(uint64_t index) const
    {
        if (index >= mObjects.size())
            Fault("reference out of range");
        return mObjects[static_cast<size_t>(index)];
    }
    const PlistObject& Top() const { return Object(mTop); }

private:
    static bool ValidIntSize(int n) { return n == 1 || n == 2 || n == 4 || n == 8; }

    uint64_t ReadUnsigned(size_t at, int n) const
    {
        // Written as a subtraction after comparing `at`, so that a large position cannot overflow
        // the sum. The bytes are joined most significant first: 01 02 gives 258.
        if (at > mBytes.size() || mBytes.size() - at < static_cast<size_t>(n))
            Fault("truncated");
        uint64_t value = 0;
        for (int i = 0; i < n; ++i)
            value = (value << 8) | mBytes[at + i];
        return value;
    }

    // Bytes left for the object at AT (objects lie before the offset table).
    size_t Room(size_t at) const { return at < mEnd ? mEnd - at : 0; }

    // The element count of a marker's low nibble; 15 means an integer object follows.
    uint64_t Count(size_t& at, uint8_t low) const
    {
        // Small counts sit in the marker itself. For the bytes 5F 10 14 the nibble is 15, the next
        // marker 10 announces a one-byte integer, and the count is 0x14, or 20. `at` then moves
        // two bytes on, to the first element.
        if (low != 0x0F)
            return low;
        if (Room(at) < 1)
            Fault("truncated count");
        const uint8_t marker = mBytes[at];
        const int n = 1 << (marker & 0x0F);
        if ((marker >> 4) != 0x1 || (marker & 0x0F) > 3)
            Fault("bad count");
        if (Room(at + 1) < static_cast<size_t>(n))
            Fault("truncated count");
        const uint64_t count = ReadUnsigned(at + 1, n);
        at += 1 + n;
        return count;
    }

    // Takes COUNT elements of SIZE bytes at AT, after checking they fit.
    size_t Take(size_t& at, uint64_t count, size_t size) const
    {
        // Compares by division, so a huge count cannot overflow the product. Each caller passes a
        // non-zero size; `mRefSize` was checked in the constructor. On return `at` has moved past
        // the elements, and the result is where they start.
        if (count > Room(at) / size)
            Fault("object runs past its data");
        const size_t start = at;
        at += static_cast<size_t>(count) * size;
        return start;
    }

    // Decodes the single object at `at`. The high nibble of the marker selects the type and the
    // low nibble gives a size, a count or a constant. Containers only record the indexes of their
    // parts, so parts may lie anywhere in the file and may come later in the table.
    PlistObject Parse(size_t at) const
    {
        PlistObject object;
        const uint8_t marker = mBytes[at++];
        const uint8_t low = marker & 0x0F;
        switch (marker >> 4)
        {
        case 0x0:
            if (low == 0x0)
                object.mKind = PlistObject::Null;
            else if (low == 0x8 || low == 0x9)
            {
                object.mKind = PlistObject::Bool;
                object.mBool = low == 0x9;
            }
            else
                Fault("bad marker");
            break;
        case 0x1:
        {
            if (low > 3)
                Fault("integer too wide");
            // The nibble is a power of two: 0 to 3 mean 1, 2, 4 or 8 bytes. So 10 FF reads as 255,
            // while 13 followed by eight FF bytes reads as -1.
            const int n = 1 << low;
            const uint64_t raw = ReadUnsigned(Take(at, 1, n), n);
            object.mKind = PlistObject::Int;
            // Eight bytes are signed, narrower ones unsigned.
            object.mInt = static_cast<int64_t>(raw);
            break;
        }
        case 0x2:
        case 0x3:
        {
            // Dates are accepted only as 8-byte values, while reals may also have 4 bytes. Both
            // share the reading below and differ only in the kind set at the end.
            if ((marker >> 4) == 0x3 && low != 3)
                Fault("bad date");
            if (low != 2 && low != 3)
                Fault("bad real");
            const int n = 1 << low;
            const uint64_t raw = ReadUnsigned(Take(at, 1, n), n);
            // A 4-byte real has to be rebuilt as a float and then widened; copying its bits
            // straight into the double would give a different number. Copying with memcpy
            // reinterprets the bits without breaking aliasing rules.
            if (n == 4)
            {
                const uint32_t bits = static_cast<uint32_t>(raw);
                float value;
                std::memcpy(&value, &bits, 4);
                object.mReal = value;
            }
            else
                std::memcpy(&object.mReal, &raw, 8);
            object.mKind = (marker >> 4) == 0x3 ? PlistObject::Date : PlistObject::Real;
            break;
        }
        case 0x4:
        {
            const uint64_t count = Count(at, low);
            const size_t start = Take(at, count, 1);
            object.mKind = PlistObject::Data;
            object.mData.assign(mBytes.begin() + start, mBytes.begin() + start + count);
            break;
        }
        case 0x5:
        {
            const uint64_t count = Count(at, low);
            const size_t start = Take(at, count, 1);
            object.mKind = PlistObject::Text;
            // ASCII bytes are already valid UTF-8, so after this check the text can be copied as
            // it stands and matches the UTF-8 that the 16-bit form below produces.
            for (size_t i = 0; i < count; ++i)
                if (mBytes[start + i] >= 0x80)
                    Fault("non-ASCII byte in an ASCII text");
            object.mText.assign(reinterpret_cast<const char*>(mBytes.data()) + start, count);
            break;
        }
        case 0x6:
        {
            // The count is in 16-bit units, not characters, so a character outside the basic plane
            // uses two of them.
            const uint64_t count = Count(at, low);
            const size_t start = Take(at, count, 2);
            object.mKind = PlistObject::Text;
            for (size_t i = 0; i < count; ++i)
            {
                uint32_t c = static_cast<uint32_t>(ReadUnsigned(start + 2 * i, 2));
                if (c >= 0xD800 && c < 0xDC00 && i + 1 < count)
                {
                    const uint32_t next = static_cast<uint32_t>(ReadUnsigned(start + 2 * (i + 1), 2));
                    if (next >= 0xDC00 && next < 0xE000)
                    {
                        // Joins a high and a low half into one code point. D83D DE00 gives 0x10000
                        // + (0x3D << 10) + 0x200 = 0x1F600. The extra increment skips the low half
                        // just used.
                        c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
                        ++i;
                    }
                }
                // A joined pair is at least 0x10000 and passes; what is caught here is a half
                // without its partner, which has no valid UTF-8 form.
                if (c >= 0xD800 && c < 0xE000)
                    Fault("unpaired surrogate");
                AppendUtf8(object.mText, c);
            }
            break;
        }
        case 0x8:
        {
            if (low > 7)
                Fault("uid too wide");
            // Unlike integers, the width here is the nibble plus one, so 3, 5, 6 and 7 bytes are
            // possible as well. The bytes 80 03 are the UID 3.
            const int n = low + 1;
            object.mKind = PlistObject::Uid;
            object.mUid = ReadUnsigned(Take(at, 1, n), n);
            break;
        }
        case 0xA:
        case 0xD:
        {
            const bool dict = (marker >> 4) == 0xD;
            uint64_t count = Count(at, low);
            if (dict)
            {
                // A dictionary counts pairs but stores two references for each, so the count is
                // doubled, after making sure that this cannot wrap. Three pairs give six
                // references: 0 to 2 are keys and 3 to 5 their values.
                if (count > std::numeric_limits<uint64_t>::max() / 2)
                    Fault("bad count");
                count *= 2;
            }
            const size_t start = Take(at, count, mRefSize);
            object.mKind = dict ? PlistObject::Dict : PlistObject::Array;
            object.mRefs.resize(static_cast<size_t>(count));
            // References are checked where they are followed (Object).
            for (size_t i = 0; i < object.mRefs.size(); ++i)
                object.mRefs[i] = ReadUnsigned(start + i * mRefSize, mRefSize);
            break;
        }
        default:
            Fault("unsupported marker");
        }
        return object;
    }

    const std::vector<uint8_t>& mBytes;
    std::vector<PlistObject> mObjects;
    size_t mEnd = 0;
    int mRefSize = 1;
    uint64_t mTop = 0;
};

// A dictionary of the property list whose keys are texts.
using TextKeyed = std::map<std::string, uint64_t>;

// Turns a raw dictionary into a lookup from key text to the table index of its value. The values
// are not followed here. When a key appears twice, the later value replaces the earlier one.
TextKeyed Keyed(const PropertyList& list, const PlistObject& dict)
{
    if (dict.mKind != PlistObject::Dict)
        Fault("dictionary expected");
    TextKeyed keyed;
    const size_t n = dict.mRefs.size() / 2;
    for (size_t i = 0; i < n; ++i)
    {
        const PlistObject& key = list.Object(dict.mRefs[i]);
        if (key.mKind != PlistObject::Text)
            Fault("dictionary key is not a text");
        keyed[key.mText] = dict.mRefs[n + i];
    }
    return keyed;
}

// Works with two kinds of index that must not be mixed. A reference is an index into the property
// list's own table; a uid is a place in the archive's "$objects" list, and `mObjects` maps a uid
// to a reference. `Resolve` takes a uid, `ResolveRef` a reference to an object that holds one.
class Unarchiver
{
public:
    Unarchiver(const PropertyList& list, const KeyedArchiveClasses& classes) : mList(list), mClasses(classes)
    {
        // The constructor checks the envelope and notes the root but decodes no archived object;
        // that starts with `Root`.
        const TextKeyed top = Keyed(list, list.Top());
        const PlistObject& archiver = Field(top, "$archiver");
        const PlistObject& version = Field(top, "$version");
        if (archiver.mKind != PlistObject::Text || archiver.mText != "NSKeyedArchiver" ||
            version.mKind != PlistObject::Int || version.mInt != 100000)
            Fault("not a keyed archive");
        const PlistObject& objects = Field(top, "$objects");
        if (objects.mKind != PlistObject::Array || objects.mRefs.empty())
            Fault("no object table");
        mObjects = objects.mRefs;
        mState.assign(mObjects.size(), State::Fresh);
        mDecoded.resize(mObjects.size());
        // The temporary lookup made here is gone after this line, but the object returned by
        // `Field` belongs to the property list, so `root` stays valid.
        const PlistObject& root = Field(Keyed(list, Field(top, "$top")), "root");
        if (root.mKind != PlistObject::Uid)
            Fault("no root object");
        mRoot = root.mUid;
    }

    KeyedArchiveValuePtr Root() { return Resolve(mRoot); }

    // For keys that must be there; a missing one is an error. `Decoder` looks up record fields
    // itself instead, because those may be absent.
    const PlistObject& Field(const TextKeyed& keyed, const char* key) const
    {
        const auto found = keyed.find(key);
        if (found == keyed.end())
            Fault(std::string("missing ") + key);
        return mList.Object(found->second);
    }

    // The object a reference names, decoded once; a reference back into an object still being
    // decoded is a cycle.
    KeyedArchiveValuePtr Resolve(uint64_t uid)
    {
        if (uid >= mObjects.size())
            Fault("object reference out of range");
        const size_t index = static_cast<size_t>(uid);
        // The state is kept apart from the value because a decoded null is a valid result. Objects
        // named by several references share one decoded value.
        if (mState[index] == State::Done)
            return mDecoded[index];
        if (mState[index] == State::Decoding)
            Fault("cyclic reference");
        // Decoding recurses through `Decode`, `DecodeInstance` and `ResolveRef` back to here, so
        // this limit bounds the stack used by deeply nested input that has no cycle.
        if (mDepth >= kKeyedArchiveMaxDepth)
            Fault("nested too deeply");
        // Has to be marked before `Decode` runs, since that is what lets a nested reference back
        // to this object be recognised instead of recursing without end.
        mState[index] = State::Decoding;
        ++mDepth;
        KeyedArchiveValuePtr value = Decode(mList.Object(mObjects[index]));
        --mDepth;
        mState[index] = State::Done;
        mDecoded[index] = value;
        return value;
    }

    // A reference held in the property list as a UID object.
    KeyedArchiveValuePtr ResolveRef(uint64_t ref)
    {
        const PlistObject& uid = mList.Object(ref);
        if (uid.mKind != PlistObject::Uid)
            Fault("object reference expected");
        return Resolve(uid.mUid);
    }

private:
    enum class State : uint8_t
    {
        Fresh,
        Decoding,
        Done
    };

    KeyedArchiveValuePtr Decode(const PlistObject& object);
    KeyedArchiveValuePtr DecodeInstance(const PlistObject& object);

    const PropertyList& mList;
    const KeyedArchiveClasses& mClasses;
    std::vector<uint64_t> mObjects;
    std::vector<State> mState;
    std::vector<KeyedArchiveValuePtr> mDecoded;
    uint64_t mRoot = 0;
    int mDepth = 0;
};

// Gives a record's decoding function access to the fields of one instance. Nested objects go back
// through the same `Unarchiver`, so sharing, cycle detection and the depth limit work across
// record boundaries.
class Decoder final : public ArchiveDecoder
{
public:
    Decoder(Unarchiver& unarchiver, const PropertyList& list, TextKeyed keyed)
        : mUnarchiver(unarchiver), mList(list), mKeyed(std::move(keyed))
    {
    }

    bool allowsKeyedCoding() const override { return true; }

    KeyedArchiveValuePtr decodeObjectForKey(const std::string& key) override
    {
        // A missing key gives the same null as a field archived as null, so a record cannot tell
        // the two apart.
        const auto found = mKeyed.find(key);
        return found == mKeyed.end() ? nullptr : mUnarchiver.ResolveRef(found->second);
    }

    // Accepts whichever number kind was stored and brings it to 32 bits, with separate helpers for
    // reals and for 64-bit integers. A missing key gives 0.
    int32_t decodeIntForKey(const std::string& key) override
    {
        const PlistObject* value = Scalar(key);
        if (value == nullptr)
            return 0;
        if (value->mKind == PlistObject::Real)
            return ArchiveTruncate(value->mReal);
        if (value->mKind == PlistObject::Bool)
            return value->mBool ? 1 : 0;
        return ArchiveSaturate(value->mInt);
    }

    bool decodeBoolForKey(const std::string& key) override
    {
        const PlistObject* value = Scalar(key);
        if (value == nullptr)
            return false;
        if (value->mKind == PlistObject::Bool)
            return value->mBool;
        return value->mKind == PlistObject::Real ? value->mReal != 0 : value->mInt != 0;
    }

    double decodeDoubleForKey(const std::string& key) override
    {
        const PlistObject* value = Scalar(key);
        if (value == nullptr)
            return 0;
        if (value->mKind == PlistObject::Bool)
            return value->mBool ? 1 : 0;
        // An integer above 2^53 in size may be rounded here, since a double cannot hold each such
        // value exactly.
        return value->mKind == PlistObject::Real ? value->mReal : static_cast<double>(value->mInt);
    }

private:
    // A number stored in place under KEY; nothing when the key is missing.
    const PlistObject* Scalar(const std::string& key) const
    {
        const auto found = mKeyed.find(key);
        if (found == mKeyed.end())
            return nullptr;
        const PlistObject& value = mList.Object(found->second);
        // A missing number is allowed, but a key that holds something else, such as a text or an
        // object reference, fails the whole archive.
        if (value.mKind != PlistObject::Int && value.mKind != PlistObject::Real &&
            value.mKind != PlistObject::Bool)
            Fault("number expected for " + key);
        return &value;
    }

    Unarchiver& mUnarchiver;
    const PropertyList& mList;
    TextKeyed mKeyed;
};

// Turns one entry of the object table into a value. Plain kinds are copied out, so the result does
// not depend on the property list afterwards. A dictionary is always an instance with a class; raw
// arrays, UIDs and nulls are refused as entries.
KeyedArchiveValuePtr Unarchiver::Decode(const PlistObject& object)
{
    switch (object.mKind)
    {
    case PlistObject::Text:
        // Archives mark an absent object with this text, so references to it become a null
        // pointer.
        if (object.mText == "$null")
            return nullptr;
        return ArchiveValue({object.mText});
    case PlistObject::Int:
        return ArchiveValue({object.mInt});
    case PlistObject::Real:
        return ArchiveValue({object.mReal});
    case PlistObject::Bool:
        return ArchiveValue({object.mBool});
    case PlistObject::Data:
        return ArchiveValue({object.mData});
    case PlistObject::Date:
        return ArchiveValue({KeyedArchiveDate{object.mReal}});
    case PlistObject::Dict:
        return DecodeInstance(object);
    default:
        Fault("not an archived object");
    }
}

KeyedArchiveValuePtr Unarchiver::DecodeInstance(const PlistObject& object)
{
    TextKeyed keyed = Keyed(mList, object);
    const PlistObject& classRef = Field(keyed, "$class");
    // The uid is checked here because the next line indexes `mObjects` directly instead of going
    // through `Resolve`. It has to: a class entry is a plain dictionary without "$class", which
    // `Decode` would refuse.
    if (classRef.mKind != PlistObject::Uid || classRef.mUid >= mObjects.size())
        Fault("bad class reference");
    const TextKeyed classInfo = Keyed(mList, mList.Object(mObjects[static_cast<size_t>(classRef.mUid)]));
    const PlistObject& name = Field(classInfo, "$classname");
    if (name.mKind != PlistObject::Text)
        Fault("bad class name");
    // Refers to text owned by the property list, not by `keyed`, so it survives the erase below
    // and the later move. Only this name selects the decoding; the "$classes" list is not
    // consulted.
    const std::string& className = name.mText;
    keyed.erase("$class");

    if (className == "NSArray" || className == "NSMutableArray")
    {
        const PlistObject& items = Field(keyed, "NS.objects");
        if (items.mKind != PlistObject::Array)
            Fault("list without items");
        KeyedArchiveValue::List list;
        // The size is bounded by the file, since `Parse` took these references only after checking
        // that their bytes exist. Null items are kept, so positions in the list do not shift.
        list.reserve(items.mRefs.size());
        for (uint64_t ref : items.mRefs)
            list.push_back(ResolveRef(ref));
        return ArchiveValue({std::move(list)});
    }
    if (className == "NSDictionary" || className == "NSMutableDictionary")
    {
        const PlistObject& keys = Field(keyed, "NS.keys");
        const PlistObject& values = Field(keyed, "NS.objects");
        if (keys.mKind != PlistObject::Array || values.mKind != PlistObject::Array ||
            keys.mRefs.size() != values.mRefs.size())
            Fault("dictionary without matching keys and values");
        KeyedArchiveValue::Dictionary dict;
        for (size_t i = 0; i < keys.mRefs.size(); ++i)
        {
            const std::optional<std::string> key = ArchiveText(ResolveRef(keys.mRefs[i]));
            if (!key)
                Fault("dictionary key is not a text");
            // If two keys have the same text, the later value replaces the earlier one.
            dict[*key] = ResolveRef(values.mRefs[i]);
        }
        return ArchiveValue({std::move(dict)});
    }
    if (className == "NSString" || className == "NSMutableString")
    {
        const PlistObject& text = Field(keyed, "NS.string");
        if (text.mKind != PlistObject::Text)
            Fault("text expected");
        return ArchiveValue({text.mText});
    }
    if (className == "NSDate")
    {
        const PlistObject& time = Field(keyed, "NS.time");
        // A time in whole seconds may have been stored as an integer, so both number kinds are
        // accepted.
        if (time.mKind != PlistObject::Real && time.mKind != PlistObject::Int)
            Fault("date without time");
        return ArchiveValue({KeyedArchiveDate{
            time.mKind == PlistObject::Real ? time.mReal : static_cast<double>(time.mInt)}});
    }
    if (className == "NSData" || className == "NSMutableData")
    {
        const PlistObject& data = Field(keyed, "NS.data");
        if (data.mKind != PlistObject::Data)
            Fault("data expected");
        return ArchiveValue({data.mData});
    }
    // The caller's map is the complete list of record classes that may be created. An unknown name
    // ends the whole decode rather than giving a null for that object.
    const auto decoder = mClasses.find(className);
    if (decoder == mClasses.end())
        Fault("class not allowed: " + className);
    Decoder coder(*this, mList, std::move(keyed));
    std::shared_ptr<KeyedArchiveRecord> record = decoder->second(coder);
    // A class function may decline by returning null; the object then reads as null, like "$null".
    if (record == nullptr)
        return nullptr;
    return ArchiveValue({std::move(record)});
}

} // namespace

KeyedArchiveValuePtr UnarchiveKeyedArchive(const std::vector<uint8_t>& bytes,
                                           const KeyedArchiveClasses& classes)
{
    // The order matters: the unarchiver refers to the list and the list to the bytes. Both locals
    // end with this call, which the returned values outlive.
    const PropertyList list(bytes);
    Unarchiver unarchiver(list, classes);
    return unarchiver.Root();
}

namespace
{

// Writes the object table of a keyed archive. Every object takes its place in the table before
// its parts are written, so a container's place is below its items', as the platform's archiver
// lays them out, and an object met again is referred to by the place it already has. A field's
// key takes its place before its value: the key is added into a named value first, since a call
// evaluates its arguments in an order each compiler chooses.
class KeyedArchiver final : public ArchiveEncoder
{
public:
    // Fills place 0, which `Encode` returns for a null pointer. It must be the first entry, before
    // any value is given a place.
    KeyedArchiver() { mObjects.push_back(mList.Text("$null")); }

    bool allowsKeyedCoding() const override { return true; }

    void encodeObjectForKey(const KeyedArchiveValuePtr& value, const std::string& key) override
    {
        // Encoding a nested record points `mFields` at that record's own fields for a while. It is
        // back on this record by the time the field is added below.
        const uint64_t uid = Encode(value);
        const size_t name = mList.Text(key);
        mFields->emplace_back(name, mList.Uid(uid));
    }
    void encodeIntForKey(int32_t value, const std::string& key) override
    {
        const size_t name = mList.Text(key);
        mFields->emplace_back(name, mList.Int(value));
    }
    void encodeBoolForKey(bool value, const std::string& key) override
    {
        const size_t name = mList.Text(key);
        mFields->emplace_back(name, mList.Bool(value));
    }
    void encodeDoubleForKey(double value, const std::string& key) override
    {
        const size_t name = mList.Text(key);
        mFields->emplace_back(name, mList.Real(value));
    }

    // Returns the uid of a value, writing it on first sight. For a list holding the text "a", the
    // list takes place 1, the text 2 and the NSArray class entry 3, after "$null" at 0. Values are
    // matched by address and not by content, so two equal texts held separately get two places.
    uint64_t Encode(const KeyedArchiveValuePtr& value)
    {
        if (value == nullptr)
            return 0;
        const auto* record = std::get_if<std::shared_ptr<KeyedArchiveRecord>>(&value->mValue);
        // A record is one object however many values hold it.
        const void* identity = record ? static_cast<const void*>(record->get()) : value.get();
        const auto known = mUids.find(identity);
        if (known != mUids.end())
            return known->second;
        const uint64_t uid = mObjects.size();
        // Registered before the parts are written, so a part that refers back to this value finds
        // its uid instead of starting it again.
        mUids[identity] = uid;
        // Held to the end, so that no later value can take a written one's address.
        mHeld.push_back(value);
        // Reserves the place with a dummy that is overwritten once the parts are written. It is
        // reached by index afterwards, because nested calls push to `mObjects` and may move its
        // storage.
        mObjects.push_back(0);
        const size_t node = std::visit([this](const auto& v) { return Object(v); }, value->mValue);
        mObjects[static_cast<size_t>(uid)] = node;
        return uid;
    }

    // Call it once, after `Encode`: the table is copied into the property list here, so a value
    // encoded later would not be in it. The four keys written are those that the constructor of
    // `Unarchiver` requires.
    std::vector<uint8_t> Finish(uint64_t root)
    {
        const size_t objects = mList.Array(mObjects);
        const size_t top =
            mList.Dict({{mList.Text("$archiver"), mList.Text("NSKeyedArchiver")},
                        {mList.Text("$version"), mList.Int(100000)},
                        {mList.Text("$top"), mList.Dict({{mList.Text("root"), mList.Uid(root)}})},
                        {mList.Text("$objects"), objects}});
        return mList.Finish(top);
    }

private:
    using Fields = std::vector<std::pair<size_t, size_t>>;

    // These overloads are chosen by the visit in `Encode`, one for each type a value can hold.
    // Each returns the index of the written node in the property list, not a uid.
    size_t Object(bool value) { return mList.Bool(value); }
    size_t Object(int64_t value) { return mList.Int(value); }
    size_t Object(double value) { return mList.Real(value); }
    size_t Object(const KeyedArchiveValue::Data& value) { return mList.Data(value); }
    size_t Object(const std::string& value)
    {
        // The bare text "$null" stands for nothing in the table, so that text is written whole.
        if (value == "$null")
            return Instance("NSString", {{mList.Text("NS.string"), mList.Text(value)}});
        return mList.Text(value);
    }
    size_t Object(const KeyedArchiveDate& value)
    {
        return Instance("NSDate", {{mList.Text("NS.time"), mList.Real(value.mSeconds)}});
    }
    size_t Object(const KeyedArchiveValue::List& value)
    {
        return Instance("NSArray", {{mList.Text("NS.objects"), mList.Array(Uids(value))}});
    }
    size_t Object(const KeyedArchiveValue::Dictionary& value)
    {
        std::vector<size_t> keys;
        std::vector<size_t> items;
        for (const auto& [key, item] : value)
        {
            // Each key is wrapped in a value made just for this call, which is why `mHeld`
            // matters: without it the address could be used again and a later key mistaken for
            // this one. Keys and items take their places in turn: first key, first item with its
            // parts, second key.
            keys.push_back(mList.Uid(Encode(ArchiveValue(KeyedArchiveValue{key}))));
            items.push_back(mList.Uid(Encode(item)));
        }
        return Instance("NSDictionary", {{mList.Text("NS.keys"), mList.Array(keys)},
                                         {mList.Text("NS.objects"), mList.Array(items)}});
    }
    size_t Object(const std::shared_ptr<KeyedArchiveRecord>& record)
    {
        Fields fields;
        // The record writes its fields through this same object, so the collector is switched for
        // the duration of the call and put back afterwards. This lets records nest to any depth
        // without mixing their fields.
        Fields* outer = std::exchange(mFields, &fields);
        record->encodeWithCoder(*this);
        mFields = outer;
        return Instance(record->className(), std::move(fields));
    }

    std::vector<size_t> Uids(const KeyedArchiveValue::List& items)
    {
        std::vector<size_t> uids;
        for (const KeyedArchiveValuePtr& item : items)
            uids.push_back(mList.Uid(Encode(item)));
        return uids;
    }

    // Adds the class reference as the last field and writes the dictionary. By now the parts have
    // their places, so a class seen for the first time lands after them in the table.
    size_t Instance(const std::string& className, Fields fields)
    {
        const size_t name = mList.Text("$class");
        const uint64_t uid = ClassUid(className);
        fields.emplace_back(name, mList.Uid(uid));
        return mList.Dict(fields);
    }

    // Gives each class name one entry, shared by its instances: two dates refer to the same NSDate
    // entry. The uid is taken from the table size before the push, and building the entry adds
    // nothing to `mObjects` itself.
    uint64_t ClassUid(const std::string& name)
    {
        const auto known = mClasses.find(name);
        if (known != mClasses.end())
            return known->second;
        const uint64_t uid = mObjects.size();
        mObjects.push_back(
            mList.Dict({{mList.Text("$classname"), mList.Text(name)},
                        {mList.Text("$classes"), mList.Array({mList.Text(name), mList.Text("NSObject")})}}));
        mClasses[name] = uid;
        return uid;
    }

    PropertyListWriter mList;
    // Indexed by uid; each element is the index of that object's node in `mList`. The two
    // numberings differ, because keys and UID nodes take room in the list but have no uid.
    std::vector<size_t> mObjects;
    std::map<const void*, uint64_t> mUids;
    std::vector<KeyedArchiveValuePtr> mHeld;
    std::map<std::string, uint64_t> mClasses;
    // The fields of the record being encoded now, owned by the `Object` call that runs it. It is
    // null outside a record, so the encode...ForKey methods may be called only from
    // `encodeWithCoder`.
    Fields* mFields = nullptr;
};

} // namespace

// A null root is allowed: it gets uid 0, and reading the archive back gives null again.
std::vector<uint8_t> ArchiveKeyedArchive(const KeyedArchiveValuePtr& root)
{
    KeyedArchiver archiver;
    const uint64_t uid = archiver.Encode(root);
    return archiver.Finish(uid);
}

} // namespace Dudeza
