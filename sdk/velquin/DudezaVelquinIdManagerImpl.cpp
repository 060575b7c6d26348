/*
 * Keeps the anonymous id, the current id and the authenticator that logged in, and stores them
 * across runs. wakeup restores them, fills gaps from the environment component and then listens
 * for finished start-up requests, which may bring a new anonymous id. Without an authenticator the
 * current id follows the anonymous one; a login separates them until logout. The setters refuse to
 * replace a usable id with an empty one, then save and announce the change after releasing the
 * lock that guards the three fields.
 */
#include "sdk/velquin/DudezaVelquinIdManagerImpl.h"

#include "framework/platform/NotificationCenter.h"
#include "sdk/core/DudezaLog.h"
#include "sdk/core/DudezaUtility.h"
#include "sdk/legacy/KRUVMigration.h"
#include "sdk/storage/DudezaPersistence.h"
#include "sdk/velquin/DudezaVelquinEnvironment.h"

namespace Dudeza
{
namespace
{

// Written to both stores with each save; on loading it is merely logged, so changing it does not
// convert older data.
constexpr const char* kDataVersion = "1.0.0";

// Absent and empty ids are treated alike, both as no id.
bool Valid(const std::optional<std::string>& id)
{
    return id && !id->empty();
}

// The pointer belongs to the argument, so the result may be used only while that string lives, as
// within a single log call.
const char* Shown(const std::optional<std::string>& text)
{
    return text ? text->c_str() : "(null)";
}

DudezaErrorPtr IdError(int code, const std::string& reason)
{
    return std::make_shared<DudezaError>(nullptr, DUDEZA_VELQUIN_ID_MANAGER_ERROR_DOMAIN, code, reason);
}

} // namespace

// The observer is still registered here if sleep was not called after the last wakeup; sleep
// zeroes the number, so it is not removed twice.
DudezaVelquinIdManagerImpl::~DudezaVelquinIdManagerImpl()
{
    if (mObserver != 0)
        Veze::NotificationCenter::Default().RemoveObserver(mObserver);
}

// This and the two accessors below return copies made under the lock, so callers can use the value
// after the lock is released.
std::optional<std::string> DudezaVelquinIdManagerImpl::currentVelquinId() const
{
    std::lock_guard lock(mLock);
    return m_currentVelquinId;
}

std::optional<std::string> DudezaVelquinIdManagerImpl::anonymousVelquinId() const
{
    std::lock_guard lock(mLock);
    return m_anonymousVelquinId;
}

std::optional<std::string> DudezaVelquinIdManagerImpl::authenticatorIdentifier() const
{
    std::lock_guard lock(mLock);
    return m_authenticatorIdentifier;
}

std::optional<std::string> DudezaVelquinIdManagerImpl::EnvironmentVelquinId()
{
    auto environment = DudezaVelquinEnvironment::getComponent();
    return environment ? environment->getVelquinId() : std::nullopt;
}

// Falls back from the current id to the anonymous one and then to the environment's, without
// storing what it finds. With no current id and a stored anonymous "123", the answer is "123".
std::optional<std::string> DudezaVelquinIdManagerImpl::getVelquinId()
{
    std::optional<std::string> current = currentVelquinId();
    return Valid(current) ? current : getAnonymousVelquinId();
}

std::optional<std::string> DudezaVelquinIdManagerImpl::getAnonymousVelquinId()
{
    std::optional<std::string> anonymous = anonymousVelquinId();
    return Valid(anonymous) ? anonymous : EnvironmentVelquinId();
}

// Restores first, so stored ids take precedence and the environment is asked just for a missing
// anonymous id.
void DudezaVelquinIdManagerImpl::wakeup()
{
    restoreFromPersistent();
    if (!Valid(anonymousVelquinId()))
        setAnonymousVelquinId(EnvironmentVelquinId());
    // Matters when an authenticator was restored without a current id, because
    // setAnonymousVelquinId leaves the current id alone while an authenticator is held.
    if (!Valid(currentVelquinId()))
        setCurrentVelquinId(anonymousVelquinId());
    std::lock_guard lock(mLock);
    // A repeated wakeup without a sleep between keeps the one observer instead of handling each
    // notification twice.
    if (mObserver != 0)
        return;
    // A weak pointer keeps the notification centre from holding the manager alive; a notification
    // after its end does nothing.
    std::weak_ptr<DudezaVelquinIdManagerImpl> weak = weak_from_this();
    mObserver = Veze::NotificationCenter::Default().AddObserver(
        DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_FINISHED,
        [weak](const Veze::Notification&)
        {
            if (auto self = weak.lock())
                self->onVelquinEnvironmentStartupRequestsFinished();
        });
}

void DudezaVelquinIdManagerImpl::sleep()
{
    uint64_t observer = 0;
    {
        std::lock_guard lock(mLock);
        // Takes the number under the lock but removes the observer outside it, since the handler
        // needs the same lock.
        std::swap(observer, mObserver);
    }
    if (observer != 0)
        Veze::NotificationCenter::Default().RemoveObserver(observer);
    saveDataToPersistent();
}

// An environment without an id cannot erase a known anonymous id, because the setter ignores it.
// During a login with a usable current id, only the anonymous id changes here.
void DudezaVelquinIdManagerImpl::onVelquinEnvironmentStartupRequestsFinished()
{
    setAnonymousVelquinId(EnvironmentVelquinId());
    if (!Valid(currentVelquinId()))
        setCurrentVelquinId(anonymousVelquinId());
}

// Saves before posting, so observers find the new id already written. Going from "11" to "22"
// posts both values, while a first id posts nothing because there was no usable old one. The
// current id then follows unless an authenticator is held, with its own notification.
void DudezaVelquinIdManagerImpl::setAnonymousVelquinId(const std::optional<std::string>& id)
{
    std::optional<std::string> old;
    {
        std::lock_guard lock(mLock);
        old = m_anonymousVelquinId;
        if (Valid(old) && !Valid(id))
        {
            DudezaLog::getComponent().writeSource(
                DUDEZA_LOG_ERROR, this,
                "Attempt to set invalid anonymous Velquin ID over existing ID, %s. Ignoring attempt.",
                old->c_str());
            return;
        }
        m_anonymousVelquinId = id;
    }
    saveDataToPersistent();
    if (Valid(old) && id != old)
        Veze::NotificationCenter::Default().Post(
            DUDEZA_VELQUIN_ID_MANAGER_NOTIFICATION_ANONYMOUS_VELQUIN_ID_CHANGED,
            {{"previousVelquinId", *old}, {"currentVelquinId", id.value_or("")}});
    if (!authenticatorIdentifier())
        setCurrentVelquinId(anonymousVelquinId());
}

// Follows the same rules as the anonymous setter: an unusable id does not replace a usable one,
// and setting the same id again saves but posts nothing.
void DudezaVelquinIdManagerImpl::setCurrentVelquinId(const std::optional<std::string>& id)
{
    std::optional<std::string> old;
    {
        std::lock_guard lock(mLock);
        old = m_currentVelquinId;
        if (Valid(old) && !Valid(id))
        {
            DudezaLog::getComponent().writeSource(
                DUDEZA_LOG_ERROR, this,
                "Attempt to set invalid current Velquin ID over existing ID, %s. Ignoring attempt.",
                old->c_str());
            return;
        }
        m_currentVelquinId = id;
    }
    saveDataToPersistent();
    if (Valid(old) && id != old)
        Veze::NotificationCenter::Default().Post(
            DUDEZA_VELQUIN_ID_MANAGER_NOTIFICATION_VELQUIN_ID_CHANGED,
            {{"previousVelquinId", *old}, {"currentVelquinId", id.value_or("")}});
}

// Returns null on success. A held authenticator blocks another login, even by the same
// authenticator, until logout.
DudezaErrorPtr DudezaVelquinIdManagerImpl::loginWithVelquinId(const std::optional<std::string>& velquinId,
                                                              const std::optional<std::string>& authenticator)
{
    if (std::optional<std::string> held = authenticatorIdentifier())
        return IdError(DudezaVelquinIdManagerErrorLoginState,
                       "Already logged in with authenticator, " + *held);
    if (!velquinId || !DudezaUtility::isOnlyDecimalCharacters(*velquinId))
        return IdError(DudezaVelquinIdManagerErrorNotNumeric, "Velquin ID must be numeric digits.");
    if (!Valid(authenticator))
        return IdError(DudezaVelquinIdManagerErrorNoAuthenticator,
                       "Authenticator string required for login API.");
    {
        // The authenticator is set before the id because setCurrentVelquinId saves both, and
        // because an anonymous id arriving in between would otherwise become the current one.
        std::lock_guard lock(mLock);
        m_authenticatorIdentifier = authenticator;
    }
    setCurrentVelquinId(velquinId);
    return nullptr;
}

DudezaErrorPtr
DudezaVelquinIdManagerImpl::logoutFromAuthenticator(const std::optional<std::string>& authenticator)
{
    const std::optional<std::string> held = authenticatorIdentifier();
    if (!held)
        return IdError(DudezaVelquinIdManagerErrorLoginState, "Already logged out.");
    if (!Valid(authenticator))
        return IdError(DudezaVelquinIdManagerErrorNoAuthenticator,
                       "Authenticator string required for logout API.");
    // Only the authenticator that logged in may log out: after a login by "a", a logout by "b" is
    // refused and changes nothing.
    if (*authenticator != *held)
        return IdError(DudezaVelquinIdManagerErrorWrongAuthenticator,
                       "Logout must be performed by the same authenticator that logged in, " + *held);
    setCurrentVelquinId(anonymousVelquinId());
    std::lock_guard lock(mLock);
    m_authenticatorIdentifier.reset();
    return nullptr;
}

// Loads the login state first and the anonymous id second. The setters save as they go, so the
// order of the steps affects what is on disk as well as in memory.
void DudezaVelquinIdManagerImpl::restoreFromPersistent()
{
    DudezaLog& log = DudezaLog::getComponent();
    if (auto main = DudezaPersistenceService::getPersistenceForDudezaComponent(
            DUDEZA_VELQUIN_ID_MANAGER_COMPONENT_ID, DudezaPersistenceStorageCache))
    {
        log.writeSource(DUDEZA_LOG_DEBUG, this, "Loaded persistence data version, %s.",
                        Shown(main->getStringValue("dataVersion")));
        // The authenticator is read first: setting the id saves both, and a save made before it
        // is back would remove the stored one, signing the user out at every start (and the
        // anonymous id restored next would then replace the login id).
        const std::optional<std::string> authenticator = main->getStringValue("authenticator");
        {
            std::lock_guard lock(mLock);
            m_authenticatorIdentifier = authenticator;
        }
        setCurrentVelquinId(main->getStringValue("currentId"));
        log.writeSource(DUDEZA_LOG_DEBUG, this, "Loaded Velquin ID, %s, with authenticator, %s.",
                        Shown(currentVelquinId()), Shown(authenticator));
    }
    else
        log.writeSource(DUDEZA_LOG_ERROR, this, "Could not get persistence object to load from.");

    if (auto anonymous = DudezaPersistenceService::getPersistenceForDudezaComponent(
            DUDEZA_VELQUIN_ID_MANAGER_ANONYMOUS_STORE, DudezaPersistenceStorageDocument))
    {
        log.writeSource(DUDEZA_LOG_DEBUG, this, "Loaded persistence data version, %s.",
                        Shown(anonymous->getStringValue("dataVersion")));
        const std::optional<std::string> id = anonymous->getStringValue("anonymousId");
        log.writeSource(DUDEZA_LOG_DEBUG, this, "Loaded anonymous Velquin ID, %s.", Shown(id));
        // A stored anonymous id ends the restore here, so the migration below runs just when none
        // was found.
        if (id)
        {
            setAnonymousVelquinId(id);
            return;
        }
    }
    else
        log.writeSource(DUDEZA_LOG_ERROR, this,
                        "Could not get anonymous Velquin ID persistence object to load from.");

    // No stored anonymous id: the predecessor's files, read once (the setter stores the id).
    setAnonymousVelquinId(MigrateKRUVAnonymousVelquinId(this));
}

// Writes the two stores independently, so failing to get one does not stop the other from being
// saved.
void DudezaVelquinIdManagerImpl::saveDataToPersistent()
{
    DudezaLog& log = DudezaLog::getComponent();
    const std::optional<std::string> anonymousId = anonymousVelquinId();
    const std::optional<std::string> current = currentVelquinId();
    const std::optional<std::string> authenticator = authenticatorIdentifier();
    if (auto anonymous = DudezaPersistenceService::getPersistenceForDudezaComponent(
            DUDEZA_VELQUIN_ID_MANAGER_ANONYMOUS_STORE, DudezaPersistenceStorageDocument))
    {
        // An absent anonymous id is skipped, not written. Restoring the current id saves before
        // the anonymous one has been loaded, and writing the absence would wipe the stored id.
        if (anonymousId)
        {
            log.writeSource(DUDEZA_LOG_DEBUG, this, "Saving anonymous Velquin ID, %s, to persistent.",
                            anonymousId->c_str());
            // Ids are kept encrypted, readable by the user only.
            anonymous->setEncryption(true);
            anonymous->setValue(nlohmann::json(kDataVersion), "dataVersion");
            anonymous->setValue(nlohmann::json(*anonymousId), "anonymousId");
            // The anonymous id belongs to the installation, so it sits in document storage marked
            // for backup; the login state below goes to the cache store without that mark.
            anonymous->setBackUp(true);
            anonymous->synchronize();
        }
    }
    else
        log.writeSource(DUDEZA_LOG_ERROR, this,
                        "Could not get anonymous Velquin ID persistence object to save to.");

    if (auto main = DudezaPersistenceService::getPersistenceForDudezaComponent(
            DUDEZA_VELQUIN_ID_MANAGER_COMPONENT_ID, DudezaPersistenceStorageCache))
    {
        log.writeSource(DUDEZA_LOG_DEBUG, this,
                        "Saving current Velquin ID, %s, and authenticator, %s, to persistent.",
                        Shown(current), Shown(authenticator));
        main->setEncryption(true);
        main->setValue(nlohmann::json(kDataVersion), "dataVersion");
        // Unlike the anonymous id, an absent current id or authenticator is passed on as no value,
        // which removes the stored entry.
        main->setValue(current ? PersistenceArgument(*current) : std::nullopt, "currentId");
        main->setValue(authenticator ? PersistenceArgument(*authenticator) : std::nullopt, "authenticator");
        main->synchronize();
    }
    else
        log.writeSource(DUDEZA_LOG_ERROR, this, "Could not get persistence object to save to.");
}

} // namespace Dudeza
