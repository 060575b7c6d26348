// The predecessor's record classes written and read back through both archive forms, their
// descriptions, and the reader of sequential (unkeyed) archives: a stream written byte by byte
// here, and the streams it refuses.
#include "sdk/legacy/KRUVDataObjects.h"
#include "sdk/legacy/KeyedArchive.h"
#include "sdk/legacy/SequentialArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Dudeza::Test
{
namespace
{

using List = KeyedArchiveValue::List;
using Bytes = std::vector<uint8_t>;

// The C++ type inside the braces settles which kind of value is held, so the tests write
// int64_t{...}, 12.9 or std::string(...) on purpose: the readers below are checked for the kind as
// well as for the number.
KeyedArchiveValuePtr Value(KeyedArchiveValue value)
{
    return ArchiveValue(std::move(value));
}

// Casts to the base record pointer before wrapping, since a value holds records by their base;
// As<...>() recovers the class later. The record is shared and not copied, so the test keeps its
// own handle on what gets written.
template <class Record> KeyedArchiveValuePtr Of(std::shared_ptr<Record> record)
{
    return Value({std::shared_ptr<KeyedArchiveRecord>(std::move(record))});
}

// One archive form as a writer and reader pair. Tests loop over the forms and consult keyed where
// the two are meant to give different results.
struct Form
{
    const char* name;
    bool keyed;
    std::function<Bytes(const KeyedArchiveValuePtr&)> write;
    std::function<KeyedArchiveValuePtr(const Bytes&)> read;
};

// The order is part of the contract: DecodeOnlyRecordsWriteNothing takes the keyed form at 0 and
// the sequential one at 1. Both readers get the same table of classes, so a difference in results
// comes from the form.
const std::vector<Form>& Forms()
{
    static const std::vector<Form> forms = {
        {"keyed", true, ArchiveKeyedArchive,
         [](const Bytes& bytes) { return UnarchiveKeyedArchive(bytes, KRUVDataObjects::archiveClasses()); }},
        {"sequential", false, ArchiveSequentialArchive,
         [](const Bytes& bytes)
         { return UnarchiveSequentialArchive(bytes, KRUVDataObjects::archiveClasses()); }},
    };
    return forms;
}

// Writes one nested record through each form and compares what comes back, first by description
// and then field by field where a description could hide the kind of a value or the sharing of an
// object.
TEST(ArchiveCodingTest, EncodingRecordsReadBackTheirValuesInBothForms)
{
    for (const Form& form : Forms())
    {
        SCOPED_TRACE(form.name);
        auto gallery = std::make_shared<IdentityAvatarGallery>();
        // The integers straddle the sequential form's widths as StreamBytes::Int below lays them
        // out: -70000 needs four bytes, 300 needs two, and -111 further down is the first negative
        // number too low for a single byte.
        gallery->galleryId = -70000;
        gallery->galleryName = "Grüße 🎯";
        // Empty here, while galleryText stays unset: the two must read back as an empty text and
        // as no text.
        gallery->statusName = "";
        gallery->statusId = 300;
        // Negative and fractional, so a reader that rounds or drops the sign of a date is caught.
        gallery->lastUpdateTime = KeyedArchiveDate{-0.25};
        gallery->avatars = Value({List{}});

        // Every plain kind, nothing inside a list, and one list held twice.
        const KeyedArchiveValuePtr shared = Value({List{Value({std::string("$null")}), nullptr}});
        // The same shared pointer goes in under "first" and "again", which is what lets the
        // identity check further down tell one object from two equal ones.
        const KeyedArchiveValuePtr plain = Value({KeyedArchiveValue::Dictionary{
            {"bool", Value({true})},
            {"small", Value({int64_t{-111}})},
            {"wide", Value({int64_t{-2147483648LL}})},
            {"real", Value({12.9})},
            {"data", Value({KeyedArchiveValue::Data{0, 0x84, 0xFF}})},
            {"empty data", Value({KeyedArchiveValue::Data{}})},
            {"date", Value({KeyedArchiveDate{86400.5}})},
            {"first", shared},
            {"again", shared},
            {"gallery", Of(gallery)},
        }});
        // The cache entry's data can be any value, so it serves as the root that carries the whole
        // dictionary.
        auto entry = std::make_shared<KRUVCacheEntry>();
        entry->mUpdateTimeStamp = KeyedArchiveDate{5};
        entry->mData = plain;

        // A full round trip: the writer's bytes are the only thing the reader sees, so nothing can
        // leak across from the original objects.
        const KeyedArchiveValuePtr root = form.read(form.write(Of(entry)));
        ASSERT_NE(root, nullptr);
        const auto back = root->As<KRUVCacheEntry>();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->mUpdateTimeStamp->mSeconds, 5.0);
        // Descriptions show every value, so equal descriptions are equal values.
        EXPECT_EQ(back->description(), entry->description());
        const KeyedArchiveValue::Dictionary& dict = *back->mData->AsDictionary();
        // std::get throws when the variant holds another kind, so these lines also prove that a
        // bool did not come back as an integer, nor a real as a whole number.
        EXPECT_TRUE(std::get<bool>(dict.at("bool")->mValue));
        EXPECT_EQ(std::get<int64_t>(dict.at("wide")->mValue), -2147483648LL);
        EXPECT_EQ(std::get<double>(dict.at("real")->mValue), 12.9);
        // Compares pointers, not contents. A writer that wrote the list out twice would still pass
        // the description check but fail here.
        EXPECT_EQ(dict.at("first"), dict.at("again"));
        // Keyed archives use the text "$null" as their placeholder for no object. A real text with
        // those characters must stay a text, and the null beside it must stay null.
        EXPECT_EQ(ArchiveText(dict.at("first")->AsList()->at(0)), "$null");
        EXPECT_EQ(dict.at("first")->AsList()->at(1), nullptr);

        const auto galleryBack = dict.at("gallery")->As<IdentityAvatarGallery>();
        ASSERT_NE(galleryBack, nullptr);
        EXPECT_EQ(galleryBack->galleryId, -70000);
        EXPECT_EQ(galleryBack->galleryName, "Grüße 🎯");
        // Never set above, so it has to come back absent, in contrast to the empty statusName.
        EXPECT_EQ(galleryBack->galleryText, std::nullopt);
        EXPECT_EQ(galleryBack->statusName, "");
        EXPECT_EQ(galleryBack->statusId, 300);
        EXPECT_EQ(galleryBack->lastUpdateTime->mSeconds, -0.25);
        // An empty list returns as a list with no elements and not as null.
        EXPECT_TRUE(galleryBack->avatars->AsList()->empty());
    }
}

// A keyed archive is the same bytes whichever compiler built the writer: each field's key takes
// its place in the object table just before its value (a text, then the value's object), and a
// record's "$class" key before its class's description. A writer that added the two as one
// call's arguments laid them out in the order its compiler chose.
TEST(ArchiveCodingTest, KeyedFieldsLayTheirKeyBeforeTheirValue)
{
    // A record known only to this test. It is written and never read back, so it needs no entry in
    // the table of archive classes.
    struct Fields final : KeyedArchiveRecord
    {
        const char* className() const override { return "Fields"; }
        void encodeWithCoder(ArchiveEncoder& coder) const override
        {
            // One call for each way a field is stored: an object, which the field holds by
            // reference, then an integer, a bool and a real, which need no reference.
            coder.encodeObjectForKey(Value({std::string("ember")}), "name");
            coder.encodeIntForKey(7, "count");
            coder.encodeBoolForKey(true, "lit");
            coder.encodeDoubleForKey(0.5, "ratio");
        }
    };
    const Bytes bytes = ArchiveKeyedArchive(Of(std::make_shared<Fields>()));
    // An ASCII text object: its marker (0x5 and its length) and its characters.
    auto text = [](const std::string& s)
    {
        // The low four bits hold the length, so this works for texts of up to 14 characters; 15
        // there means that a separate count follows. "name" gives 0x54 and "$classname", with ten,
        // gives 0x5A.
        Bytes b{static_cast<uint8_t>(0x50 | s.size())};
        b.insert(b.end(), s.begin(), s.end());
        return b;
    };
    // Gives the offset of the first match. std::search returns the end when there is none, so a
    // missing part yields the size of the archive, which is what nowhere stands for.
    auto at = [&](const Bytes& part)
    { return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) - bytes.begin(); };
    const auto nowhere = static_cast<std::ptrdiff_t>(bytes.size());
    // A field's key and the marker byte expected directly after it.
    struct Case
    {
        std::string key;
        uint8_t valueMarker;
    };
    // The markers of a reference (four bytes), an eight-byte integer, true and an eight-byte real.
    for (const Case& c : {Case{"name", 0x83}, Case{"count", 0x13}, Case{"lit", 0x09}, Case{"ratio", 0x23}})
    {
        SCOPED_TRACE(c.key);
        // Checked apart from the order, so that a key missing altogether reads differently in the
        // output from a key in the wrong place.
        ASSERT_LT(at(text(c.key)), nowhere);
        Bytes field = text(c.key);
        // For "count" the bytes sought are 0x55, the five letters, then 0x13. Only the marker of
        // the value is compared, which is enough to show that the value's object comes next.
        field.push_back(c.valueMarker);
        EXPECT_LT(at(field), nowhere);
    }
    ASSERT_LT(at(text("$classname")), nowhere);
    // The length in the marker keeps these apart: "$class" starts with 0x56 and "$classname" with
    // 0x5A, so the shorter search cannot match the start of the longer text. Were "$class"
    // missing, its offset would be the archive's size and the comparison would fail.
    EXPECT_LT(at(text("$class")), at(text("$classname")));
}

