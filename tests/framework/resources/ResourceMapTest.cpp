// Reading the binary resource map files: the format field by field, duplicates, unknown atlases
// and the files that end early or break their records.
#include "framework/resources/ResourceManager.h"
#include "tests/framework/resources/TestResourceHost.h"
#include "tools/resources/ResourceMapWriter.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

using Test::TestResourceHost;

// Copies by iterator range, so the zero bytes that make up much of a map file survive. Building
// the string from a C string would stop at the first of them.
std::string ToString(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Puts map files into the test host, lets the manager read them and then inspects the manager's
// tables directly. A test adds just the files it needs, because a map that was not added reads as
// nothing and prints nothing.
class ResourceMapTest : public ::testing::Test
{
protected:
    void WriteMap(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        mHost.AddFile("data_res/hd/" + name, ToString(bytes));
    }
    // Returns what the reader printed, since broken map records are reported on standard output
    // and not by an exception. GoogleTest allows one capture of the stream at a time, so the
    // capture is closed here before the text is compared.
    std::string ReadWithOutput()
    {
        testing::internal::CaptureStdout();
        mManager.ReadAllMaps();
        return testing::internal::GetCapturedStdout();
    }
    // Lists a group's record ids in the order they were added. Group names ignore case, so "g"
    // finds "G". The operator[] creates an empty group for a new name, so a test that wants to
    // prove a group absent has to use count instead.
    std::vector<std::string> GroupIds(const std::string& group)
    {
        std::vector<std::string> ids;
        for (const BaseRes* record : mManager.mResGroupMap[group])
            ids.push_back(record->mId);
        return ids;
    }

    // The host is declared before the manager because the manager is given its address. Members
    // are destroyed in reverse order, so the host also outlives the manager.
    TestResourceHost mHost;
    ResourceManager mManager{nullptr, &mHost};
};

// Builds a record with its header fields filled. Image records, and the atlas records derived from
// them, also get one row and one column, since the reader refuses a picture without cels. The if
// constexpr drops that line for records that are not pictures, so they need no such fields to
// compile.
template <typename Record>
std::unique_ptr<Record> Make(const std::string& id, const std::string& group, const std::string& path = "p")
{
    auto record = std::make_unique<Record>();
    record->mId = id;
    record->mResGroup = group;
    record->mPath = path;
    if constexpr (std::is_base_of_v<ImageRes, Record>)
        record->mRows = record->mCols = 1;
    return record;
}

TEST_F(ResourceMapTest, TheSoundRecordExampleIsWrittenAndReadByteForByte)
{
    // Little-endian layout: the record count 1, the kind 1, then "S", "G" and "p", each behind a
    // 16-bit length, and the flag byte. After them come the sound id -1, the volume 1.0 as a
    // 64-bit double, the pan 0 and the end mark 0xFFAABBCC. That is 4 + 4 + 3 + 3 + 3 + 1 + 4 + 8
    // + 4 + 4 = 38 bytes.
    const uint8_t example[] = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x53, 0x01, 0x00,
                               0x47, 0x01, 0x00, 0x70, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0xF0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0xCC, 0xBB, 0xAA, 0xFF};
    ASSERT_EQ(sizeof(example), 38u);
    const auto soundRecord = Make<SoundRes>("S", "G");
    SoundRes& sound = *soundRecord;
    sound.mVolume = 1.0;
    ResourceMapWriter writer;
    writer.AddSound(sound);
    // Comparing the writer with fixed bytes pins the format itself. A round trip alone would still
    // pass if writer and reader changed in the same way.
    EXPECT_EQ(writer.GetBytes(), std::vector<uint8_t>(example, example + sizeof(example)));

    WriteMap("soundMap.dat", writer.GetBytes());
    EXPECT_EQ(ReadWithOutput(), "");
    ASSERT_EQ(mManager.mSoundMap.count("S"), 1u);
    const SoundRes* read = static_cast<const SoundRes*>(mManager.mSoundMap["S"].get());
    EXPECT_EQ(read->mType, ResType_Sound);
    EXPECT_EQ(read->mResGroup, "G");
    EXPECT_EQ(read->mPath, "p");
    EXPECT_FALSE(read->mFromProgram);
    // The four 0xFF bytes come back as a signed -1, which is also what a new SoundRes holds, as
    // the writer took it from an untouched field.
    EXPECT_EQ(read->mSoundId, -1);
    EXPECT_EQ(read->mVolume, 1.0);
    EXPECT_EQ(read->mPan, 0);
    EXPECT_EQ(GroupIds("g"), std::vector<std::string>{"S"});
}

