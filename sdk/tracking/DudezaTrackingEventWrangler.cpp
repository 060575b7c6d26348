// The standard events of the application's life cycle (see the header).
#include "sdk/tracking/DudezaTrackingEventWrangler.h"

#include "framework/platform/RunLoop.h"
#include "sdk/core/DudezaApplicationEnvironment.h"
#include "sdk/core/DudezaApplicationLifeCycle.h"
#include "sdk/core/DudezaLog.h"
#include "sdk/legacy/KRUVDataObjects.h"
#include "sdk/storage/DudezaPersistence.h"
#include "sdk/tracking/DudezaTracking.h"

#include <cstdio>
#include <set>

namespace Dudeza
{

namespace
{

using Json = nlohmann::json;

// Turns the application's launch, resume, push and background callbacks into standard tracking
// events. Start and resume events pass through logPendingEventWithType, which holds one candidate
// for a short window and lets a later one replace it only by precedence, so that several callbacks
// for one start yield one event. When the window's timer fires, the survivor goes to
// logAndCheckEventWithType, which runs the session clock and hands the event to DudezaTracking. A
// session end skips the window and is logged at once. The callbacks arrive only between restore,
// which registers the observer, and cleanup, which removes it.
constexpr const char* kBundleVersionKey = "applicationBundleVersion";
// UIKit's launch option keys, as the life cycle hands them on.
constexpr const char* kLaunchOptionsUrlKey = "UIApplicationLaunchOptionsURLKey";
constexpr const char* kLaunchOptionsRemoteNotificationKey = "UIApplicationLaunchOptionsRemoteNotificationKey";

std::string Standard(const char* shortName)
{
    return std::string(DUDEZA_STANDARD_PREFIX) + shortName;
}

// Tells whether logging this type starts the session clock in logAndCheckEventWithType. The match
// is on the full event name.
bool IsSessionStart(const std::string& type)
{
    static const std::set<std::string> starts = {
        DUDEZA_EVENT_APPSTART_NORMAL,       DUDEZA_EVENT_APPSTART_AFTERINSTALL,
        DUDEZA_EVENT_APPSTART_AFTERUPGRADE, DUDEZA_EVENT_APPSTART_FROMPUSH,
        DUDEZA_EVENT_APPSTART_FROMURL,      DUDEZA_EVENT_SESSION_START,
        DUDEZA_EVENT_APPRESUME_FROMPUSH};
    return starts.contains(type);
}

} // namespace

// The timer's callback captures a bare this, so a timer still running has to be cancelled before
// the object goes.
DudezaTrackingEventWrangler::~DudezaTrackingEventWrangler()
{
    // The life cycle that holds this observer belongs to the same core and goes with it; the
    // clean-up stage unregisters from it while both run.
    if (m_pendingEventWaitingPeriodTimer != 0)
        Veze::RunLoop::Main().InvalidateTimer(m_pendingEventWaitingPeriodTimer);
}

// ---- Stages ----

void DudezaTrackingEventWrangler::setup()
{
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK: setup");
}

void DudezaTrackingEventWrangler::restore()
{
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK: restore");
    if (DudezaApplicationLifeCycle* lifecycle = DudezaApplicationLifeCycle::getComponent())
    {
        // The flag is set only after a real registration, so cleanup unregisters only what was
        // registered here.
        lifecycle->registerApplicationLifecycleObserver(this);
        mObserving = true;
    }
}

void DudezaTrackingEventWrangler::suspend()
{
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK: suspend");
}

void DudezaTrackingEventWrangler::resume()
{
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK: resume");
    // The event goes through the window because a launch or a push may report the same start. With
    // APPSTART_NORMAL already pending, for instance, this SESSION_START is discarded.
    logPendingEventWithType(DUDEZA_EVENT_SESSION_START, std::nullopt);
}

void DudezaTrackingEventWrangler::cleanup()
{
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK: cleanup");
    if (m_pendingEventParameters)
        clearTimer();
    if (mObserving)
        if (DudezaApplicationLifeCycle* lifecycle = DudezaApplicationLifeCycle::getComponent())
            lifecycle->unregisterApplicationLifecycleObserver(this);
    mObserving = false;
}

void DudezaTrackingEventWrangler::teardown()
{
    // Only the line: a start event without parameters that the clean-up kept stays in its window
    // (until the core is retired, or the component goes).
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK: teardown");
}

// Drops a start event still waiting in its window without logging it, and cancels the timer so
// that it can't call back later.
void DudezaTrackingEventWrangler::retire()
{
    clearTimer();
}

// ---- Life cycle ----

void DudezaTrackingEventWrangler::onApplicationLaunchWithOptions(const InfoMap& launchOptions)
{
    std::string options;
    for (const auto& [key, value] : launchOptions)
        options += key + "=" + value + ";";
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK: onApplicationLaunchWithOptions(%s)", options.c_str());
    // A launch by URL or by push returns before the version check and leaves the cached version as
    // it was. An update first opened that way is therefore still found by the next ordinary
    // launch. When both keys are present, the URL wins.
    if (launchOptions.contains(kLaunchOptionsUrlKey))
    {
        logPendingEventWithType(DUDEZA_EVENT_APPSTART_FROMURL, std::nullopt);
        return;
    }
    if (launchOptions.contains(kLaunchOptionsRemoteNotificationKey))
    {
        logPendingEventWithType(DUDEZA_EVENT_APPSTART_FROMPUSH, std::nullopt);
        return;
    }
    // The predecessor SDK's user record tells a first launch after an update from it.
    const std::shared_ptr<CoreUserInfo> predecessor = KRUVDataObjects::loadMtxUserInfo();
    // No record and a record without a version both become an empty string, which below means that
    // there was no predecessor.
    const std::string predecessorVersion =
        predecessor ? predecessor->m_AppVersion.value_or(std::string()) : std::string();
    auto store = DudezaPersistenceService::getPersistenceForDudezaComponent(getComponentId(),
                                                                            DudezaPersistenceStorageCache);
    const std::optional<std::string> cached = store ? store->getStringValue(kBundleVersionKey) : std::nullopt;
    DudezaApplicationEnvironment* application = DudezaApplicationEnvironment::getComponent();
    const std::string current = application ? application->getApplicationVersion().value_or("") : "";
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK::Current app version, %s. Cached app version, %s",
                      current.c_str(), cached ? cached->c_str() : "(null)");
    // The versions are compared as plain text, with no ordering: any difference from the cached
    // one counts as an upgrade, a step back to an older version included.
    if (cached && *cached == current)
    {
        logPendingEventWithType(DUDEZA_EVENT_APPSTART_NORMAL, std::nullopt);
        return;
    }
    // The new version is stored before the event is queued, so the next launch compares equal and
    // reports APPSTART_NORMAL, even if this event loses its place in the window.
    if (store)
        store->setValue(Json(current), kBundleVersionKey);
    if (!cached && !predecessorVersion.empty())
        Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK::KRUV app version, %s. ",
                          predecessorVersion.c_str());
    // With "1.2" cached and "1.3" running this is an upgrade. With nothing cached, a predecessor
    // version also makes it an upgrade, and without one it is an install.
    logPendingEventWithType(cached || !predecessorVersion.empty() ? DUDEZA_EVENT_APPSTART_AFTERUPGRADE
                                                                  : DUDEZA_EVENT_APPSTART_AFTERINSTALL,
                            std::nullopt);
}

