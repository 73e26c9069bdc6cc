#pragma once
// Per-frame vertex data into a kept GL buffer: the buffer grows (to twice the
// need) only when a frame needs more than it holds, so a steady frame only
// copies. Private to engine/window.
#include <cstddef>
#include <vector>

#include "engine/window/GlApi.h"

namespace engine::gl {

inline void UploadStream(GLuint buffer, std::size_t& capacity, const std::vector<float>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const std::size_t bytes = data.size() * sizeof(float);
    if (bytes > capacity) {
        capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

}  // namespace engine::gl
