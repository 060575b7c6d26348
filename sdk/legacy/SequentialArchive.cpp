/*
 * Reads and writes the older "typedstream" form of archives, where values carry types but no keys
 * and are told apart by their order alone. The reader is a single cursor over the bytes: it takes
 * a type string, then the value, and recurses for objects, handing records to the decoders the
 * caller supplied. The writer mirrors it step by step. Both number type strings and class names in
 * one table and objects and classes in another, purely by order of appearance, so the two sides
 * must assign places at the same moments or back references would point to the wrong entry. Any
 * fault is thrown and ends the read.
 */
#include "sdk/legacy/SequentialArchive.h"

#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace Dudeza
{
namespace
{

// A byte of the stream read as a signed number is a small integer, or one of these tags.
constexpr int kTagInteger2 = -127;
// Marks a number of four bytes, the widest whole number that either side handles.
constexpr int kTagInteger4 = -126;
constexpr int kTagReal = -125;
constexpr int kTagNew = -124;
constexpr int kTagNil = -123;
constexpr int kTagEndOfObject = -122;
// Heads from here down are not plain numbers. `Integer` refuses them unless they are one of the
// two integer tags.
constexpr int kLastTag = -111;
// A back reference is written as its place in its table plus this.
constexpr int kFirstReference = -110;

constexpr uint8_t kStreamerVersion = 4;
// Too large for one byte, so it goes out as 81 E8 03.
constexpr int64_t kSystemVersion = 1000;
constexpr const char* kLittleEndian = "streamtyped";
constexpr const char* kBigEndian = "typedstream";

[[noreturn]] void Fault(const std::string& what)
{
    throw KeyedArchiveError{what};
}

bool IsIntegerType(char type)
{
    // `strchr` also finds the terminating zero, so '\0' has to be ruled out separately.
    return std::strchr("cCsSiIlLqQB", type) != nullptr && type != '\0';
}

bool IsSignedType(char type)
{
    return std::strchr("csilq", type) != nullptr && type != '\0';
}

// Texts of the stream are UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
void CheckUtf8(const std::string& text)
{
    // The least code point each length may carry, indexed by length. C0 80 decodes to 0, which is
    // below 0x80 and so refused as overlong.
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<uint8_t>(text[i]);
        const size_t length = lead < 0x80             ? 1
                              : (lead & 0xE0) == 0xC0 ? 2
                              : (lead & 0xF0) == 0xE0 ? 3
                              : (lead & 0xF8) == 0xF0 ? 4
                                                      : 0;
        // The whole sequence must lie inside the text before the loop below reads its continuation
        // bytes.
        if (length == 0 || text.size() - i < length)
            Fault("text is not UTF-8");
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
        {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                Fault("text is not UTF-8");
            code = (code << 6) | (next & 0x3F);
        }
        if (code < kLeast[length] && length > 1)
            Fault("text is not UTF-8");
        if (code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
            Fault("text is not UTF-8");
        i += length;
    }
}

// Holds the cursor, the two tables of back references and the type group being consumed. It keeps
// references to the bytes and the class map, so both must outlive it.
class StreamReader
{
public:
    StreamReader(const std::vector<uint8_t>& bytes, const KeyedArchiveClasses& classes)
        : mBytes(bytes), mClasses(classes)
    {
        if (bytes.size() > kKeyedArchiveMaxBytes)
            Fault("archive too large");
        if (Byte() != kStreamerVersion)
            Fault("not a sequential archive");
        // The byte order is not known yet, but the signature is 11 characters long and its length
        // fits one byte, so it reads the same either way.
        const std::string signature = Unshared();
        if (signature != kLittleEndian && signature != kBigEndian)
            Fault("not a sequential archive");
        mBigEndian = signature == kBigEndian;
        // The writer's system version says nothing the reader needs.
        Integer(Head(), true);
    }

    KeyedArchiveValuePtr Root()
    {
        KeyedArchiveValuePtr root = ReadObjectValue();
        // Both checks are needed: a group may have announced more types than were read, and bytes
        // may be left over after the last value.
        if (mTypeAt != mTypes.size() || mAt != mBytes.size())
            Fault("bytes after the root object");
        return root;
    }

    int64_t ReadInteger()
    {
        const std::string type = NextType();
        // The type says whether a two- or four-byte value is to be sign-extended. It does not fix
        // the width, which comes from the head byte.
        if (type.size() != 1 || !IsIntegerType(type[0]))
            Fault("integer expected");
        return Integer(Head(), IsSignedType(type[0]));
    }

    double ReadReal()
    {
        const std::string type = NextType();
        if (type != "f" && type != "d")
            Fault("real expected");
        return Real(type[0]);
    }

    KeyedArchiveValuePtr ReadObjectValue()
    {
        if (NextType() != "@")
            Fault("object expected");
        return ReadObject();
    }

private:
    // The object table holds classes and objects alike, in the order the stream names them.
    struct Entry
    {
        bool mClass = false;
        // True from the moment an object takes its place until its contents are read. A reference
        // to it in between means that the object contains itself.
        bool mDecoding = false;
        std::string mName;
        KeyedArchiveValuePtr mValue;
    };

    // Cannot wrap, because each step that moves `mAt` first checks that the bytes are there.
    size_t Remaining() const { return mBytes.size() - mAt; }

    uint8_t Byte()
    {
        if (mAt >= mBytes.size())
            Fault("truncated");
        return mBytes[mAt++];
    }

    // The byte is taken as signed so it can be compared with the tags: 0x84 becomes -124, a new
    // item.
    int Head() { return static_cast<int8_t>(Byte()); }

    uint64_t Raw(int n)
    {
        if (Remaining() < static_cast<size_t>(n))
            Fault("truncated");
        uint64_t value = 0;
        for (int i = 0; i < n; ++i)
        {
            // Bytes are taken from the most significant end in either order. E8 03 in a
            // little-endian stream is read as 03, then E8, giving 1000.
            const uint64_t byte = mBytes[mAt + (mBigEndian ? i : n - 1 - i)];
            value = (value << 8) | byte;
        }
        mAt += n;
        return value;
    }

    // Takes a head that was already read, since callers often need to test it for other tags
    // first. FF FF after the two-byte tag is -1 for a signed type and 65535 for an unsigned one.
    int64_t Integer(int head, bool isSigned)
    {
        if (head == kTagInteger2)
        {
            const uint64_t raw = Raw(2);
            return isSigned ? static_cast<int16_t>(raw) : static_cast<int64_t>(raw);
        }
        if (head == kTagInteger4)
        {
            const uint64_t raw = Raw(4);
            return isSigned ? static_cast<int32_t>(raw) : static_cast<int64_t>(raw);
        }
        if (head <= kLastTag)
            Fault("integer expected");
        return head;
    }

    double Real(char type)
    {
        const int head = Head();
        // A real with a whole value may be stored in the shorter integer form, so a head without
        // the real tag is read as an integer.
        if (head != kTagReal)
            return static_cast<double>(Integer(head, true));
        if (type == 'f')
        {
            const auto bits = static_cast<uint32_t>(Raw(4));
            float value;
            std::memcpy(&value, &bits, 4);
            return value;
        }
        const uint64_t bits = Raw(8);
        double value;
        std::memcpy(&value, &bits, 8);
        return value;
    }

    // The place a back reference names in a table of SIZE entries.
    size_t Reference(int head, size_t size)
    {
        // Going through `Integer` lets large places use the wider forms. Head -105 names place 5,
        // and places from 238 on no longer fit one byte.
        const int64_t place = Integer(head, true) - kFirstReference;
        if (place < 0 || static_cast<uint64_t>(place) >= size)
            Fault("reference out of range");
        return static_cast<size_t>(place);
    }

    std::string Unshared()
    {
        const int64_t length = Integer(Head(), true);
        // Checked before the string is built, so a false length can neither read past the end nor
        // ask for a huge allocation.
        if (length < 0 || static_cast<uint64_t>(length) > Remaining())
            Fault("text runs past the end");
        const auto* start = reinterpret_cast<const char*>(mBytes.data()) + mAt;
        mAt += static_cast<size_t>(length);
        return std::string(start, static_cast<size_t>(length));
    }

    // A text written once and referred to after: type strings and class names.
    std::optional<std::string> Shared()
    {
        const int head = Head();
        if (head == kTagNil)
            return std::nullopt;
        if (head == kTagNew)
        {
            // A text takes its place once it has been read in full, the same moment at which the
            // writer numbers it.
            mStrings.push_back(Unshared());
            return mStrings.back();
        }
        return mStrings[Reference(head, mStrings.size())];
    }

    // The type of the next value: the next of the current group's types, or the first of a new
    // group's.
    std::string NextType()
    {
        // A group such as "ii" serves two calls, and only when it is used up is another type
        // string read from the stream.
        if (mTypeAt == mTypes.size())
        {
            std::optional<std::string> types = Shared();
            if (!types || types->empty())
                Fault("value without a type");
            mTypes = std::move(*types);
            mTypeAt = 0;
        }
        const size_t start = mTypeAt;
        // An array type is one unit, so "[12c]" is handed back whole rather than character by
        // character.
        if (mTypes[start] == '[')
        {
            const size_t end = mTypes.find(']', start);
            if (end == std::string::npos)
                Fault("bad array type");
            mTypeAt = end + 1;
        }
        else
            ++mTypeAt;
        return mTypes.substr(start, mTypeAt - start);
    }

    KeyedArchiveValuePtr ReadObject()
    {
        const int head = Head();
        if (head == kTagNil)
            return nullptr;
        if (head != kTagNew)
        {
            // An object met again yields the same pointer as the first time, so sharing survives
            // the read and nothing is decoded twice.
            const Entry& entry = mTable[Reference(head, mTable.size())];
            if (entry.mClass)
                Fault("object expected, class found");
            if (entry.mDecoding)
                Fault("cyclic reference");
            return entry.mValue;
        }
        // Reading recurses once for each level of nesting, so this limit is what bounds the call
        // stack.
        if (mDepth >= kKeyedArchiveMaxDepth)
            Fault("nested too deeply");
        // The object takes its place before its class chain, as the writer numbers them.
        const size_t place = mTable.size();
        mTable.push_back({false, true, {}, nullptr});
        const std::string className = ReadClass();
        // An object's values are groups of their own; the enclosing group goes on after it.
        std::string outerTypes = std::exchange(mTypes, std::string());
        // Without this the types still due in the enclosing group would be taken for the object's
        // first values.
        const size_t outerAt = std::exchange(mTypeAt, 0);
        ++mDepth;
        KeyedArchiveValuePtr value = Contents(className);
        --mDepth;
        // The contents must have used up their last group and be followed directly by the end tag,
        // so a class decoder that reads too few values is caught here.
        if (mTypeAt != mTypes.size() || Head() != kTagEndOfObject)
            Fault("object holds values its class does not read: " + className);
        mTypes = std::move(outerTypes);
        mTypeAt = outerAt;
        // Filled in only now, which is why references met while decoding are refused instead of
        // giving an empty value.
        mTable[place].mValue = value;
        mTable[place].mDecoding = false;
        return value;
    }

    // The class chain of a new object, most derived first, up to the root (nil) or to a class
    // already named; gives the object's own class.
    std::string ReadClass()
    {
        std::optional<std::string> own;
        int head = Head();
        // A first text names NSString, then NSObject, then nil, taking places 1 and 2 after the
        // object's own 0. A second text can then give just a reference to place 1.
        while (head == kTagNew)
        {
            std::optional<std::string> name = Shared();
            if (!name)
                Fault("class without a name");
            // The class version is read only to move past it.
            Integer(Head(), true);
            mTable.push_back({true, false, *name, nullptr});
            // Only the first name matters, as the ancestors are not used to choose a decoder. They
            // still enter the table, since later chains may refer to them.
            if (!own)
                own = std::move(name);
            head = Head();
        }
        if (head == kTagNil)
        {
            if (!own)
                Fault("object without a class");
            return *own;
        }
        const Entry& entry = mTable[Reference(head, mTable.size())];
        if (!entry.mClass)
            Fault("class expected, object found");
        // When the chain starts with a reference, the class referred to is the object's own. After
        // new names it is merely an ancestor.
        return own ? *own : entry.mName;
    }

    size_t Count()
    {
        // The result is used to size lists, so bounding it by the bytes left keeps a false count
        // from allocating far more than the input warrants.
        const int64_t count = ReadInteger();
        // Every element takes at least a byte.
        if (count < 0 || static_cast<uint64_t>(count) > Remaining())
            Fault("bad count");
        return static_cast<size_t>(count);
    }

    // Defined after `SequentialDecoder`, which `Record` needs as a complete type.
    KeyedArchiveValuePtr Contents(const std::string& className);
    KeyedArchiveValuePtr Number();
    KeyedArchiveValuePtr Record(const std::string& className);

    const std::vector<uint8_t>& mBytes;
    const KeyedArchiveClasses& mClasses;
    size_t mAt = 0;
    bool mBigEndian = false;
    // Numbered apart from `mTable`: place 0 here and place 0 there are unrelated.
    std::vector<std::string> mStrings;
    std::vector<Entry> mTable;
    std::string mTypes;
    size_t mTypeAt = 0;
    int mDepth = 0;
};

// The face of the reader that record decoders see. Keys are ignored, so a decoder must ask for its
// values in the order in which they were written and with matching types. Objects it asks for go
// back through the reader, which is how records nest.
class SequentialDecoder final : public ArchiveDecoder
{
public:
    explicit SequentialDecoder(StreamReader& reader) : mReader(reader) {}

    bool allowsKeyedCoding() const override { return false; }
    KeyedArchiveValuePtr decodeObjectForKey(const std::string&) override { return mReader.ReadObjectValue(); }
    int32_t decodeIntForKey(const std::string&) override { return ArchiveSaturate(mReader.ReadInteger()); }
    bool decodeBoolForKey(const std::string&) override { return mReader.ReadInteger() != 0; }
    double decodeDoubleForKey(const std::string&) override { return mReader.ReadReal(); }

private:
    StreamReader& mReader;
};

KeyedArchiveValuePtr StreamReader::Contents(const std::string& className)
{
    if (className == "NSString" || className == "NSMutableString")
    {
        if (NextType() != "+")
            Fault("text expected");
        // The length and bytes follow directly, outside the shared table, so contents of texts
        // never use up a place there.
        std::string text = Unshared();
        CheckUtf8(text);
        return ArchiveValue({std::move(text)});
    }
    if (className == "NSNumber")
        return Number();
    if (className == "NSDate")
        return ArchiveValue({KeyedArchiveDate{ReadReal()}});
    if (className == "NSData" || className == "NSMutableData")
    {
        const size_t length = Count();
        const std::string type = NextType();
        // The length is stated twice, as a count and inside the array type, and both must agree:
        // 12 bytes need "[12c]" or "[12C]".
        if (type != "[" + std::to_string(length) + "c]" && type != "[" + std::to_string(length) + "C]")
            Fault("data of another length");
        // `Count` has checked the length already, but the type string read since then has used up
        // some bytes.
        if (length > Remaining())
            Fault("data runs past the end");
        KeyedArchiveValue::Data data(mBytes.begin() + static_cast<std::ptrdiff_t>(mAt),
                                     mBytes.begin() + static_cast<std::ptrdiff_t>(mAt + length));
        mAt += length;
        return ArchiveValue({std::move(data)});
    }
    if (className == "NSArray" || className == "NSMutableArray")
    {
        KeyedArchiveValue::List list(Count());
        for (KeyedArchiveValuePtr& item : list)
            item = ReadObjectValue();
        return ArchiveValue({std::move(list)});
    }
    if (className == "NSDictionary" || className == "NSMutableDictionary")
    {
        const size_t count = Count();
        KeyedArchiveValue::Dictionary dict;
        for (size_t i = 0; i < count; ++i)
        {
            // The key is read in a statement of its own, before its value, as the stream has them.
            // If a key occurs twice, the later value replaces the earlier.
            const std::optional<std::string> key = ArchiveText(ReadObjectValue());
            if (!key)
                Fault("dictionary key is not a text");
            dict[*key] = ReadObjectValue();
        }
        return ArchiveValue({std::move(dict)});
    }
    return Record(className);
}

// A number names its type, then holds one value of it.
KeyedArchiveValuePtr StreamReader::Number()
{
    if (NextType() != "*")
        Fault("number without its type");
    // The integer 5 stands as a group "*", the shared text "q", a group "q" and then the value.
    // The text and the group must name the same type.
    const std::optional<std::string> type = Shared();
    if (!type || type->size() != 1 || NextType() != *type)
        Fault("bad number type");
    const char c = (*type)[0];
    // Must come before the integer test, which also accepts 'B' and would turn a truth value into
    // a number.
    if (c == 'B')
        return ArchiveValue({Integer(Head(), false) != 0});
    if (IsIntegerType(c))
        return ArchiveValue({Integer(Head(), IsSignedType(c))});
    if (c == 'f' || c == 'd')
        return ArchiveValue({Real(c)});
    Fault("bad number type");
}

KeyedArchiveValuePtr StreamReader::Record(const std::string& className)
{
    const auto decoder = mClasses.find(className);
    // A class the caller did not name is refused before any of its contents are read.
    if (decoder == mClasses.end())
        Fault("class not allowed: " + className);
    SequentialDecoder coder(*this);
    std::shared_ptr<KeyedArchiveRecord> record = decoder->second(coder);
    if (record == nullptr)
        return nullptr;
    return ArchiveValue({std::move(record)});
}

// Writes a sequential archive. Each value is a group of its own: its type, then the value.
class StreamWriter final : public ArchiveEncoder
{
public:
    // The header has to match what the `StreamReader` constructor expects: the version byte, the
    // signature, then the system version. The signature chosen commits the writer to `PutLE`.
    StreamWriter()
    {
        mOut.push_back(kStreamerVersion);
        Unshared(kLittleEndian);
        Integer(kSystemVersion);
    }

    // Tells a record's encoder that keys are dropped, so the order of its calls is all that
    // identifies its values.
    bool allowsKeyedCoding() const override { return false; }
    void encodeObjectForKey(const KeyedArchiveValuePtr& value, const std::string&) override
    {
        Shared("@");
        Object(value);
    }
    void encodeIntForKey(int32_t value, const std::string&) override
    {
        Shared("i");
        Integer(value);
    }
    void encodeBoolForKey(bool value, const std::string&) override
    {
        Shared("c");
        Integer(value ? 1 : 0);
    }
    void encodeDoubleForKey(double value, const std::string&) override
    {
        Shared("d");
        Real(value);
    }

    // Moves the buffer out, so it is called once, after the last value.
    std::vector<uint8_t> Finish() { return std::move(mOut); }

private:
    using Chain = std::vector<std::pair<const char*, int>>;

    void PutLE(uint64_t value, int n)
    {
        for (int i = 0; i < n; ++i)
            mOut.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }

    // Whole numbers of up to 32 bits.
    void Integer(int64_t value)
    {
        // The lower bound keeps plain numbers clear of the tags: -110 is the byte 92, while -111
        // is written as 81 91 FF.
        if (value >= kFirstReference && value <= std::numeric_limits<int8_t>::max())
            mOut.push_back(static_cast<uint8_t>(static_cast<int8_t>(value)));
        else if (value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max())
        {
            mOut.push_back(static_cast<uint8_t>(kTagInteger2));
            PutLE(static_cast<uint64_t>(value), 2);
        }
        else
        {
            mOut.push_back(static_cast<uint8_t>(kTagInteger4));
            PutLE(static_cast<uint64_t>(value), 4);
        }
    }

    void Real(double value)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        mOut.push_back(static_cast<uint8_t>(kTagReal));
        PutLE(bits, 8);
    }

    void Unshared(const std::string& text)
    {
        Integer(static_cast<int64_t>(text.size()));
        mOut.insert(mOut.end(), text.begin(), text.end());
    }

    void Shared(const std::string& text)
    {
        const auto known = mStrings.find(text);
        if (known != mStrings.end())
        {
            // Uses the same offset as `Reference`, so place 0 becomes -110, and a large place
            // widens through `Integer`.
            Integer(static_cast<int64_t>(known->second) + kFirstReference);
            return;
        }
        mOut.push_back(static_cast<uint8_t>(kTagNew));
        Unshared(text);
        // Taken before the insertion, so the first text gets place 0, as in the reader's list.
        const size_t place = mStrings.size();
        mStrings[text] = place;
    }

    void Class(const Chain& chain)
    {
        for (const auto& [name, version] : chain)
        {
            const auto known = mClasses.find(name);
            // A known class ends the chain with no nil after it, because its ancestors were
            // written when it was. NSNumber after a text, for example, writes itself and NSValue,
            // then refers to NSObject.
            if (known != mClasses.end())
            {
                Integer(static_cast<int64_t>(known->second) + kFirstReference);
                return;
            }
            mOut.push_back(static_cast<uint8_t>(kTagNew));
            Shared(name);
            Integer(version);
            // Classes draw from the same counter as objects, in step with the reader, which
            // appends both to one table.
            mClasses[name] = mTableSize++;
        }
        mOut.push_back(static_cast<uint8_t>(kTagNil));
    }

    void Object(const KeyedArchiveValuePtr& value)
    {
        if (value == nullptr)
        {
            mOut.push_back(static_cast<uint8_t>(kTagNil));
            return;
        }
        const auto* record = std::get_if<std::shared_ptr<KeyedArchiveRecord>>(&value->mValue);
        // A record is one object however many values hold it.
        const void* identity = record ? static_cast<const void*>(record->get()) : value.get();
        const auto known = mObjects.find(identity);
        if (known != mObjects.end())
        {
            Integer(static_cast<int64_t>(known->second) + kFirstReference);
            return;
        }
        // The place is taken before the class chain and contents, to match the reader's numbering.
        // It also means that a value reaching itself meets a back reference here instead of
        // recursing without end.
        mObjects[identity] = mTableSize++;
        // Held to the end, so that no later value can take a written one's address.
        mHeld.push_back(value);
        mOut.push_back(static_cast<uint8_t>(kTagNew));
        // The type held by the value selects the `Contents` overload, which writes the class chain
        // first and then the values.
        std::visit([this](const auto& v) { Contents(v); }, value->mValue);
        mOut.push_back(static_cast<uint8_t>(kTagEndOfObject));
    }

    // Writes all that precedes a number's value, in the order `Number` reads it. The type appears
    // twice, first as a text and then as the type of the group that holds the value.
    void NumberOfType(const char* type)
    {
        Class({{"NSNumber", 0}, {"NSValue", 0}, {"NSObject", 0}});
        Shared("*");
        Shared(type);
        Shared(type);
    }

    void Contents(bool value)
    {
        NumberOfType("B");
        Integer(value ? 1 : 0);
    }
    void Contents(int64_t value)
    {
        // `Integer` writes at most 32 bits, so larger numbers go out as reals: 5000000000 reads
        // back as a double, and past 2^53 the low digits may be rounded.
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            return Contents(static_cast<double>(value));
        NumberOfType("q");
        Integer(value);
    }
    void Contents(double value)
    {
        NumberOfType("d");
        Real(value);
    }
    void Contents(const std::string& value)
    {
        Class({{"NSString", 1}, {"NSObject", 0}});
        Shared("+");
        Unshared(value);
    }
    void Contents(const KeyedArchiveValue::Data& value)
    {
        Class({{"NSData", 0}, {"NSObject", 0}});
        Shared("i");
        Integer(static_cast<int64_t>(value.size()));
        // The length is part of the type, so data of each new size adds an entry to the shared
        // texts. The bytes then follow raw, with no length or tag of their own.
        Shared("[" + std::to_string(value.size()) + "c]");
        mOut.insert(mOut.end(), value.begin(), value.end());
    }
    void Contents(const KeyedArchiveDate& value)
    {
        Class({{"NSDate", 0}, {"NSObject", 0}});
        // The seconds form a group "d" of their own, which `ReadReal` takes on the way back.
        encodeDoubleForKey(value.mSeconds, "");
    }
    void Contents(const KeyedArchiveValue::List& value)
    {
        Class({{"NSArray", 0}, {"NSObject", 0}});
        Shared("i");
        Integer(static_cast<int64_t>(value.size()));
        // Each item is a full group, but "@" is written out only the first time and is a short
        // reference after that.
        for (const KeyedArchiveValuePtr& item : value)
            encodeObjectForKey(item, "");
    }
    void Contents(const KeyedArchiveValue::Dictionary& value)
    {
        Class({{"NSDictionary", 0}, {"NSObject", 0}});
        Shared("i");
        Integer(static_cast<int64_t>(value.size()));
        for (const auto& [key, item] : value)
        {
            // The key is wrapped in a value made just for this call. `mHeld` keeps it alive, since
            // otherwise the next key could land on the same address and be taken for this one.
            encodeObjectForKey(ArchiveValue(KeyedArchiveValue{key}), "");
            encodeObjectForKey(item, "");
        }
    }
    void Contents(const std::shared_ptr<KeyedArchiveRecord>& record)
    {
        Class({{record->className(), 0}, {"NSObject", 0}});
        // The record writes its values through this same writer, so objects inside it share the
        // tables and numbering of the whole archive.
        record->encodeWithCoder(*this);
    }

    std::vector<uint8_t> mOut;
    std::map<std::string, size_t> mStrings;
    std::map<std::string, size_t> mClasses;
    std::map<const void*, size_t> mObjects;
    std::vector<KeyedArchiveValuePtr> mHeld;
    // The next free place in the reader's object table, counting classes and objects together.
    size_t mTableSize = 0;
};

} // namespace

KeyedArchiveValuePtr UnarchiveSequentialArchive(const std::vector<uint8_t>& bytes,
                                                const KeyedArchiveClasses& classes)
{
    // The reader only borrows both arguments, which is enough as it does not outlive this call.
    StreamReader reader(bytes, classes);
    return reader.Root();
}

std::vector<uint8_t> ArchiveSequentialArchive(const KeyedArchiveValuePtr& root)
{
    StreamWriter writer;
    // The root is a group like any other value, so a nil root still gives a valid archive: after
    // the header come 84 01 40 for the type "@" and 85 for nil.
    writer.encodeObjectForKey(root, "");
    return writer.Finish();
}

} // namespace Dudeza