void DudezaTrackingEventWrangler::onApplicationOpenedByUrl(const std::string&, const std::string&,
                                                           const std::string&)
{
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK::NOTE::onApplicationOpenedByUrl");
    logPendingEventWithType(DUDEZA_EVENT_APPRESUME_FROMURL, std::nullopt);
}

void DudezaTrackingEventWrangler::onPushNotificationReceivedWithUserInfo(const InfoMap& userInfo)
{
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK::onPushNotificationReceivedWithUserInfo");
    // Only a push marked with exactly "TRUE" counts as having resumed the application; others
    // leave no event.
    const auto resumed = userInfo.find(DUDEZA_DICTIONARY_KEY_APPRESUME_FROM_PN);
    if (resumed == userInfo.end() || resumed->second != "TRUE")
        return;
    // The map is passed on even when there is no message id, so this event has parameters in
    // either case, if only an empty object.
    Json parameters = Json::object();
    if (const auto message = userInfo.find("messageId"); message != userInfo.end())
        parameters[DUDEZA_KEY_PN_MESSAGE_ID] = message->second;
    logPendingEventWithType(DUDEZA_EVENT_APPRESUME_FROMPUSH, parameters);
}

void DudezaTrackingEventWrangler::onApplicationBackground()
{
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK::onApplicationBackground");
    // Logged directly rather than through the window, so the session time is measured at this
    // moment and doesn't wait for a timer.
    logAndCheckEventWithType(DUDEZA_EVENT_SESSION_END);
}