// Game records and messages code themselves in keyed archives only: a sequential archive holds
// them as bare objects, which read back as fresh records.
TEST(ArchiveCodingTest, KeyedOnlyRecordsCodeNothingSequentially)
{
    auto game = std::make_shared<GameInfo>();
    game->m_sellId = 1234;
    game->m_zuplexDMGId = -1;
    game->m_productId = 99;
    game->m_bundleId = "com.example.game";
    game->m_bundleIdentifier = "id";
    game->m_title = "Title";
    game->m_imageUrl = "https://example.com/i.png";
    game->m_gameUrl = "https://example.com/g";
    game->m_storeUrl = "https://example.com/s";
    game->m_isChallengeable = true;
    // The second button's title is left unset, so the keyed pass also covers an absent text
    // between two present ones.
    auto message = std::make_shared<IAMessage>();
    message->mID = Value({int64_t{77}});
    message->mTitle = "Hello";
    message->mMessage = "Body";
    message->mURL = "https://example.com";
    message->mBut1Title = "OK";
    message->mBut3Title = "Later";

    for (const Form& form : Forms())
    {
        SCOPED_TRACE(form.name);
        // Both records share one list, so the sequential reader must find the end of the bare game
        // object before it can reach the message.
        const KeyedArchiveValuePtr root = form.read(form.write(Value({List{Of(game), Of(message)}})));
        const auto gameBack = root->AsList()->at(0)->As<GameInfo>();
        const auto messageBack = root->AsList()->at(1)->As<IAMessage>();
        ASSERT_NE(gameBack, nullptr);
        ASSERT_NE(messageBack, nullptr);
        const GameInfo fresh;
        // The sequential form carries no fields of a game, so there the expectation is whatever a
        // default record holds, without spelling those defaults out here.
        const GameInfo& expected = form.keyed ? *game : fresh;
        EXPECT_EQ(gameBack->description(), expected.description());
        // The description names only the sell id, bundle id and title, so the other fields need
        // comparisons of their own.
        EXPECT_EQ(gameBack->m_zuplexDMGId, expected.m_zuplexDMGId);
        EXPECT_EQ(gameBack->m_productId, expected.m_productId);
        EXPECT_EQ(gameBack->m_bundleIdentifier, expected.m_bundleIdentifier);
        EXPECT_EQ(gameBack->m_imageUrl, expected.m_imageUrl);
        EXPECT_EQ(gameBack->m_gameUrl, expected.m_gameUrl);
        EXPECT_EQ(gameBack->m_storeUrl, expected.m_storeUrl);
        EXPECT_EQ(gameBack->m_isChallengeable, expected.m_isChallengeable);
        if (form.keyed)
        {
            EXPECT_EQ(ArchiveIntValue(messageBack->mID), 77);
            EXPECT_EQ(messageBack->mTitle, "Hello");
            EXPECT_EQ(messageBack->mMessage, "Body");
            EXPECT_EQ(messageBack->mURL, "https://example.com");
            EXPECT_EQ(messageBack->mBut1Title, "OK");
            EXPECT_EQ(messageBack->mBut2Title, std::nullopt);
            EXPECT_EQ(messageBack->mBut3Title, "Later");
        }
        else
        {
            // What a message holds when nothing was decoded into it: no id object and no title.
            EXPECT_EQ(messageBack->mID, nullptr);
            EXPECT_EQ(messageBack->mTitle, std::nullopt);
        }
    }
}