TEST_F(ResourceMapTest, EveryKindReadsBackWhatWasWritten)
{
    const auto imageRecord = Make<ImageRes>("IMAGE_A", "Game", "images/a");
    ImageRes& image = *imageRecord;
    image.mFromProgram = true;
    image.mAlphaImage = "alpha";
    image.mAlphaGridImage = "grid";
    image.mVariant = "v";
    image.mUseAlpha = image.mR5G6B5 = image.mMinSubdivide = true;
    image.mRows = 2;
    image.mCols = 3;
    image.mAlphaColor = 0x00FF00FF;
    image.mAnimInfo.mAnimType = AnimInfo::AnimType_Loop;
    image.mAnimInfo.mFrameDelay = 4;
    image.mAnimInfo.mNumCels = 3;
    image.mAnimInfo.mTotalAnimTime = 12;
    const auto atlasRecord = Make<AtlasRes>("ATLAS", "Game", "images/atlas");
    AtlasRes& atlas = *atlasRecord;
    atlas.mRows = atlas.mCols = 1;
    const auto fontRecord = Make<FontRes>("FONT_A", "Game", "fonts/a");
    FontRes& font = *fontRecord;
    font.mImagePath = "fonts/a.png";
    font.mTags = "a, b";
    font.mBold = font.mShadow = true;
    font.mSize = 12;
    const auto entryRecord = Make<AtlasImageRes>("IMAGE_E", "Game", "");
    AtlasImageRes& entry = *entryRecord;
    entry.mX = 1;
    entry.mY = 2;
    entry.mWidth = 3;
    entry.mHeight = 4;
    entry.mRows = 1;
    entry.mCols = 2;
    entry.mAnimType = 2;
    entry.mFrameDelay = 5;
    entry.mBeginDelay = 6;
    entry.mEndDelay = 7;
    // The negative delay shows that list elements keep their sign through the unsigned 32-bit
    // fields of the file.
    entry.mPerFrameDelay = {8, -9};
    entry.mFrameMap = {1, 0};

    // Each kind needs a writer of its own, because a file starts with one count for its records
    // and the reader refuses a record whose kind does not belong to that file's table.
    ResourceMapWriter images, fonts, atlases, entries;
    images.AddImage(image);
    fonts.AddFont(font);
    atlases.AddAtlas(atlas);
    // An entry does not store its atlas as a pointer in the file. The writer takes the atlas id,
    // and the reader looks it up in the atlas table, which therefore has to be filled first.
    entries.AddAtlasEntry(entry, "ATLAS");
    WriteMap("imageMap.dat", images.GetBytes());
    WriteMap("fontMap.dat", fonts.GetBytes());
    WriteMap("atlasMap.dat", atlases.GetBytes());
    WriteMap("atlasImageMap.dat", entries.GetBytes());
    EXPECT_EQ(ReadWithOutput(), "");

    const ImageRes* i = static_cast<const ImageRes*>(mManager.mImageMap.at("IMAGE_A").get());
    EXPECT_EQ(i->mPath, "images/a");
    EXPECT_TRUE(i->mFromProgram);
    EXPECT_EQ(i->mAlphaImage, "alpha");
    EXPECT_EQ(i->mAlphaGridImage, "grid");
    EXPECT_EQ(i->mVariant, "v");
    EXPECT_TRUE(i->mUseAlpha && i->mR5G6B5 && i->mMinSubdivide);
    // The flags left unset are checked as well, so a flag written in one position and read from
    // another would show.
    EXPECT_FALSE(i->mAllowPalette || i->mA4R4G4B4 || i->mA8R8G8B8 || i->mA1R5G5B5 || i->mDDSurface ||
                 i->mNoBits);
    EXPECT_EQ(i->mRows, 2);
    EXPECT_EQ(i->mCols, 3);
    EXPECT_EQ(i->mAlphaColor, 0x00FF00FFu);
    EXPECT_EQ(i->mAnimInfo.mAnimType, AnimInfo::AnimType_Loop);
    EXPECT_EQ(i->mAnimInfo.mFrameDelay, 4);
    EXPECT_EQ(i->mAnimInfo.mNumCels, 3);
    EXPECT_EQ(i->mAnimInfo.mTotalAnimTime, 12);

    const FontRes* f = static_cast<const FontRes*>(mManager.mFontMap.at("FONT_A").get());
    EXPECT_EQ(f->mImagePath, "fonts/a.png");
    EXPECT_EQ(f->mTags, "a, b");
    EXPECT_TRUE(f->mBold && f->mShadow);
    EXPECT_FALSE(f->mSysFont || f->mItalic || f->mUnderline);
    EXPECT_EQ(f->mSize, 12);
    // Reading a map fills in the description; no font object exists for it yet.
    EXPECT_EQ(f->mFont, nullptr);

    AtlasRes* a = static_cast<AtlasRes*>(mManager.mAtlasMap.at("ATLAS").get());
    EXPECT_EQ(a->mType, ResType_Atlas);
    const AtlasImageRes* e = static_cast<const AtlasImageRes*>(mManager.mAtlasImageMap.at("IMAGE_E").get());
    EXPECT_EQ(std::vector<int>({e->mX, e->mY, e->mWidth, e->mHeight, e->mRows, e->mCols, e->mAnimType,
                                e->mFrameDelay, e->mBeginDelay, e->mEndDelay}),
              std::vector<int>({1, 2, 3, 4, 1, 2, 2, 5, 6, 7}));
    EXPECT_EQ(e->mPerFrameDelay, (std::vector<int>{8, -9}));
    EXPECT_EQ(e->mFrameMap, (std::vector<int>{1, 0}));
    // The link runs both ways: the entry points to its atlas and the atlas lists the entry. Both
    // are plain pointers to records owned by the manager's tables.
    EXPECT_EQ(e->mAtlas, a);
    EXPECT_EQ(a->mEntries, std::list<AtlasImageRes*>{const_cast<AtlasImageRes*>(e)});

    // Within a group, images come first, then fonts, atlases and atlas entries.
    EXPECT_EQ(GroupIds("GAME"), (std::vector<std::string>{"IMAGE_A", "FONT_A", "ATLAS", "IMAGE_E"}));
}

