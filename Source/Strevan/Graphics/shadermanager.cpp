/*
 * Keeps the registered manager, the transform slots and the table of fixed-function states. A slot
 * holds one current and one saved matrix, so RestoreTransform undoes only the latest SetTransform.
 * Both raise the transform generation, which lets queued draws made under different transforms be
 * told apart.
 */
#include "Strevan/Graphics/shadermanager.h"

#include "Strevan/Common/exception.h"
#include "Strevan/Graphics/canvas.h"

#include <cstring>

namespace {

ShaderManager* registeredManager = nullptr;

// a x b for affine transforms: the 3 x 3 parts and the translation row combine, the
// fourth column stays a's.
Matrix4 AffineProduct(const Matrix4& a, const Matrix4& b)
{
    static_assert(sizeof(Matrix4) == 16 * sizeof(float));
    float x[4][4], y[4][4];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    float p[4][4];
    std::memcpy(p, x, sizeof p);
    // Row 3 adds b's translation unscaled, as if a's last element were 1.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            p[row][column] = x[row][0] * y[0][column] + x[row][1] * y[1][column] + x[row][2] * y[2][column] +
                             (row == 3 ? y[3][column] : 0.0f);
    Matrix4 product;
    product.MatrixFromFloats(&p[0][0]);
    return product;
}

} // namespace

float ShaderManager::GetPixelOffset() { return pixelOffset; }

void ShaderManager::SetTransform(std::int32_t index, const Matrix4& matrix, bool multiply)
{
    // Saving comes first because the product reads the replaced matrix from the saved slot. A
    // second call before a restore overwrites what the first one saved.
    savedTransforms[index] = currentTransforms[index];
    currentTransforms[index] = multiply ? AffineProduct(matrix, savedTransforms[index]) : matrix;
    ++transformGeneration;
}

const Matrix4& ShaderManager::GetTransform(std::int32_t index) { return currentTransforms[index]; }

void ShaderManager::RestoreTransform(std::int32_t index)
{
    currentTransforms[index] = savedTransforms[index];
    ++transformGeneration;
}

void ShaderManager::SetScreenTransform(float x, float y, float scaleX, float scaleY)
{
    const DisplaySettings* settings = Canvas::Instance()->GetCurrentSettings();
    // Before CreateDevice there is no size to divide by, so transform 2 stays as it is.
    if (!settings)
        return;
    const float width = static_cast<float>(settings->width);
    const float height = static_cast<float>(settings->height);
    Matrix4 screen;
    screen.m11 = scaleX;
    screen.m22 = scaleY;
    // With width 800, x 400 and scaleX 0.5 this is 1 + 0.5 - 1 = 0.5, so the left edge -1 lands on
    // -0.5 + 0.5 = 0, display pixel 400.
    screen.m41 = 2.0f * x / width + scaleX - 1.0f;
    screen.m42 = 1.0f - scaleY - 2.0f * y / height;
    SetTransform(2, screen, false);
}

void ShaderManager::CreateFFState(std::int32_t id, const ShaderManagerItemA& block)
{
    if (FindState(id))
        RaiseError("ShaderManager::CreateFFState > state ID already exists", shaderManagerSource, 36);
    // The copy takes the id passed in, whatever id the block carries.
    states.AddCopy(block)->id = id;
}

ShaderManagerItemA* ShaderManager::FindState(std::int32_t id)
{
    for (std::int32_t i = 0; i < states.count; ++i)
        if (states[i].id == id)
            return &states[i];
    return nullptr;
}

ShaderManager* ShaderManager::Instance()
{
    if (!registeredManager)
        RaiseError("Shader Manager is not initialized.", shaderManagerSource, 84);
    return registeredManager;
}

void ShaderManager::SetInstance(ShaderManager* manager) { registeredManager = manager; }
