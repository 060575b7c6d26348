/*
 * Checks that a throwing lookup on an empty ResourceManager records its message, raises it as a
 * ResourceManagerException, and that this first message outlives later failures, whether they come
 * from another lookup or from a direct call to Fail.
 */
#include "framework/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace Veze
{
namespace
{

TEST(ResourceManagerTest, ALookupThatCannotAnswerRecordsItsFirstFailureAndThrows)
{
    struct Case
    {
        std::function<void(ResourceManager&)> lookup;
        // The same text is expected from the exception and from GetErrorText. An atlas entry
        // lookup reports "Image resource", just as a plain image lookup does.
        const char* text;
    } cases[] = {
        {[](ResourceManager& m) { m.GetImageThrow("IMAGE_BALL"); }, "Image resource not found: IMAGE_BALL"},
        {[](ResourceManager& m) { m.GetAtlasThrow("IMAGE_BOARD"); }, "Atlas resource not found: IMAGE_BOARD"},
        {[](ResourceManager& m) { m.GetFontThrow("FONT_BONK"); }, "Font resource not found: FONT_BONK"},
        {[](ResourceManager& m) { m.GetSoundThrow("SOUND_AAH"); }, "Sound resource not found: SOUND_AAH"},
        {[](ResourceManager& m) { m.GetAtlasImageThrow("IMAGE_HAT"); },
         "Image resource not found: IMAGE_HAT"},
    };
    for (const auto& c : cases)
    {
        // A fresh manager per case is needed because the first failure sticks.
        ResourceManager manager;
        EXPECT_FALSE(manager.HadError());
        try
        {
            c.lookup(manager);
            ADD_FAILURE() << "no exception for " << c.text;
        }
        catch (const ResourceManagerException& e)
        {
            EXPECT_STREQ(e.what(), c.text);
        }
        EXPECT_TRUE(manager.HadError());
        EXPECT_EQ(manager.GetErrorText(), c.text);

        // A later failure keeps the first text, and the exception carries it.
        EXPECT_THROW(manager.GetSoundThrow("SOUND_OTHER"), ResourceManagerException);
        EXPECT_EQ(manager.GetErrorText(), c.text);
        // Fail answers false even when its own text is dropped.
        EXPECT_FALSE(manager.Fail("again"));
        EXPECT_EQ(manager.GetErrorText(), c.text);
    }
}

} // namespace
} // namespace Veze
