#pragma once
// Saves what the current OpenGL framebuffer shows as a PNG file.
#include <string>

namespace frontend {

// Reads width x height pixels from the bottom left of the framebuffer bound for reading; false with a log line
// when the file cannot be written.
bool SaveFramebufferPng(const std::string& path, int width, int height);

}  // namespace frontend
