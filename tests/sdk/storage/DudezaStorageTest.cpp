// The SDK's stores: files under the configuration's folders read back by a new SDK, saves
// batched half a second after the last change and forced by the background, old versions
// skipped, encrypted stores, the encryptor itself and the secrets file.
#include "framework/platform/NotificationCenter.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/platform/host/SecretsFile.h"
#include "sdk/core/DudezaApplicationEnvironment.h"
#include "sdk/storage/DudezaEncryptor.h"
#include "sdk/storage/DudezaKeychainWrapper.h"
#include "sdk/storage/DudezaPersistence.h"
#include "tests/sdk/core/SdkFixture.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sys/stat.h>

namespace Dudeza::Test
{
namespace
{

using Json = nlohmann::json;

// Runs the stores through launches, clock steps and background notices, and checks the files they
// leave. A second Launch in a test stands for a restart: the new core has only what was saved, so
// reading a value back proves that it reached the disk. Changes are saved when Advance moves the
// clock past the delay, when the background notice is posted or when synchronize is called. A
// store reads its file when it is opened, so damaged files must be in place before the first Store
// call.
class DudezaStorageTest : public SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        Veze::Test::WriteFile(mBundle.File("Info.json"), R"({"DudezaConfiguration": "stage"})");
        // Every test starts without the stores of the one before.
        std::error_code ignored;
        // The error code form does not throw, so a folder that cannot be removed does not end the
        // set-up.
        std::filesystem::remove_all(Veze::GetDocumentsDir() + "Dudeza", ignored);
        std::filesystem::remove_all(Veze::GetCachesDir() + "Dudeza", ignored);
    }

    void Launch()
    {
        NewCore();
        Veze::NotificationCenter::Default().Post(Veze::kAppDidFinishLaunchingNotification);
    }

    static std::shared_ptr<DudezaPersistence> Store(const std::string& id,
                                                    int storage = DudezaPersistenceStorageDocument)
    {
        return DudezaPersistenceService::getComponent()->getPersistence(id, storage);
    }

    // Counts saves by the line each one logs, since the file alone cannot tell one save from two.
    int Saves(const std::string& id) { return CountConsole("Synchronize persistence for id[" + id + "]"); }

    // Steps the injectable clock and runs the timers that came due.
    void Advance(double seconds)
    {
        mNow += seconds;
        Veze::RunLoop::Main().RunDue();
    }

    static std::string DocumentFile(const std::string& id)
    {
        return Veze::GetDocumentsDir() + "Dudeza/stage/persistence/" + id + ".dat";
    }

    static Json ReadArchive(const std::string& path)
    {
        const std::string bytes = Veze::Test::ReadFile(path);
        // The false turns off exceptions: bytes that do not parse give a discarded value, which
        // the caller's is_object check then catches.
        return Json::from_cbor(std::vector<uint8_t>(bytes.begin(), bytes.end()), true, false);
    }
};

TEST_F(DudezaStorageTest, StoresLiveInTheConfigurationFoldersAndAreReadBack)
{
    Launch();
    Store("doc")->setValue(Json("hello"), "greeting");
    Store("cached", DudezaPersistenceStorageCache)->setValue(Json({1, 2}), "list");
    // The same id and storage give the same object, so changes made through separate Store calls
    // meet. The storage is part of a store's identity, so "doc" in the cache is another store.
    EXPECT_EQ(Store("doc"), Store("doc"));
    EXPECT_NE(Store("doc"), Store("doc", DudezaPersistenceStorageCache));
    Advance(0.5);

    const Json archive = ReadArchive(DocumentFile("doc"));
    ASSERT_TRUE(archive.is_object());
    EXPECT_EQ(archive["version"], 101);
    EXPECT_EQ(archive["ecryption"], false);
    EXPECT_EQ(archive["backUp"], false);
    // Each value is archived on its own as a binary block inside the content, so one bad value
    // need not spoil the others.
    EXPECT_TRUE(archive["content"]["greeting"].is_binary());
    EXPECT_TRUE(std::filesystem::exists(Veze::GetCachesDir() + "Dudeza/stage/persistence/cached.dat"));

    Launch();
    EXPECT_EQ(*Store("doc")->getStringValue("greeting"), "hello");
    EXPECT_EQ(*Store("cached", DudezaPersistenceStorageCache)->getValue("list"), Json({1, 2}));
    EXPECT_FALSE(Store("doc")->getStringValue("missing").has_value());
}

