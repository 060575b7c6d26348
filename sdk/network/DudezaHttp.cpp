// The SDK's HTTP request and response records and the network facade's URL helpers.
#include "sdk/network/DudezaHttp.h"

#include "sdk/core/DudezaLog.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace Dudeza
{
namespace
{

// Turns URLs, methods and parameters into the record a transfer sends, and takes URLs apart again.
// A request keeps its method as text, and the numeric methods are translated through the name
// table in both directions. Building a URL runs from JSON parameters through percent-encoding to a
// final check of the whole text, while parsing cuts the text at "?" and "#" and decodes the values
// of the query. The response getters read a reply head that may not have arrived yet, so each has
// a value for that case. The helpers share no state.
constexpr const char* kMethodNames[] = {"GET", "HEAD", "POST", "PUT", "DELETE"};

// A JSON string is taken raw, because dump() would put quotes round it; other values use their
// JSON text, so 5 gives "5" and null gives "null".
std::string TextOf(const nlohmann::json& value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// A URL text: a scheme, then no blanks or control characters.
bool LooksLikeURL(const std::string& text)
{
    // The first colon must end a scheme of at least one letter, digit, "+", "-" or "."; "/a:b"
    // fails on the slash.
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    for (size_t i = 0; i < colon; ++i)
        if (!std::isalnum(static_cast<unsigned char>(text[i])) && text[i] != '+' && text[i] != '-' &&
            text[i] != '.')
            return false;
    // Bytes above 0x7F pass, so unencoded UTF-8 text does not make a URL fail.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

} // namespace

// ---- Request ----

DudezaHttpRequest::DudezaHttpRequest(const std::string& url)
{
    m_systemRequest.mUrl = url;
}

std::shared_ptr<DudezaHttpRequest> DudezaHttpRequest::requestWithURL(const std::string& url)
{
    return std::make_shared<DudezaHttpRequest>(url);
}

const char* DudezaHttpRequest::MethodName(int method)
{
    // The table is indexed by the enum value, so its order must follow DudezaHttpMethod; the range
    // check keeps other numbers from reading past it.
    return method >= 0 && method <= DudezaHttpMethodDelete ? kMethodNames[method] : "";
}

DudezaHttpMethod DudezaHttpRequest::method() const
{
    // The comparison is exact and case-sensitive: "get" set through the system request counts as
    // unknown.
    for (int method = DudezaHttpMethodGet; method <= DudezaHttpMethodDelete; ++method)
        if (m_systemRequest.mMethod == kMethodNames[method])
            return static_cast<DudezaHttpMethod>(method);
    Log().writeSource(DUDEZA_LOG_FATAL, this, "Unknown HTTP method %s", m_systemRequest.mMethod.c_str());
    return DudezaHttpMethodGet;
}

void DudezaHttpRequest::setMethod(int method)
{
    if (method < DudezaHttpMethodGet || method > DudezaHttpMethodDelete)
    {
        Log().writeSource(DUDEZA_LOG_FATAL, this, "Unknown HTTPMethod enum %d", method);
        // The method set before stays in place.
        return;
    }
    m_systemRequest.mMethod = kMethodNames[method];
}

void DudezaHttpRequest::setTimeout(double seconds)
{
    // Both values are kept equal here; the connection starts its own timer only when they differ.
    m_timeout = seconds;
    m_systemRequest.mTimeoutInterval = seconds;
}

// ---- Response ----

std::optional<std::string> DudezaHttpResponseImpl::url() const
{
    if (!m_systemResponse)
        return std::nullopt;
    return m_systemResponse->mUrl;
}

HttpHeaders DudezaHttpResponseImpl::headers() const
{
    return m_systemResponse ? m_systemResponse->mHeaders : HttpHeaders();
}

int64_t DudezaHttpResponseImpl::expectedContentLength() const
{
    // Before a head has arrived the length is 0; a head without a usable length gives -1 instead.
    return m_systemResponse ? m_systemResponse->mExpectedContentLength : 0;
}

// ---- Helpers ----

std::string DudezaNetworkHelpers::PercentEncode(const std::string& text)
{
    // Only the unreserved characters stand as they are: a reserved one such as "&" or "=" would
    // change how the query is split.
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text)
    {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            out += static_cast<char>(c);
        else
        {
            out += '%';
            // The high four bits give the first digit and the low four the second: "&" is 0x26 and
            // becomes "%26". Text beyond ASCII is encoded byte by byte.
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        }
    }
    return out;
}

std::string DudezaNetworkHelpers::PercentDecode(const std::string& text)
{
    auto digit = [](char c)
    {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Only "%" with two hex digits after it is decoded; "100%" and "%zz" come through
        // unchanged, and a "+" stays a plus.
        if (text[i] == '%' && i + 2 < text.size() && digit(text[i + 1]) >= 0 && digit(text[i + 2]) >= 0)
        {
            // For "%2F" this is 2 * 16 + 15 = 47, a slash; the extra step of two then passes over
            // both digits.
            out += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
            i += 2;
        }
        else
            out += text[i];
    }
    return out;
}

std::string DudezaNetworkHelpers::generateParameterString(const nlohmann::json& parameters)
{
    std::string query;
    auto add = [&query](const std::string& key, const std::string& value)
    {
        if (!query.empty())
            query += '&';
        query += key + "=" + PercentEncode(value);
    };
    // Parameters that are not an object, null included, give an empty query.
    if (!parameters.is_object())
        return query;
    for (const auto& [key, value] : parameters.items())
    {
        // {"id":[1,2]} becomes "id=1&id=2"; an empty list adds no pair.
        if (value.is_array())
            for (const nlohmann::json& element : value)
                add(key, TextOf(element));
        else
            add(key, TextOf(value));
    }
    return query;
}

std::optional<std::string> DudezaNetworkHelpers::generateURL(const std::string& base,
                                                             const nlohmann::json* parameters)
{
    // A null pointer means no query at all, whereas an empty object still adds the "?".
    const std::string text = parameters != nullptr ? base + "?" + generateParameterString(*parameters) : base;
    Log().writeTitle(DUDEZA_LOG_VERBOSE, "Network", "Generated URL = %s", text.c_str());
    if (!LooksLikeURL(text))
        return std::nullopt;
    return text;
}

std::optional<nlohmann::json> DudezaNetworkHelpers::parseURL(const std::optional<std::string>& url)
{
    if (!url)
        return std::nullopt;
    const std::string& text = *url;
    Log().writeTitle(DUDEZA_LOG_VERBOSE, "Network", "Parsing URL %s", text.c_str());
    nlohmann::json result = nlohmann::json::object();
    result["url"] = text;
    const size_t question = text.find('?');
    if (question == std::string::npos)
    {
        result["base_url"] = text;
        return result;
    }
    result["base_url"] = text.substr(0, question);
    // The anchor is looked for behind the "?" only. In "b?x=1#top" the marks are at 1 and 5, which
    // gives the query "x=1" and the anchor "top".
    const size_t hash = text.find('#', question);
    std::string query;
    if (hash != std::string::npos)
    {
        query = text.substr(question + 1, hash - question - 1);
        result["anchor"] = text.substr(hash + 1);
    }
    else
        query = text.substr(question + 1);
    result["params"] = parseParameterString(query);
    return result;
}

nlohmann::json DudezaNetworkHelpers::parseParameterString(const std::string& query)
{
    Log().writeTitle(DUDEZA_LOG_VERBOSE, "Network", "Query Dictionary:");
    nlohmann::json result = nlohmann::json::object();
    size_t at = 0;
    while (at < query.size())
    {
        // Each round takes one key and, after "=", one value: "a=1&b" gives "a" as "1" and "b" as
        // an empty text.
        const size_t keyEnd = query.find_first_of("=&", at);
        const std::string key =
            query.substr(at, keyEnd == std::string::npos ? std::string::npos : keyEnd - at);
        at = keyEnd == std::string::npos ? query.size() : keyEnd;
        std::string value;
        if (at < query.size() && query[at] == '=')
        {
            ++at;
            const size_t valueEnd = query.find_first_of("=&", at);
            const size_t end = valueEnd == std::string::npos ? query.size() : valueEnd;
            value = PercentDecode(query.substr(at, end - at));
            at = end;
        }
        Log().writeTitle(DUDEZA_LOG_VERBOSE, "Network", "[%s] => %s", key.c_str(), value.c_str());
        // A repeated key keeps its last value, so the pairs written for a list do not come back as
        // a list.
        result[key] = value;
        if (at < query.size() && query[at] == '&')
            ++at;
        else if (at < query.size() && query[at] == '=')
            ++at; // a second "=" in one pair: skipped so that the scan always moves on
    }
    return result;
}

std::string DudezaNetworkHelpers::stringFromDudezaNetworkStatus(int status)
{
    switch (status)
    {
    case DUDEZA_NETWORK_UNKNOWN:
        return "DUDEZA_NETWORK_UNKNOWN";
    case DUDEZA_NETWORK_NONE:
        return "DUDEZA_NETWORK_NONE";
    case DUDEZA_NETWORK_DEAD:
        return "DUDEZA_NETWORK_DEAD";
    case DUDEZA_NETWORK_OK:
        return "DUDEZA_NETWORK_OK";
    default:
        return "<unknown enum value>";
    }
}

} // namespace Dudeza
