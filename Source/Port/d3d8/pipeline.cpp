/*
 * Turns Direct3D 8 fixed-function state into OpenGL state for one draw. Prepare picks a program,
 * points the attributes at the vertex buffer, sends the matrix and back-buffer size, then sets
 * sampling and blending; it issues no draw call itself. Programs are compiled at first need and
 * kept, by the texture stage's operations and arguments, until the destructor deletes them. One
 * vertex array, one sampler object and one white texture serve all draws. A GL context must be
 * current throughout.
 */
#include "Port/d3d8/pipeline.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace port::d3d8 {
namespace {

// These numbers repeat the layout locations in kVertexShader and must change together with them.
enum Attribute : GLuint { kPosition = 0, kDiffuse = 1, kTexCoord = 2 };

// Pixel centres sit on whole coordinates in Direct3D and halfway in GL: each vertex
// moves half a pixel right and down. Depth 0..w becomes GL's -w..w.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 diffuse;
layout(location = 2) in vec2 texCoord;
uniform mat4 viewProjection;
uniform vec2 backBufferSize;
out vec4 vertexColour;
out vec2 vertexTexCoord;
void main()
{
    vec4 p;
    if (pretransformed) {
        float w = position.w != 0.0 ? 1.0 / position.w : 1.0;
        p = vec4((position.x * 2.0 / backBufferSize.x - 1.0) * w, (1.0 - position.y * 2.0 / backBufferSize.y) * w,
                 position.z * w, w);
    } else {
        p = viewProjection * vec4(position.xyz, 1.0);
    }
    gl_Position = vec4(p.x + p.w / backBufferSize.x, p.y - p.w / backBufferSize.y, 2.0 * p.z - p.w, p.w);
    vertexColour = diffuse;
    vertexTexCoord = texCoord;
}
)";

// Operations: 1 disable, 2 select arg 1, 3 select arg 2, 4 modulate, 5 modulate 2x,
// 7 add, 9 add signed 2x; any other passes the diffuse. Arguments: 2 texture, else
// diffuse; bit 0x10 complements. The stage's values are constants of each program, so
// that the compiled shader keeps only the arithmetic they choose.
constexpr const char* kFragmentShader = R"(
in vec4 vertexColour;
in vec2 vertexTexCoord;
uniform sampler2D stageTexture;
out vec4 fragment;
vec4 argument(int arg, vec4 texel)
{
    vec4 value = (arg & 15) == 2 ? texel : vertexColour;
    return (arg & 16) != 0 ? vec4(1.0) - value : value;
}
vec4 combine(int op, ivec2 args, vec4 texel)
{
    vec4 a = argument(args.x, texel);
    vec4 b = argument(args.y, texel);
    if (op == 2) return a;
    if (op == 3) return b;
    if (op == 4) return a * b;
    if (op == 5) return 2.0 * a * b;
    if (op == 7) return a + b;
    if (op == 9) return 2.0 * (a + b - vec4(0.5));
    return vertexColour;
}
void main()
{
    if (colourOp == 1) {
        fragment = vertexColour;
        return;
    }
    vec4 texel = texture(stageTexture, vertexTexCoord);
    fragment = clamp(vec4(combine(colourOp, colourArgs, texel).rgb, combine(alphaOp, alphaArgs, texel).a), 0.0, 1.0);
}
)";

GLuint Compile(GLenum type, const std::string& constants, const char* body)
{
    // GLSL wants #version ahead of all other code, and the constants must precede the body that
    // uses them.
    const std::string header = "#version 330 core\n" + constants;
    const char* sources[] = {header.c_str(), body};
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    return shader;
}

// Factors without a case take the caller's fallback; ApplyBlending passes one for the source and
// zero for the target, which amounts to plain overwriting.
GLenum BlendFactor(DWORD blend, GLenum otherwise)
{
    switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    default: return otherwise;
    }
}

GLint Filter(DWORD filter)
{
    return filter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
}