TEST_F(DudezaStorageTest, ABurstOfChangesIsOneSaveHalfASecondAfterTheLast)
{
    Launch();
    auto store = Store("burst");
    // The save is due half a second after the last real change. The change at 0.3 s moves it from
    // 0.5 to 0.8, and the repeated value at 0.6 s does not move it, so there is no save at 0.7 s
    // and one at 0.8 s.
    store->setValue(Json(1), "a");
    Advance(0.3);
    store->setValue(Json(2), "b");
    Advance(0.3);
    store->setValue(Json(2), "b"); // the same value: no change, the save stays where it was
    Advance(0.1);
    EXPECT_EQ(Saves("burst"), 0);
    Advance(0.1);
    EXPECT_EQ(Saves("burst"), 1);
    // Removing a key that is not there changes nothing, so no save is planned even a full second
    // later.
    store->setValue(std::nullopt, "missing");
    Advance(1.0);
    EXPECT_EQ(Saves("burst"), 1);
}

TEST_F(DudezaStorageTest, TheBackgroundSavesAPendingChange)
{
    Launch();
    Store("pending")->setValue(Json(true), "flag");
    // Less than the half second, so the save is still pending when the background notice comes.
    Advance(0.2);
    Veze::NotificationCenter::Default().Post(Veze::kAppDidEnterBackgroundNotification);
    EXPECT_EQ(Saves("pending"), 1);
    EXPECT_TRUE(std::filesystem::exists(DocumentFile("pending")));
    // The background save settles the pending one: when its time passes, nothing is written again.
    Advance(1.0);
    EXPECT_EQ(Saves("pending"), 1);
}

TEST_F(DudezaStorageTest, AnOldVersionLoadsEmptyAndIsOverwritten)
{
    Launch();
    // Built exactly as a real archive, with the value in its own binary block, so the version
    // number is the only reason to skip it.
    Json old = {{"version", 100},
                {"ecryption", false},
                {"backUp", false},
                {"content", {{"k", Json::binary(Json::to_cbor(Json("v")))}}}};
    const std::vector<uint8_t> bytes = Json::to_cbor(old);
    Veze::Test::WriteFile(DocumentFile("old"), std::string(bytes.begin(), bytes.end()));
    // The length is given so that the string takes exactly these two bytes, which do not make a
    // whole archive.
    Veze::Test::WriteFile(DocumentFile("broken"), std::string("\xA3\x01", 2));

    auto store = Store("old");
    EXPECT_FALSE(store->getValue("k").has_value());
    EXPECT_FALSE(Store("broken")->getValue("k").has_value());
    // The skipped file does not block the store: the next save writes over it with the current
    // version.
    store->setValue(Json("new"), "k");
    Advance(0.5);
    EXPECT_EQ(ReadArchive(DocumentFile("old"))["version"], 101);
}

TEST_F(DudezaStorageTest, AddEntriesStopsAtTheFirstFaultyArgument)
{
    Launch();
    auto store = Store("entries");
    // A discarded value cannot be archived, which makes it a ready example of an invalid argument.
    const Json unarchivable(Json::value_t::discarded);
    // Arguments alternate value, key. Index 2 is the faulty value, so the pair before it is kept
    // and "b" is never reached.
    store->addEntries({Json("text"), Json("a"), unarchivable, Json("b")});
    EXPECT_EQ(*store->getStringValue("a"), "text");
    EXPECT_FALSE(store->getValue("b").has_value());
    EXPECT_EQ(CountConsole("Invalid value in DudezaPersistenceImpl::addEntries at index 2"), 1);

    // The key at index 1 is empty, so the call stops in its first pair and the valid pair with "c"
    // is not stored either.
    store->addEntries({Json(1), Json(""), Json(2), Json("c")});
    EXPECT_EQ(CountConsole("Invalid key in DudezaPersistenceImpl::addEntries at index 1"), 1);
    EXPECT_FALSE(store->getValue("c").has_value());

    store->addEntriesFromDictionary({{"x", 1}, {"y", unarchivable}});
    EXPECT_EQ(*store->getValue("x"), 1);
    EXPECT_FALSE(store->getValue("y").has_value());
}

