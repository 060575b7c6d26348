// The services SDK's error record: a domain, a code, an optional reason and an optional cause.
// Asynchronous failures reach their callers as these, never as exceptions.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Dudeza
{

class DudezaError;
using DudezaErrorPtr = std::shared_ptr<const DudezaError>;

inline constexpr const char* DUDEZA_ERROR_DOMAIN = "DudezaError";
inline constexpr const char* DUDEZA_DICTIONARY_KEY_REASON_STRING = "reason";
inline constexpr const char* DUDEZA_DICTIONARY_KEY_CAUSE_ERROR = "cause";

class DudezaError
{
public:
    // The general form: every other constructor passes through it.
    DudezaError(DudezaErrorPtr cause, std::string domain, int64_t code,
                std::optional<std::string> reason);
    virtual ~DudezaError() = default;

    static DudezaErrorPtr errorWithErrorCode(int64_t code, std::optional<std::string> reason);
    static DudezaErrorPtr errorWithErrorCause(DudezaErrorPtr cause, int64_t code,
                                              std::optional<std::string> reason);

    const std::string& domain() const { return mDomain; }
    int64_t code() const { return mCode; }
    // The user information's entries: a reason and a cause, each present or not.
    const std::optional<std::string>& reason() const { return mReason; }
    const DudezaErrorPtr& cause() const { return mCause; }
    bool hasUserInfo() const { return mReason.has_value() || mCause != nullptr; }

    // "domain(code)", then ": reason" when there is one, then " Cause:(...)" with the cause's
    // own description when there is one.
    std::string description() const;

private:
    DudezaErrorPtr mCause;
    std::string mDomain;
    int64_t mCode = 0;
    std::optional<std::string> mReason;
};

} // namespace Dudeza
