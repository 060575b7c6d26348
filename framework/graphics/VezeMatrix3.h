// 3 x 3 float matrices acting on points (x, y, 1): the plain matrix and the building form whose
// steps each apply after everything already in it.
#pragma once

#include "framework/graphics/VezeVector.h"

namespace Veze
{

// Row-major: m[row][column]; translations sit in m[0][2] and m[1][2].
class VezeMatrix3
{
public:
    VezeMatrix3() = default;

    void LoadIdentity();

    VezeMatrix3 operator*(const VezeMatrix3& b) const;
    // The affine product; the bottom row is ignored.
    VezeVector2 operator*(const VezeVector2& v) const;
    VezeVector3 operator*(const VezeVector3& v) const;

    float m[3][3];
};

class VezeTransform2D : public VezeMatrix3
{
public:
    VezeTransform2D() { LoadIdentity(); }
    explicit VezeTransform2D(bool loadIdentity)
    {
        if (loadIdentity)
            LoadIdentity();
    }
    VezeTransform2D(const VezeMatrix3& other) : VezeMatrix3(other) {}
    VezeTransform2D& operator=(const VezeMatrix3& other)
    {
        VezeMatrix3::operator=(other);
        return *this;
    }

    // Each step multiplies from the left, so steps act on points in the order they are called.
    void Translate(float tx, float ty);
    // On the screen (y downwards) a positive angle turns counter-clockwise as seen.
    void RotateRad(float r);
    void Scale(float sx, float sy);
};

} // namespace Veze
