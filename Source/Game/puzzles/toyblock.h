#pragma once
// One toy block of the toy maker: a cube in perspective whose six faces carry pictures.
// Each turn brings the next face to the viewer with a quarter turn of 0.3 s; six turns
// bring it back. Faces turned away are left out and the rest are drawn back to front.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/matrix4.h"
#include "Strevan/Common/memobjlist.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class ToyBlock : public IEffect {
public:
    static constexpr std::int32_t faceCount = 6;
    static constexpr std::int32_t cornersPerFace = 4;
    static constexpr float turnSeconds = 0.3f;

    Vector3 corners[faceCount * cornersPerFace]; // in block units, face by face
    Vector3 normals[faceCount];
    MemObjPoolFixed<Sprite> faces;
    MemObjList<std::int32_t> drawList; // face indices, back to front
    Camera camera;
    Matrix4 baseMatrix;  // the orientation of the current step
    Matrix4 shownMatrix; // with the running part of a turn
    Vector3 position;
    Vector3 axis; // of the running quarter turn
    std::int32_t state = -1; // -1 stopped, 0 resting, 1 turning
    float timer = 0;
    float size = 0; // edge length
    std::int32_t step = 0; // quarter turns made; the face turned to the viewer

    // Resting at step 0 at the position, faces from row index of "puzzle.blocks".
    void Setup(const Vector3& where, float edge, std::int32_t index);
    // A quarter turn to the next face; nothing while a turn runs.
    void Rotate();
    // Inside the screen box of the face of the current step.
    bool HitTest(float x, float y) const;
    // Which of two faces lies behind the other: a when b lies wholly in front of a's
    // plane, b when wholly on it; then the same the other way round; -1 without order.
    std::int32_t CompareFaces(std::int32_t a, std::int32_t b) const;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    Vector3 Shown(const Vector3& corner) const;
    // The face's vertices through the shown matrix, shaded darker away from the viewer.
    void PlaceFace(std::int32_t f);
    void InsertInOrder(std::int32_t f);
};