void DudezaTrackingEventWrangler::onApplicationForeground()
{
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK::onApplicationForeground");
}

void DudezaTrackingEventWrangler::onApplicationActive()
{
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK::onApplicationActive");
}

void DudezaTrackingEventWrangler::onApplicationInactive()
{
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK::onApplicationInactive");
}

void DudezaTrackingEventWrangler::onApplicationTerminate()
{
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK::onApplicationWillTerminate");
}

// ---- The window ----

void DudezaTrackingEventWrangler::logPendingEventWithType(const std::string& type,
                                                          const std::optional<Json>& parameters)
{
    // The first event opens the window and starts its timer. Later ones never restart it, so the
    // survivor is logged one window length after the first event, however many follow.
    if (!m_pendingEventType || m_pendingEventWaitingPeriodTimer == 0)
    {
        m_pendingEventType = type;
        m_pendingEventParameters = parameters;
        m_pendingEventWaitingPeriodTimer = Veze::RunLoop::Main().ScheduleTimer(
            DUDEZA_TRACKING_PENDING_EVENT_WINDOW, false, [this] { pendingEventWaitingPeriodExpired(); });
        return;
    }
    // Without a higher precedence the new event is dropped, so between equals the first one stays.
    if (isPrecedenceHigherForEvent(type, *m_pendingEventType))
    {
        Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK::Marking event %s with higher precedence",
                          type.c_str());
        m_pendingEventType = type;
        // Type and parameters change together; otherwise the winner would carry the data of the
        // event it replaced.
        m_pendingEventParameters = parameters;
    }
}

void DudezaTrackingEventWrangler::pendingEventWaitingPeriodExpired()
{
    // The timer has fired: it is no longer to be invalidated.
    m_pendingEventWaitingPeriodTimer = 0;
    // Both arguments are references to the pending members, so the members may be cleared only
    // after this call returns.
    if (m_pendingEventType)
        logAndCheckEventWithType(*m_pendingEventType, m_pendingEventParameters);
    clearTimer();
}

// Drops the pending event together with its timer. A timer id of 0 means that none is running, so
// a repeated call cancels nothing.
void DudezaTrackingEventWrangler::clearTimer()
{
    m_pendingEventType.reset();
    m_pendingEventParameters.reset();
    if (m_pendingEventWaitingPeriodTimer != 0)
        Veze::RunLoop::Main().InvalidateTimer(m_pendingEventWaitingPeriodTimer);
    m_pendingEventWaitingPeriodTimer = 0;
}

