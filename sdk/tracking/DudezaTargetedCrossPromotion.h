// Four yes/no targeting tags about the user ("SP", "OM", "FB", "OMCURRENT"), kept as one JSON
// text under "DudezaTargetedCrossPromotion" in the application's preferences, so that telemetry
// can tell the back-end where the user came from. Values are texts; the defaults are "N".
#pragma once

#include "sdk/core/DudezaComponent.h"
#include "sdk/tracking/DudezaTrackingEvents.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Dudeza
{

inline constexpr const char* DUDEZA_TARGETED_CROSS_PROMOTION_KEY = "DudezaTargetedCrossPromotion";

class DudezaTargetedCrossPromotion : public DudezaComponent
{
public:
    // The registered component; null without an active core.
    static std::shared_ptr<DudezaTargetedCrossPromotion> getComponent();

    std::string getComponentId() const override { return DUDEZA_TARGETED_CROSS_PROMOTION_COMPONENT_ID; }

    // An index outside 0..3 names no tag and stores nothing.
    virtual void updateTag(int index, const std::string& value) = 0;
    virtual std::optional<std::string> getTagValue(int index) = 0;
    virtual nlohmann::json getTargetingTags() = 0;
    // name="value" pairs joined by "&".
    virtual std::string getTargetingFlag() = 0;
};

class DudezaTargetedCrossPromotionImpl final : public DudezaTargetedCrossPromotion
{
public:
    void setup() override;

    void updateTag(int index, const std::string& value) override;
    std::optional<std::string> getTagValue(int index) override;
    nlohmann::json getTargetingTags() override;
    std::string getTargetingFlag() override;

    static std::optional<std::string> getTagName(int index);

private:
    void save();

    std::mutex mLock;
    nlohmann::json _tags = nlohmann::json::object();
};

} // namespace Dudeza
