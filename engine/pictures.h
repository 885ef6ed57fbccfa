#pragma once
// Pictures made while the game runs (downloaded promotion images), by the sprite name an Image draws.
// The renderer looks a sprite name up here when it is none of its own pictures. One set per engine:
// engine.service<engine::Pictures>().
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {

struct Picture {
  int width = 0;
  int height = 0;
  const uint8_t* rgba = nullptr;      // width * height * 4 bytes, rows top to bottom
  std::shared_ptr<const void> owner;  // keeps the pixels alive
  uint64_t serial = 0;                // set by Pictures::Set; a replaced picture gets a new one
};

class Pictures {
 public:
  // Adds or replaces a picture; a replaced one is drawn anew.
  void Set(const std::string& name, Picture p) {
    p.serial = ++serial_;
    pictures_[name] = std::make_shared<const Picture>(std::move(p));
  }
  // The picture, or null.
  std::shared_ptr<const Picture> Find(const std::string& name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second;
  }
  size_t size() const { return pictures_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const Picture>> pictures_;
  uint64_t serial_ = 0;
};

}  // namespace engine