// Decides whether a new event may take the place of the pending one. The rules are chosen by the
// pending type, and each names the types that beat it.
bool DudezaTrackingEventWrangler::isPrecedenceHigherForEvent(const std::string& newType,
                                                             const std::string& pendingType)
{
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK::Comparing precedence between event %s, and event %s",
                      newType.c_str(), pendingType.c_str());
    const auto among = [&](std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            if (DudezaTracking::isEventType(newType, Standard(name)))
                return true;
        return false;
    };
    // A plain start gives way to each more specific one. An upgrade or install gives way only to a
    // URL or push start: with APPSTART_AFTERUPGRADE pending, APPSTART_FROMPUSH replaces it and
    // APPSTART_NORMAL doesn't.
    if (pendingType == DUDEZA_EVENT_APPSTART_NORMAL)
        return among(
            {"APPSTART_FROMURL", "APPSTART_FROMPUSH", "APPSTART_AFTERUPGRADE", "APPSTART_AFTERINSTALL"});
    if (pendingType == DUDEZA_EVENT_APPSTART_AFTERUPGRADE ||
        pendingType == DUDEZA_EVENT_APPSTART_AFTERINSTALL)
        return among({"APPSTART_FROMURL", "APPSTART_FROMPUSH"});
    // SESSION_START comes with each resume, so the events that name a cause for the resume replace
    // it. APPSTART_NORMAL is not among them.
    if (pendingType == DUDEZA_EVENT_SESSION_START)
        return among({"APPSTART_FROMURL", "APPRESUME_FROMTHOLM", "APPRESUME_FROMURL", "APPRESUME_FROMPUSH"});
    if (pendingType == DUDEZA_EVENT_APPSTART_FROMURL)
        return newType != DUDEZA_EVENT_APPRESUME_FROMURL;
    // Pending types without a rule above, such as APPSTART_FROMPUSH, keep their place against
    // whatever comes.
    Log().writeSource(DUDEZA_LOG_DEBUG, this,
                      "TRACK::Undefined precedence comparison between event %s, and event %s",
                      newType.c_str(), pendingType.c_str());
    return false;
}

// ---- Logging with the session clock ----

void DudezaTrackingEventWrangler::logAndCheckEventWithType(const std::string& type,
                                                           const std::optional<Json>& parameters)
{
    const double now = Veze::RunLoop::Main().Now();
    if (IsSessionStart(type))
    {
        // A second start without an end between them restarts the measurement, so the time since
        // the first start is not reported.
        if (m_sessionStartTimestamp)
            Log().writeSource(
                DUDEZA_LOG_ERROR, this,
                "TRACK::Pre-existing session start timestamp found while logging new session start! "
                "Overwriting previous session start timestamp.");
        else
            Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK::Marking session start time.");
        m_sessionStartTimestamp = now;
    }
    else if (type == DUDEZA_EVENT_SESSION_END)
    {
        if (m_sessionStartTimestamp)
        {
            char seconds[32];
            // The duration is rounded to whole seconds and sent as text: a start at 100.0 and an
            // end at 163.6 give "64".
            std::snprintf(seconds, sizeof(seconds), "%.0f", now - *m_sessionStartTimestamp);
            Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK::Logging session time, %s seconds.", seconds);
            // Cleared so that a second end without a new start reports no duration twice.
            m_sessionStartTimestamp.reset();
            // The nested call goes one level deep, since SESSION_TIME is neither a start nor an
            // end. It reaches the tracking component first, so the session time is logged ahead of
            // the session end itself.
            logAndCheckEventWithType(DUDEZA_EVENT_SESSION_TIME, Json{{DUDEZA_KEY_MTX_DURATION, seconds}});
        }
        else
        {
            Log().writeSource(
                DUDEZA_LOG_ERROR, this,
                "TRACK::No session start timestamp found while logging new session end! Skip logging "
                "'session time' event.");
        }
    }
    // Without a tracking component the event is dropped, but the clock has already been updated
    // above.
    if (auto tracking = DudezaTracking::getComponent())
        tracking->logEvent(type, parameters);
}

} // namespace Dudeza
