/*
 * Finds the anonymous id to carry over from the predecessor's data, trying two sources in order.
 * Stored "anonymousId" bytes win outright and end the search. Otherwise the id comes from the
 * archived user record, and the "tholmCache" archive decides whether it may be used: a non-empty
 * text token there makes the result nothing. The cached session can only veto or be logged about;
 * it never supplies the id itself.
 */
#include "sdk/legacy/KRUVMigration.h"

#include "sdk/core/DudezaLog.h"
#include "sdk/core/DudezaUtility.h"
#include "sdk/legacy/KRUVDataObjects.h"
#include "sdk/legacy/KeyedArchive.h"

namespace Dudeza
{

std::optional<std::string> MigrateKRUVAnonymousVelquinId(const DudezaLogSource* source)
{
    // The bytes become the id unchanged, so data that is present but empty gives an empty string
    // rather than nothing.
    if (std::optional<std::vector<uint8_t>> bytes = DudezaUtility::kruvLoadDataWithKey("anonymousId", 0))
        return std::string(bytes->begin(), bytes->end());

    const std::shared_ptr<CoreUserInfo> info = KRUVDataObjects::loadMtxUserInfo();
    // A missing record, a missing id and an empty id all end here, before the cache is loaded.
    if (info == nullptr || !info->m_QVUID || info->m_QVUID->empty())
        return std::nullopt;
    const std::string& id = *info->m_QVUID;
    DudezaLog& log = DudezaLog::getComponent();
    log.writeSource(DUDEZA_LOG_DEBUG, source, "Loaded KRUV UserInfo cached Velquin ID, %s.", id.c_str());

    KeyedArchiveValuePtr token;
    if (std::optional<std::vector<uint8_t>> bytes = DudezaUtility::kruvLoadDataWithKey("tholmCache", 1))
    {
        KeyedArchiveValuePtr root;
        // Tells a decode that threw, already logged in the handler, from one that gave no usable
        // dictionary, so that only one error is logged.
        bool unarchived = true;
        try
        {
            root = UnarchiveKeyedArchive(*bytes, KRUVDataObjects::archiveClasses());
        }
        catch (const KeyedArchiveError& error)
        {
            log.writeSource(DUDEZA_LOG_ERROR, source,
                            "Loaded KRUV tholmCache, but could not unarchive! Exception: %s",
                            error.mWhat.c_str());
            unarchived = false;
        }
        const KeyedArchiveValue::Dictionary* cache = root ? root->AsDictionary() : nullptr;
        if (cache == nullptr || cache->empty())
        {
            if (unarchived)
                log.writeSource(DUDEZA_LOG_ERROR, source,
                                "Loaded KRUV tholmCache and unarchived but contents empty.");
        }
        else
        {
            const auto mobileId = cache->find("qvMobileID");
            const std::optional<std::string> cachedId =
                mobileId != cache->end() ? ArchiveText(mobileId->second) : std::nullopt;
            // A mismatch is only logged and the record's id is kept. A missing cached id also
            // differs from any text, so it is logged as "(null)".
            if (cachedId != id)
                log.writeSource(DUDEZA_LOG_WARN, source,
                                "Restored KRUV UserInfo Velquin ID, %s, does not match Velquin ID from "
                                "KRUV cached Tesmer data, %s.",
                                id.c_str(), cachedId ? cachedId->c_str() : "(null)");
            const auto found = cache->find("encryptedToken");
            if (found != cache->end())
                token = found->second;
        }
    }

    // Only whether the token is a non-empty text matters; the token itself is never kept.
    const std::optional<std::string> tokenText = ArchiveText(token);
    // Three outcomes follow: a non-empty text returns nothing, while an empty or non-text token
    // and no token at all both return the id and differ only in the log line.
    if (tokenText && !tokenText->empty())
    {
        log.writeSource(DUDEZA_LOG_DEBUG, source,
                        "Non-empty KRUV Kastrel encrypted token restored. KRUV UserInfo Velquin ID is "
                        "NOT anonymous.");
        return std::nullopt;
    }
    if (token != nullptr)
        log.writeSource(DUDEZA_LOG_DEBUG, source,
                        "KRUV Kastrel encrypted token is empty. User was not logged in. KRUV UserInfo "
                        "VelquinID is anonymous.");
    else
        log.writeSource(DUDEZA_LOG_DEBUG, source,
                        "No KRUV Kastrel encrypted token restored. KRUV UserInfo VelquinID is anonymous.");
    return id;
}

} // namespace Dudeza
