// Cross-promotion targeting tags (see the header).
#include "sdk/tracking/DudezaTargetedCrossPromotion.h"

#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/PreferencesStore.h"
#include "sdk/core/DudezaBase.h"
#include "sdk/core/DudezaUtility.h"

namespace Dudeza
{

namespace
{

// Keeps the targeting tags in one JSON object and writes the whole object to the preferences as
// text after each change. setup loads the stored object or creates one with every tag at "N", and
// must run before updateTag, which would otherwise save an object lacking the other tags. The
// position of a name in this table is the index callers pass, so reordering it changes what they
// address.
constexpr const char* kTagNames[] = {"SP", "OM", "FB", "OMCURRENT"};

} // namespace

std::shared_ptr<DudezaTargetedCrossPromotion> DudezaTargetedCrossPromotion::getComponent()
{
    return std::dynamic_pointer_cast<DudezaTargetedCrossPromotion>(
        DudezaBase::getComponent(DUDEZA_TARGETED_CROSS_PROMOTION_COMPONENT_ID));
}

std::optional<std::string> DudezaTargetedCrossPromotionImpl::getTagName(int index)
{
    if (index < 0 || index > 3)
        return std::nullopt;
    return kTagNames[index];
}

void DudezaTargetedCrossPromotionImpl::setup()
{
    std::lock_guard lock(mLock);
    const std::optional<Veze::PreferencesStore::Value> stored =
        Veze::GetPreferences().Get(DUDEZA_TARGETED_CROSS_PROMOTION_KEY);
    if (stored && stored->mKind == Veze::PreferencesStore::Kind::String && !stored->mText.empty())
    {
        const std::optional<nlohmann::json> tags = DudezaUtility::convertJSONStringToObject(stored->mText);
        if (tags && tags->is_object())
        {
            _tags = *tags;
            // A stored object is taken as it stands: a tag it lacks is not filled in, and
            // getTagValue then returns nothing for it.
            return;
        }
    }
    _tags = nlohmann::json::object();
    for (const char* name : kTagNames)
        _tags[name] = "N";
    save();
}

// Called with mLock held; the mutex is not recursive, so locking here would deadlock. If
// conversion fails, the stored text stays as it was.
void DudezaTargetedCrossPromotionImpl::save()
{
    if (const std::optional<std::string> text = DudezaUtility::convertObjectToJSONString(_tags))
        Veze::GetPreferences().SetString(DUDEZA_TARGETED_CROSS_PROMOTION_KEY, *text);
}

void DudezaTargetedCrossPromotionImpl::updateTag(int index, const std::string& value)
{
    const std::optional<std::string> name = getTagName(index);
    if (!name)
        return;
    std::lock_guard lock(mLock);
    _tags[*name] = value;
    save();
}

std::optional<std::string> DudezaTargetedCrossPromotionImpl::getTagValue(int index)
{
    const std::optional<std::string> name = getTagName(index);
    std::lock_guard lock(mLock);
    // The contains test comes first because operator[] on a mutable JSON object inserts a null for
    // an unknown key.
    if (!name || !_tags.contains(*name) || !_tags[*name].is_string())
        return std::nullopt;
    return _tags[*name].get<std::string>();
}

nlohmann::json DudezaTargetedCrossPromotionImpl::getTargetingTags()
{
    std::lock_guard lock(mLock);
    return _tags;
}

std::string DudezaTargetedCrossPromotionImpl::getTargetingFlag()
{
    std::lock_guard lock(mLock);
    std::string flag;
    // Items come in key order, not table order: the defaults give
    // FB="N"&OM="N"&OMCURRENT="N"&SP="N" once the trailing "&" is removed.
    for (const auto& [name, value] : _tags.items())
        flag += name + "=\"" + (value.is_string() ? value.get<std::string>() : value.dump()) + "\"&";
    if (!flag.empty())
        flag.pop_back();
    return flag;
}

} // namespace Dudeza