// A duplicate is the same id, case included, within one table. The second SOUND_A is reported and
// dropped, while "sound_a" is a different id and the image SOUND_A lives in another table. An
// entry whose atlas is unknown is reported too, but kept.
TEST_F(ResourceMapTest, DuplicatesAndUnknownAtlasesAreReported)
{
    ResourceMapWriter sounds;
    sounds.AddSound(*Make<SoundRes>("SOUND_A", "One", "first"));
    sounds.AddSound(*Make<SoundRes>("SOUND_A", "Two", "second"));
    sounds.AddSound(*Make<SoundRes>("sound_a", "one"));
    WriteMap("soundMap.dat", sounds.GetBytes());
    ResourceMapWriter images;
    images.AddImage(*Make<ImageRes>("SOUND_A", "One"));
    WriteMap("imageMap.dat", images.GetBytes());
    ResourceMapWriter entries;
    entries.AddAtlasEntry(*Make<AtlasImageRes>("IMAGE_LOST", "One"), "NO_ATLAS");
    WriteMap("atlasImageMap.dat", entries.GetBytes());

    EXPECT_EQ(ReadWithOutput(), "___________ERROR: resource already defined SOUND_A: \n"
                                "ERROR: no parent Atlas for res IMAGE_LOST: \n");
    // The first definition wins; the dropped one does not overwrite its path.
    EXPECT_EQ(mManager.mSoundMap.at("SOUND_A")->mPath, "first");
    EXPECT_EQ(mManager.mSoundMap.size(), 2u);
    EXPECT_EQ(mManager.mImageMap.size(), 1u);
    // The group "Two" was named by the dropped record alone, so it must not come into being. The
    // check uses count, which unlike operator[] does not insert.
    EXPECT_EQ(mManager.mResGroupMap.count("Two"), 0u);
    // The image file is read before the sound file.
    EXPECT_EQ(GroupIds("One"), (std::vector<std::string>{"SOUND_A", "SOUND_A", "sound_a", "IMAGE_LOST"}));
    EXPECT_EQ(static_cast<AtlasImageRes*>(mManager.mAtlasImageMap.at("IMAGE_LOST").get())->mAtlas, nullptr);

    // Reading the same files again reports every record and changes nothing.
    const std::string again = ReadWithOutput();
    // On the second reading the lost entry counts as a duplicate, because the first reading kept
    // it despite its missing atlas.
    EXPECT_NE(again.find("already defined IMAGE_LOST"), std::string::npos);
    EXPECT_EQ(GroupIds("One").size(), 4u);
    EXPECT_EQ(mManager.mSoundMap.size(), 2u);
}

