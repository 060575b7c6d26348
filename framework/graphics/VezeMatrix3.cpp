// Matrix products and the building steps of VezeTransform2D.
#include "framework/graphics/VezeMatrix3.h"

#include <cmath>

namespace Veze
{

// Multiplies 3 x 3 matrices and builds a transform by putting each new step on the left of what is
// there. In a product the right-hand matrix acts on a point first. The result is gathered in a
// separate matrix, so a step can assign it back over its own operand.
void VezeMatrix3::LoadIdentity()
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = i == j ? 1.0f : 0.0f;
}

VezeMatrix3 VezeMatrix3::operator*(const VezeMatrix3& b) const
{
    VezeMatrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
    return r;
}

VezeVector2 VezeMatrix3::operator*(const VezeVector2& v) const
{
    return VezeVector2(m[0][0] * v.x + m[0][1] * v.y + m[0][2], m[1][0] * v.x + m[1][1] * v.y + m[1][2]);
}

// A z of 0 drops the translation; a z of 1 gives the x and y of the affine product.
VezeVector3 VezeMatrix3::operator*(const VezeVector3& v) const
{
    return VezeVector3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                       m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                       m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

void VezeTransform2D::Translate(float tx, float ty)
{
    VezeTransform2D t;
    t.m[0][2] = tx;
    t.m[1][2] = ty;
    *this = t * *this;
}

void VezeTransform2D::RotateRad(float r)
{
    const float c = std::cos(r);
    const float s = std::sin(r);
    VezeTransform2D t;
    t.m[0][0] = c;
    // A quarter turn takes (1, 0) to about (0, -1).
    t.m[0][1] = s;
    t.m[1][0] = -s;
    t.m[1][1] = c;
    *this = t * *this;
}

void VezeTransform2D::Scale(float sx, float sy)
{
    // Earlier translations are scaled too: Translate(10, 0) then Scale(2, 2) leaves 20 in m[0][2].
    VezeTransform2D t;
    t.m[0][0] = sx;
    t.m[1][1] = sy;
    *this = t * *this;
}

} // namespace Veze