// A class that only decodes writes nothing of itself: an avatar in a gallery reads back empty
// from a keyed archive, and cannot be read back at all from a sequential one, whose reader wants
// its twelve values.
TEST(ArchiveCodingTest, DecodeOnlyRecordsWriteNothing)
{
    auto avatar = std::make_shared<IdentityAvatar>();
    // Set to something other than the 0 and the absent text expected below, so those results show
    // that the values were never written.
    avatar->avatarId = 5;
    avatar->imageUrl = "https://example.com/a.png";
    auto gallery = std::make_shared<IdentityAvatarGallery>();
    gallery->avatars = Value({List{Of(avatar)}});

    // The gallery does write its list, and the list its avatar object, so the chain down to the
    // avatar exists; only the avatar's own values are gone.
    const KeyedArchiveValuePtr keyed = Forms()[0].read(ArchiveKeyedArchive(Of(gallery)));
    const auto back = keyed->As<IdentityAvatarGallery>()->avatars->AsList()->at(0)->As<IdentityAvatar>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->avatarId, 0);
    EXPECT_EQ(back->imageUrl, std::nullopt);

    // The sequential form has no keys to find missing. The avatar's object ends where its first
    // value should start, and the reader refuses the archive as a whole instead of filling in
    // defaults.
    EXPECT_THROW(Forms()[1].read(ArchiveSequentialArchive(Of(gallery))), KeyedArchiveError);
}

