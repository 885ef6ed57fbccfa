#pragma once
// Decoding downloaded pictures without holding up a frame. A picture at the pixel cap takes a few
// hundred milliseconds to decode and scale, so in a window the work runs on one decoding thread, one
// picture at a time (a picture at the cap needs a hundred megabytes while it decodes), and a timed step
// waits for it frame by frame. Headless, a picture decodes at once, so a run with a given seed stays
// the same run. The thread only turns bytes into pixels: nothing of the game is touched there.
#include <atomic>
#include <memory>
#include <string>

#include "platform/image.h"

namespace platform {

class ImageDecodeJob {
 public:
  // True once texture() and error() hold the result; read from the main loop.
  bool done() const { return done_.load(std::memory_order_acquire); }
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  const std::string& error() const { return error_; }

 private:
  friend struct ImageDecodeWork;
  std::shared_ptr<const Texture> texture_;
  std::string error_;
  std::atomic<bool> done_{false};
};

// Starts decoding the bytes (DecodeImage with the largest size); done at once unless background
// decoding is on.
std::shared_ptr<ImageDecodeJob> DecodeImageLater(std::string bytes, int maxWidth = 0, int maxHeight = 0);

// On for the window (where frames are seen), off by default and for headless runs.
void SetBackgroundImageDecoding(bool on);

}  // namespace platform