// A picture record is empty until its reader fills it: no cel grid, no alpha colour, no flag and
// no animation; the map reader refuses one written as it was made.
TEST_F(ResourceMapTest, ANewPictureRecordHasNoCelsUntilItsReaderSetsThem)
{
    const ImageRes image;
    const AtlasRes atlas;
    // The cast gives both list elements the type const ImageRes*, without which the list's element
    // type could not be deduced.
    for (const ImageRes* record : {&image, static_cast<const ImageRes*>(&atlas)})
    {
        EXPECT_EQ(record->mRows, 0);
        EXPECT_EQ(record->mCols, 0);
        EXPECT_EQ(record->mAlphaColor, 0u);
        EXPECT_EQ(record->mAnimInfo.mAnimType, AnimInfo::AnimType_None);
        EXPECT_FALSE(record->mUseAlpha || record->mAllowPalette || record->mA4R4G4B4 || record->mA8R8G8B8 ||
                     record->mR5G6B5 || record->mA1R5G5B5 || record->mDDSurface || record->mNoBits ||
                     record->mMinSubdivide);
    }
    // Built by hand and not through Make, which would set one row and one column and so hide the
    // refusal.
    ImageRes unfilled;
    unfilled.mId = "IMAGE_UNFILLED";
    unfilled.mResGroup = "G";
    ResourceMapWriter images;
    images.AddImage(unfilled);
    WriteMap("imageMap.dat", images.GetBytes());
    EXPECT_EQ(ReadWithOutput(), "___________ERROR: image without cels IMAGE_UNFILLED: \n");
}

TEST_F(ResourceMapTest, RecordsOfAnotherKindAndPicturesWithoutCelsAreRefused)
{
    // A font record in the image table would be taken for an image by the lookups; a picture
    // of no rows or columns divides its width by zero when it is drawn. Reading goes on after.
    ResourceMapWriter images;
    // The writer accepts any kind, so it can produce a file whose records do not match its table.
    images.AddFont(*Make<FontRes>("FONT_IN_IMAGES", "G"));
    auto noRows = Make<ImageRes>("IMAGE_NO_ROWS", "G");
    noRows->mRows = 0;
    images.AddImage(*noRows);
    auto negativeCols = Make<ImageRes>("IMAGE_NEGATIVE_COLS", "G");
    negativeCols->mCols = -3;
    images.AddImage(*negativeCols);
    images.AddImage(*Make<ImageRes>("IMAGE_OK", "G"));
    WriteMap("imageMap.dat", images.GetBytes());
    ResourceMapWriter fonts;
    fonts.AddSound(*Make<SoundRes>("SOUND_IN_FONTS", "G"));
    WriteMap("fontMap.dat", fonts.GetBytes());

    // The messages follow the reading order, image map first and then font map. A refused record
    // is still read to its end, which is what lets IMAGE_OK after it be found.
    EXPECT_EQ(ReadWithOutput(), "___________ERROR: resource of another kind in its table FONT_IN_IMAGES: \n"
                                "___________ERROR: image without cels IMAGE_NO_ROWS: \n"
                                "___________ERROR: image without cels IMAGE_NEGATIVE_COLS: \n"
                                "___________ERROR: resource of another kind in its table SOUND_IN_FONTS: \n");
    EXPECT_EQ(GroupIds("G"), std::vector<std::string>{"IMAGE_OK"});
    // A refused record never reached the table, so the throwing lookup raises its error and the
    // plain one answers null.
    EXPECT_THROW(mManager.GetFontThrow("SOUND_IN_FONTS"), ResourceManagerException);
    EXPECT_EQ(mManager.GetFont("SOUND_IN_FONTS"), nullptr);

    // A record put in the wrong table by other means is still not taken for the table's kind.
    mManager.mFontMap["IMAGE_OK"] = Make<ImageRes>("IMAGE_OK", "G");
    // The id is present in the font table here, so the null answer shows that the lookup checks
    // the record's kind and does not rely on the table it was found in.
    EXPECT_EQ(mManager.GetFont("IMAGE_OK"), nullptr);
    EXPECT_THROW(mManager.GetFontThrow("IMAGE_OK"), ResourceManagerException);
}