TEST_F(DudezaStorageTest, EncryptedAndSecretStores)
{
    Launch();
    auto sealed = Store("sealed");
    sealed->setEncryption(true);
    sealed->setValue(Json("plain words"), "secret");
    // Saves at once, so the file can be read without moving the clock.
    sealed->synchronize();
    const std::string file = Veze::Test::ReadFile(DocumentFile("sealed"));
    EXPECT_EQ(file.find("plain words"), std::string::npos);
    // The word struct is needed because the function stat has the same name as the type.
    struct stat info
    {
    };
    ASSERT_EQ(stat(DocumentFile("sealed").c_str(), &info), 0);
    // Only the owner may read and write the file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    auto keychain = Store("kept", DudezaPersistenceStorageKeychain);
    keychain->setEncryption(true);
    // A keychain store ignores the setting: encryption() stays false after it was asked for.
    EXPECT_FALSE(keychain->encryption());
    keychain->setValue(Json("token"), "t");
    keychain->synchronize();
    EXPECT_TRUE(DudezaKeychainWrapper::existsWithIdentifier("kept", std::nullopt));

    Launch();
    EXPECT_EQ(*Store("sealed")->getStringValue("secret"), "plain words");
    // The encryption flag is kept with the file, so after a restart nobody has to set it again
    // before reading.
    EXPECT_TRUE(Store("sealed")->encryption());
    EXPECT_EQ(*Store("kept", DudezaPersistenceStorageKeychain)->getStringValue("t"), "token");
    // Cleaning removes the kept item itself, not just the values in memory.
    Store("kept", DudezaPersistenceStorageKeychain)->clean();
    EXPECT_FALSE(DudezaKeychainWrapper::existsWithIdentifier("kept", std::nullopt));
}

TEST_F(DudezaStorageTest, MigrationMergesByPolicy)
{
    Launch();
    auto* service = DudezaPersistenceService::getComponent();
    Store("source")->addEntriesFromDictionary({{"a", 1}, {"b", 2}});
    // Both stores are on disk before the merge, so the result does not depend on pending changes.
    Store("source")->synchronize();
    Store("target")->addEntriesFromDictionary({{"b", 20}, {"c", 30}});
    Store("target")->synchronize();

    // With the target preferred, only keys it lacks are copied: "a" arrives as 1 and "b" keeps 20
    // instead of taking 2.
    service->migratePersistence("source", DudezaPersistenceStorageDocument, "target",
                                DudezaPersistenceMergePreferTarget);
    EXPECT_EQ(*Store("target")->getValue("a"), 1);
    EXPECT_EQ(*Store("target")->getValue("b"), 20);
    // The target does not exist yet and is created. Its file is there at once, without a step of
    // the clock.
    service->migratePersistence("source", DudezaPersistenceStorageDocument, "fresh",
                                DudezaPersistenceMergeReplace);
    EXPECT_TRUE(std::filesystem::exists(DocumentFile("fresh")));
    // Replacing from a source that does not exist leaves the target empty as well, so its file is
    // removed.
    service->migratePersistence("none", DudezaPersistenceStorageDocument, "fresh",
                                DudezaPersistenceMergeReplace);
    EXPECT_FALSE(std::filesystem::exists(DocumentFile("fresh")));
}

