// The environment snapshot: the values read from the direction reply, the switches, the
// difference list and the archive round trip.
#include "sdk/velquin/DudezaEnvironmentData.h"

#include <gtest/gtest.h>

namespace Dudeza::Test
{
namespace
{

using Json = nlohmann::json;

// The reply is the one part filled in, so a getter tested through this helper draws on the reply
// or on its own default.
DudezaEnvironmentDataPtr WithReply(Json reply)
{
    auto data = std::make_shared<DudezaEnvironmentDataContainer>();
    data->setGetDirectionResponseDictionary(std::move(reply));
    return data;
}

TEST(DudezaEnvironmentDataTest, DirectionReplyValues)
{
    auto data = WithReply({{"sellId", 1234},
                           {"productId", "77"},
                           {"clientId", ""},
                           {"clientSecret", "s3"},
                           {"appUpgrade", 2},
                           {"telemetryFreq", 30}});
    // The reply holds the number 1234, but ids are read as text. An absent key (hwId) and an empty
    // text (clientId) both come back as nullopt, so callers have one missing case to handle.
    EXPECT_EQ(data->getSellId(), "1234");
    EXPECT_EQ(data->getProductId(), "77");
    EXPECT_EQ(data->getQvHardwareId(), std::nullopt);
    EXPECT_EQ(data->getKastrelClientId(), std::nullopt);
    EXPECT_EQ(data->getKastrelClientSecret(), "s3");
    EXPECT_EQ(data->getLatestAppVersionCheckResult(), 2);
    EXPECT_EQ(data->getTrackingPostInterval(), 30);
    EXPECT_TRUE(data->isDataAvailable());
    // A bare snapshot runs no update of its own, and the null from the update request means that
    // no error is reported.
    EXPECT_FALSE(data->isUpdateInProgress());
    EXPECT_EQ(data->checkAndInitiateVelquinEnvironmentUpdate(), nullptr);

    // The 2 above is accepted, while 5, -1 and a text fall back to 0, so a strange reply can't
    // pass for an upgrade result.
    for (const Json& upgrade : {Json(5), Json(-1), Json("x")})
        EXPECT_EQ(WithReply({{"appUpgrade", upgrade}})->getLatestAppVersionCheckResult(), 0) << upgrade;
    // -1 marks an interval the reply doesn't give, which keeps it apart from a real number of
    // seconds.
    EXPECT_EQ(WithReply(Json::object())->getTrackingPostInterval(), -1);
}

TEST(DudezaEnvironmentDataTest, SwitchesReadAsBooleans)
{
    DudezaEnvironmentDataContainer data;
    // A fresh snapshot starts with these two switches on before a reply arrives; an unknown name
    // reads as off.
    EXPECT_TRUE(data.getVelquinServerFlags("sendMacAddress"));
    EXPECT_TRUE(data.getVelquinServerFlags("sendUDID"));
    EXPECT_FALSE(data.getVelquinServerFlags("other"));

    // Texts aren't judged by being non-empty: "  +007" is true because the blanks, sign and zeros
    // are passed over before the 7, while "no" and "" are false. The number 0.5 is true, so it
    // isn't cut to 0 first.
    const std::pair<Json, bool> values[] = {
        {Json("0"), false},   {Json("1"), true},   {Json("  +007"), true}, {Json("yes"), true},
        {Json("True"), true}, {Json("no"), false}, {Json(""), false},      {Json(0), false},
        {Json(2), true},      {Json(0.5), true},   {Json(nullptr), false},
    };
    for (const auto& [value, expected] : values)
    {
        data.setVelquinFlags({{"x", value}});
        EXPECT_EQ(data.getVelquinServerFlags("x"), expected) << value;
    }
    // A decoded snapshot has only the archive's switches.
    auto decoded = DudezaEnvironmentDataContainer::initWithCoder({{"dataVersion", 2}});
    // An archive with just its version still decodes; absent fields don't make it fail.
    ASSERT_NE(decoded, nullptr);
    EXPECT_FALSE(decoded->getVelquinServerFlags("sendMacAddress"));
    EXPECT_FALSE(decoded->getVelquinServerFlags("sendUDID"));
}

TEST(DudezaEnvironmentDataTest, DifferencesCountMissingTextsOnBothSides)
{
    DudezaEnvironmentDataContainer a;
    DudezaEnvironmentDataContainer b;
    // Both snapshots are empty, yet a text missing on both sides counts as a difference. That
    // gives 6 texts and 16 URLs, 22 keys; the equal switches and version checks add nothing.
    const auto same = a.getKeysOfDifferences(&b);
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(same->count("ENVIRONMENT_KEY_ANONYMOUS_USER_TOKEN"), 1u);
    EXPECT_EQ(same->count("ENVIRONMENT_KEY_SERVER_URL_VELQUIN_USER"), 1u);
    EXPECT_EQ(same->count("ENVIRONMENT_KEY_SERVER_FLAG_CAN_SEND_UDID"), 0u);
    EXPECT_EQ(same->size(), 6u + 16u);

    // Against nothing: every text and URL, each true switch, a non-zero version check.
    auto full = WithReply({{"appUpgrade", 1}});
    // With no other side, the two switches that start on and the version check of 1 join the 22,
    // making 25.
    const auto none = full->getKeysOfDifferences(nullptr);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->size(), 6u + 16u + 2u + 1u);

