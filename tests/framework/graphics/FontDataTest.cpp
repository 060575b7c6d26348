// The font data model: a layer's character table, the lookups by binary search, copies of
// layers and the shared, thread-safe ownership of the data.
#include "FontFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace Veze
{
namespace
{

using Test::Codes;

TEST(FontDataTest, CharacterTableGetsASpaceAndIsSetOnce)
{
    FontData data;
    FontLayer layer(&data);
    EXPECT_EQ(layer.GetCharData(L'A'), nullptr);
    EXPECT_EQ(layer.GetCharData(L' '), nullptr);

    layer.SetLayerCharacterMap({L"B", L"A"});
    EXPECT_EQ(Codes(layer), (std::vector<int>{32, 65, 66}));
    layer.SetLayerCharacterMap({L"C"});
    EXPECT_EQ(Codes(layer), (std::vector<int>{32, 65, 66}));
    ASSERT_NE(layer.GetCharData(L'B'), nullptr);
    EXPECT_EQ(layer.GetCharData(L'B')->mChar, 66);
    EXPECT_EQ(layer.GetCharData(L'C'), nullptr);
    // Characters are 16-bit in the tables: U+10041 finds A.
    EXPECT_EQ(layer.GetCharData(wchar_t(0x10041)), layer.GetCharData(L'A'));

    FontLayer withSpace(&data);
    withSpace.SetLayerCharacterMap({L"A", L" "});
    EXPECT_EQ(Codes(withSpace), (std::vector<int>{32, 65}));
}

TEST(FontDataTest, KerningLookupTakesTheLaterCharacterFirst)
{
    FontData data;
    FontLayer layer(&data);
    layer.mKerningPairs = {
        {KerningKey(L'A', L'V'), -3}, {KerningKey(L'T', L'o'), -2}, {KerningKey(0xFFFF, L'A'), 1}};
    std::sort(layer.mKerningPairs.begin(), layer.mKerningPairs.end(), CompareKerningPairs);
    ASSERT_NE(layer.LookupKerningInfo(L'V', L'A'), nullptr);
    EXPECT_EQ(layer.LookupKerningInfo(L'V', L'A')->mOffset, -3);
    EXPECT_EQ(layer.LookupKerningInfo(L'A', L'V'), nullptr);
    EXPECT_EQ(layer.LookupKerningInfo(L'o', L'T')->mOffset, -2);
    // Keys compare unsigned: a first character of 0xFFFF sorts last and is still found.
    ASSERT_NE(layer.LookupKerningInfo(L'A', wchar_t(0xFFFF)), nullptr);
    EXPECT_EQ(layer.LookupKerningInfo(L'A', wchar_t(0xFFFF))->mOffset, 1);
}

TEST(FontDataTest, CopiedLayersOwnTheirTablesAndShareTheImage)
{
    FontData data;
    Image image;
    SharedImage entry;
    entry.mImage = &image;
    FontLayer layer(&data);
    layer.mImage = SharedImageRef(&entry);
    layer.SetLayerCharacterMap({L"A"});
    layer.mRequiredTags = {"BOLD"};
    layer.mExtendedInfo[L"k"] = L"v";
    {
        FontLayer copy = layer;
        EXPECT_EQ(entry.mRefCount, 2);
        copy.GetCharData(L'A')->mWidth = 9;
        EXPECT_EQ(layer.GetCharData(L'A')->mWidth, 0);
        EXPECT_EQ(copy.mRequiredTags, layer.mRequiredTags);
        EXPECT_EQ(copy.mExtendedInfo, layer.mExtendedInfo);
        EXPECT_EQ(copy.GetImage(), &image);
    }
    EXPECT_EQ(entry.mRefCount, 1);
}

TEST(FontDataTest, LastReferenceDeletesTheDataWithItsImageReferences)
{
    Image image;
    SharedImage entry;
    entry.mImage = &image;
    auto* data = new FontData();
    data->mInitialized = true;
    data->mLayers.emplace_back(data).mImage = SharedImageRef(&entry);
    data->Ref();
    data->Ref();
    data->DeRef();
    EXPECT_EQ(entry.mRefCount, 1);
    data->DeRef(); // deletes; the sanitizer build catches a leak or a double delete
    EXPECT_EQ(entry.mRefCount, 0);
}

// Fonts are duplicated on the loading thread while the main thread makes and drops its own.
TEST(FontDataTest, DuplicatesOnManyThreadsKeepTheCountExact)
{
    FontData* shared = nullptr;
    {
        ImageFont original(Veze::Test::kNoApp, std::string("none"));
        shared = original.mFontData;
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back(
                [&original]
                {
                    for (int i = 0; i < 2000; ++i)
                        delete original.Duplicate();
                });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(shared->mRefCount.load(), 1);
    }
}

} // namespace
} // namespace Veze
