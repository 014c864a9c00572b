#pragma once
// While one lives, drawing happens in a camera's perspective view: the camera made into
// a view matrix and moved by half the screen is multiplied into transform 0, and
// transform 1 is the display's perspective at the camera's focal length (near depth
// 100). Both come back as they were when it ends.
struct Camera;

class PerspectiveView {
public:
    PerspectiveView(const Camera& camera, float far);
    ~PerspectiveView();
    PerspectiveView(const PerspectiveView&) = delete;
    PerspectiveView& operator=(const PerspectiveView&) = delete;
};
