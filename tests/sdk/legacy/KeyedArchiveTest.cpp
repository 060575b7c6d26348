// The reader of the predecessor's keyed archives: its records decoded from archives the tests
// write, the archives it refuses, and the loader of the predecessor's user record.
#include "sdk/legacy/KeyedArchive.h"
#include "framework/platform/host/NativeServices.h"
#include "sdk/core/DudezaUtility.h"
#include "sdk/legacy/KRUVDataObjects.h"
#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/KeyedArchiveWriter.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <functional>

namespace Dudeza::Test
{
namespace
{

using Writer = Veze::Test::KeyedArchiveWriter;

// Takes the shipped class table, so these tests also cover which class names it admits.
KeyedArchiveValuePtr Read(const std::vector<uint8_t>& bytes)
{
    return UnarchiveKeyedArchive(bytes, KRUVDataObjects::archiveClasses());
}

// Decodes one archive holding a user's core record, a cache entry and a second social user,
// covering present, missing and converted values across the nested records.
TEST(KeyedArchiveTest, RecordsDecodeTheirKeyedValues)
{
    Writer w;
    // Children are added before whatever refers to them. The id is a number object made with
    // w.Number, because a message keeps its id as an object and not as a plain integer.
    const Writer::Ref message =
        w.Instance("IAMessage", {{"id", w.Number(7)}, {"title", w.Text("Grüße 🎯")}, {"but1", w.Text("OK")}});
    // Used under two keys of the record below, to check that sharing survives decoding.
    const Writer::Ref events = w.List({w.Text("a"), w.Text("b")});
    // No "dmgId"; "marketOpt" a number; the password present but never read.
    const Writer::Ref info = w.Instance("CoreUserInfo", {{"qvuid", w.Text("4242")},
                                                         {"passcode", w.Text("hunter2")},
                                                         {"appVersion", w.Text("1.2")},
                                                         {"marketOpt", w.Number(1)},
                                                         {"appSellId", w.Real(-3.9)},
                                                         {"userLoggingDisabled", w.Boolean(true)},
                                                         {"listUpdatedTime", w.Date(86400.5)},
                                                         {"ageGateDateOfBirthYearMonth", w.Text("199012")},
                                                         {"disabledEvents", events},
                                                         {"excludedMessages", events},
                                                         {"messages", w.List({message})}});
    // A bare int64_t is stored in the field itself, while w.Text gives a reference to an object.
    // Which of the two a key needs depends on how the class reads it, and the refusals below test
    // the mix-up.
    const Writer::Ref profile =
        w.Instance("IdentityUserProfile", {{"firstname", w.Text("Ann")}, {"gender", int64_t{1}}});
    const Writer::Ref user = w.Instance(
        "SocialUser", {{"score", 12.9},
                       {"rank", int64_t{3}},
                       {"username", w.Text("ann")},
                       {"profile", profile},
                       {"gamesOwned", w.List({w.Instance("GameInfo", {
                                                                         {"m_sellId", int64_t{1234}},
                                                                         {"m_isChallengeable", true},
                                                                     })})}});
    // The negative twin of the score above: 12.9 becomes 12 and -12.9 becomes -12, which tells
    // cutting towards zero from rounding down.
    const Writer::Ref lower = w.Instance("SocialUser", {{"score", -12.9}});
    const Writer::Ref entry = w.Instance("KRUVCacheEntry", {{"data", user}, {"updateTimeStamp", w.Date(5)}});
    const KeyedArchiveValuePtr root = Read(w.Finish(w.List({info, entry, lower})));
    ASSERT_NE(root, nullptr);
    const KeyedArchiveValue::List& items = *root->AsList();
    // Asserted before any indexing, so a short list ends the test instead of reading past its end.
    ASSERT_EQ(items.size(), 3u);

    const auto core = items[0]->As<CoreUserInfo>();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->m_QVUID, "4242");
    EXPECT_EQ(core->m_AppVersion, "1.2");
    EXPECT_EQ(core->m_AgeGateDateOfBirthYearMonth, "199012");
    // A missing number reads as 0, just as a missing flag reads as false and a missing text as
    // absent.
    EXPECT_EQ(core->m_iDMGId, 0);
    // A real object asked for as an integer loses its fraction towards zero, from -3.9 to -3.
    EXPECT_EQ(core->m_iAppSellId, -3);
    // Archived as the number 1 and not as a bool; the decoder accepts either for a flag.
    EXPECT_TRUE(core->m_bMarketOpt);
    EXPECT_TRUE(core->m_bUserLoggingDisabled);
    EXPECT_FALSE(core->m_bAppLoggingDisabled);
    EXPECT_EQ(core->m_Email, std::nullopt);
    ASSERT_TRUE(core->m_ListLastUpdatedTime.has_value());
    EXPECT_EQ(core->m_ListLastUpdatedTime->mSeconds, 86400.5);
    // One archived list referred to twice is one object.
    EXPECT_EQ(core->m_DisabledEvents, core->m_ExcludedMessageIds);
    ASSERT_NE(core->m_Messages, nullptr);
    const auto iaMessage = core->m_Messages->AsList()->at(0)->As<IAMessage>();
    ASSERT_NE(iaMessage, nullptr);
    EXPECT_EQ(iaMessage->mTitle, "Grüße 🎯");
    EXPECT_EQ(iaMessage->mBut1Title, "OK");
    EXPECT_EQ(iaMessage->mBut2Title, std::nullopt);