// The file is put together field by field to place a zero byte inside an id. The reader has to
// consume the full stated length of 5, or the fields after it would be read from the wrong place,
// yet the id it keeps is "AB".
TEST_F(ResourceMapTest, StringsAreCutAtTheirFirstZeroByte)
{
    std::vector<uint8_t> bytes;
    ResourceMapWriter::PutU32(bytes, 1);
    ResourceMapWriter::PutU32(bytes, ResType_Sound);
    // The explicit length 5 keeps the embedded zero and the "CD" after it; without it the
    // std::string would end at "AB".
    ResourceMapWriter::PutString(bytes, std::string("AB\0CD", 5));
    ResourceMapWriter::PutString(bytes, "");
    ResourceMapWriter::PutString(bytes, "");
    ResourceMapWriter::PutFlag(bytes, false);
    // The rest of a sound record: sound id, volume, pan and the end mark.
    ResourceMapWriter::PutU32(bytes, uint32_t(-1));
    ResourceMapWriter::PutF64(bytes, -1.0);
    ResourceMapWriter::PutU32(bytes, 0);
    ResourceMapWriter::PutU32(bytes, ResourceMapWriter::kEndMark);
    WriteMap("soundMap.dat", bytes);
    EXPECT_EQ(ReadWithOutput(), "");
    ASSERT_EQ(mManager.mSoundMap.count("AB"), 1u);
    EXPECT_EQ(mManager.mSoundMap.at("AB")->mResGroup, "");
}

