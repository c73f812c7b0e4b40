#pragma once
#include "Core/Base/Result.h"

#include <cstdint>

namespace render {

struct VertexFormatRecord;

// A lazily built 2D transform. Translations and a positive scale stay in a
// cheap pre-translate / scale / post-translate form; a rotation combined with
// a scale, a mirror that is not a plain flip, or a scale after a translation
// switch to a full 3×3 matrix.
class AffineTransform2D {
public:
    void Translate(float x, float y);
    void Scale(float sx, float sy);
    void Rotate(float degrees);
    // Replaces everything with the full matrix x' = a·x + c·y + tx, y' = b·x + d·y + ty
    // (a layer tree hands its composed world transforms over this way).
    void SetMatrix(float a, float b, float c, float d, float tx, float ty);

    // Applies to `count` vertices of `format` (positions of 3 or 4 components).
    KVResultEnum TransformVertices(void* vertices, const VertexFormatRecord& format, uint32_t count) const;
    void TransformPoint(float& x, float& y) const;

    bool IsFullMatrix() const { return mFullMatrix; }
    bool HasScale() const { return mHasScale; }
    bool HasRotation() const { return mHasRotation; }

private:
    void BuildMatrix() const;
    void EnterFullMatrix();
    void Multiply(const float other[3][3]);

    mutable float mMatrix[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; // column vectors: p' = M × (x, y, 1)
    mutable bool mMatrixStale = true;
    bool mFullMatrix = false;
    bool mHasRotation = false;
    bool mHasScale = false;
    float mPreTranslate[2] = {0, 0};
    float mPostTranslate[2] = {0, 0};
    float mScale[2] = {1, 1};
    float mAngle = 0; // radians
};

} // namespace render
