#pragma once
// The plain OpenGL 3.3 side of the drawing benchmarks: textured, coloured quads given in
// pixels of a 1280 x 768 screen (x right, y down), vertices laid out as three position
// floats, a BGRA colour and a texture pair.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstdint>
#include <string>
#include <vector>

// The quad program; pixelOffset is added to each position first.
inline GLuint LinkQuadProgram(float pixelOffset)
{
    const std::string offset = std::to_string(pixelOffset);
    const std::string vertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 diffuse;
layout(location = 2) in vec2 texCoord;
out vec4 colour;
out vec2 uv;
void main()
{
    gl_Position = vec4((position.x + )" + offset + R"() * 2.0 / 1280.0 - 1.0, 1.0 - (position.y + )" + offset +
                                     R"() * 2.0 / 768.0, 0.0, 1.0);
    colour = diffuse;
    uv = texCoord;
}
)";
    const char* fragmentSource = R"(#version 330 core
in vec4 colour;
in vec2 uv;
uniform sampler2D picture;
out vec4 fragment;
void main()
{
    fragment = texture(picture, uv) * colour;
}
)";
    const char* vertexText = vertexSource.c_str();
    const GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    const GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(vertex, 1, &vertexText, nullptr);
    glShaderSource(fragment, 1, &fragmentSource, nullptr);
    glCompileShader(vertex);
    glCompileShader(fragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    return program;
}

// A vertex array (left bound) over a new vertex buffer and an index buffer holding the
// indices.
inline void MakeQuadVertexArray(const std::vector<std::uint16_t>& indices, GLsizei stride, GLuint& vertexArray,
                                GLuint& vertexBuffer, GLuint& indexBuffer)
{
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
}