// Files that end early or carry an over-long string or list stop there and keep the records read
// completely before; a broken end mark is reported, its record kept, and reading goes on.
TEST_F(ResourceMapTest, ABrokenFileStopsAndKeepsTheRecordsBefore)
{
    ResourceMapWriter two;
    two.AddSound(*Make<SoundRes>("SOUND_A", "G"));
    two.AddSound(*Make<SoundRes>("SOUND_B", "G"));
    const std::vector<uint8_t> good = two.GetBytes();
    // Both records have ids, groups and paths of equal length, so they are equally long. With 84
    // bytes in total, (84 - 4) / 2 + 4 = 44 is the offset just past the first record, the leading
    // 4 being the count.
    const size_t firstEnd = (good.size() - 4) / 2 + 4;

    // Cuts into the second record's end mark. Its fields are complete, but without a whole mark
    // the record is not kept.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 3);
    std::vector<uint8_t> badMark = good;
    // Changes the last byte of the first record's end mark, at offset 43. The mark has its full
    // length, so the reader still knows where the next record starts.
    badMark[firstEnd - 1] = 0;
    std::vector<uint8_t> longString(good.begin(), good.begin() + long(firstEnd));
    // The count still says 2, so the reader goes on to this record. Its id claims 256 bytes, one
    // more than the limit of 255; 300 bytes follow, so the length itself and not the end of the
    // file stops the reading.
    ResourceMapWriter::PutU32(longString, ResType_Sound);
    ResourceMapWriter::PutU16(longString, 256);
    longString.insert(longString.end(), 300, 'x');
    std::vector<uint8_t> hugeCount = good;
    // Turns the count from 2 into 0x0000FFFF, or 65535, so the reader runs out of bytes after the
    // two real records.
    hugeCount[0] = 0xFF;
    hugeCount[1] = 0xFF;

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<std::string> ids;
        std::string output;
    } cases[] = {
        {"truncated", truncated, {"SOUND_A"}, ""},
        {"bad end mark",
         badMark,
         {"SOUND_A", "SOUND_B"},
         "___________ERROR: magic not read correctly SOUND_A: \n"},
        {"string over 255 bytes", longString, {"SOUND_A"}, ""},
        {"count beyond the records", hugeCount, {"SOUND_A", "SOUND_B"}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case has its own host and manager, so that no record from an earlier case counts as
        // a duplicate or adds to the ids.
        TestResourceHost host;
        ResourceManager manager(nullptr, &host);
        host.AddFile("data_res/hd/soundMap.dat", ToString(c.bytes));
        testing::internal::CaptureStdout();
        manager.ReadAllMaps();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        std::vector<std::string> ids;
        for (const auto& [id, record] : manager.mSoundMap)
            ids.push_back(id);
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(ResourceMapTest, AListLongerThanTheFileStopsBeforeAllocating)
{
    ResourceMapWriter entries;
    entries.AddAtlasEntry(*Make<AtlasImageRes>("IMAGE_E", "G"), "");
    std::vector<uint8_t> bytes = entries.GetBytes();
    // The per-frame delay count follows the header and ten integers.
    const size_t countAt = 4 + 4 + (2 + 7) + (2 + 1) + (2 + 1) + 1 + 40;
    ASSERT_EQ(bytes[countAt], 0);
    // Sets the highest byte of the little-endian count, which makes it 0x7F000000, over two
    // billion elements. Left unchecked, it would ask for that much memory before the first missing
    // element was noticed.
    bytes[countAt + 3] = 0x7F;
    WriteMap("atlasImageMap.dat", bytes);
    EXPECT_EQ(ReadWithOutput(), "");
    EXPECT_TRUE(mManager.mAtlasImageMap.empty());
}

TEST_F(ResourceMapTest, EmptyCountsUnknownKindsAndMissingFilesReadNothing)
{
    // The count is read as signed: -5 is stored as 0xFFFFFFFB and must end the loop at once, not
    // run for billions of records.
    for (int32_t count : {0, -5})
    {
        std::vector<uint8_t> bytes;
        ResourceMapWriter::PutU32(bytes, uint32_t(count));
        ResourceMapWriter::PutU32(bytes, 0);
        WriteMap("imageMap.dat", bytes);
        ReadWithOutput();
        EXPECT_TRUE(mManager.mImageMap.empty());
    }
    // A record of an unknown kind is only a header; reading goes on after it.
    std::vector<uint8_t> bytes;
    ResourceMapWriter::PutU32(bytes, 2);
    ResourceMapWriter::PutU32(bytes, 9);
    ResourceMapWriter::PutString(bytes, "ODD");
    ResourceMapWriter::PutString(bytes, "G");
    ResourceMapWriter::PutString(bytes, "p");
    ResourceMapWriter::PutFlag(bytes, false);
    ResourceMapWriter sound;
    sound.AddSound(*Make<SoundRes>("SOUND_A", "G"));
    const std::vector<uint8_t> record = sound.GetBytes();
    // Appends the sound record without its file's own 4-byte count, as the count of 2 written
    // above already covers it. The unknown record has no end mark, so the sound's kind field must
    // follow its flag directly.
    bytes.insert(bytes.end(), record.begin() + 4, record.end());
    WriteMap("soundMap.dat", bytes);
    ReadWithOutput();
    EXPECT_EQ(mManager.mSoundMap.size(), 1u);
    EXPECT_EQ(mManager.mSoundMap.count("SOUND_A"), 1u);
    EXPECT_TRUE(mManager.mFontMap.empty());
}

} // namespace
} // namespace Veze
