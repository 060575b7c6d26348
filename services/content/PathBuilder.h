// A path or URL built from parts, one "/" between them ("." parts dropped, ".." removing the
// part before), as the content-update driver joins its folders and the update site's URLs.
#pragma once

#include <string>

namespace DynamicContent
{

class PathBuilder
{
public:
    PathBuilder() = default;
    explicit PathBuilder(const std::string& path) : mPath(path) {}

    PathBuilder& operator+=(const std::string& component);
    // The same join as a new string; the builder is unchanged.
    std::string operator+(const std::string& component) const;

    const std::string& ToString() const { return mPath; }
    // With "/" appended unless it already ends in one; the empty string stays empty.
    std::string ToStringWithTrailingSlash() const;

private:
    std::string mPath;
};

} // namespace DynamicContent
