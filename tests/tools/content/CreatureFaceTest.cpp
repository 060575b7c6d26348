// A character's face stays clear: its outline goes round the whole character, so no line of it
// runs between the eyes and the smile, for every character at every size the pictures draw it and
// turned either way.
#include "tests/tools/content/CreatureCanvas.h"
#include "tools/content/Creature.h"
#include "tools/levels/Cast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Veze::Content
{
namespace
{

constexpr double kPi = 3.14159265358979323846;

// The face's own features, widened by a pixel of smoothing: the eyes with their rims (and pupils)
// and the smile's stroke.
bool OnAFeature(int index, double cx, double cy, double size, double turn, double x, double y)
{
    const CreatureEyes eyes = EyesOf(index, cx, cy, size, turn);
    const double rim = EyeRimWidth(size) / 2 + 1;
    for (int e = 0; e < eyes.mCount; ++e)
    {
        const double dx = (x - eyes.mX[e]) / (eyes.mRadius + rim);
        const double dy = (y - eyes.mY[e]) / (eyes.mRadius * 1.1 + rim);
        if (dx * dx + dy * dy <= 1)
            return true;
    }
    const CreatureSmile smile = SmileOf(cx, cy, size, turn);
    const double half = smile.mWidth / 2 + 1;
    const double angle = std::atan2(y - smile.mY, x - smile.mX);
    if (angle >= smile.mFrom && angle <= smile.mTo &&
        std::abs(std::hypot(x - smile.mX, y - smile.mY) - smile.mRadius) <= half)
        return true;
    for (const double end : {smile.mFrom, smile.mTo})
        if (std::hypot(x - smile.mX - smile.mRadius * std::cos(end),
                       y - smile.mY - smile.mRadius * std::sin(end)) <= half)
            return true;
    return false;
}

struct Point
{
    double x, y;
};

double Cross(const Point& o, const Point& a, const Point& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The face: the smallest convex shape round the eyes with their rims and the smile, a pixel wider
// all round (a line that only grazes the face is caught too).
std::vector<Point> FaceHull(int index, double cx, double cy, double size, double turn)
{
    constexpr double margin = 1;
    std::vector<Point> points;
    const CreatureEyes eyes = EyesOf(index, cx, cy, size, turn);
    const double rim = EyeRimWidth(size) / 2 + margin;
    for (int e = 0; e < eyes.mCount; ++e)
        for (int k = 0; k < 48; ++k)
        {
            const double a = k * 2 * kPi / 48;
            points.push_back({eyes.mX[e] + (eyes.mRadius + rim) * std::cos(a),
                              eyes.mY[e] + (eyes.mRadius * 1.1 + rim) * std::sin(a)});
        }
    const CreatureSmile smile = SmileOf(cx, cy, size, turn);
    const double reach = smile.mRadius + smile.mWidth / 2 + margin;
    for (int k = 0; k <= 24; ++k)
    {
        const double a = smile.mFrom + (smile.mTo - smile.mFrom) * k / 24;
        points.push_back({smile.mX + reach * std::cos(a), smile.mY + reach * std::sin(a)});
    }
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Point> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;)
    {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

bool Inside(const std::vector<Point>& hull, const Point& p)
{
    for (size_t i = 0; i < hull.size(); ++i)
        if (Cross(hull[i], hull[(i + 1) % hull.size()], p) < 0)
            return false;
    return true;
}

// How many pixels of the face, off its features, are not the body's own colours: darker than the
// body's shading goes (the outline's colour), or not wholly covered by the body.
int LinesAcrossTheFace(int index, double size, double turn, std::string* where)
{
    const int side = int(std::ceil(size * 1.4)) + 8;
    const double cx = side / 2.0, cy = side / 2.0;
    const CreatureCanvas canvas(side, index, cx, cy, size, turn);
    const uint32_t colour = kCast[size_t(index)].mColour;
    // The body's shading stops at seven tenths of its colour, its outline is four tenths.
    const double darkest = 0.6 * ((colour >> 16 & 0xFF) + (colour >> 8 & 0xFF) + (colour & 0xFF));
    const std::vector<Point> hull = FaceHull(index, cx, cy, size, turn);
    const CreatureFace face = FaceOf(index, cx, cy, size, turn);
    constexpr int margin = 2;
    int count = 0;
    for (int y = int(face.mTop) - margin; y < int(face.mBottom) + margin; ++y)
        for (int x = int(face.mLeft) - margin; x < int(face.mRight) + margin; ++x)
        {
            const Point centre{x + 0.5, y + 0.5};
            if (!Inside(hull, centre) || OnAFeature(index, cx, cy, size, turn, centre.x, centre.y))
                continue;
            // Only whole pixels pass.
            const unsigned char* pixel = canvas.Pixel(x, y);
            if (pixel[3] == 255 && pixel[0] + pixel[1] + pixel[2] >= darkest)
                continue;
            if (count++ == 0)
                *where = "(" + std::to_string(int(x - cx)) + ", " + std::to_string(int(y - cy)) + ")";
        }
    return count;
}

TEST(CreatureFace, NoOutlineCrossesAFace)
{
    // From the duel picker's badges and the edition buttons to the main menu's mascot.
    const double sizes[] = {24, 40, 64, 100, 104, 160, 294};
    const double turns[] = {-1, -0.6, -0.3, 0, 0.3, 0.6, 1};
    for (int index = 0; index < int(kCast.size()); ++index)
        for (const double size : sizes)
            for (const double turn : turns)
            {
                std::string where;
                EXPECT_EQ(LinesAcrossTheFace(index, size, turn, &where), 0)
                    << kCast[size_t(index)].mName << " at size " << size << " turned " << turn
                    << ": the first at " << where << " from the middle";
            }
}

} // namespace
} // namespace Veze::Content
