#pragma once
// The fixed function the game uses, as one GLSL program: VIEW × PROJECTION with row
// vectors, Direct3D's pixel centres and 0..1 depth; stage 0's colour and alpha
// operations; blending; wrap or clamp addressing with point or linear filtering.
#include "Port/d3d8/devicestate.h"
#include "Port/d3d8/gl.h"

#include <array>
#include <map>

namespace port::d3d8 {

struct DrawInputs {
    const DeviceState& state;
    GLuint texture;      // stage 0; 0 reads opaque white
    GLuint vertexBuffer; // holds the stream's vertices
    UINT stride;
    UINT backBufferWidth, backBufferHeight;
};

class Pipeline {
public:
    Pipeline();
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // Sets GL up for the next draw, whose vertex format has a position.
    void Prepare(const DrawInputs& inputs);

private:
    // One program per stage-0 combination (colour op and arguments, alpha op and
    // arguments) and kind of position.
    using ProgramKey = std::array<DWORD, 7>;
    struct Program {
        GLuint name;
        GLint viewProjection, backBufferSize;
    };

    const Program& UseProgram(const DeviceState& state, bool pretransformed);
    void ApplyBlending(const DeviceState& state);
    void ApplySampling(const DeviceState& state, GLuint texture);
    void ApplyVertexFormat(DWORD fvf, GLuint vertexBuffer, UINT stride);

    std::map<ProgramKey, Program> programs_;
    GLuint vertexArray_ = 0;
    GLuint sampler_ = 0;
    GLuint whiteTexture_ = 0;
};

// Whether vertices of the format can be drawn: they have a position.
bool HasPosition(DWORD fvf);
// The vertex count of a primitive run.
UINT VerticesOf(D3DPRIMITIVETYPE type, UINT primitiveCount);
// The GL mode of a primitive type; 0 when unknown.
GLenum ModeOf(D3DPRIMITIVETYPE type);

} // namespace port::d3d8
