#pragma once
// While one lives, drawing happens in a camera's perspective view (BeginCameraView);
// transforms 0 and 1 come back as they were when it ends.
struct Camera;

class PerspectiveView {
public:
    PerspectiveView(const Camera& camera, float far);
    ~PerspectiveView();
    PerspectiveView(const PerspectiveView&) = delete;
    PerspectiveView& operator=(const PerspectiveView&) = delete;
};
