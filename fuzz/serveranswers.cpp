// Feeds arbitrary text to the SDK as a server's answer: parsed as the back-end client parses a
// reply, then taken as the director's answer of the environment data, as a stored environment,
// as a stored telemetry batch, through the number and text conversions, and archived and read
// back as a store keeps it; and as any body the network log shows, with its secrets redacted.
// Nesting past the bound and numbers past any integer's range must be refused or clamped;
// nothing may crash or overflow.
#include "fuzz/SdkScratchHome.h"
#include "sdk/core/DudezaUtility.h"
#include "sdk/network/DudezaNetwork.h"
#include "sdk/storage/DudezaPersistence.h"
#include "sdk/tracking/DudezaTrackingBaseSessionObject.h"
#include "sdk/velquin/DudezaEnvironmentData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzScratch::UseForTheSdk();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Dudeza;
    const std::string text(reinterpret_cast<const char*>(data), size);
    DudezaNetworkConnection::RedactBody(text);
    const std::optional<nlohmann::json> reply = DudezaUtility::convertJSONStringToObject(text);
    if (!reply)
        return 0;

    auto environment = std::make_shared<DudezaEnvironmentDataContainer>();
    environment->setGetDirectionResponseDictionary(*reply);
    environment->getSellId();
    environment->getProductId();
    environment->getQvHardwareId();
    environment->getKastrelClientId();
    environment->getKastrelClientSecret();
    environment->getBraxMdmAppKey();
    environment->getServerUrlWithKey("velquin.tracking");
    environment->getVelquinServerFlags("sendMacAddress");
    environment->getLatestAppVersionCheckResult();
    environment->getTrackingPostInterval();
    if (const DudezaEnvironmentDataPtr stored = DudezaEnvironmentDataContainer::initWithCoder(*reply))
    {
        stored->getTrackingPostInterval();
        stored->getKeysOfDifferences(environment.get());
    }
    if (!DudezaEnvironmentDataContainer::initWithCoder(environment->encodeWithCoder()))
        std::abort();

    if (const auto batch = DudezaTrackingBaseSessionObject::initWithCoder(*reply))
    {
        batch->countOfEvents();
        if (!DudezaTrackingBaseSessionObject::initWithCoder(batch->encodeWithCoder()))
            std::abort();
    }

    if (reply->is_structured())
        for (const nlohmann::json& value : *reply)
        {
            VelquinIntegerValue(value);
            VelquinTextValue(value);
            VelquinBoolValue(value);
            JsonToInt32(value);
        }

    // Accepted nesting stays within what a store reads back.
    const std::vector<uint8_t> archived = nlohmann::json::to_cbor(*reply);
    const std::optional<nlohmann::json> again = DudezaPersistenceImpl::UnarchiveValue(archived);
    if (!again || nlohmann::json::to_cbor(*again) != archived)
        std::abort();
    return 0;
}