GLint Address(DWORD address)
{
    return address == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

const void* Offset(UINT bytes)
{
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

} // namespace

Pipeline::Pipeline()
{
    glGenVertexArrays(1, &vertexArray_);
    // The core profile cannot draw without a vertex array. This one is bound once, and Prepare
    // rewrites its attributes for each draw.
    glBindVertexArray(vertexArray_);
    glGenSamplers(1, &sampler_);
    // A bound sampler object overrides the wrap and filter settings of whatever texture is on unit
    // 0, so textures need none of their own.
    glBindSampler(0, sampler_);

    const DWORD white = 0xFFFFFFFF;
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

Pipeline::~Pipeline()
{
    glDeleteTextures(1, &whiteTexture_);
    glDeleteSamplers(1, &sampler_);
    glDeleteVertexArrays(1, &vertexArray_);
    for (const auto& [key, program] : programs_)
        glDeleteProgram(program.name);
}

const Pipeline::Program& Pipeline::UseProgram(const DeviceState& state, bool pretransformed)
{
    const auto& stage = state.stageStates[0];
    // Stage 0 alone counts. pretransformed belongs to the key because it, too, is compiled in as a
    // constant.
    const ProgramKey key{stage[D3DTSS_COLOROP], stage[D3DTSS_COLORARG1], stage[D3DTSS_COLORARG2],
                         stage[D3DTSS_ALPHAOP], stage[D3DTSS_ALPHAARG1], stage[D3DTSS_ALPHAARG2],
                         pretransformed};
    auto found = programs_.find(key);
    if (found == programs_.end()) {
        char constants[256];
        // Masking to a byte limits each number to three digits, so the text comes to at most 169
        // characters and fits.
        std::snprintf(constants, sizeof constants,
                      "const bool pretransformed = %s;\n"
                      "const int colourOp = %d;\nconst ivec2 colourArgs = ivec2(%d, %d);\n"
                      "const int alphaOp = %d;\nconst ivec2 alphaArgs = ivec2(%d, %d);\n",
                      pretransformed ? "true" : "false", static_cast<int>(key[0] & 0xFF), static_cast<int>(key[1] & 0xFF),
                      static_cast<int>(key[2] & 0xFF), static_cast<int>(key[3] & 0xFF),
                      static_cast<int>(key[4] & 0xFF), static_cast<int>(key[5] & 0xFF));
        const GLuint vertex = Compile(GL_VERTEX_SHADER, constants, kVertexShader);
        const GLuint fragment = Compile(GL_FRAGMENT_SHADER, constants, kFragmentShader);
        Program program{glCreateProgram(), 0, 0};
        glAttachShader(program.name, vertex);
        glAttachShader(program.name, fragment);
        glLinkProgram(program.name);
        // An attached shader is just marked for deletion here; GL frees it along with the program.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        program.viewProjection = glGetUniformLocation(program.name, "viewProjection");
        program.backBufferSize = glGetUniformLocation(program.name, "backBufferSize");
        // glUniform1i works on the current program, so this comes first. The texture unit stays
        // with the program and is set once.
        glUseProgram(program.name);
        glUniform1i(glGetUniformLocation(program.name, "stageTexture"), 0);
        found = programs_.emplace(key, program).first;
    }
    glUseProgram(found->second.name);
    return found->second;
}

// ApplyVertexFormat reads a position whatever the format says, so a format without one must be
// kept from Prepare.
bool HasPosition(DWORD fvf) { return (fvf & D3DFVF_POSITION_MASK) != 0; }

void Pipeline::Prepare(const DrawInputs& inputs)
{
    const DWORD position = inputs.state.vertexFormat & D3DFVF_POSITION_MASK;
    // Comes first because the uniform calls below act on the current program.
    const Program& program = UseProgram(inputs.state, position == D3DFVF_XYZRHW);
    ApplyVertexFormat(inputs.state.vertexFormat, inputs.vertexBuffer, inputs.stride);
    const D3DMATRIX viewProjection = Multiply(inputs.state.view, inputs.state.projection);
    // Direct3D multiplies row vectors and stores matrices by rows. Sent without transposing, those
    // rows become GL's columns, which gives the same product with the vector on the right, as the
    // shader writes it.
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, &viewProjection.m[0][0]);
    // The shader needs the size to map pretransformed pixels to clip space and for the half-pixel
    // shift: at width 640, x = 0 becomes -1 + 1/640, the centre of the first column.
    glUniform2f(program.backBufferSize, static_cast<float>(inputs.backBufferWidth),
                static_cast<float>(inputs.backBufferHeight));
    ApplySampling(inputs.state, inputs.texture);
    ApplyBlending(inputs.state);
}

void Pipeline::ApplyBlending(const DeviceState& state)
{
    const auto& rs = state.renderStates;
    if (rs[D3DRS_ALPHABLENDENABLE] == 0) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(BlendFactor(rs[D3DRS_SRCBLEND], GL_ONE), BlendFactor(rs[D3DRS_DESTBLEND], GL_ZERO));
    // Reverse subtraction takes the source from the target; any other operation value adds.
    glBlendEquation(rs[D3DRS_BLENDOP] == D3DBLENDOP_REVSUBTRACT ? GL_FUNC_REVERSE_SUBTRACT : GL_FUNC_ADD);
}

void Pipeline::ApplySampling(const DeviceState& state, GLuint texture)
{
    const auto& stage = state.stageStates[0];
    // The sampler is shared, so all four settings are sent for each draw; otherwise those of the
    // draw before would remain.
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, Address(stage[D3DTSS_ADDRESSU]));
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, Address(stage[D3DTSS_ADDRESSV]));
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, Filter(stage[D3DTSS_MAGFILTER]));
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, Filter(stage[D3DTSS_MINFILTER]));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture_);
}

