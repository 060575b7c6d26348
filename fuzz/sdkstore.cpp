// Feeds arbitrary bytes to the reader of the SDK's store files and of the values they hold: a
// damaged or hostile archive (an impossible size, nesting without end, a sealed content that
// does not open) must end in nothing, never in an exception, a crash or a deep recursion, and a
// value that reads must archive and read back to the same bytes.
#include "fuzz/SdkScratchHome.h"
#include "sdk/storage/DudezaEncryptor.h"
#include "sdk/storage/DudezaPersistence.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

using Dudeza::DudezaPersistenceImpl;

void RoundTrip(const std::vector<uint8_t>& bytes)
{
    const std::optional<nlohmann::json> value = DudezaPersistenceImpl::UnarchiveValue(bytes);
    if (!value)
        return;
    const std::vector<uint8_t> archived = nlohmann::json::to_cbor(*value);
    const std::optional<nlohmann::json> again = DudezaPersistenceImpl::UnarchiveValue(archived);
    if (!again || nlohmann::json::to_cbor(*again) != archived)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The encryptor's key lives in a secrets file of the scratch folder.
    FuzzScratch::UseForTheSdk();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Dudeza::DudezaEncryptor encryptor;
    const std::vector<uint8_t> bytes(data, data + size);
    const DudezaPersistenceImpl::DecodedStore store = DudezaPersistenceImpl::DecodeStore(bytes, &encryptor);
    if (store.mResult != DudezaPersistenceImpl::DecodedStore::Result::Ok && !store.mContent.empty())
        std::abort();
    for (const auto& [key, value] : store.mContent)
        RoundTrip(value);
    RoundTrip(bytes);
    return 0;
}
