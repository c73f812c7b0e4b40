/*
 * Maps 2D points either through a cheap chain of pre-translate, scale and post-translate or
 * through a 3×3 matrix. Translate, Scale and Rotate update the cheap fields while those can hold
 * the result, and otherwise switch for good to the matrix, which from then on is the only state
 * used; SetMatrix switches directly. The matrix is built lazily from the cheap fields and cached
 * until they change, and both transform methods pick a form from the same flags.
 */
#include "Core/Render/AffineTransform2D.h"

#include "Core/Render/VertexFormat.h"

#include <cmath>
#include <cstring>

namespace render {
namespace {

constexpr float kPi = 3.1415927f;
// The cheap form skips a translation whose two components are both within this: (1e-4, 0) is left
// out.
constexpr float kTiny = 2e-4f;

bool Significant(const float v[2]) { return std::fabs(v[0]) > kTiny || std::fabs(v[1]) > kTiny; }

void ApplyMatrix(const float m[3][3], float& x, float& y)
{
    const float nx = m[0][0] * x + m[0][1] * y + m[0][2];
    const float ny = m[1][0] * x + m[1][1] * y + m[1][2];
    x = nx;
    y = ny;
}

// The cheap form's steps, each null when it changes nothing.
struct CheapSteps {
    const float* pre;
    const float* scale;
    const float* post;
};

CheapSteps StepsOf(const float pre[2], bool hasScale, const float scale[2], const float post[2])
{
    // Multiplying by one changes nothing, to the bit: a drawing at its own size skips it.
    const bool scales = hasScale && (scale[0] != 1.0f || scale[1] != 1.0f);
    return {Significant(pre) ? pre : nullptr, scales ? scale : nullptr, Significant(post) ? post : nullptr};
}

void ApplyCheap(const CheapSteps& steps, float& x, float& y)
{
    if (steps.pre) {
        x += steps.pre[0];
        y += steps.pre[1];
    }
    if (steps.scale) {
        x *= steps.scale[0];
        y *= steps.scale[1];
    }
    if (steps.post) {
        x += steps.post[0];
        y += steps.post[1];
    }
}

} // namespace

void AffineTransform2D::Multiply(const float other[3][3])
{
    // The new operation applies after the existing ones: M = other × M.
    float r[3][3];
    // The product is formed in a temporary because mMatrix is read throughout it.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = other[i][0] * mMatrix[0][j] + other[i][1] * mMatrix[1][j] + other[i][2] * mMatrix[2][j];
    std::memcpy(mMatrix, r, sizeof(r));
}

void AffineTransform2D::BuildMatrix() const
{
    if (!mMatrixStale) return;
    // Starts from the pre-translation, applies the scale or rotation to it, then adds the
    // post-translation: pre (10, 0), scale (2, 2), post (5, 0) gives row 0 = (2, 0, 25), that is
    // x' = (x + 10)·2 + 5.
    float m[3][3] = {{1, 0, mPreTranslate[0]}, {0, 1, mPreTranslate[1]}, {0, 0, 1}};
    // Scale and rotation are never both set in the cheap form: whichever arrives second switches
    // to the matrix.
    if (mHasScale) {
        for (int j = 0; j < 3; ++j) {
            m[0][j] *= mScale[0];
            m[1][j] *= mScale[1];
        }
    } else if (mHasRotation) {
        const float c = std::cos(mAngle), s = std::sin(mAngle);
        float r[3][3];
        for (int j = 0; j < 3; ++j) {
            r[0][j] = c * m[0][j] - s * m[1][j];
            r[1][j] = s * m[0][j] + c * m[1][j];
            r[2][j] = m[2][j];
        }
        std::memcpy(m, r, sizeof(r));
    }
    m[0][2] += mPostTranslate[0];
    m[1][2] += mPostTranslate[1];
    std::memcpy(mMatrix, m, sizeof(m));
    mMatrixStale = false;
}

void AffineTransform2D::EnterFullMatrix()
{
    if (mFullMatrix) return;
    BuildMatrix();
    mFullMatrix = true;
}

void AffineTransform2D::Translate(float x, float y)
{
    if (mFullMatrix) {
        const float t[3][3] = {{1, 0, x}, {0, 1, y}, {0, 0, 1}};
        Multiply(t);
        return;
    }
    // Once a scale or rotation exists, a later translation lands after it, in the
    // post-translation.
    float* target = (mHasRotation || mHasScale) ? mPostTranslate : mPreTranslate;
    target[0] += x;
    target[1] += y;
    mMatrixStale = true;
}

void AffineTransform2D::Scale(float sx, float sy)
{
    if (!mFullMatrix) {
        // A plain flip is a negative sx that makes the accumulated x scale exactly -1, e.g. -1 on
        // a scale of 1; a negative sy always leaves the cheap form.
        const bool plainFlip = sx < 0 && sx * mScale[0] == -1.0f;
        if (mHasRotation || mPreTranslate[0] != 0 || mPreTranslate[1] != 0 || sy < 0 || (sx < 0 && !plainFlip))
            EnterFullMatrix();
    }
    if (mFullMatrix) {
        const float s[3][3] = {{sx, 0, 0}, {0, sy, 0}, {0, 0, 1}};
        Multiply(s);
        return;
    }
    mScale[0] *= sx;
    mScale[1] *= sy;
    mHasScale = true;
    mMatrixStale = true;
}

void AffineTransform2D::Rotate(float degrees)
{
    const float radians = degrees * kPi / 180.0f;
    // Angles accumulate in the cheap form only until a scale or the matrix exists.
    if (!mFullMatrix && !mHasScale) {
        mAngle += radians;
        mHasRotation = true;
        mMatrixStale = true;
        return;
    }
    EnterFullMatrix();
    const float c = std::cos(radians), s = std::sin(radians);
    const float r[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
    Multiply(r);
}

void AffineTransform2D::SetMatrix(float a, float b, float c, float d, float tx, float ty)
{
    // Stored with columns (a, b), (c, d), (tx, ty) so that p' = M × (x, y, 1) gives the formulas
    // of the declaration.
    const float m[3][3] = {{a, c, tx}, {b, d, ty}, {0, 0, 1}};
    std::memcpy(mMatrix, m, sizeof(m));
    mMatrixStale = false;
    mFullMatrix = true;
}

void AffineTransform2D::TransformPoint(float& x, float& y) const
{
    // A rotation has no cheap step, so it always goes through the built matrix.
    if (mFullMatrix || mHasRotation) {
        BuildMatrix();
        ApplyMatrix(mMatrix, x, y);
        return;
    }
    ApplyCheap(StepsOf(mPreTranslate, mHasScale, mScale, mPostTranslate), x, y);
}

KVResultEnum AffineTransform2D::TransformVertices(void* vertices, const VertexFormatRecord& format, uint32_t count) const
{
    // Only the first two floats at each vertex's position offset change; further components stay
    // as they are.
    if (!format.position) return KV_FAIL;
    uint8_t* p = static_cast<uint8_t*>(vertices) + format.position->offset;
    // The form is chosen once for all the vertices: every sprite passes its
    // four corners through here, and per corner the choice cost as much as
    // the arithmetic.
    if (mFullMatrix || mHasRotation) {
        BuildMatrix();
        for (uint32_t i = 0; i < count; ++i, p += format.stride) {
            float* pos = reinterpret_cast<float*>(p);
            ApplyMatrix(mMatrix, pos[0], pos[1]);
        }
        return KV_OK;
    }
    const CheapSteps steps = StepsOf(mPreTranslate, mHasScale, mScale, mPostTranslate);
    for (uint32_t i = 0; i < count; ++i, p += format.stride) {
        float* pos = reinterpret_cast<float*>(p);
        ApplyCheap(steps, pos[0], pos[1]);
    }
    return KV_OK;
}

} // namespace render