// Pins the exact text of descriptions, which the round trip above relies on when it takes equal
// descriptions for equal values.
TEST(ArchiveCodingTest, Descriptions)
{
    auto game = std::make_shared<GameInfo>();
    game->m_sellId = -3;
    game->m_bundleId = "com.example";
    // Puts a value inside a cache entry, because the entry's description prints its data and so
    // reaches the formatting of each kind of value.
    auto entry = [](std::optional<KeyedArchiveDate> date, KeyedArchiveValuePtr data)
    {
        KRUVCacheEntry record;
        record.mUpdateTimeStamp = date;
        record.mData = std::move(data);
        return record.description();
    };
    const double day = 86400;
    struct Case
    {
        std::string description;
        std::string expected;
    };
    // Dates count seconds from the start of 2001 in UTC and round down: -0.5 falls in the last
    // second of 2000, and 59.9 shows as 59. A text is quoted only inside a list or dictionary, and
    // only "a b" and "z y", with their spaces, need it. Dictionary keys come out sorted, so "x"
    // precedes "z y" although it was given last. Each level indents by four spaces, and data
    // prints as hex in groups of four bytes.
    const std::vector<Case> cases = {
        {GameInfo().description(), "GameInfo sellId(0) bundleId((null)) title((null))"},
        {game->description(), "GameInfo sellId(-3) bundleId(com.example) title((null))"},
        {entry(std::nullopt, nullptr), "TimeStamp((null)) Data((null))"},
        {entry(KeyedArchiveDate{0}, Value({std::string("a b")})),
         "TimeStamp(2001-01-01 00:00:00 +0000) Data(a b)"},
        {entry(KeyedArchiveDate{-0.5}, Value({int64_t{-7}})),
         "TimeStamp(2000-12-31 23:59:59 +0000) Data(-7)"},
        // 2001 to 2003 are common years: 1095 days, then January and February to the leap day; a
        // hundred common years from 2001 pass 24 leap days.
        {entry(KeyedArchiveDate{(1095 + 31 + 28) * day + 43200 + 59.9}, Value({12.9})),
         "TimeStamp(2004-02-29 12:00:59 +0000) Data(12.9)"},
        {entry(KeyedArchiveDate{365 * day * 100}, Value({true})),
         "TimeStamp(2100-12-08 00:00:00 +0000) Data(1)"},
        {entry(std::nullopt, Value({List{Value({std::string("a b")}), Value({std::string("ab")}), nullptr,
                                         Value({List{Of(game)}})}})),
         "TimeStamp((null)) Data((\n    \"a b\",\n    ab,\n    (null),\n    (\n        GameInfo sellId(-3) "
         "bundleId(com.example) title((null))\n    )\n))"},
        {entry(std::nullopt, Value({KeyedArchiveValue::Dictionary{
                                 {"k", Value({1.5})},
                                 {"z y", Value({KeyedArchiveValue::Data{1, 2, 3, 4, 0xAB}})},
                                 {"x", Of(std::make_shared<IdentityAvatar>())}}})),
         "TimeStamp((null)) Data({\n    k = 1.5;\n    x = <IdentityAvatar>;\n    \"z y\" = <01020304 "
         "ab>;\n})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.description, c.expected);
}

// Sequential archives written here byte by byte, as the platform's archiver lays them out.
class StreamBytes
{
public:
    // The signature is 11 characters either way, hence 0x0B, and its wording tells the reader the
    // byte order. The integer after it already depends on that order: 1000 becomes 0x81 0xE8 0x03
    // in little-endian and 0x81 0x03 0xE8 in big-endian.
    explicit StreamBytes(bool bigEndian) : mBig(bigEndian)
    {
        Raw({0x04, 0x0B});
        Text(bigEndian ? "typedstream" : "streamtyped");
        Int(1000);
    }
    // Takes ints so that tags such as 0x84 can be listed without casts; each is cut to its low
    // byte. The appending methods return the builder, so a stream can be written as one chain.
    StreamBytes& Raw(std::initializer_list<int> bytes)
    {
        for (int b : bytes)
            mBytes.push_back(static_cast<uint8_t>(b));
        return *this;
    }
    // Characters alone, with no tag or length; the caller writes the length first.
    StreamBytes& Text(const std::string& text)
    {
        mBytes.insert(mBytes.end(), text.begin(), text.end());
        return *this;
    }
    // A new shared text: tag, length, bytes.
    StreamBytes& New(const std::string& text)
    {
        // The length goes out as a single byte, which suits the short names used here. Each call
        // also takes the next place in the table of shared texts, so adding or removing one shifts
        // the numbers that later Ref calls must use.
        Raw({0x84, static_cast<int>(text.size())});
        return Text(text);
    }
    StreamBytes& Int(int64_t value)
    {
        // One byte covers -110 to 127. Read as signed bytes, the tags 0x81 to 0x86 lie from -127
        // to -122, below that range, so a small number can never look like a tag: -5 is written as
        // 0xFB.
        if (value >= -110 && value <= 127)
            return Raw({static_cast<int>(value & 0xFF)});
        // Otherwise a tag gives the width: 0x81 for two bytes, 0x82 for four. 300 takes two and
        // 70000 takes four. Nothing wider is written, so callers must stay within 32 bits.
        const int n = value >= -32768 && value <= 32767 ? 2 : 4;
        Raw({n == 2 ? 0x81 : 0x82});
        // Big-endian begins with the highest byte and little-endian with the lowest. For 300 in
        // two bytes that is 0x01 0x2C against 0x2C 0x01.
        for (int i = 0; i < n; ++i)
            Raw({static_cast<int>((value >> (8 * (mBig ? n - 1 - i : i))) & 0xFF)});
        return *this;
    }
    // A reference to place N of a table.
    StreamBytes& Ref(int n) { return Int(n - 110); }
    const Bytes& Get() const { return mBytes; }

private:
    // Chosen once by the constructor, so the signature and the integers that follow agree on the
    // byte order.
    bool mBig;
    Bytes mBytes;
};

// An avatar coded sequentially, its twelve values in one group whose texts are objects of their
// own. Shared texts: 0 "@", 1 "IdentityAvatar", 2 "NSObject", 3 the group's types, 4 "NSString",
// 5 "+". Objects and classes: 0 the avatar, 1 its class, 2 NSObject, 3 "a", 4 NSString, 5 "c",
// 6 "s", 7 "t", 8 "g".
Bytes AvatarStream(bool bigEndian)
{
    StreamBytes s(bigEndian);
    // The text "@" announces an object. Then 0x84 opens a new object and another 0x84 a new class,
    // with its name and version; the superclass follows the same way, and 0x85, meaning none, ends
    // the chain.
    s.New("@").Raw({0x84, 0x84}).New("IdentityAvatar").Int(0).Raw({0x84}).New("NSObject").Int(0).Raw({0x85});
    // Twelve type letters for twelve values: i is an integer, @ an object and c a one-byte flag.
    // Since the group names its types up front, the objects inside it need no "@" of their own.
    s.New("ii@@@c@i@ii@").Int(7).Int(300);
    // The first text has to introduce its class in full, with Ref(2) pointing at NSObject as its
    // superclass. "+" is the type of the counted characters, and 0x86 closes the object.
    s.Raw({0x84, 0x84}).New("NSString").Int(1).Ref(2).New("+").Int(1).Text("a").Raw({0x86});
    // No object: the medium image, which must decode as absent.
    s.Raw({0x85});
    // Later texts refer back instead. Ref(4) is looked up among objects and classes and finds
    // NSString, while Ref(5) is looked up among shared texts and finds "+"; the two tables count
    // separately.
    auto text = [&s](const char* t) { s.Raw({0x84}).Ref(4).Ref(5).Int(1).Text(t).Raw({0x86}); };
    text("c");
    s.Int(1);
    text("s");
    s.Int(-5);
    text("t");
    s.Int(70000).Int(2);
    text("g");
    s.Raw({0x86});
    return s.Get();
}

// Reads with the real class table, as the sequential entry of Forms() does.
KeyedArchiveValuePtr ReadStream(const Bytes& bytes)
{
    return UnarchiveSequentialArchive(bytes, KRUVDataObjects::archiveClasses());
}

TEST(SequentialArchiveTest, AnAvatarDecodesItsTwelveValuesInOrder)
{
    // Both orders must give the same avatar. The values 300 and 70000 are the telling ones, since
    // they span several bytes.
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const KeyedArchiveValuePtr root = ReadStream(AvatarStream(bigEndian));
        ASSERT_NE(root, nullptr);
        const auto avatar = root->As<IdentityAvatar>();
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->avatarId, 7);
        EXPECT_EQ(avatar->order, 300);
        EXPECT_EQ(avatar->imageUrl, "a");
        EXPECT_EQ(avatar->imageUrlMedium, std::nullopt);
        EXPECT_EQ(avatar->imageUrlLarge, "c");
        EXPECT_TRUE(avatar->isRecent);
        EXPECT_EQ(avatar->statusName, "s");
        EXPECT_EQ(avatar->statusId, -5);
        EXPECT_EQ(avatar->typeName, "t");
        EXPECT_EQ(avatar->typeId, 70000);
        EXPECT_EQ(avatar->galleryId, 2);
        EXPECT_EQ(avatar->galleryName, "g");
    }
}

