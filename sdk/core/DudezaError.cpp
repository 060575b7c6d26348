// The services SDK's error record.
#include "sdk/core/DudezaError.h"

namespace Dudeza
{

// Builds error records that are handed around as shared const objects, and turns a record with its
// chain of causes into one text.
DudezaError::DudezaError(DudezaErrorPtr cause, std::string domain, int64_t code,
                         std::optional<std::string> reason)
    : mCause(std::move(cause)), mDomain(std::move(domain)), mCode(code), mReason(std::move(reason))
{
}

DudezaErrorPtr DudezaError::errorWithErrorCode(int64_t code, std::optional<std::string> reason)
{
    return std::make_shared<DudezaError>(nullptr, DUDEZA_ERROR_DOMAIN, code, std::move(reason));
}

DudezaErrorPtr DudezaError::errorWithErrorCause(DudezaErrorPtr cause, int64_t code,
                                                std::optional<std::string> reason)
{
    // The new record shares the cause rather than copying it; a null cause gives the same result
    // as errorWithErrorCode.
    return std::make_shared<DudezaError>(std::move(cause), DUDEZA_ERROR_DOMAIN, code,
                                         std::move(reason));
}

std::string DudezaError::description() const
{
    std::string text = mDomain + "(" + std::to_string(mCode) + ")";
    if (mReason)
        text += ": " + *mReason;
    // The cause describes itself the same way, so a chain nests: DudezaError(2)
    // Cause:(DudezaError(1): late).
    if (mCause)
        text += " Cause:(" + mCause->description() + ")";
    return text;
}

} // namespace Dudeza
