// The telemetry implementations' shared batching and posting (see the header).
#include "sdk/tracking/DudezaTrackingBase.h"

#include "framework/platform/NotificationCenter.h"
#include "framework/platform/RunLoop.h"
#include "sdk/core/DudezaInfo.h"
#include "sdk/core/DudezaLog.h"
#include "sdk/core/DudezaUtility.h"
#include "sdk/legacy/KRUVDataObjects.h"
#include "sdk/network/DudezaNetwork.h"
#include "sdk/storage/DudezaPersistence.h"
#include "sdk/tracking/DudezaTracking.h"
#include "sdk/velquin/DudezaEnvironmentData.h"
#include "sdk/velquin/DudezaVelquinEnvironment.h"
#include "sdk/velquin/DudezaVelquinNetwork.h"

#include <algorithm>
#include <cctype>

namespace Dudeza
{

namespace
{

using Json = nlohmann::json;

// Collects telemetry records in a current batch, queues batches and posts them one at a time,
// oldest first. logEvent appends what convertEvent returns and arms a timer; when it fires,
// postPendingEvents sends the front batch, and onPostCompleted removes it or schedules a retry.
// Posting waits for the network and the Velquin environment, and suspend and restore carry the
// batches and the enable flag across runs. mLock guards the shared state and must be recursive,
// since methods holding it call others that take it again.
std::string NameFromClass(const std::string& className)
{
    static const std::string prefix = "DudezaTracking";
    // "DudezaTrackingVelquinImpl" becomes "VelquinImpl"; a name without the prefix is kept whole.
    // The result ends the storage keys of the batches, so a change to it leaves batches saved
    // earlier unfound.
    return className.rfind(prefix, 0) == 0 ? className.substr(prefix.size()) : className;
}

std::string Lowered(std::string text)
{
    // The character goes through unsigned char because tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A record as the log shows it: its code and place in the session, without the values of its
// slots, which may carry user ids.
std::string LoggedForm(const Json& record)
{
    Json shown = Json::object();
    for (const char* key : {"eventType", "eventName", "session", "step"})
        if (record.is_object() && record.contains(key))
            shown[key] = record[key];
    return shown.dump();
}

// Zero is kept and makes logEvent post at once. A negative value falls back to one second, so -5
// gives 1.0 and 30 gives 30.0.
double PostIntervalFrom(int seconds)
{
    return seconds >= 0 ? static_cast<double>(seconds) : 1.0;
}

} // namespace

// The current batch is created here because the methods below use it without a null test.
DudezaTrackingBase::DudezaTrackingBase(const std::string& className)
    : m_name(NameFromClass(className)),
      m_currentSessionObject(std::make_shared<DudezaTrackingBaseSessionObject>())
{
    setEnable(true);
}

DudezaTrackingBase::~DudezaTrackingBase()
{
    removeEnvironmentObservers();
    stopPostTimer();
}

// ---- Logging ----

void DudezaTrackingBase::logEvent(const std::string& type, const std::optional<Json>& parameters)
{
    if (!enable())
        return;
    // The time is taken now, at the call, so the event keeps it however long its batch waits to be
    // posted.
    logEvent(DudezaTrackingEventBase{type, parameters, VelquinNow()});
}

void DudezaTrackingBase::logEvent(const DudezaTrackingEventBase& event)
{
    std::lock_guard lock(mLock);
    const Json records = convertEvent(event);
    // An event that converts to no records adds nothing and starts no timer.
    if (records.is_array() && !records.empty())
    {
        {
            // The batch has its own lock, taken inside mLock here and in
            // onVelquinEnvironmentUpdateFinished. Taking the two in the opposite order elsewhere
            // could deadlock.
            std::lock_guard batchLock(m_currentSessionObject->lock());
            for (const Json& record : records)
            {
                m_currentSessionObject->appendEvents(Json::array({record}));
                Log().writeSource(DUDEZA_LOG_DEBUG, this, "Logged event: %s", LoggedForm(record).c_str());
            }
        }
        // An interval of zero posts within this call. Otherwise a timer starts only if none is
        // running, so later events do not push the post back: with an interval of 60 and events at
        // 0, 10 and 20 seconds, it fires at 60. isAbleToPostEvent stands last because it has side
        // effects of its own.
        if (m_postInterval == 0.0)
            postIntervalTimerExpired();
        else if (m_postTimer == 0 && !m_isRequestInProgress && isAbleToPostEvent())
            resetPostTimer(m_postInterval);
    }
    // Tested outside the block above, so a session end triggers a post of the waiting events even
    // when it converts to no record itself.
    if (DudezaTracking::isEventType(event.type, DUDEZA_EVENT_SESSION_END))
    {
        Log().writeSource(DUDEZA_LOG_DEBUG, this, "Logging session end event, %s. Posting event queue now.",
                          event.type.c_str());
        postPendingEvents(true);
    }
}

void DudezaTrackingBase::addCustomSessionValue(const std::optional<Json>& value,
                                               const std::optional<std::string>& key)
{
    std::lock_guard lock(mLock);
    // Null does not erase a key: the value stored before stays. clearCustomSessionData is the way
    // to remove values.
    if (!value || value->is_null() || !key)
    {
        Log().writeSource(DUDEZA_LOG_DEBUG, this, "Attempt to add custom session data with nils.");
        return;
    }
    m_customSessionData[*key] = *value;
}

void DudezaTrackingBase::clearCustomSessionData()
{
    std::lock_guard lock(mLock);
    // Only the copy in memory is emptied; the stored one follows at the next saveToPersistence.
    m_customSessionData = Json::object();
}

// ---- Timer and posting ----

void DudezaTrackingBase::resetPostTimer(double seconds)
{
    std::lock_guard lock(mLock);
    Veze::RunLoop& loop = Veze::RunLoop::Main();
    // A running timer is cancelled first, so at most one is pending and the wait starts again from
    // now.
    if (m_postTimer != 0)
        loop.InvalidateTimer(m_postTimer);
    else
        Log().writeSource(DUDEZA_LOG_DEBUG, this, "Creating event post timer for %.2f seconds.", seconds);
    m_lastPostTimerInterval = seconds;
    // The weak pointer lets the component be destroyed while a timer is pending. It is empty until
    // a shared_ptr owns the object, so a timer set from the constructor would do nothing when it
    // fires.
    std::weak_ptr<DudezaTrackingBase> weak = weak_from_this();
    m_postTimer = loop.ScheduleTimer(std::max(seconds, 0.0), false,
                                     [weak]
                                     {
                                         if (auto self = weak.lock())
                                             self->postIntervalTimerExpired();
                                     });
}

void DudezaTrackingBase::stopPostTimer()
{
    std::lock_guard lock(mLock);
    if (m_postTimer != 0)
        Veze::RunLoop::Main().InvalidateTimer(m_postTimer);
    m_postTimer = 0;
}

void DudezaTrackingBase::postIntervalTimerExpired()
{
    std::lock_guard lock(mLock);
    // The id must be cleared before posting. Other methods arm a timer only while m_postTimer is
    // 0, so a stale id would block them, and stopping afterwards would cancel the recheck timer
    // that isAbleToPostEvent may set during the post.
    stopPostTimer();
    postPendingEvents(false);
}

void DudezaTrackingBase::postPendingEvents(bool runInBackground)
{
    std::lock_guard lock(mLock);
    // One request runs at a time. Returning here loses nothing: the events stay in memory, and
    // onPostCompleted arms a timer if the queue still holds batches.
    if (m_isRequestInProgress)
    {
        Log().writeSource(DUDEZA_LOG_DEBUG, this,
                          "Previous telemetry post request in-progress.  Waiting to send next post.");
        return;
    }
    // The checks that follow see the queue as prepareForPost leaves it. On any of the early
    // returns below, the batches stay queued and their repost counts unchanged.
    prepareForPost();
    if (!isAbleToPostEvent() || !m_sessionsToPost || m_sessionsToPost->empty())
        return;
    // The batch is read but not removed: it leaves the queue after a successful post, so a failed
    // post, or a save while the request is running, still has it.
    const DudezaTrackingSessionPtr batch = m_sessionsToPost->front();
    const std::shared_ptr<DudezaVelquinRequest> request = createPostRequest(batch);
    if (!request)
        return;
    auto client = DudezaVelquinNetwork::getComponent();
    if (!client)
        return;
    request->httpRequest()->setRunInBackground(runInBackground);
    const int32_t count = batch->repostCount();
    Log().writeSource(DUDEZA_LOG_DEBUG, this,
                      "Event queue marshalled. Incrementing repost count from %d to %d", count, count + 1);
    // The request is built before this step, so for a batch going from 0 to 1 createPostRequest
    // saw 0.
    batch->setRepostCount(count + 1);
    // Set before sending, so that a completion handler run from within sendRequest clears the flag
    // last. Set afterwards, it could stay true and block later posts.
    m_isRequestInProgress = true;
    std::weak_ptr<DudezaTrackingBase> weak = weak_from_this();
    // The handler keeps the batch itself, which lets onPostCompleted find it by identity even if
    // the queue has changed meanwhile.
    client->sendRequest(request,
                        [weak, batch](const DudezaVelquinConnectionPtr& handle)
                        {
                            if (auto self = weak.lock())
                                self->onPostCompleted(batch, handle->response().error() != nullptr);
                        });
}

void DudezaTrackingBase::onPostCompleted(const DudezaTrackingSessionPtr& batch, bool failed)
{
    std::lock_guard lock(mLock);
    double next = 0.0;
    if (failed)
    {
        Log().writeSource(DUDEZA_LOG_DEBUG, this, "Failed to send tracking events");
        // The current delay is used first and then doubled, so failures in a row starting from 1.0
        // wait 1, 2, 4 seconds and so on up to DUDEZA_TRACKING_MAX_RETRY_DELAY.
        next = m_postRetryDelay;
        m_postRetryDelay = std::min(2.0 * m_postRetryDelay, DUDEZA_TRACKING_MAX_RETRY_DELAY);
    }
    else
    {
        // setEnable(false) may have dropped the queue while the request was running, hence the
        // test.
        if (m_sessionsToPost)
            std::erase(*m_sessionsToPost, batch);
        // Saving straight after the removal keeps a delivered batch from being restored and sent
        // again after a restart.
        saveToPersistence();
        m_postRetryDelay = 1.0;
    }
    Log().writeSource(DUDEZA_LOG_DEBUG, this,
                      "Telemetry request finished, setting 'requestInProgress' flag to false");
    m_isRequestInProgress = false;
    // After a success the delay is 0, so the next queued batch goes out as soon as the main loop
    // gets to it. After a failure the same batch is tried again once the retry delay has passed.
    if (m_postTimer == 0 && m_sessionsToPost && !m_sessionsToPost->empty())
        resetPostTimer(next);
}

// More than a test: when the answer is no for want of network or environment data, it also
// arranges a later attempt. Without network it sets a recheck timer in place of any running one;
// without data it waits for the environment's notification.
bool DudezaTrackingBase::isAbleToPostEvent()
{
    std::lock_guard lock(mLock);
    if (!enable())
        return false;
    auto network = DudezaNetwork::getComponent();
    if (!network || network->getNetworkStatus() != DUDEZA_NETWORK_OK)
    {
        resetPostTimer(DUDEZA_TRACKING_NETWORK_RECHECK);
        return false;
    }
    auto environment = DudezaVelquinEnvironment::getComponent();
    if (environment && environment->isDataAvailable())
        return true;
    // Remembers that a post was held back, so that the notification handler starts one. Repeated
    // calls may add several observers, which the handler removes together at the first success.
    m_isPostPending = true;
    addObserverForVelquinEnvironmentUpdateFinished();
    return false;
}

bool DudezaTrackingBase::hasDataToPost() const
{
    std::lock_guard lock(mLock);
    return (m_sessionsToPost && !m_sessionsToPost->empty()) || m_currentSessionObject->countOfEvents() > 0;
}

void DudezaTrackingBase::queueCurrentEventsForPost()
{
    std::lock_guard lock(mLock);
    // An absent queue differs from an empty one: saveToPersistence removes the stored key for the
    // first and writes an empty list for the second.
    if (!m_sessionsToPost)
        m_sessionsToPost.emplace();
    if (m_currentSessionObject->countOfEvents() > 0)
    {
        // The batch in flight (the oldest) stays; the next oldest makes room.
        if (m_sessionsToPost->size() >= DUDEZA_TRACKING_MAX_QUEUED_BATCHES)
        {
            Log().writeSource(DUDEZA_LOG_ERROR, this,
                              "Too many unposted sessions: dropping the oldest waiting one.");
            // The front batch is skipped while a request is running because it is the one being
            // sent. With b0, b1 and b2 queued, b1 is dropped then, and b0 when nothing is in
            // flight.
            m_sessionsToPost->erase(m_sessionsToPost->begin() + (m_isRequestInProgress ? 1 : 0));
        }
        m_sessionsToPost->push_back(m_currentSessionObject);
    }
    else
        Log().writeSource(DUDEZA_LOG_ERROR, this,
                          "Unexpected state, currentSessionObject events list is nil or empty.");
    // The queue now holds the old batch, so a new one is needed to keep later events out of a
    // batch that may already be on its way.
    m_currentSessionObject = std::make_shared<DudezaTrackingBaseSessionObject>();
}

// ---- Environment ----

void DudezaTrackingBase::addObserverForVelquinEnvironmentUpdateFinished()
{
    std::lock_guard lock(mLock);
    std::weak_ptr<DudezaTrackingBase> weak = weak_from_this();
    m_environmentObservers.push_back(Veze::NotificationCenter::Default().AddObserver(
        DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_FINISHED,
        [weak](const Veze::Notification& note)
        {
            if (auto self = weak.lock())
                self->onVelquinEnvironmentUpdateFinished(
                    Veze::UserInfoString(note.mUserInfo, DUDEZA_DICTIONARY_KEY_RESULT_BOOLEAN));
        }));
}

void DudezaTrackingBase::removeEnvironmentObservers()
{
    std::vector<uint64_t> tokens;
    {
        std::lock_guard lock(mLock);
        // Swapping the tokens out empties the list, which the notification handler takes as a sign
        // that its work is done. A second call finds nothing to remove.
        tokens.swap(m_environmentObservers);
    }
    for (uint64_t token : tokens)
        Veze::NotificationCenter::Default().RemoveObserver(token);
}

void DudezaTrackingBase::takePostIntervalFromEnvironment()
{
    auto environment = DudezaVelquinEnvironment::getComponent();
    // Without an environment the interval in use is kept.
    if (environment)
        m_postInterval = PostIntervalFrom(environment->getTrackingPostInterval());
}

void DudezaTrackingBase::onVelquinEnvironmentUpdateFinished(const std::string& result)
{
    std::lock_guard lock(mLock);
    // With several observers registered the handler can be called again for one notification; the
    // empty list stops the repeats. After an unsuccessful update the observers stay and wait for
    // the next one.
    if (m_environmentObservers.empty() || result != DUDEZA_DICTIONARY_VALUE_RESULT_SUCCESS)
        return;
    takePostIntervalFromEnvironment();
    auto environment = DudezaVelquinEnvironment::getComponent();
    const auto value = [](const std::optional<std::string>& text) { return text.value_or(""); };
    // An id is missing when its key is absent or its value fails validString, and, where
    // zeroCounts is set, also when it is "0". So a sellId or deviceId of "0" is replaced, while a
    // hwId of "0" is kept.
    const auto missing = [](const Json& data, const char* key, bool zeroCounts)
    {
        const auto found = data.find(key);
        return found == data.end() || !DudezaUtility::validString(*found) || (zeroCounts && *found == "0");
    };
    if (m_sessionsToPost && environment)
    {
        for (const DudezaTrackingSessionPtr& batch : *m_sessionsToPost)
        {
            std::lock_guard batchLock(batch->lock());
            // This is a copy, so the ids filled in below take effect only through setSessionData
            // at the end of the loop. An id the environment still lacks is stored as an empty
            // text.
            std::optional<Json> data = batch->sessionData();
            if (!data || !data->is_object())
                continue;
            if (missing(*data, "sellId", true))
            {
                (*data)["sellId"] = value(environment->getSellId());
                if ((*data)["sellId"] == "" || (*data)["sellId"] == "0")
                    Log().writeSource(DUDEZA_LOG_ERROR, this,
                                      "TRACK_BASE:%s: SELLID WAS STILL NULL AFTER VELQUIN UPDATE",
                                      m_name.c_str());
            }
            if (missing(*data, "hwId", false))
            {
                (*data)["hwId"] = value(environment->getQvHardwareId());
                if ((*data)["hwId"] == "")
                    Log().writeSource(DUDEZA_LOG_ERROR, this,
                                      "TRACK_BASE:%s: HARDWARE ID WAS STILL NULL AFTER VELQUIN UPDATE",
                                      m_name.c_str());
            }
            if (missing(*data, "deviceId", true))
            {
                (*data)["deviceId"] = value(environment->getQvDeviceId());
                if ((*data)["deviceId"] == "" || (*data)["deviceId"] == "0")
                    Log().writeSource(DUDEZA_LOG_ERROR, this,
                                      "TRACK_BASE:%s: DEVICE ID WAS STILL NULL AFTER VELQUIN UPDATE",
                                      m_name.c_str());
            }
            batch->setSessionData(std::move(data));
        }
    }
    Log().writeSource(
        DUDEZA_LOG_DEBUG, this,
        "Velquin environment update successful. Removing observer and re-attempting event post.");
    removeEnvironmentObservers();
    if (m_isPostPending)
    {
        m_isPostPending = false;
        // A timer of zero seconds runs the post from the main loop instead of inside this
        // notification callback.
        resetPostTimer(0.0);
    }
}

// ---- Enable flag ----

void DudezaTrackingBase::setEnable(bool value)
{
    std::lock_guard lock(mLock);
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "Tracking %s", value ? "ENABLED" : "DISABLED");
    // Without this test a repeated disable would run the steps below again.
    if (value == enable())
        return;
    if (value)
    {
        m_enable = true;
        return;
    }
    // The opt-out event must be logged while the flag is still on, since logEvent and
    // isAbleToPostEvent both refuse when tracking is disabled. That is why m_enable changes last.
    logEvent(DUDEZA_EVENT_USER_TRACKING_OPTOUT, Json{{"eventType", DUDEZA_EVENT_USER_TRACKING_OPTOUT}});
    auto environment = DudezaVelquinEnvironment::getComponent();
    if (environment && environment->isDataAvailable())
    {
        Log().writeSource(DUDEZA_LOG_DEBUG, this,
                          "Posting queued events up to and including tracking disable event.");
        // This must come before the batches are dropped below. Without environment data no post is
        // tried, and the opt-out event is discarded with the rest.
        postPendingEvents(false);
    }
    if (m_currentSessionObject->countOfEvents() > 0)
        Log().writeSource(DUDEZA_LOG_DEBUG, this, "Removing events from queue.");
    m_currentSessionObject = std::make_shared<DudezaTrackingBaseSessionObject>();
    if (m_sessionsToPost && !m_sessionsToPost->empty())
        Log().writeSource(DUDEZA_LOG_DEBUG, this, "Removing unposted sessions.");
    m_sessionsToPost.reset();
    // Stopped after the logging and posting above, either of which may have armed a timer.
    stopPostTimer();
    m_enable = false;
}

// ---- Persistence ----

void DudezaTrackingBase::saveToPersistence()
{
    std::lock_guard lock(mLock);
    const std::string id = getComponentId();
    if (auto cache =
            DudezaPersistenceService::getPersistenceForDudezaComponent(id, DudezaPersistenceStorageCache))
    {
        Log().writeSource(DUDEZA_LOG_DEBUG, this, "Saving event queue to persistence (cache storage).");
        // The batches carry the user's ids and token: the store is written encrypted.
        cache->setEncryption(true);
        cache->setValue(Json(2), "dataVersion" + m_name);
        cache->setValue(m_currentSessionObject->encodeWithCoder(), "currentSessionObject" + m_name);
        // Left without a value when there is no queue, which makes setValue remove the key and any
        // older list under it.
        std::optional<Json> queue;
        if (m_sessionsToPost)
        {
            queue = Json::array();
            for (const DudezaTrackingSessionPtr& batch : *m_sessionsToPost)
                queue->push_back(batch->encodeWithCoder());
        }
        cache->setValue(queue, "queuedSessionObjects" + m_name);
        cache->setValue(m_customSessionData, "sessionData");
        // Writes now instead of after the store's own delay, as the application may be stopped
        // soon after suspend.
        cache->synchronize();
    }
    else
    {
        Log().writeSource(DUDEZA_LOG_ERROR, this,
                          "Could not get persistence object for tracking component (cache storage)!");
    }
    if (auto document =
            DudezaPersistenceService::getPersistenceForDudezaComponent(id, DudezaPersistenceStorageDocument))
    {
        Log().writeSource(DUDEZA_LOG_DEBUG, this,
                          "Saving tracking enable/disable flag to persistence (document storage).");
        if (!document->backUp())
            document->setBackUp(true);
        // The flag goes to the document store, apart from the batches, so a user's choice outlasts
        // the loss of the cache folder.
        document->setValue(Json(enable()), "trackingEnabledFlag");
        document->synchronize();
    }
    else
    {
        Log().writeSource(DUDEZA_LOG_ERROR, this,
                          "Could not get persistence object for tracking component (document storage)!");
    }
}

void DudezaTrackingBase::configureTrackingOnFirstInstall()
{
    Log().writeSource(DUDEZA_LOG_DEBUG, this,
                      "First Install. Look for App Settings to enable/disable tracking.");
    const std::optional<Json> setting = InfoDictionaryValue("DefaultTrackingEnableFlag");
    if (setting && DudezaUtility::validString(*setting))
    {
        // Case does not matter: "Disable" becomes "disable" and turns tracking off through
        // setEnable, which also logs the opt-out event. Any other text leaves the flag as it is.
        const std::string text = Lowered(setting->get<std::string>());
        if (text == "enable")
        {
            Log().writeSource(DUDEZA_LOG_DEBUG, this, "Default App Setting : Enable Tracking");
            setEnable(true);
        }
        else if (text == "disable")
        {
            Log().writeSource(DUDEZA_LOG_DEBUG, this, "Default App Setting : Disable Tracking");
            setEnable(false);
        }
    }
    else
    {
        Log().writeSource(DUDEZA_LOG_DEBUG, this,
                          "Default App Setting (to enable/disable tracking) is not found.");
    }
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "Configured as per default setting available in App's plist.");
}