// Records read only from keyed archives read nothing from a sequential one and keep what a fresh
// record holds; one that reads both forms reads its values in its coded order. Shared texts: 0
// "@", 1 "NSArray", 2 "NSObject", 3 "i", 4 "SocialUser", 5 "IdentityUserProfile", 6 "NSString",
// 7 "+". Objects and classes: 0 the list, 1 NSArray, 2 NSObject, 3 the user, 4 its class, 5 the
// profile, 6 its class, 7 "id", 8 NSString.
TEST(SequentialArchiveTest, RecordsReadWhatTheirClassReadsSequentially)
{
    StreamBytes s(false);
    // The list's header, up to the end of its class chain. Its count and elements come next, and
    // the list stays open until the last byte.
    s.New("@").Raw({0x84, 0x84}).New("NSArray").Int(0).Raw({0x84}).New("NSObject").Int(0).Raw({0x85});
    s.New("i").Int(2);
    // The user is closed as soon as its class is named, so there is no value in it to decode.
    s.Ref(0).Raw({0x84, 0x84}).New("SocialUser").Int(0).Ref(2).Raw({0x86});
    // The profile stays open here; its values follow one by one, each led by its own type text.
    s.Ref(0).Raw({0x84, 0x84}).New("IdentityUserProfile").Int(0).Ref(2);
    // Writes the NSString class out in full, so it suits only the first text of this stream. A
    // second call would add the class and "+" to the tables again and shift the places that later
    // references count on.
    auto text = [&s](const char* t)
    {
        s.Ref(0)
            .Raw({0x84, 0x84})
            .New("NSString")
            .Int(1)
            .Ref(2)
            .New("+")
            .Int(static_cast<int>(strlen(t)))
            .Text(t)
            .Raw({0x86});
    };
    text("id");
    s.Ref(0).Raw({0x85});
    // The second text leans on the first: Ref(8) is the NSString class and Ref(7) the "+" type.
    s.Ref(0).Raw({0x84}).Ref(8).Ref(7).Int(3).Text("Ann").Raw({0x86});
    s.Ref(0).Raw({0x85});
    // The gender comes alone under the shared "i"; the last two values form one group of type
    // "@i", an absent mobile number and then -1.
    s.Ref(3).Int(1).New("@i").Raw({0x85}).Int(-1);
    // The first 0x86 closes the profile and the second the list.
    s.Raw({0x86, 0x86});
    const KeyedArchiveValuePtr root = ReadStream(s.Get());
    const auto user = root->AsList()->at(0)->As<SocialUser>();
    ASSERT_NE(user, nullptr);
    // A fresh user starts with gender 2 and an empty kastrelId. Decoding from a keyed archive
    // replaces both even when their keys are missing, as KeyedArchiveTest.cpp checks; here they
    // must survive.
    EXPECT_EQ(user->gender, 2);
    EXPECT_EQ(user->kastrelId, "");
    const auto profile = root->AsList()->at(1)->As<IdentityUserProfile>();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->qvmobileUserId, "id");
    EXPECT_EQ(profile->kastrelId, std::nullopt);
    EXPECT_EQ(profile->first_name, "Ann");
    EXPECT_EQ(profile->last_name, std::nullopt);
    EXPECT_EQ(profile->gender, 1);
    EXPECT_EQ(profile->mobileNumber, std::nullopt);
    EXPECT_EQ(profile->useRealnameAsDisplayname, -1);
}