    const auto cached = items[1]->As<KRUVCacheEntry>();
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->mUpdateTimeStamp->mSeconds, 5.0);
    const auto social = cached->mData->As<SocialUser>();
    ASSERT_NE(social, nullptr);
    EXPECT_EQ(social->score, 12);
    EXPECT_EQ(items[2]->As<SocialUser>()->score, -12);
    EXPECT_EQ(social->rank, 3);
    EXPECT_EQ(social->username, "ann");
    // Decoding sets every field, so missing keys replace what a fresh record starts with.
    EXPECT_EQ(social->kastrelId, std::nullopt);
    // A fresh user starts at 2, so this 0 shows that decoding wrote the field although its key is
    // missing.
    EXPECT_EQ(social->gender, 0);
    ASSERT_NE(social->profile, nullptr);
    EXPECT_EQ(social->profile->first_name, "Ann");
    EXPECT_EQ(social->profile->gender, 1);
    const auto game = social->gamesOwned->AsList()->at(0)->As<GameInfo>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->m_sellId, 1234);
    EXPECT_TRUE(game->m_isChallengeable);
}

TEST(KeyedArchiveTest, RefusesArchivesItCannotTrust)
{
    // The archive is a function, so each one is built only when its turn in the loop comes, and
    // the checks inside it run then too.
    struct Case
    {
        const char* what;
        std::function<std::vector<uint8_t>()> archive;
    };
    const std::vector<Case> cases = {
        {"a class that is not one of the named ones",
         []
         {
             Writer w;
             return w.Finish(w.List({w.Instance("NSURL", {{"NS.relative", w.Text("https://x")}})}));
         }},
        {"a list that holds itself",
         []
         {
             Writer w;
             // Next() tells the reference that the next added object will get. The list must
             // therefore be that very next object, or it would point at something else and not at
             // itself.
             const Writer::Ref self = w.Next();
             return w.Finish(w.List({self}));
         }},
        {"lists nested beyond the depth bound",
         []
         {
             Writer w;
             Writer::Ref inner = w.Text("deep");
             // The text at the centre makes one level more than the number of lists, which is what
             // takes this over the bound.
             for (int i = 0; i < kKeyedArchiveMaxDepth; ++i)
                 inner = w.List({inner});
             return w.Finish(inner);
         }},
        {"a reference past the object table",
         []
         {
             Writer w;
             // Made by hand, since the writer would not give out a reference to an object it never
             // added.
             return w.Finish(w.List({Writer::Ref{9999}}));
         }},
        {"a number where an object belongs",
         []
         {
             Writer w;
             // The user id is read as a text object, but here the field holds an integer in place.
             return w.Finish(w.Instance("CoreUserInfo", {{"qvuid", int64_t{5}}}));
         }},
        {"an object where a number belongs",
         []
         {
             Writer w;
             // The reverse mix-up: the score is read in place, as in the first test, but w.Real
             // makes it a reference to an object.
             return w.Finish(w.Instance("SocialUser", {{"score", w.Real(1)}}));
         }},
        {"another archiver",
         []
         {
             Writer w;
             // The second argument replaces the archiver's name in the finished file; the content
             // itself is ordinary.
             return w.Finish(w.Text("x"), "NSArchiver");
         }},
        {"a byte missing in the middle",
         []
         {
             Writer w;
             std::vector<uint8_t> bytes = w.Finish(w.Text("x"));
             // Everything after the gap moves down by one, while the offsets kept at the end of
             // the file still give the old places.
             bytes.erase(bytes.begin() + 20);
             return bytes;
         }},
        {"a count larger than the file",
         []
         {
             Writer w;
             // Twenty characters do not fit the marker's four-bit length, so the text carries a
             // separate count, which the edit below can enlarge.
             std::vector<uint8_t> bytes = w.Finish(w.Text(std::string(20, 'a')));
             // After "$null" (6 bytes) the text's marker, its count's marker, then the count:
             // 2^62 bytes.
             EXPECT_EQ(bytes[14], 0x5F);
             // The file opens with eight bytes of signature and "$null" takes six, which puts the
             // text's marker at 14, the count's marker at 15 and the highest byte of the count at
             // 16.
             bytes[16] = 0x40;
             return bytes;
         }},
        {"a file over the size bound",
         []
         {
             Writer w;
             // The characters alone reach the bound, so the structure around them takes the file
             // past it.
             return w.Finish(w.Text(std::string(kKeyedArchiveMaxBytes, 'a')));
         }},
    };
    for (const Case& c : cases)
        EXPECT_THROW(Read(c.archive()), KeyedArchiveError) << c.what;

    // Just within the depth bound is read.
    Writer w;
    Writer::Ref inner = w.Text("deep");
    for (int i = 0; i < kKeyedArchiveMaxDepth - 1; ++i)
        inner = w.List({inner});
    EXPECT_NE(Read(w.Finish(inner)), nullptr);
}