// A store file that is damaged or hostile never stops the SDK: a damaged one is set aside and
// the store starts empty; one that cannot be read is left where it is and never saved over.
TEST_F(DudezaStorageTest, DamagedOrUnreadableStoresStartEmpty)
{
    // Each byte opens one more level of lists and the final zero byte is the innermost element. A
    // parser that recursed over this would run out of stack.
    const auto deep = [](size_t levels)
    {
        std::string bytes(levels, '\x81');
        return bytes + '\x00';
    };
    // Makes a valid archive whose only value holds the given bytes, so that the outer parse
    // succeeds and the damage shows only when "k" is read.
    const auto withValue = [](const std::string& value)
    {
        Json content = Json::object();
        content["k"] = Json::binary(std::vector<uint8_t>(value.begin(), value.end()));
        const auto bytes = Json::to_cbor(
            Json{{"version", 101}, {"ecryption", false}, {"backUp", false}, {"content", content}});
        return std::string(bytes.begin(), bytes.end());
    };
    struct Case
    {
        const char* what;
        std::string bytes;
        // True when the archive as a whole cannot be parsed. If only a value inside it is bad, the
        // file stays and just that value reads as missing.
        bool setAside;
    };
    const Case cases[] = {
        {"an impossible byte count", std::string("\x5b\xff\xff\xff\xff\xff\xff\xff\xf0", 9), true},
        {"an impossible list length", std::string("\x9b\x7f\xff\xff\xff\xff\xff\xff\xff", 9), true},
        {"200,000 levels of lists", deep(200000), true},
        {"truncated", withValue("x").substr(0, 20), true},
        {"a value nested too deep", withValue(deep(100000)), false},
    };
    for (const Case& c : cases)
    {
        // SetUp has removed the store folders, so the folder is made before the damaged file is
        // written and the SDK is launched.
        std::filesystem::create_directories(std::filesystem::path(DocumentFile("s")).parent_path());
        Veze::Test::WriteFile(DocumentFile("s"), c.bytes);
        Launch();
        EXPECT_FALSE(Store("s")->getValue("k").has_value()) << c.what;
        EXPECT_EQ(std::filesystem::exists(DocumentFile("s") + ".bad"), c.setAside) << c.what;
        // The store must be fully usable after the damage: the new value is saved and comes back
        // after another launch.
        Store("s")->setValue(Json(1), "k");
        Advance(0.5);
        Launch();
        EXPECT_EQ(Store("s")->getValue("k"), Json(1)) << c.what;
        // Otherwise the copy set aside in one case would still be there for the next and hide a
        // missing or wrong one.
        std::filesystem::remove(DocumentFile("s") + ".bad");
    }

    // A folder where the store's file belongs.
    std::filesystem::remove(DocumentFile("s"));
    // A folder cannot be read as a file, which stands for a read failure and not for damaged
    // content.
    std::filesystem::create_directories(DocumentFile("s"));
    Launch();
    EXPECT_FALSE(Store("s")->getValue("k").has_value());
    Store("s")->setValue(Json(2), "k");
    Advance(0.5);
    // The store keeps working in memory, but neither the read nor the save may remove or replace
    // what is in the way.
    EXPECT_TRUE(std::filesystem::is_directory(DocumentFile("s")));
    EXPECT_EQ(CountConsole("Cannot read persistence file for id[s]"), 1);
    std::filesystem::remove_all(DocumentFile("s"));
}

// When the documents folder cannot be written, each store says so once, however often it tries.
TEST_F(DudezaStorageTest, AStoreThatCannotBeSavedSaysSoOnce)
{
    const std::string folder = std::filesystem::path(DocumentFile("a")).parent_path();
    // Only the parent is created; the name of the persistence folder itself is then taken by a
    // file. This blocks saving even for a user whom file permissions would not stop.
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path());
    Veze::Test::WriteFile(folder, "a file where the folder belongs");
    Launch();
    // Each round changes both stores and triggers the timed save and the background notice, so
    // there are many chances to repeat the message.
    for (int i = 0; i < 3; ++i)
    {
        Store("a")->setValue(Json(i), "k");
        Store("b")->setValue(Json(i), "k");
        Advance(0.5);
        Veze::NotificationCenter::Default().Post(Veze::kAppDidEnterBackgroundNotification);
    }
    EXPECT_EQ(CountConsole("Fail to save persistence file for id[a]"), 1);
    EXPECT_EQ(CountConsole("Fail to save persistence file for id[b]"), 1);
    // The failed folder is not reported separately, or there would be a second line for the same
    // cause.
    EXPECT_EQ(CountConsole("Cannot create persistence folder"), 0);
    std::filesystem::remove(folder);
}

