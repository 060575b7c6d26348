// The tracking module's public face. `DudezaTrackingWrangler` is the one telemetry component
// callers use ("com.daraduvov.dudeza.tracking"): it hands every call to all tracking
// implementations (the components whose ids begin with "com.daraduvov.dudeza.trackingimpl"), in
// registration order. `DudezaTracking` finds it and holds the event-type tests of the module.
// The module's five components are registered before `main` by registrars in DudezaTracking.cpp.
#pragma once

#include "sdk/core/DudezaComponent.h"
#include "sdk/tracking/DudezaTrackingEvents.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Dudeza
{

class DudezaTrackingBase;

class DudezaTrackingWrangler final : public DudezaComponent, public DudezaLogSource
{
public:
    std::string getComponentId() const override { return DUDEZA_TRACKING_COMPONENT_ID; }
    std::string getLogSourceTitle() const override { return "TrackingWrangler"; }
    void restore() override { refreshTrackingComponentList(); }

    void refreshTrackingComponentList();
    void logEvent(const std::string& type, const std::optional<nlohmann::json>& parameters);
    void setEnable(bool enable);
    // True as soon as one implementation is enabled.
    bool enable();
    void addCustomSessionValue(const std::optional<nlohmann::json>& value,
                               const std::optional<std::string>& key);
    void clearCustomSessionData();

    std::vector<std::shared_ptr<DudezaTrackingBase>> trackingComponents() const { return *currentList(); }

private:
    using TrackingList = std::vector<std::shared_ptr<DudezaTrackingBase>>;

    // The wrangler is called on the game's threads and the main thread at once, and a call
    // refreshes the list while another may be walking it: each call walks the list it took, and
    // a refresh puts a new list in its place. Only the swap is guarded; the implementations'
    // calls run outside it (each implementation locks itself).
    std::shared_ptr<const TrackingList> currentList() const;
    std::shared_ptr<const TrackingList> refreshedList();

    mutable std::mutex m_listLock;
    std::shared_ptr<const TrackingList> m_trackingComponents = std::make_shared<const TrackingList>();
};

class DudezaTracking
{
public:
    // The public tracking component; null when the SDK has no active core.
    static std::shared_ptr<DudezaTrackingWrangler> getComponent();
    static bool isDudezaStandardEvent(const nlohmann::json& value);
    // Both present texts and equal.
    static bool isEventType(const nlohmann::json& a, const nlohmann::json& b);
    static bool isEventTypeMemberOfSet(const nlohmann::json& type, const std::vector<nlohmann::json>& set);
};

} // namespace Dudeza