// Adds the predecessor's user file to the SDK fixture. That file lives in the documents folder,
// which the fixture does not redirect as it does the bundle folder, so the tests here must clean
// it up themselves.
class LoadUserInfoTest : public SdkFixture
{
protected:
    // Runs whether or not a test left the file behind, as removing a missing path is no error. The
    // base must still be called, since it restores the log sink, the clock and the host's bundle
    // folder.
    void TearDown() override
    {
        std::filesystem::remove(Path());
        SdkFixture::TearDown();
    }
    // The documents folder is joined without a separator, so it has to end in one.
    static std::string Path() { return Veze::GetDocumentsDir() + "mtxprods"; }
    static void Write(const std::vector<uint8_t>& bytes)
    {
        // Built from iterators, so zero bytes in the archive are kept and do not end the string.
        Veze::Test::WriteFile(Path(), std::string(bytes.begin(), bytes.end()));
    }
};

// A folder where a predecessor file belongs reads as no file, with a line saying why.
TEST_F(LoadUserInfoTest, AFolderInTheRecordsPlaceIsNoRecord)
{
    std::filesystem::create_directories(Path());
    EXPECT_EQ(KRUVDataObjects::loadMtxUserInfo(), nullptr);
    EXPECT_EQ(DudezaUtility::kruvLoadDataWithKey("mtxprods", 0), std::nullopt);
    // Two calls, one through the record loader and one through the plain data reader, each leaving
    // its own line.
    EXPECT_EQ(CountConsole("Cannot read KRUV data: \"mtxprods\""), 2);
    // Done here because the folder is this test's own; the removal in TearDown then finds nothing.
    std::filesystem::remove_all(Path());
}

TEST_F(LoadUserInfoTest, TakesTheFirstElementWhenItIsTheUserRecord)
{
    const char* unarchived = "Loaded KRUV mtxprods, but could not unarchive!";
    const char* empty = "Loaded KRUV mtxprods and unarchived but contents empty.";
    // Clears any leftover file, so the first load really meets no file.
    std::filesystem::remove(Path());
    EXPECT_EQ(KRUVDataObjects::loadMtxUserInfo(), nullptr);

    Writer first;
    Write(first.Finish(first.List({})));
    EXPECT_EQ(KRUVDataObjects::loadMtxUserInfo(), nullptr);
    // The fixture never empties the captured console between steps, so all counts in this test are
    // running totals.
    EXPECT_EQ(CountConsole(empty), 1);

    Writer second;
    // A user record is present but second. The loader looks at the first element only and does not
    // search the list.
    Write(second.Finish(second.List({second.Instance("GameInfo", {}), second.Instance("CoreUserInfo", {})})));
    EXPECT_EQ(KRUVDataObjects::loadMtxUserInfo(), nullptr);

    // Starts like a binary property list and then breaks off, so the file loads but cannot be
    // unarchived.
    Veze::Test::WriteFile(Path(), "bplist00 but nothing else of one");
    EXPECT_EQ(KRUVDataObjects::loadMtxUserInfo(), nullptr);
    EXPECT_EQ(CountConsole(unarchived), 1);
    // Still one, so neither the list led by a game nor the broken file was reported as empty.
    EXPECT_EQ(CountConsole(empty), 1);

    Writer third;
    Write(third.Finish(third.List(
        {third.Instance("CoreUserInfo", {{"qvuid", third.Text("77")}}), third.Instance("GameInfo", {})})));
    const std::shared_ptr<CoreUserInfo> info = KRUVDataObjects::loadMtxUserInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_QVUID, "77");
    // The totals have not moved: a successful load adds neither message.
    EXPECT_EQ(CountConsole(unarchived), 1);
    EXPECT_EQ(CountConsole(empty), 1);
}

} // namespace
} // namespace Dudeza::Test