// Walks the vertex as the format lays it out: position (XYZ, XYZRHW, or XYZ with
// blend weights), normal, point size, diffuse, specular, then the coordinate sets.
void Pipeline::ApplyVertexFormat(DWORD fvf, GLuint vertexBuffer, UINT stride)
{
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const bool pretransformed = position == D3DFVF_XYZRHW;
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, pretransformed ? 4 : 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          Offset(0));
    UINT offset = pretransformed ? 16 : 12;
    // XYZB1 has the code 6 and each further weight adds 2: XYZB3 is 10, so (10 - 4) / 2 = 3
    // weights add 12 bytes to the 12 of the position.
    if (position >= D3DFVF_XYZB1)
        offset += 4 * ((position - D3DFVF_XYZRHW) / 2); // blend weights
    if (fvf & D3DFVF_NORMAL)
        offset += 12;
    if (fvf & D3DFVF_PSIZE)
        offset += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        glEnableVertexAttribArray(kDiffuse);
        // A D3DCOLOR lies in memory as blue, green, red, alpha; GL_BGRA puts them in order, and
        // normalizing scales 255 to 1.0.
        glVertexAttribPointer(kDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, static_cast<GLsizei>(stride),
                              Offset(offset));
        offset += 4;
    } else {
        // With the array off, GL uses the constant set below: white, which leaves a texture
        // unchanged when modulated.
        glDisableVertexAttribArray(kDiffuse);
        glVertexAttrib4f(kDiffuse, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (fvf & D3DFVF_SPECULAR)
        offset += 4;
    // For XYZRHW with diffuse and one coordinate set, the offset is now 16 + 4 = 20. Further sets
    // go unread.
    if ((fvf & D3DFVF_TEXCOUNT_MASK) != 0) {
        // These two bits give the size of the first set. One float leaves the second coordinate at
        // 0; of three or four, the first two are read.
        const DWORD sizeField = fvf >> 16 & 3;
        glEnableVertexAttribArray(kTexCoord);
        glVertexAttribPointer(kTexCoord, sizeField == D3DFVF_TEXTUREFORMAT1 ? 1 : 2, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(stride), Offset(offset));
    } else {
        glDisableVertexAttribArray(kTexCoord);
        glVertexAttrib2f(kTexCoord, 0.0f, 0.0f);
    }
}

// Lists use fresh vertices for each primitive, while strips and fans share them: 4 triangles take
// 12 vertices as a list and 6 as a strip. An unknown type gives 0.
UINT VerticesOf(D3DPRIMITIVETYPE type, UINT primitiveCount)
{
    switch (type) {
    case D3DPT_POINTLIST: return primitiveCount;
    case D3DPT_LINELIST: return 2 * primitiveCount;
    case D3DPT_LINESTRIP: return primitiveCount + 1;
    case D3DPT_TRIANGLELIST: return 3 * primitiveCount;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitiveCount + 2;
    default: return 0;
    }
}

GLenum ModeOf(D3DPRIMITIVETYPE type)
{
    switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLELIST: return GL_TRIANGLES;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    // GL_POINTS is 0 as well, so an unknown type shows in the 0 from VerticesOf and not here.
    default: return 0;
    }
}

} // namespace port::d3d8
