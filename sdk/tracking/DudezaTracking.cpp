// The public tracking component, the module's event-type tests and its registrars (see the
// header).
#include "sdk/tracking/DudezaTracking.h"

#include "sdk/core/DudezaBase.h"
#include "sdk/core/DudezaLog.h"
#include "sdk/tracking/DudezaTargetedCrossPromotion.h"
#include "sdk/tracking/DudezaTrackingBase.h"
#include "sdk/tracking/DudezaTrackingEventWrangler.h"
#include "sdk/tracking/DudezaTrackingS2SImpl.h"
#include "sdk/tracking/DudezaTrackingVelquinImpl.h"

namespace Dudeza
{

namespace
{

// Passes each tracking call on to the registered implementations, tests event types and registers
// the module's components. Logging and the enable calls first rebuild the list of implementations
// from the core, while the session data calls use the list last published. Either way a call walks
// a list that is not changed after publication, so another thread's refresh cannot disturb the
// loop.
const char* Switch(bool enable)
{
    return enable ? "ENABLE" : "DISABLE";
}

} // namespace

void DudezaTrackingWrangler::refreshTrackingComponentList()
{
    refreshedList();
}

std::shared_ptr<const DudezaTrackingWrangler::TrackingList> DudezaTrackingWrangler::currentList() const
{
    std::lock_guard lock(m_listLock);
    return m_trackingComponents;
}

// The list is built without the lock and published under it. Components with the right id prefix
// that are not a DudezaTrackingBase are left out. When two threads refresh at once, the later
// store wins and each caller still walks the list it built.
std::shared_ptr<const DudezaTrackingWrangler::TrackingList> DudezaTrackingWrangler::refreshedList()
{
    auto list = std::make_shared<TrackingList>();
    for (const DudezaComponentPtr& component : DudezaBase::getComponentList(DUDEZA_TRACKING_IMPL_PREFIX))
        if (auto tracking = std::dynamic_pointer_cast<DudezaTrackingBase>(component))
            list->push_back(std::move(tracking));
    std::lock_guard lock(m_listLock);
    m_trackingComponents = list;
    return list;
}

void DudezaTrackingWrangler::logEvent(const std::string& type,
                                      const std::optional<nlohmann::json>& parameters)
{
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "logEvent type(%s) parameters(%s)", type.c_str(),
                      parameters ? parameters->dump().c_str() : "(null)");
    const auto list = refreshedList();
    for (const auto& tracking : *list)
        tracking->logEvent(type, parameters);
}

void DudezaTrackingWrangler::setEnable(bool enable)
{
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "TRACK: %s tracking", Switch(enable));
    const auto list = refreshedList();
    for (const auto& tracking : *list)
    {
        tracking->setEnable(enable);
        // The flag is read back because setEnable returns nothing; a mismatch is logged and the
        // loop goes on to the next implementation.
        if (tracking->enable() != enable)
            Log().writeSource(DUDEZA_LOG_ERROR, this, "TRACK: %s failed for tracking component, %s!",
                              Switch(enable), tracking->getLogSourceTitle().c_str());
    }
}

// With no implementation registered the answer is false.
bool DudezaTrackingWrangler::enable()
{
    const auto list = refreshedList();
    for (const auto& tracking : *list)
        if (tracking->enable())
            return true;
    return false;
}

void DudezaTrackingWrangler::addCustomSessionValue(const std::optional<nlohmann::json>& value,
                                                   const std::optional<std::string>& key)
{
    // Before the first refresh this list is empty and the value reaches no implementation; restore
    // or a logging or enable call fills it.
    const auto list = currentList();
    for (const auto& tracking : *list)
        tracking->addCustomSessionValue(value, key);
}

void DudezaTrackingWrangler::clearCustomSessionData()
{
    const auto list = currentList();
    for (const auto& tracking : *list)
        tracking->clearCustomSessionData();
}

std::shared_ptr<DudezaTrackingWrangler> DudezaTracking::getComponent()
{
    return std::dynamic_pointer_cast<DudezaTrackingWrangler>(
        DudezaBase::getComponent(DUDEZA_TRACKING_COMPONENT_ID));
}

bool DudezaTracking::isDudezaStandardEvent(const nlohmann::json& value)
{
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test
    // that does not scan the whole text. The is_string test must come first, as get_ref throws on
    // another type.
    return value.is_string() && value.get_ref<const std::string&>().rfind(DUDEZA_STANDARD_PREFIX, 0) == 0;
}

bool DudezaTracking::isEventType(const nlohmann::json& a, const nlohmann::json& b)
{
    // Two JSON nulls compare equal, so without the string tests two absent types would count as
    // the same event.
    return a.is_string() && b.is_string() && a == b;
}

bool DudezaTracking::isEventTypeMemberOfSet(const nlohmann::json& type,
                                            const std::vector<nlohmann::json>& set)
{
    for (const nlohmann::json& member : set)
        if (isEventType(type, member))
            return true;
    return false;
}

// The module's components, registered before `main` in this order after the SDK's built-in
// ones, so their stages run in this order forward and in the reverse order backward.
namespace
{

// Gives the class table a function that makes a new component on each call, so registering a class
// does not construct it.
template <typename Component> DudezaClassTable::Factory Make()
{
    return [] { return std::make_shared<Component>(); };
}

// Objects at namespace scope in one source file are initialised in the order they are defined, so
// moving a registrar changes the order of the stages. The wrangler stands first, hence its restore
// runs ahead of the restore of the implementations below.
const BaseInternal::ComponentRegistrar
    registrarTracking(DUDEZA_TRACKING_COMPONENT_ID, "DudezaTrackingWrangler", Make<DudezaTrackingWrangler>());
const BaseInternal::ComponentRegistrar registrarTrackingVelquin(DUDEZA_TRACKING_VELQUIN_COMPONENT_ID,
                                                                "DudezaTrackingVelquinImpl",
                                                                Make<DudezaTrackingVelquinImpl>());
const BaseInternal::ComponentRegistrar
    registrarTargetedCrossPromotion(DUDEZA_TARGETED_CROSS_PROMOTION_COMPONENT_ID,
                                    "DudezaTargetedCrossPromotionImpl",
                                    Make<DudezaTargetedCrossPromotionImpl>());
const BaseInternal::ComponentRegistrar
    registrarVelquinTrackingWrangler(DUDEZA_TRACKING_EVENT_WRANGLER_COMPONENT_ID,
                                     "DudezaTrackingEventWrangler", Make<DudezaTrackingEventWrangler>());
const BaseInternal::ComponentRegistrar registrarTrackingS2S(DUDEZA_TRACKING_S2S_COMPONENT_ID,
                                                            "DudezaTrackingS2SImpl",
                                                            Make<DudezaTrackingS2SImpl>());

} // namespace

} // namespace Dudeza
