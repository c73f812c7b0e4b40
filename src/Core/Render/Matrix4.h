#pragma once

namespace math {

// 4x4 matrix in row-vector convention (a point is transformed as p × M), so
// the translation lives in the last row. Stored row by row.
struct Matrix4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4 Identity() { return {}; }
    Matrix4 operator*(const Matrix4& b) const
    {
        Matrix4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j] + m[i][3] * b.m[3][j];
        return r;
    }
    static Matrix4 Scaling(float x, float y, float z)
    {
        Matrix4 r;
        r.m[0][0] = x;
        r.m[1][1] = y;
        r.m[2][2] = z;
        return r;
    }
    static Matrix4 Translation(float x, float y, float z)
    {
        Matrix4 r;
        r.m[3][0] = x;
        r.m[3][1] = y;
        r.m[3][2] = z;
        return r;
    }
};

struct Point4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Point4&) const = default;
};

} // namespace math