void DudezaTrackingBase::restoreFromCache(DudezaPersistence& cache)
{
    if (const auto stored = cache.getValue("currentSessionObject" + m_name))
    {
        // An archive that cannot be decoded leaves the batch collected since startup in place.
        if (auto batch = DudezaTrackingBaseSessionObject::initWithCoder(*stored))
        {
            if (m_currentSessionObject->countOfEvents() > 0)
                Log().writeSource(
                    DUDEZA_LOG_ERROR, this,
                    "Events logged during startup before persistently cached events were restored. "
                    "Overwriting logged events with cached events!");
            m_currentSessionObject = batch;
        }
    }
    if (const auto stored = cache.getValue("queuedSessionObjects" + m_name); stored && stored->is_array())
    {
        // Starts from an empty queue, replacing whatever was there. Archives that fail to decode
        // are skipped, and the loop after this one drops the oldest until the limit holds.
        m_sessionsToPost.emplace();
        for (const Json& archive : *stored)
            if (auto batch = DudezaTrackingBaseSessionObject::initWithCoder(archive))
                m_sessionsToPost->push_back(batch);
        while (m_sessionsToPost->size() > DUDEZA_TRACKING_MAX_QUEUED_BATCHES)
            m_sessionsToPost->erase(m_sessionsToPost->begin());
    }
    if (const auto stored = cache.getValue("eventQueue" + m_name); stored && stored->is_array())
    {
        // The old list is removed as soon as it is read, even when it is then ignored, so it
        // cannot be restored a second time. It is used only if the current batch has no events,
        // which is why that batch is restored first.
        cache.setValue(std::nullopt, "eventQueue" + m_name);
        if (!stored->empty() && m_currentSessionObject->countOfEvents() == 0)
        {
            Log().writeSource(DUDEZA_LOG_DEBUG, this,
                              "Restored old format event queue, storing in new format session object.");
            m_currentSessionObject->setEvents(*stored);
        }
        else if (m_currentSessionObject->countOfEvents() > 0)
        {
            Log().writeSource(DUDEZA_LOG_ERROR, this,
                              "Restored old format event queue in addition to new format session object. "
                              "Ignoring event queue.");
        }
    }
    if (m_currentSessionObject->countOfEvents() > 0)
        resetPostTimer(m_postInterval);
}

