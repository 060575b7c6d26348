// The table of user-visible texts by number. Game code asks for a numbered text with its English
// wording as the default, so that a properties document can replace the text.
#pragma once

#include "framework/util/StringUtil.h"

#include <cstdint>
#include <functional>
#include <map>

namespace Veze
{

class DuzuLoc
{
public:
    // The text stored under `id`, or the default when there is none.
    VezeString GetString(int32_t id, const VezeString& defaultText) const;
    // Without `replace`, stores the text only when the id has none yet and answers whether it did;
    // with `replace`, stores it in any case and answers true.
    bool SetString(int32_t id, const VezeString& text, bool replace);

    // Told of every text asked for (from any thread): its number and the text given (the
    // stored one, or the default); a scripted run reads them. Null stops it.
    using LookupObserver = std::function<void(int32_t id, const VezeString& text)>;
    static void SetLookupObserver(LookupObserver observer);

private:
    std::map<int32_t, VezeString> mStrings;
};

} // namespace Veze