TEST(SequentialArchiveTest, RefusesStreamsItCannotTrust)
{
    // Wraps a text in the given number of lists. The writer has to accept what the reader refuses,
    // because these bytes are built before the loop that expects the error.
    auto nested = [](int depth)
    {
        KeyedArchiveValuePtr inner = ArchiveValue({std::string("deep")});
        for (int i = 0; i < depth; ++i)
            inner = ArchiveValue({List{inner}});
        return ArchiveSequentialArchive(inner);
    };
    // Starts from a stream known to decode, so the single edit is the only reason for the refusal.
    auto edited = [](std::function<void(Bytes&)> edit)
    {
        Bytes bytes = AvatarStream(false);
        edit(bytes);
        return bytes;
    };
    // A list header: shared texts 0 "@", 1 "NSArray", 2 "NSObject"; objects 0 the list, 1 and 2
    // its classes.
    auto list = []
    {
        StreamBytes s(false);
        s.New("@").Raw({0x84, 0x84}).New("NSArray").Int(0).Raw({0x84}).New("NSObject").Int(0).Raw({0x85});
        return s;
    };
    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"another signature",
         []
         {
             // Index 2 is the first letter of the signature, after the two leading bytes.
             Bytes bytes = AvatarStream(false);
             bytes[2] = 'S';
             return bytes;
         }()},
        {"a stream cut short", edited([](Bytes& b) { b.pop_back(); })},
        {"a byte after the root object", edited([](Bytes& b) { b.push_back(0); })},
        {"a value of another type (an object where the order belongs)",
         edited(
             [](Bytes& b)
             {
                 const std::string types = "ii@@@c@i@ii@";
                 *std::search(b.begin(), b.end(), types.begin(), types.end()) = '@';
             })},
        {"an object holding more than its class reads",
         [&]
         {
             StreamBytes s = list();
             // The list declares no elements, yet an integer follows before its end: Ref(3) reuses
             // the "i" just added, and 5 is the leftover value.
             s.New("i").Int(0).Ref(3).Int(5).Raw({0x86});
             return s.Get();
         }()},
        {"a list that holds itself",
         [&]
         {
             StreamBytes s = list();
             // The element is object 0, the list itself, which is still being read at that point.
             s.New("i").Int(1).Ref(0).Ref(0).Raw({0x86});
             return s.Get();
         }()},
        {"a class where an object belongs",
         [&]
         {
             StreamBytes s = list();
             // Place 1 does exist but holds the NSArray class, so being within the table is not
             // enough.
             s.New("i").Int(1).Ref(0).Ref(1).Raw({0x86});
             return s.Get();
         }()},
        {"a reference past the table",
         [&]
         {
             StreamBytes s = list();
             // Only places 0 to 2 have been filled.
             s.New("i").Int(1).Ref(0).Ref(40).Raw({0x86});
             return s.Get();
         }()},
        {"a count larger than the stream",
         [&]
         {
             StreamBytes s = list();
             // The count fits the four-byte form and decodes without trouble; it is refused
             // because hardly any bytes follow it.
             s.New("i").Int(2000000000).Raw({0x86});
             return s.Get();
         }()},
        {"a class that is not one of the named ones",
         []
         {
             StreamBytes s(false);
             // The layout is complete, with no superclass and no values, so the name alone is the
             // ground for refusal.
             s.New("@").Raw({0x84, 0x84}).New("NSURL").Int(0).Raw({0x85, 0x86});
             return s.Get();
         }()},
        {"a text that is not UTF-8",
         []
         {
             // The text claims two bytes, 0xC3 0x28. 0xC3 opens a two-byte character, and 0x28
             // cannot continue one.
             StreamBytes s(false);
             s.New("@")
                 .Raw({0x84, 0x84})
                 .New("NSString")
                 .Int(1)
                 .Raw({0x85})
                 .New("+")
                 .Raw({0x02, 0xC3, 0x28, 0x86});
             return s.Get();
         }()},
        {"lists nested beyond the depth bound", nested(kKeyedArchiveMaxDepth)},
        {"a stream over the size bound",
         ArchiveSequentialArchive(ArchiveValue({std::string(kKeyedArchiveMaxBytes, 'a')}))},
    };
    // The label is printed on failure, since the bytes would not tell which case it was.
    for (const Case& c : cases)
        EXPECT_THROW(ReadStream(c.bytes), KeyedArchiveError) << c.what;
    // One list fewer is accepted, which pins the bound from both sides: the innermost text counts
    // as a level too.
    EXPECT_NE(ReadStream(nested(kKeyedArchiveMaxDepth - 1)), nullptr);
}

} // namespace
} // namespace Dudeza::Test