// ---- Stages ----

void DudezaTrackingBase::setup()
{
    std::lock_guard lock(mLock);
    m_postRetryDelay = 1.0;
}

void DudezaTrackingBase::restore()
{
    std::lock_guard lock(mLock);
    const std::string id = getComponentId();
    auto document =
        DudezaPersistenceService::getPersistenceForDudezaComponent(id, DudezaPersistenceStorageDocument);
    auto cache =
        DudezaPersistenceService::getPersistenceForDudezaComponent(id, DudezaPersistenceStorageCache);
    if (!document)
    {
        Log().writeSource(DUDEZA_LOG_ERROR, this, "Could not get persistence object for tracking component!");
    }
    else
    {
        // The flag is looked for in the document store, then the cache store, then the
        // predecessor's user data, and last in the application's settings. A stored value that is
        // neither boolean nor number counts as absent.
        std::optional<Json> flag = document->getValue("trackingEnabledFlag");
        if ((!flag || !(flag->is_boolean() || flag->is_number())) && cache)
            flag = cache->getValue("trackingEnabledFlag");
        if (flag && (flag->is_boolean() || flag->is_number()))
        {
            // A number counts as on unless it is zero, so 1 enables and 0 disables.
            const bool enabled = flag->is_boolean() ? flag->get<bool>() : flag->get<double>() != 0.0;
            Log().writeSource(DUDEZA_LOG_DEBUG, this, "Tracking enable flag restored from persistence: %s",
                              enabled ? "ENABLED" : "DISABLED");
            // Set directly, not through setEnable, so restoring an opt-out does not log a second
            // opt-out event.
            m_enable = enabled;
        }
        else if (const std::shared_ptr<CoreUserInfo> predecessor = KRUVDataObjects::loadMtxUserInfo())
        {
            // A user who opted out in the predecessor SDK stays opted out.
            Log().writeSource(DUDEZA_LOG_DEBUG, this, "Loaded KRUV data, tracking disable is: %s",
                              predecessor->m_bUserLoggingDisabled ? "true" : "false");
            m_enable = !predecessor->m_bUserLoggingDisabled;
            const std::string ageGate = predecessor->m_AgeGateDateOfBirthYearMonth.value_or(std::string());
            if (!ageGate.empty())
            {
                Log().writeSource(DUDEZA_LOG_DEBUG, this, "Setting ageGateDob from KRUV data file, %s",
                                  ageGate.c_str());
                addCustomSessionValue(Json(ageGate), "ageGateDob");
            }
        }
        else
        {
            configureTrackingOnFirstInstall();
        }
        if (enable() && cache)
            restoreFromCache(*cache);
        // Events logged during startup, before the flag was known, are discarded when the user
        // turns out to be opted out.
        if (!enable())
            m_currentSessionObject = std::make_shared<DudezaTrackingBaseSessionObject>();
        if (cache)
        {
            if (const auto stored = cache->getValue("sessionData"); stored && stored->is_object())
            {
                if (!m_customSessionData.empty())
                    Log().writeSource(DUDEZA_LOG_ERROR, this,
                                      "Session Data for post events was restored after new data was added. "
                                      "Overriding new data");
                // The stored object replaces the one in memory and is not merged with it: {"a":1}
                // stored and {"b":2} added since startup leave {"a":1}. This happens even while
                // tracking is disabled.
                m_customSessionData = *stored;
            }
        }
    }
    auto environment = DudezaVelquinEnvironment::getComponent();
    // The interval is taken now if the data is there; otherwise the notification handler takes it
    // later.
    if (environment && environment->isDataAvailable())
        takePostIntervalFromEnvironment();
    else
        addObserverForVelquinEnvironmentUpdateFinished();
}

