#pragma once
// Everything the game draws: a drawable with a depth (larger is drawn later, in front),
// a visibility flag and a draw-once flag.

class RenderLayer {
public:
    float depth = 0;
    bool drawOnce = false;
    bool drawn = true; // a draw-once layer is drawn while this is false
    bool visible = true;

    virtual ~RenderLayer() = default;
    virtual float GetDepth() { return depth; }
    // A manager does not re-sort by itself.
    virtual void SetDepth(float newDepth) { depth = newDepth; }
    virtual void SetDrawOnce(bool once)
    {
        drawOnce = once;
        drawn = false;
    }
    virtual void SetVisible(bool show) { visible = show; }
    virtual bool IsVisible() { return visible; }
    virtual void Render() = 0;
};