// A damaged secrets file is set aside and a new one made; the store sealed with the lost key is
// set aside too and saved again under the new one.
TEST_F(DudezaStorageTest, ADamagedSecretsFileIsSetAsideAndMadeAnew)
{
    const std::string secrets = Veze::SecretsFile::Shared().GetPath();
    Launch();
    Store("sealed")->setEncryption(true);
    Store("sealed")->setValue(Json("token"), "k");
    // Writes the store under the first key, which the damaged secrets file then makes unavailable.
    Advance(0.5);

    Veze::Test::WriteFile(secrets, "daraduvov-secrets 1\nnot hex at all\n");
    Launch();
    // The value cannot be recovered without its key, so the store starts empty instead of failing.
    EXPECT_FALSE(Store("sealed")->getValue("k").has_value());
    EXPECT_TRUE(std::filesystem::exists(secrets + ".bad"));
    EXPECT_TRUE(std::filesystem::exists(DocumentFile("sealed") + ".bad"));
    // The store that replaces the lost one starts without encryption, so it has to be set again
    // before the save.
    Store("sealed")->setEncryption(true);
    Store("sealed")->setValue(Json("again"), "k");
    Advance(0.5);
    Launch();
    EXPECT_EQ(Store("sealed")->getValue("k"), Json("again"));
    EXPECT_EQ(CountConsole("Unable to create AES key"), 0);
    // The secrets path is shared by the tests in this process, so the copy set aside is cleared
    // away.
    std::filesystem::remove(secrets + ".bad");

    // A folder in the secrets file's place is not readable, never replaced.
    Veze::Test::TempDir home{"secrets"};
    std::filesystem::create_directories(home.File("secrets"));
    Veze::SecretsFile file(home.File("secrets"));
    // Failed is not the same as "no such item": a caller that mixed them up would create a new key
    // over one that may still exist.
    EXPECT_EQ(file.Find("item", "", nullptr), Veze::SecretsFile::Status::Failed);
    EXPECT_EQ(file.Add("item", "", {1}), Veze::SecretsFile::Status::Failed);
    EXPECT_TRUE(std::filesystem::is_directory(home.File("secrets")));
}

// A secrets file that cannot be read (a folder in its place) may hold the key the sealed stores
// need: no new key is made, the sealed store is kept as it is and never saved over, a plain store
// works on, and one line says why.
TEST_F(DudezaStorageTest, AnUnreadableSecretsFileKeepsTheSealedStoresAsTheyAre)
{
    const std::string secrets = Veze::SecretsFile::Shared().GetPath();
    Launch();
    Store("sealed")->setEncryption(true);
    Store("sealed")->setValue(Json("token"), "k");
    // A second sealed store shows that the message about the missing key comes once for the SDK,
    // not once for each store.
    Store("other")->setEncryption(true);
    Store("other")->setValue(Json("token"), "k");
    Advance(0.5);
    // The exact bytes are kept for the comparison below, as any new save would change them.
    const std::string sealed = Veze::Test::ReadFile(DocumentFile("sealed"));
    const std::string kept = secrets + ".kept";
    // The real secrets file is only moved aside, so that its key can be put back later in the
    // test.
    std::filesystem::rename(secrets, kept);
    std::filesystem::create_directories(secrets);

    Launch();
    EXPECT_FALSE(Store("sealed")->getValue("k").has_value());
    EXPECT_FALSE(Store("other")->getValue("k").has_value());
    // Changes the store in memory only. Both the timed save and the background notice follow, and
    // neither may write it out.
    Store("sealed")->setValue(Json("lost"), "k");
    Store("plain")->setValue(Json(3), "k");
    Advance(0.5);
    Veze::NotificationCenter::Default().Post(Veze::kAppDidEnterBackgroundNotification);
    EXPECT_EQ(Veze::Test::ReadFile(DocumentFile("sealed")), sealed);
    EXPECT_FALSE(std::filesystem::exists(DocumentFile("sealed") + ".bad"));
    EXPECT_TRUE(std::filesystem::is_directory(secrets));
    EXPECT_EQ(CountConsole("No key for the stores: the secrets file " + secrets + " cannot be read"), 1);
    EXPECT_EQ(CountConsole("FATAL"), 0);

    // With the file back, the sealed stores open with the key they were sealed with.
    std::filesystem::remove_all(secrets);
    std::filesystem::rename(kept, secrets);
    Launch();
    // The value is the one sealed at first, not "lost", which was never saved.
    EXPECT_EQ(Store("sealed")->getValue("k"), Json("token"));
    // Saved while the secrets could not be read: stores without encryption do not depend on the
    // key.
    EXPECT_EQ(Store("plain")->getValue("k"), Json(3));
}