void DudezaTrackingBase::suspend()
{
    std::lock_guard lock(mLock);
    // A batch whose request is still running is saved too, as it stays in the queue until the post
    // succeeds.
    saveToPersistence();
    stopPostTimer();
}

void DudezaTrackingBase::resume()
{
    std::lock_guard lock(mLock);
    // suspend stopped the timer, so waiting events need a new one. A timer set since then is kept.
    if (hasDataToPost() && m_postTimer == 0)
        resetPostTimer(m_postInterval);
    // A failure after coming back waits one second again, not the longer delay reached before.
    m_postRetryDelay = 1.0;
}

void DudezaTrackingBase::cleanup()
{
    removeEnvironmentObservers();
    saveToPersistence();
}

void DudezaTrackingBase::teardown()
{
    stopPostTimer();
}

// ---- Inspection ----

DudezaTrackingSessionPtr DudezaTrackingBase::currentSessionObject() const
{
    std::lock_guard lock(mLock);
    return m_currentSessionObject;
}

std::vector<DudezaTrackingSessionPtr> DudezaTrackingBase::sessionsToPost() const
{
    std::lock_guard lock(mLock);
    // The list is a copy but the batches are shared, so callers must take a batch's own lock
    // before touching it. An absent queue is returned as an empty list.
    return m_sessionsToPost.value_or(std::vector<DudezaTrackingSessionPtr>{});
}

Json DudezaTrackingBase::customSessionData() const
{
    std::lock_guard lock(mLock);
    return m_customSessionData;
}

double DudezaTrackingBase::postInterval() const
{
    std::lock_guard lock(mLock);
    return m_postInterval;
}

double DudezaTrackingBase::postRetryDelay() const
{
    std::lock_guard lock(mLock);
    // After a failure this is already the doubled value, the wait for the next failure and not the
    // one now running.
    return m_postRetryDelay;
}

bool DudezaTrackingBase::isRequestInProgress() const
{
    std::lock_guard lock(mLock);
    return m_isRequestInProgress;
}

double DudezaTrackingBase::lastPostTimerInterval() const
{
    std::lock_guard lock(mLock);
    // The seconds last asked for, before negative values are raised to 0; the value stays after
    // the timer has fired or stopped.
    return m_lastPostTimerInterval;
}

bool DudezaTrackingBase::hasPostTimer() const
{
    std::lock_guard lock(mLock);
    return m_postTimer != 0;
}

} // namespace Dudeza