    // All values present and equal on both sides: nothing.
    const Json reply = {{"sellId", "1"}, {"productId", "2"}, {"hwId", "3"}};
    DudezaEnvironmentDataContainer::ServerUrls urls;
    // These are the 16 URL keys that are compared. One left out here would be missing on both
    // sides and so be reported as a difference.
    for (const char* key : {"akamai.url", "dmg.url", "fesker.url", "avatars.url", "tesmercasualapp.url",
                            "tesmercasualserver.url", "friends.url", "velquin.cipgl", "velquin.director",
                            "velquin.m2u", "velquin.pns", "velquin.product", "velquin.s2s",
                            "velquin.tracking", "velquin.user", "qvdp.friends.host"})
        urls[key] = std::string("https://") + key;
    // Three texts come from the reply and three from the setters, which covers the 6 texts counted
    // above.
    auto fill = [&](DudezaEnvironmentDataContainer& data)
    {
        data.setGetDirectionResponseDictionary(reply);
        data.setServerUrls(urls);
        data.setQvDeviceId("d");
        data.setVelquinAnonymousId("9");
        data.setAnonymousUserToken("t");
    };
    fill(a);
    fill(b);
    // Equality is nullopt, not an empty set, so callers test for a value instead of a size.
    EXPECT_EQ(a.getKeysOfDifferences(&b), std::nullopt);
    b.setQvDeviceId("e");
    EXPECT_EQ(a.getKeysOfDifferences(&b), (std::set<std::string>{"ENVIRONMENT_KEY_QVDEVICEID"}));
}

TEST(DudezaEnvironmentDataTest, ArchiveKeepsAllSevenFields)
{
    DudezaEnvironmentDataContainer data;
    data.setGetDirectionResponseDictionary(Json{{"sellId", "5"}});
    data.setServerUrls({{"velquin.user", "https://u"}});
    // The text "0" is kept as text: the flags are compared below as stored, not as the booleans
    // they read as.
    data.setVelquinFlags({{"sendUDID", "0"}});
    data.setQvDeviceId("dev");
    data.setVelquinAnonymousId("123");
    data.setAnonymousUserToken("tok");
    data.setMostRecentDirectorResponseTimestamp(1.5e9);
    const Json archive = data.encodeWithCoder();
    EXPECT_EQ(archive.at("dataVersion"), 2);

    auto decoded = DudezaEnvironmentDataContainer::initWithCoder(archive);
    ASSERT_NE(decoded, nullptr);
    // The parts are compared field by field, so a field dropped by either the encoder or the
    // decoder shows up by itself.
    EXPECT_EQ(decoded->getDirectionResponseDictionary(), data.getDirectionResponseDictionary());
    EXPECT_EQ(decoded->serverUrls(), data.serverUrls());
    EXPECT_EQ(decoded->velquinFlags(), data.velquinFlags());
    EXPECT_EQ(decoded->qvDeviceId(), "dev");
    EXPECT_EQ(decoded->velquinAnonymousId(), "123");
    EXPECT_EQ(decoded->anonymousUserToken(), "tok");
    EXPECT_EQ(decoded->mostRecentDirectorResponseTimestamp(), 1.5e9);
    // An archive that isn't a JSON object gives null, not an empty snapshot that could be taken
    // for a restored one.
    EXPECT_EQ(DudezaEnvironmentDataContainer::initWithCoder(Json::array()), nullptr);
}

} // namespace
} // namespace Dudeza::Test
