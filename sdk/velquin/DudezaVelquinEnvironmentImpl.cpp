/*
 * Keeps the SDK's view of the back-end as one shared snapshot and decides when to fetch a new one.
 * Some getters only read the snapshot; the others first ask for an update, which is refused while
 * one runs, a dated snapshot is cached or a rate limit holds. A successful update replaces the
 * snapshot, is stored and then announced, while restore and resume refresh by age instead. The
 * snapshot pointer, running updater, network observer and rate-limit time share mLock, which is
 * released before notifications are posted. The object must be owned by a shared_ptr, since its
 * callbacks reach it through weak pointers.
 */
#include "sdk/velquin/DudezaVelquinEnvironmentImpl.h"

#include "framework/platform/NotificationCenter.h"
#include "sdk/core/DudezaBase.h"
#include "sdk/core/DudezaLog.h"
#include "sdk/network/DudezaNetwork.h"
#include "sdk/storage/DudezaPersistence.h"
#include "sdk/velquin/DudezaEnvironmentData.h"
#include "sdk/velquin/DudezaVelquinEnvironmentUpdater.h"

namespace Dudeza
{
namespace
{

// Observers read the outcome as text: a success without an error carries only result "1", a
// failure with one carries result "0" plus the error object. A failure with a null error has no
// error key, so observers must not count on finding it.
void PostResult(const char* name, bool success, const DudezaErrorPtr& error)
{
    Veze::UserInfo info = {{DUDEZA_DICTIONARY_KEY_RESULT_BOOLEAN,
                            std::string(success ? DUDEZA_DICTIONARY_VALUE_RESULT_SUCCESS
                                                : DUDEZA_DICTIONARY_VALUE_RESULT_FAILURE)}};
    if (error)
        info[DUDEZA_DICTIONARY_KEY_ERROR_OBJECT] = error;
    Veze::NotificationCenter::Default().Post(name, info);
}

// Every refusal to start shares one error code, so only the text tells the reasons apart.
DudezaErrorPtr NotStarted(const char* reason)
{
    return DudezaError::errorWithErrorCode(DudezaVelquinEnvironmentErrorNotStarted, std::string(reason));
}

// Without a director endpoint in the deployment's settings the SDK makes no back-end calls.
bool DirectorConfigured()
{
    return DudezaVelquinEnvironmentUpdater::getVelquinDirectorServerUrl(DudezaBase::getConfiguration())
        .has_value();
}

} // namespace

// A component destroyed while still waiting for the network would otherwise leave its observer
// registered in the default center.
DudezaVelquinEnvironmentImpl::~DudezaVelquinEnvironmentImpl()
{
    StopWaitingForNetwork();
}

std::shared_ptr<DudezaEnvironmentDataContainer> DudezaVelquinEnvironmentImpl::currentSnapshot() const
{
    std::lock_guard lock(mLock);
    return m_environmentDataContainer;
}

// Asks for an update but does not wait for one, and drops the reason when none starts. The caller
// therefore gets the snapshot held at this moment, which is null before anything was restored or
// fetched.
std::shared_ptr<DudezaEnvironmentDataContainer> DudezaVelquinEnvironmentImpl::Checked()
{
    checkAndInitiateVelquinEnvironmentUpdate();
    return currentSnapshot();
}

std::optional<std::string> DudezaVelquinEnvironmentImpl::getQvDeviceId()
{
    auto data = Checked();
    return data ? data->getQvDeviceId() : std::nullopt;
}

std::optional<std::string> DudezaVelquinEnvironmentImpl::getVelquinId()
{
    auto data = Checked();
    return data ? data->getVelquinId() : std::nullopt;
}

std::optional<std::string> DudezaVelquinEnvironmentImpl::getSellId()
{
    auto data = Checked();
    return data ? data->getSellId() : std::nullopt;
}

std::optional<std::string> DudezaVelquinEnvironmentImpl::getProductId()
{
    auto data = Checked();
    return data ? data->getProductId() : std::nullopt;
}

std::optional<std::string> DudezaVelquinEnvironmentImpl::getQvHardwareId()
{
    auto data = Checked();
    return data ? data->getQvHardwareId() : std::nullopt;
}

std::optional<std::string> DudezaVelquinEnvironmentImpl::getKastrelClientId()
{
    auto data = Checked();
    return data ? data->getKastrelClientId() : std::nullopt;
}

std::optional<std::string> DudezaVelquinEnvironmentImpl::getKastrelClientSecret()
{
    auto data = Checked();
    return data ? data->getKastrelClientSecret() : std::nullopt;
}

std::optional<std::string> DudezaVelquinEnvironmentImpl::getBraxMdmAppKey()
{
    auto data = Checked();
    return data ? data->getBraxMdmAppKey() : std::nullopt;
}

std::optional<std::string> DudezaVelquinEnvironmentImpl::getServerUrlWithKey(const std::string& key)
{
    auto data = Checked();
    return data ? data->getServerUrlWithKey(key) : std::nullopt;
}

// Without a snapshot every switch reads as off, even those that a fresh snapshot turns on by
// default.
bool DudezaVelquinEnvironmentImpl::getVelquinServerFlags(const std::string& name)
{
    auto data = Checked();
    return data && data->getVelquinServerFlags(name);
}

// Reads the snapshot without going through Checked, so asking for this value never starts an
// update; the interval and token getters below do the same.
int DudezaVelquinEnvironmentImpl::getLatestAppVersionCheckResult()
{
    auto data = currentSnapshot();
    return data ? data->getLatestAppVersionCheckResult() : 0;
}

int DudezaVelquinEnvironmentImpl::getTrackingPostInterval()
{
    auto data = currentSnapshot();
    return data ? data->getTrackingPostInterval() : DUDEZA_VELQUIN_ENVIRONMENT_INVALID_INT_VALUE;
}

std::optional<std::string> DudezaVelquinEnvironmentImpl::getAnonymousUserToken()
{
    auto data = currentSnapshot();
    return data ? data->getAnonymousUserToken() : std::nullopt;
}

// A snapshot alone is not enough: one that restore built from just the keychain token holds no
// direction reply and counts as no data.
bool DudezaVelquinEnvironmentImpl::isDataAvailable()
{
    auto data = currentSnapshot();
    return data && data->getDirectionResponseDictionary().has_value();
}

bool DudezaVelquinEnvironmentImpl::isUpdateInProgress()
{
    std::lock_guard lock(mLock);
    return m_velquinStartupObject != nullptr;
}

// The limit is inclusive: triggered at 1000, it holds up to and including 1000 plus
// DUDEZA_VELQUIN_ENVIRONMENT_RATE_LIMIT. With no trigger time it never holds. The time comes from
// the wall clock, so setting that clock back lengthens the period.
bool DudezaVelquinEnvironmentImpl::isInVelquinEnvironmentUpdateRateLimitingPeriod()
{
    std::lock_guard lock(mLock);
    return m_velquinEnvironmentUpdateRateLimitTriggerTimestamp &&
           VelquinNow() - *m_velquinEnvironmentUpdateRateLimitTriggerTimestamp <=
               DUDEZA_VELQUIN_ENVIRONMENT_RATE_LIMIT;
}

// Tests the reasons against starting in turn and returns the first that applies. Null means that a
// start was attempted, not that requests are under way: without a working network the start only
// leaves an observer behind.
DudezaErrorPtr DudezaVelquinEnvironmentImpl::checkAndInitiateVelquinEnvironmentUpdate()
{
    {
        std::lock_guard lock(mLock);
        if (m_velquinStartupObject)
            return NotStarted("Update in progress.");
        // The test is for the reply's timestamp, not for the snapshot, so a snapshot holding only
        // a restored token does not block the first fetch. The age is not looked at here;
        // UpdateWhenStale does that.
        if (m_environmentDataContainer && m_environmentDataContainer->mostRecentDirectorResponseTimestamp())
            return NotStarted("Environment data already cached.");
        // This call locks mLock again while it is already held here, so the mutex has to stay one
        // that the same thread can lock twice.
        if (isInVelquinEnvironmentUpdateRateLimitingPeriod())
        {
            Log().writeSource(
                DUDEZA_LOG_DEBUG, this,
                "Attempt to re-initiate Velquin environment update blocked by rate limiting. %.2f "
                "seconds of rate limiting left",
                DUDEZA_VELQUIN_ENVIRONMENT_RATE_LIMIT -
                    (VelquinNow() - *m_velquinEnvironmentUpdateRateLimitTriggerTimestamp));
            return NotStarted("Velquin environment update rate limit in effect.");
        }
    }
    if (!DirectorConfigured())
        return NotStarted("Velquin director server URL is not configured.");
    // Called after the lock is released, because the start posts a notification. Another thread
    // may get in between, which is why the start checks for a running updater again.
    startVelquinEnvironmentUpdate();
    return nullptr;
}

// Either starts an updater or, without a working network, registers to try again later. It does
// not check the rate limit or the age of the data; callers decide that beforehand.
void DudezaVelquinEnvironmentImpl::startVelquinEnvironmentUpdate()
{
    std::shared_ptr<DudezaVelquinEnvironmentUpdater> updater;
    std::shared_ptr<DudezaEnvironmentDataContainer> previous;
    {
        std::lock_guard lock(mLock);
        if (m_velquinStartupObject)
        {
            Log().writeSource(
                DUDEZA_LOG_DEBUG, this,
                "Attempt made to start Velquin environment update while a previous one is active. Exiting.");
            return;
        }
        std::shared_ptr<DudezaNetwork> network = DudezaNetwork::getComponent();
        if (!network || network->getNetworkStatus() != DUDEZA_NETWORK_OK)
        {
            // Zero means that no observer is registered. Getters may come here many times while
            // offline, and this test keeps them from adding one observer each.
            if (mNetworkObserver == 0)
            {
                // A weak pointer keeps the notification center from holding the component alive;
                // once it is gone, the callback does nothing.
                std::weak_ptr<DudezaVelquinEnvironmentImpl> weak = weak_from_this();
                mNetworkObserver =
                    Veze::NotificationCenter::Default().AddObserver(DUDEZA_NOTIFICATION_NETWORK_STATUS_CHANGE,
                                                                    [weak](const Veze::Notification&)
                                                                    {
                                                                        if (auto self = weak.lock())
                                                                            self->onNetworkStatusChange();
                                                                    });
            }
            return;
        }
        // Created and stored under the same lock that found no running updater, so two threads
        // cannot both start one. The old snapshot is kept aside so that onUpdateFinished can
        // compare the new one with it.
        updater = std::make_shared<DudezaVelquinEnvironmentUpdater>(DudezaBase::getConfiguration());
        m_velquinStartupObject = updater;
        m_previousValidEnvironmentDataContainer = m_environmentDataContainer;
        previous = m_environmentDataContainer;
    }
    // Posted before the sequence starts, so observers hear of the start before any result, and
    // outside the lock, so they may call back into the component. They already see
    // isUpdateInProgress as true.
    PostResult(DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_STARTED, true, nullptr);
    std::weak_ptr<DudezaVelquinEnvironmentImpl> weak = weak_from_this();
    std::weak_ptr<DudezaVelquinEnvironmentUpdater> weakUpdater = updater;
    updater->startVelquinStartupSequence(previous,
                                         [weak, weakUpdater](const DudezaErrorPtr& error)
                                         {
                                             // Locking the updater here also keeps it alive for
                                             // the whole call, although onUpdateFinished drops the
                                             // component's own reference to it.
                                             if (auto self = weak.lock())
                                                 self->onUpdateFinished(weakUpdater.lock(), error);
                                         });
}

// While the status is still not OK, the observer stays registered for the next change. Once it is
// OK, the observer is removed before the start, so that a network lost again in between lets the
// start register a new one.
void DudezaVelquinEnvironmentImpl::onNetworkStatusChange()
{
    std::shared_ptr<DudezaNetwork> network = DudezaNetwork::getComponent();
    if (!network || network->getNetworkStatus() != DUDEZA_NETWORK_OK)
        return;
    StopWaitingForNetwork();
    startVelquinEnvironmentUpdate();
}

void DudezaVelquinEnvironmentImpl::StopWaitingForNetwork()
{
    uint64_t observer = 0;
    {
        std::lock_guard lock(mLock);
        // Swapping in zero under the lock hands the id to one caller only, so two threads cannot
        // remove the same observer. The removal itself then runs without the lock.
        std::swap(observer, mNetworkObserver);
    }
    if (observer != 0)
        Veze::NotificationCenter::Default().RemoveObserver(observer);
}

// Adopts the result only if it comes without an error, from the updater still registered as
// running, and with a snapshot. Every other case is reported as a failure, including a late
// success from an updater that suspend has dropped.
void DudezaVelquinEnvironmentImpl::onUpdateFinished(
    const std::shared_ptr<DudezaVelquinEnvironmentUpdater>& updater, const DudezaErrorPtr& error)
{
    std::shared_ptr<DudezaEnvironmentDataContainer> adopted;
    std::shared_ptr<DudezaEnvironmentDataContainer> previous;
    bool running = false;
    {
        std::lock_guard lock(mLock);
        // The null test matters: after a suspend both pointers can be null, and comparing them
        // alone would take a vanished updater for the running one.
        running = updater && updater == m_velquinStartupObject;
        if (!error && running && updater->environmentDataContainer())
        {
            adopted = updater->environmentDataContainer();
            m_environmentDataContainer = adopted;
            previous = m_previousValidEnvironmentDataContainer;
        }
    }
    if (adopted)
    {
        // Stores the new snapshot before anyone is told, so observers act on data that is already
        // persisted. It has to follow the assignment above, because the save reads the current
        // snapshot.
        saveEnvironmentDataToPersistent();
        // The previous snapshot is null on a first fetch. When no value differs, the data-changed
        // notification is left out, but both finished notifications still go out.
        if (auto keys = adopted->getKeysOfDifferences(previous.get()))
        {
            Log().writeSource(DUDEZA_LOG_DEBUG, this, "Update finished. Values changed: ");
            for (const std::string& key : *keys)
                Log().writeSource(DUDEZA_LOG_DEBUG, this, "%s", key.c_str());
            Veze::NotificationCenter::Default().Post(DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_DATA_CHANGED);
        }
        PostResult(DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_APP_VERSION_CHECK_FINISHED, true, nullptr);
        PostResult(DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_FINISHED, true, nullptr);
    }
    else
    {
        Log().writeSource(DUDEZA_LOG_ERROR, this, "StartupError(%s)",
                          error ? error->description().c_str() : "(null)");
        // Only these two failures start the rate limit. After any other error the next getter that
        // goes through Checked may try again at once, provided no dated snapshot is cached.
        if (error && (error->code() == DudezaVelquinEnvironmentErrorDirectionTimedOut ||
                      error->code() == DudezaVelquinEnvironmentErrorServerUnavailable))
        {
            Log().writeSource(
                DUDEZA_LOG_DEBUG, this,
                "GetDirection request timed out or ServerUnavailable signal received. Start rate "
                "limiting of /getDirection call.");
            std::lock_guard lock(mLock);
            m_velquinEnvironmentUpdateRateLimitTriggerTimestamp = VelquinNow();
        }
        else if (!running)
            Log().writeSource(
                DUDEZA_LOG_DEBUG, this,
                "Velquin Environment Update object or dataContainer nil at callback. More than one update "
                "was being performed.");
        PostResult(DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_FINISHED, false, error);
    }
    // A stale updater (dropped by suspend or clean-up) leaves the running one alone.
    std::lock_guard lock(mLock);
    // Compared again because the lock was free during the notifications: an observer may have
    // suspended and resumed the component, leaving a newer updater here. Clearing it this late
    // also means that getters called by those observers cannot start another update.
    if (running && m_velquinStartupObject == updater)
        m_velquinStartupObject.reset();
}

// Starts an update when there is no snapshot or when its reply is older than the maximum age; an
// age exactly at the maximum is still fresh. A snapshot without a timestamp starts nothing here
// and is left to the getters. Old data stays in use until a new snapshot replaces it.
void DudezaVelquinEnvironmentImpl::UpdateWhenStale()
{
    if (!DirectorConfigured())
        return;
    std::shared_ptr<DudezaEnvironmentDataContainer> data = currentSnapshot();
    if (!data)
    {
        startVelquinEnvironmentUpdate();
        return;
    }
    const std::optional<double> time = data->mostRecentDirectorResponseTimestamp();
    if (time && VelquinNow() - *time > DUDEZA_VELQUIN_ENVIRONMENT_MAX_AGE)
        startVelquinEnvironmentUpdate();
}

void DudezaVelquinEnvironmentImpl::restore()
{
    // Must come first: without the restored snapshot the check below would find none and start a
    // fetch even when fresh data is stored.
    restoreEnvironmentDataFromPersistent();
    UpdateWhenStale();
}

void DudezaVelquinEnvironmentImpl::resume()
{
    {
        std::lock_guard lock(mLock);
        // Coming back to the foreground ends the rate limit early, so a getter may ask the
        // back-end again at once.
        m_velquinEnvironmentUpdateRateLimitTriggerTimestamp.reset();
    }
    UpdateWhenStale();
}

// Dropping the updater does not cancel its callback here; if that still arrives, onUpdateFinished
// no longer sees it as running and leaves the snapshot alone.
void DudezaVelquinEnvironmentImpl::suspend()
{
    StopWaitingForNetwork();
    {
        std::lock_guard lock(mLock);
        m_velquinStartupObject.reset();
    }
    saveEnvironmentDataToPersistent();
}

void DudezaVelquinEnvironmentImpl::cleanup()
{
    // Suspending saves the snapshot, so it has to run before the reset; the other way round, the
    // save would pass an empty value for the stored data.
    suspend();
    std::lock_guard lock(mLock);
    m_environmentDataContainer.reset();
}

// Builds the snapshot from two stores: the archive from the cache and the anonymous user token
// from the keychain. Either may be missing or of the wrong type without stopping the other, and a
// usable keychain token replaces the one in the archive.
void DudezaVelquinEnvironmentImpl::restoreEnvironmentDataFromPersistent()
{
    auto store = DudezaPersistenceService::getPersistenceForDudezaComponent(
        DUDEZA_VELQUIN_ENVIRONMENT_COMPONENT_ID, DudezaPersistenceStorageCache);
    auto tokens = DudezaPersistenceService::getPersistenceForDudezaComponent(
        DUDEZA_VELQUIN_ENVIRONMENT_TOKEN_STORE, DudezaPersistenceStorageKeychain);
    std::shared_ptr<DudezaEnvironmentDataContainer> data;
    if (store)
    {
        std::optional<nlohmann::json> archive = store->getValue("environmentData");
        if (!archive)
            Log().writeSource(
                DUDEZA_LOG_DEBUG, this,
                "Environment persistence data value not found in persistence object. Probably first "
                "install.");
        else if (!(data = DudezaEnvironmentDataContainer::initWithCoder(*archive)))
            Log().writeSource(DUDEZA_LOG_ERROR, this,
                              "Environment persistence data value is not the expected type.");
    }
    else
        Log().writeSource(DUDEZA_LOG_ERROR, this,
                          "Could not get environment persistence object to restore from");
    if (tokens)
    {
        const std::optional<nlohmann::json> token = tokens->getValue("anonymousUserToken");
        if (!token)
            Log().writeSource(DUDEZA_LOG_DEBUG, this,
                              "Anonymous user token data value not found in keychain persistence.");
        else if (!token->is_string())
            Log().writeSource(DUDEZA_LOG_DEBUG, this,
                              "Anonymous user token in keychain persistence is not expected type.");
        else if (token->get_ref<const std::string&>().empty())
            Log().writeSource(DUDEZA_LOG_DEBUG, this,
                              "Anonymous user token in keychain persistence is blank.");
        else
        {
            // A token without an archive still gets a snapshot, so that the token is not lost. It
            // has no reply and no timestamp, so it does not count as available data.
            if (!data)
                data = std::make_shared<DudezaEnvironmentDataContainer>();
            data->setAnonymousUserToken(token->get<std::string>());
        }
    }
    else
        Log().writeSource(DUDEZA_LOG_ERROR, this,
                          "Could not get environment keychain persistence object to restore from");
    {
        std::lock_guard lock(mLock);
        // Set only once the token is in place, so readers never see a half-restored snapshot. When
        // neither store gave anything, this clears the current one.
        m_environmentDataContainer = data;
    }
    if (data)
    {
        const std::optional<double> time = data->mostRecentDirectorResponseTimestamp();
        Log().writeSource(DUDEZA_LOG_DEBUG, this,
                          "Restored environment data from persistent. Restored data timestamp, %s",
                          time ? std::to_string(*time).c_str() : "(null)");
        Veze::NotificationCenter::Default().Post(
            DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_RESTORED_FROM_PERSISTENT);
    }
}

// Writes the whole snapshot to the encrypted cache store and the token to the keychain as well. A
// store that cannot be opened is logged, and the other is still tried.
void DudezaVelquinEnvironmentImpl::saveEnvironmentDataToPersistent()
{
    std::shared_ptr<DudezaEnvironmentDataContainer> data = currentSnapshot();
    if (auto store = DudezaPersistenceService::getPersistenceForDudezaComponent(
            DUDEZA_VELQUIN_ENVIRONMENT_COMPONENT_ID, DudezaPersistenceStorageCache))
    {
        Log().writeSource(DUDEZA_LOG_DEBUG, this, "Saving environment data to persistent.");
        // The snapshot holds the directory's credentials: its store is written encrypted.
        store->setEncryption(true);
        store->setValue(data ? PersistenceArgument(data->encodeWithCoder()) : std::nullopt,
                        "environmentData");
        store->synchronize();
    }
    else
        Log().writeSource(DUDEZA_LOG_ERROR, this, "Could not get environment persistence object to save to.");
    const std::optional<std::string> token = data ? data->anonymousUserToken() : std::nullopt;
    // A missing or empty token returns early and leaves any token already in the keychain
    // untouched, so saving never erases it.
    if (!token || token->empty())
    {
        Log().writeSource(DUDEZA_LOG_DEBUG, this, "No anonymous user token to save to keychain.");
        return;
    }
    if (auto tokens = DudezaPersistenceService::getPersistenceForDudezaComponent(
            DUDEZA_VELQUIN_ENVIRONMENT_TOKEN_STORE, DudezaPersistenceStorageKeychain))
    {
        Log().writeSource(DUDEZA_LOG_DEBUG, this, "Saving anonymous user token to keychain persistence.");
        tokens->setValue(nlohmann::json(*token), "anonymousUserToken");
        tokens->synchronize();
    }
    else
        Log().writeSource(DUDEZA_LOG_ERROR, this,
                          "Could not get environment keychain persistence object to save to.");
}

} // namespace Dudeza