TEST(DudezaEncryptor, MessagesCarryAFreshVectorAndFailSafely)
{
    DudezaEncryptor encryptor;
    const std::vector<uint8_t> message(16, 7);
    const auto first = encryptor.encrypt(message);
    const auto second = encryptor.encrypt(message);
    ASSERT_TRUE(first && second);
    // 16 bytes of vector, 16 of message and a full padding block of 16 make 48. An empty message
    // still gets its padding block, so it gives 32.
    EXPECT_EQ(first->size(), 48u);
    EXPECT_EQ(encryptor.encrypt({})->size(), 32u);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(*encryptor.decrypt(*first), message);
    EXPECT_EQ(*encryptor.decrypt(*second), message);
    // 15 bytes are too few even for the vector, so decrypt must refuse them and not read past the
    // end.
    EXPECT_FALSE(encryptor.decrypt(std::vector<uint8_t>(15, 0)).has_value());
    // Goes through the last cipher block byte by byte, flipping the lowest and then the highest
    // bit.
    for (size_t at = first->size() - 16; at < first->size(); ++at)
        for (int flip : {1, 0x80})
        {
            std::vector<uint8_t> damaged = *first;
            damaged[at] = static_cast<uint8_t>(damaged[at] ^ flip);
            const auto plain = encryptor.decrypt(damaged);
            // Damage can by chance leave valid padding, so decrypt may return something, but never
            // the original message.
            EXPECT_TRUE(!plain || *plain != message);
        }
    // A second encryptor takes the same kept key.
    DudezaEncryptor again;
    EXPECT_EQ(*again.decrypt(*first), message);
}

TEST(DudezaKeychainWrapper, ItemsAreReplacedAndGroupsKeptApart)
{
    const std::vector<uint8_t> one{1};
    const std::vector<uint8_t> two{2};
    EXPECT_TRUE(DudezaKeychainWrapper::writeData(one, "item", std::string("group.a")));
    // The same name in two groups makes two items; neither write touches the other.
    EXPECT_TRUE(DudezaKeychainWrapper::writeData(two, "item", std::string("group.b")));
    EXPECT_EQ(*DudezaKeychainWrapper::readDataWithIdentifier("item", std::string("group.a")), one);
    EXPECT_EQ(*DudezaKeychainWrapper::readDataWithIdentifier("item", std::string("group.b")), two);
    EXPECT_FALSE(DudezaKeychainWrapper::existsWithIdentifier("item", std::string("group.c")));
    // Writing to an existing item replaces its data and does not fail as a duplicate.
    EXPECT_TRUE(DudezaKeychainWrapper::writeData(two, "item", std::string("group.a")));
    EXPECT_EQ(*DudezaKeychainWrapper::readDataWithIdentifier("item", std::string("group.a")), two);
    DudezaKeychainWrapper::cleanWithIdentifier("item", std::string("group.a"));
    EXPECT_FALSE(DudezaKeychainWrapper::existsWithIdentifier("item", std::string("group.a")));
    // Cleaning one group must leave the item of the same name in the other.
    EXPECT_TRUE(DudezaKeychainWrapper::existsWithIdentifier("item", std::string("group.b")));

    struct stat info
    {
    };
    ASSERT_EQ(stat(Veze::SecretsFile::Shared().GetPath().c_str(), &info), 0);
    // The secrets file is open to its owner only, like the encrypted store files.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

} // namespace
} // namespace Dudeza::Test
