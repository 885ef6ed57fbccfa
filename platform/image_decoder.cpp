/*
 * Decodes a picture either inside the call or on one worker thread, as a flag decides. The caller
 * and the queued work share ownership of the job. The worker fills the job's texture and error
 * before it sets the done flag, so a reader must see done() return true before touching either.
 */
#include "platform/image_decoder.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

struct ImageDecodeWork {
  std::shared_ptr<ImageDecodeJob> job;
  std::string bytes;
  int maxWidth = 0, maxHeight = 0;
  void Run() {
    job->texture_ = DecodeImage(bytes, &job->error_, maxWidth, maxHeight);
    bytes.clear();
    bytes.shrink_to_fit();
    // Must stay last: this release store pairs with the acquire load in done(), which makes the
    // texture and error written above visible to the reading thread.
    job->done_.store(true, std::memory_order_release);
  }
};

namespace {

// One thread, started with the first picture, ended when the program ends.
class DecodeThread {
 public:
  ~DecodeThread() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  void Add(ImageDecodeWork w) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      queue_.push_back(std::move(w));
      // Started under the lock, so two first calls cannot both start it.
      if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    cv_.notify_one();
  }

 private:
  void Loop() {
    while (true) {
      ImageDecodeWork w;
      {
        std::unique_lock<std::mutex> lock(mu_);
        cv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        // Tested before the queue, so pictures still waiting at exit are dropped and their jobs
        // never become done.
        if (stop_) return;
        w = std::move(queue_.front());
        queue_.pop_front();
      }
      // Runs with the lock released, so Add does not wait for a decode.
      w.Run();
    }
  }
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<ImageDecodeWork> queue_;
  bool stop_ = false;
  std::thread thread_;
};

std::atomic<bool> g_background{false};

DecodeThread& Thread() {
  static DecodeThread t;
  return t;
}

}  // namespace

void SetBackgroundImageDecoding(bool on) { g_background = on; }

std::shared_ptr<ImageDecodeJob> DecodeImageLater(std::string bytes, int maxWidth, int maxHeight) {
  ImageDecodeWork w{std::make_shared<ImageDecodeJob>(), std::move(bytes), maxWidth, maxHeight};
  auto job = w.job;
  if (g_background)
    Thread().Add(std::move(w));
  else
    w.Run();
  return job;
}

}  // namespace platform
