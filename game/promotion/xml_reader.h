#pragma once
// Fetches the two configuration documents once per start (the common "allcomman.xml" and the game
// category's) and copies their values into the orchestrator and the notification controller; fetches
// the menu advertisement and the more-games images. Reading a document stops at the first missing
// required element or attribute or the first number that does not parse: what came before keeps its
// new value, the rest keeps its previous one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/task.h"
#include "game/promotion/promo_image.h"
#include "platform/image.h"
#include "platform/xml_document.h"

namespace game {

class XMLReader : public engine::Component {
 public:
  static XMLReader* instance;

  platform::XmlElement MainNode;        // "GameData" of the common document, or none
  platform::XmlElement MainMenuAdNode;  // "games" of the category document, or none
  platform::XmlElement MoreGamesNode;   // "moregames" of the common document
  int32_t NextMGIndex = 0;

  // Where and why the last reading of a document stopped (for the log and the publisher's checker).
  struct ReadReport {
    bool parsed = false;       // the text was well-formed XML
    std::string parseError;    // why it was not
    bool complete = false;     // read to the end
    std::string stopReason;    // "missing element \"Coins\"", "\"x\" in \"RateCoins\" is not a number", ...
    std::string element, attribute;
    long offset = -1;          // where in the text reading stopped
    int line = 0, column = 0;
    std::vector<std::string> skipped;  // later steps that therefore did not happen
    // What the reading put right on its way, one line each: text that was not UTF-8, texts cut to
    // what the pages show, addresses too long to be used.
    std::vector<std::string> notes;
  };
  ReadReport commonReport, menuReport;

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

  engine::Task LoadAllCommonXML();
  engine::Task LoadMenuAdXML();
  void ReadAllCommonXmlData();
  void ReadMenuAdXmlData();
  engine::Task LoadMenuAd();
  engine::Task DownloadImg(std::string address, int32_t Index);
  // Position of an already downloaded more-games image with the same address as Index, or -1.
  int32_t IsFoundMGLink(int32_t Index) const;

  // Parse a fetched text and read it, as the fetch tasks do after a successful fetch.
  void TakeCommonText(const std::string& text);
  void TakeMenuAdText(const std::string& text);

  // A downloaded picture as the pages show it: the whole texture, pivot (0, 0). Bytes that do not
  // decode give the placeholder picture; a picture larger than maxWidth x maxHeight is scaled down.
  static PromoImagePtr MakeImage(const std::string& bytes, const std::string& name, std::string* error = nullptr,
                                 int maxWidth = 0, int maxHeight = 0);
  static PromoImagePtr MakeImage(const std::shared_ptr<const platform::Texture>& texture, const std::string& name);

  // Setting: the most memory the decoded pictures from the network may take together. A picture
  // past it is not kept (the placeholder stands for it, with a warning).
  int64_t PictureBytesCap = int64_t(64) << 20;
  // Decoded bytes of the pictures kept so far.
  int64_t pictureBytes() const { return pictureBytes_; }
  // The largest size a more-games picture is kept at: the level-complete strip's buttons are 240
  // units square (the strip is on another page, so its size is not at hand here).
  static constexpr int kMoreGamesPictureSide = 256;
  // Hands a downloaded picture to the renderer under its name.
  void Publish(const PromoImagePtr& img);

 private:
  // Decodes fetched bytes (away from the frame in a window), scaled to the place; within the cap.
  engine::Task DecodePicture(std::string bytes, int maxWidth, int maxHeight, std::shared_ptr<const platform::Texture>& out,
                             std::string& why);
  // The menu advertisement's place on the page, in canvas units.
  static void MenuAdPlace(int& width, int& height);

  std::shared_ptr<platform::XmlDocument> commonDoc_, menuDoc_;
  int imageSerial_ = 0;
  int64_t pictureBytes_ = 0;
};

}  // namespace game
