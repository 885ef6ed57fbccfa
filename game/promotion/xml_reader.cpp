/*
 * Fetches two configuration documents, reads them into AdManager and downloads the pictures they
 * name. Start launches both fetches; each text goes to a Take method, which parses it and renews
 * the report and nodes, and then to a Read method, which copies the values out. Reading stops at
 * the first required value that is missing or malformed, so fields before it are new and fields
 * after it are untouched. Pictures are decoded under a shared byte cap and published by name. The
 * picture coroutines look AdManager up again after each wait, as it may be gone by then.
 */
#include "game/promotion/xml_reader.h"

#include <cmath>
#include <optional>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pictures.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "engine/utf8.h"
#include "game/core/game_enums.h"
#include "game/notifications/notification_controller.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/config_text_caps.h"
#include "game/promotion/lc_more_games.h"
#include "game/promotion/menu_ad_page.h"
#include "game/promotion/web_view_controller.h"
#include "game/promotion/welcome_gift_page.h"
#include "platform/image.h"
#include "platform/image_decoder.h"
#include "platform/number_text.h"
#include "platform/service_slots.h"

namespace game {

XMLReader* XMLReader::instance = nullptr;

using platform::XmlElement;

namespace {

// One reading of a document: each lookup either yields its value or records why reading stops.
class Reading {
 public:
  // Clears only what a reading writes. The fields parsed, parseError and notes are left alone,
  // because the Take methods fill them before the reading starts.
  Reading(XMLReader::ReadReport& report, const platform::XmlDocument* doc) : r_(report), doc_(doc) {
    r_.complete = false;
    r_.stopReason.clear();
    r_.element.clear();
    r_.attribute.clear();
    r_.offset = -1;
    r_.line = r_.column = 0;
    r_.skipped.clear();
  }

  std::optional<XmlElement> Element(const XmlElement& parent, const std::string& name) {
    XmlElement e = parent.Child(name);
    if (!e) {
      // A missing child has no position of its own, so the parent's offset is reported, or -1
      // without a valid parent.
      Stop("missing element \"" + name + "\"", name, "", parent.valid() ? parent.offset() : -1);
      return std::nullopt;
    }
    return e;
  }

  std::optional<std::string> Attribute(const XmlElement& e, const std::string& name) {
    auto v = e.Attribute(name);
    if (!v) Stop("missing attribute \"" + name + "\" of \"" + e.name() + "\"", e.name(), name, e.offset());
    return v;
  }

  // Gives nullopt both for a missing attribute and for one that does not parse; the stop reason
  // tells them apart.
  std::optional<int32_t> Int(const XmlElement& e, const std::string& name) {
    auto text = Attribute(e, name);
    if (!text) return std::nullopt;
    auto v = platform::ParseInt32(*text);
    if (!v) NotANumber(e, name, *text);
    return v;
  }

  std::optional<float> Float(const XmlElement& e, const std::string& name) {
    auto text = Attribute(e, name);
    if (!text) return std::nullopt;
    auto v = platform::ParseFloat(*text);
    if (!v) NotANumber(e, name, *text);
    return v;
  }

  // Empties the list, then adds each "_"-separated number until one does not parse.
  bool List(const XmlElement& e, const std::string& name, std::vector<int32_t>& out) {
    out.clear();
    auto text = Attribute(e, name);
    if (!text) return false;
    for (auto& part : Split(*text)) {
      auto v = platform::ParseInt32(part);
      // Numbers added before the bad part stay in the list: "3_x_8" leaves just 3 in out and
      // returns false.
      if (!v) return NotANumber(e, name, part);
      out.push_back(*v);
    }
    return true;
  }

  bool NotANumber(const XmlElement& e, const std::string& name, const std::string& text) {
    return Stop("\"" + Shown(text) + "\" in \"" + name + "\" of \"" + e.name() + "\" is not a number", e.name(), name,
                e.AttributeOffset(name));
  }

  // A value from the document as a reason quotes it: escaped, and cut when long.
  static std::string Shown(const std::string& text) {
    constexpr size_t kShown = 80;
    std::string_view head = engine::Utf8Prefix(text, kShown);
    // Sizes are compared before escaping, which can lengthen the text, so the ellipsis appears
    // only when something was really cut.
    return engine::Escaped(head) + (head.size() < text.size() ? "\u2026" : "");
  }

  // Returns false in every case, so that a caller can record the reason and pass the failure up in
  // one statement. Line and column keep the 0 set by the constructor when offset is negative or
  // there is no document.
  bool Stop(std::string reason, std::string element, std::string attribute, long offset) {
    r_.stopReason = std::move(reason);
    r_.element = std::move(element);
    r_.attribute = std::move(attribute);
    r_.offset = offset;
    if (doc_ && offset >= 0) {
      auto p = doc_->PositionOf(offset);
      r_.line = p.line;
      r_.column = p.column;
    }
    return false;
  }

  // Keeps empty parts: "1__3" gives "1", "" and "3". Even an empty string gives one part, which
  // TakePushIds relies on when it reads parts[0] without a check.
  static std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
      if (c == '_') {
        parts.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    parts.push_back(cur);
    return parts;
  }

  void Done() { r_.complete = true; }
  void Skipped(std::initializer_list<const char*> steps) {
    for (auto* s : steps) r_.skipped.push_back(s);
  }
  XMLReader::ReadReport& report() { return r_; }

 private:
  XMLReader::ReadReport& r_;
  const platform::XmlDocument* doc_;
};

// Sets the push ids from "appId_senderId"; a value without "_" sets the app id alone and stops.
bool TakePushIds(Reading& rd, const XmlElement& e, const std::string& value) {
  auto parts = Reading::Split(value);
  auto* nc = NotificationController::instance;
  if (nc) nc->PushAppID = parts[0];
  if (parts.size() < 2)
    return rd.Stop("\"pushids\" of \"" + e.name() + "\" has no \"_\" between app id and sender", e.name(), "pushids",
                   e.AttributeOffset("pushids"));
  // Parts after the second are ignored: "a_b_c" sets a and b. Without a NotificationController the
  // form is still checked, but nothing is stored.
  if (nc) nc->GoogleProjectID = parts[1];
  return true;
}

bool WelcomeGiftShowing() {
  return WelcomeGiftPage::instance && WelcomeGiftPage::instance->showing();
}

}  // namespace

void XMLReader::OnCreate() { instance = this; }
void XMLReader::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void XMLReader::Start() {
  // Both documents are fetched side by side; neither waits for the other.
  StartCoroutine(LoadAllCommonXML());
  StartCoroutine(LoadMenuAdXML());
}

PromoImagePtr XMLReader::MakeImage(const std::string& bytes, const std::string& name, std::string* error, int maxWidth,
                                   int maxHeight) {
  return MakeImage(platform::DecodeImage(bytes, error, maxWidth, maxHeight), name);
}

// Wraps decoded pixels under the given name. It reads tex without a check, so the caller must pass
// a texture, which may be a placeholder.
PromoImagePtr XMLReader::MakeImage(const std::shared_ptr<const platform::Texture>& tex, const std::string& name) {
  auto img = std::make_shared<PromoImage>();
  img->name = name;
  img->width = tex->width;
  img->height = tex->height;
  img->rgba = tex->rgba;
  img->pivotX = 0;
  img->pivotY = 0;
  return img;
}

// Gives the size that the menu advertisement is decoded for: that of its image on the page, or
// 1920 by 1080 when there is no page, no image, or a side below 1.
void XMLReader::MenuAdPlace(int& width, int& height) {
  width = 1920;
  height = 1080;
  auto* page = MenuAdPage::instance;
  if (page && page->MenuAdImg && page->MenuAdImg->size.x >= 1 && page->MenuAdImg->size.y >= 1) {
    // Adding 0.5 before the cut to int rounds to the nearest whole number: 639.6 becomes 640.
    width = int(std::abs(page->MenuAdImg->size.x) + 0.5f);
    height = int(std::abs(page->MenuAdImg->size.y) + 0.5f);
  }
}

// Decodes through a job that is polled once a frame, then checks the result against the byte cap.
// The results go out through references, so out and why must outlive the co_await; both callers
// pass locals of their own coroutines.
engine::Task XMLReader::DecodePicture(std::string bytes, int maxWidth, int maxHeight,
                                      std::shared_ptr<const platform::Texture>& out, std::string& why) {
  auto job = platform::DecodeImageLater(std::move(bytes), maxWidth, maxHeight);
  while (!job->done()) co_await engine::NextFrame();
  out = job->texture();
  why = job->error();
  // A placeholder is handed on without being counted against the cap; why then holds the job's
  // error.
  if (out->placeholder) co_return;
  const int64_t size = int64_t(out->rgba.size());
  if (pictureBytes_ + size > PictureBytesCap) {
    // LoadMenuAd recognises this case by the opening words "not kept", so change the two together.
    // Shifting by 20 turns bytes into whole MiB, rounded down: 52,428,800 becomes 50.
    why = "not kept: the pictures from the network already take " + std::to_string(pictureBytes_ >> 20) +
          " of the " + std::to_string(PictureBytesCap >> 20) + " MiB they may have";
    out = platform::PlaceholderTexture();
    co_return;
  }
  // The total grows with each picture kept; replacing a picture does not give its bytes back.
  pictureBytes_ += size;
}

void XMLReader::Publish(const PromoImagePtr& img) {
  if (!img) return;
  auto* pics = engine().service<engine::Pictures>();
  // The service is created on first use, so publishing does not depend on other code having set it
  // up.
  if (!pics) {
    engine().SetService(std::make_shared<engine::Pictures>());
    pics = engine().service<engine::Pictures>();
  }
  // The raw pixel pointer is good only as long as img lives, so img itself goes into the Picture
  // with it.
  pics->Set(img->name, engine::Picture{img->width, img->height, img->rgba.data(), img});
}

engine::Task XMLReader::LoadAllCommonXML() {
  AdManager* ad = AdManager::instance;
  if (!ad) co_return;
  if (!ad->isWifi_OR_Data_Availble()) {
    engine::Log("No Internet Connection to get XML data");
    co_return;
  }
  auto req = platform::Web(engine()).Get(ad->AllCommonUrl, platform::FetchKind::Document);
  while (!req->done) co_await engine::NextFrame();
  // After a failed fetch nothing is parsed, so AdManager and the last report keep what they had.
  if (!req->response.error.empty()) {
    engine::Log("---------- error DoSomething");
    engine::LogWarning("Configuration " + engine::Escaped(ad->AllCommonUrl) + ": " + engine::Escaped(req->response.error));
    co_return;
  }
  TakeCommonText(req->response.body);
}

engine::Task XMLReader::LoadMenuAdXML() {
  AdManager* ad = AdManager::instance;
  if (!ad) co_return;
  if (!ad->isWifi_OR_Data_Availble()) {
    engine::Log("No Internet Connection to get XML data");
    co_return;
  }
  if (ad->MenuAdUrl.empty()) {
    // An unknown category has no document: the fetch of an empty address fails like any other.
    engine::Log("---------- error DoSomething");
    engine::LogWarning("Configuration: no category document for game category " +
                       std::to_string(int(ad->Game_Category)));
    co_return;
  }
  auto req = platform::Web(engine()).Get(ad->MenuAdUrl, platform::FetchKind::Document);
  while (!req->done) co_await engine::NextFrame();
  if (!req->response.error.empty()) {
    engine::Log("---------- error DoSomething");
    engine::LogWarning("Configuration " + engine::Escaped(ad->MenuAdUrl) + ": " + engine::Escaped(req->response.error));
    co_return;
  }
  TakeMenuAdText(req->response.body);
}

namespace {
// A document that is not all UTF-8 text was repaired where it entered; the reading notes where.
void NoteRepairs(const platform::XmlDocument& doc, XMLReader::ReadReport& r) {
  if (!doc.repairedBytes()) return;
  auto p = doc.PositionOf(doc.firstRepairOffset());
  r.notes.push_back("the document is not UTF-8 text: " + std::to_string(doc.repairedBytes()) +
                    " bytes read as U+FFFD, the first at line " + std::to_string(p.line) + ", column " +
                    std::to_string(p.column));
}
// Each note of a reading is one warning line.
void LogNotes(const char* which, const XMLReader::ReadReport& r) {
  for (auto& n : r.notes) engine::LogWarning(std::string("Configuration: ") + which + " document: " + n);
}
}  // namespace

void XMLReader::TakeCommonText(const std::string& text) {
  // Held in a member because MainNode and MoreGamesNode point into it and are used after this
  // method returns.
  commonDoc_ = std::make_shared<platform::XmlDocument>();
  commonReport = {};
  commonReport.parsed = commonDoc_->Parse(text);
  NoteRepairs(*commonDoc_, commonReport);
  MainNode = {};
  MoreGamesNode = {};  // pointed into the previous document
  if (!commonReport.parsed) {
    commonReport.parseError = commonDoc_->error();
    engine::Log("----------------Error loading :\n" + commonDoc_->error());
  } else if (commonDoc_->Root().name() == "GameData") {
    MainNode = commonDoc_->Root();
  }
  engine::Log("------------------------ loaded");
  // Runs even when the parse failed or the root has another name. MainNode is then empty, so the
  // reading ends early and records why.
  ReadAllCommonXmlData();
  // Logged after the reading because the Fit calls are handed the same notes list; logging earlier
  // would cover the repair note alone.
  LogNotes("common", commonReport);
}

void XMLReader::TakeMenuAdText(const std::string& text) {
  menuDoc_ = std::make_shared<platform::XmlDocument>();
  menuReport = {};
  menuReport.parsed = menuDoc_->Parse(text);
  NoteRepairs(*menuDoc_, menuReport);
  MainMenuAdNode = {};
  if (!menuReport.parsed) {
    menuReport.parseError = menuDoc_->error();
    engine::Log("----------------Error loading :\n" + menuDoc_->error());
    // The push client still starts, with the ids it already has.
    if (NotificationController::instance) NotificationController::instance->initPushLocally();
  } else if (menuDoc_->Root().name() == "games") {
    MainMenuAdNode = menuDoc_->Root();
  }
  engine::Log("------------------------ loaded");
  ReadMenuAdXmlData();
  LogNotes("category", menuReport);
}

// Fills AdManager in a fixed order and takes nothing back on a stop. A bad ShareCoins, for
// example, ends step 2 with the new RateCoins already stored and the ad rotations untouched. The
// report's skipped list names later work that did not run.
void XMLReader::ReadAllCommonXmlData() {
  AdManager* ad = AdManager::instance;
  Reading rd(commonReport, commonDoc_.get());
  auto stopped = [&](const char* at) {
    engine::LogWarning(std::string("Configuration: common document reading stopped at ") + at + ": " +
                       commonReport.stopReason);
  };
  if (!ad) {
    rd.Stop("no orchestrator to fill", "", "", -1);
    return;
  }
  if (!MainNode) {
    rd.Stop("missing root element \"GameData\"", "GameData", "", 0);
    rd.Skipped({"rotation reset", "push ids", "more-games list"});
    stopped("GameData");
    return;
  }
  // Call this only after rd has recorded a reason, since stopped prints it.
  auto fail = [&](const char* at, std::initializer_list<const char*> skipped) {
    rd.Skipped(skipped);
    stopped(at);
  };
  // What is still undone when a stop comes before or after step 4. That step resets the rotation
  // and follows the reading of both rotation lists.
  const auto all = {"rotation reset", "push ids", "more-games list"};
  const auto afterReset = {"push ids", "more-games list"};

  // 1. levels of the rate and share offers
  auto popUp = rd.Element(MainNode, "PopUpLvls");
  // The chain ends at the first failure, so a bad RateInLvls leaves the sharing levels as they
  // were.
  if (!popUp || !rd.List(*popUp, "RateInLvls", ad->RatingPopInLevels) ||
      !rd.List(*popUp, "ShareInLvls", ad->SharingPopInLevels))
    return fail("PopUpLvls", all);
  // 2. what they pay
  auto coins = rd.Element(MainNode, "Coins");
  if (!coins) return fail("Coins", all);
  auto rateCoins = rd.Int(*coins, "RateCoins");
  if (!rateCoins) return fail("Coins", all);
  ad->RateCoins = *rateCoins;
  auto shareCoins = rd.Int(*coins, "ShareCoins");
  if (!shareCoins) return fail("Coins", all);
  ad->ShareCoins = *shareCoins;
  // 3. network rotations
  auto adType = rd.Element(MainNode, "AdType");
  if (!adType || !rd.List(*adType, "RotationType", ad->RotationAdsList) ||
      !rd.List(*adType, "RotationRewardType", ad->RotationVideoAdsList))
    return fail("AdType", all);
  // 4.
  ad->SetInitialAdIndex();
  // 5. offer texts
  auto desc = rd.Element(MainNode, "Desc");
  if (!desc) return fail("Desc", afterReset);
  auto rateDesc = rd.Attribute(*desc, "RateDesc");
  if (!rateDesc) return fail("Desc", afterReset);
  ad->RateDesc = FitShownText(*rateDesc, "RateDesc", kOfferTextCap, commonReport.notes);
  auto shareDesc = rd.Attribute(*desc, "ShareDesc");
  if (!shareDesc) return fail("Desc", afterReset);
  ad->ShareDesc = FitShownText(*shareDesc, "ShareDesc", kOfferTextCap, commonReport.notes);
  // 6. delays
  auto delay = rd.Element(MainNode, "Addelay");
  if (!delay) return fail("Addelay", afterReset);
  // Pairs each attribute with its field, in reading order. A bad prelfdelay leaves the first two
  // delays new and upldelay unread.
  struct {
    const char* name;
    float* field;
  } delays[] = {{"lcaddelay", &ad->LcAdDelay},
                {"lfaddelay", &ad->LfAdDelay},
                {"prelfdelay", &ad->PreLfAdDelay},
                {"upldelay", &ad->LsAdDelay}};
  for (auto& d : delays) {
    auto v = rd.Float(*delay, d.name);
    if (!v) return fail("Addelay", afterReset);
    *d.field = *v;
  }
  // This attribute has the same name as its element and is read as a whole number, unlike the four
  // above.
  auto adDelay = rd.Int(*delay, "Addelay");
  if (!adDelay) return fail("Addelay", afterReset);
  // With an AdDelay of 30, LastAdShownTime becomes -30, a full delay before time zero.
  ad->AdDelay = *adDelay;
  // The first interstitial after the document arrives is not held back.
  ad->LastAdShownTime = -float(ad->AdDelay);
  // 7. share link
  auto share = rd.Element(MainNode, "shareLink");
  if (!share) return fail("shareLink", afterReset);
  auto url = rd.Attribute(*share, "urlFB");
  if (!url) return fail("shareLink", afterReset);
  ad->ShareUrl = FitAddress(*url, "urlFB", commonReport.notes);
  // 8. page switches, position by position
  auto adIn = rd.Element(MainNode, "AdIn");
  if (!adIn) return fail("AdIn", afterReset);
  auto pages = rd.Attribute(*adIn, "pages");
  if (!pages) return fail("AdIn", afterReset);
  auto parts = Reading::Split(*pages);
  // Each switch is stored as soon as it is read. A list shorter than AdInPages leaves the
  // remaining switches alone; a longer one fills them all and then stops the reading, before any
  // write past the end.
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k >= ad->AdInPages.size()) {
      rd.Stop("\"pages\" has more than " + std::to_string(ad->AdInPages.size()) + " entries", "AdIn", "pages",
              adIn->AttributeOffset("pages"));
      return fail("AdIn", afterReset);
    }
    auto v = platform::ParseInt32(parts[k]);
    if (!v) {
      rd.NotANumber(*adIn, "pages", parts[k]);
      return fail("AdIn", afterReset);
    }
    ad->AdInPages[k] = *v;
  }
  // 9. push ids (optional element)
  if (auto n = MainNode.Child("Notification")) {
    // The element may be absent, but once it is there its pushids attribute is required.
    auto ids = rd.Attribute(n, "pushids");
    if (!ids || !TakePushIds(rd, n, FitAddress(*ids, "pushids", commonReport.notes)))
      return fail("Notification", {"more-games list"});
  }
  // 10. more games (optional element, optional attributes)
  if (auto mg = MainNode.Child("moregames")) {
    MoreGamesNode = mg;
    ad->MgImgLinkList.clear();
    for (int i = 1; i <= 10; ++i)
      if (auto v = mg.Attribute("mgImgLink" + std::to_string(i)))
        ad->MgImgLinkList.push_back(FitAddress(*v, ("mgImgLink" + std::to_string(i)).c_str(), commonReport.notes));
    ad->MgLinkToList.clear();
    for (size_t i = 1; i <= ad->MgImgLinkList.size(); ++i)
      if (auto v = mg.Attribute("mgLinkto" + std::to_string(i)))
        ad->MgLinkToList.push_back(FitAddress(*v, ("mgLinkto" + std::to_string(i)).c_str(), commonReport.notes));
    // Sized before any download so that pictures can be stored by index; a null entry means not
    // here yet.
    ad->MgImgList.assign(ad->MgImgLinkList.size(), nullptr);
    // Only the first download starts here; each one starts the next.
    if (!ad->MgImgLinkList.empty()) StartCoroutine(DownloadImg(ad->MgImgLinkList[0], 0));
  }
  rd.Done();
}

// Finds another slot with the same address whose picture is already here. For addresses A, B, A
// with slot 0 filled, Index 2 gives 0. The result is -1 when there is no such slot, when Index is
// out of range or when there is no AdManager.
int32_t XMLReader::IsFoundMGLink(int32_t Index) const {
  AdManager* ad = AdManager::instance;
  if (!ad || Index < 0 || size_t(Index) >= ad->MgImgLinkList.size()) return -1;
  for (size_t j = 0; j < ad->MgImgLinkList.size(); ++j) {
    if (j == size_t(Index)) continue;
    if (ad->MgImgLinkList[j] == ad->MgImgLinkList[size_t(Index)] && j < ad->MgImgList.size() && ad->MgImgList[j])
      return int32_t(j);
  }
  return -1;
}

// Fills slot Index and then starts the next slot, so pictures arrive one at a time and later slots
// can share earlier ones. The address is taken by value because the list it came from can be
// rebuilt while this coroutine waits.
engine::Task XMLReader::DownloadImg(std::string address, int32_t Index) {
  AdManager* ad = AdManager::instance;
  if (!ad) co_return;
  int32_t c = IsFoundMGLink(Index);
  NextMGIndex = Index + 1;
  if (c != -1) {
    // Same address as an image already here: share it rather than fetch it again.
    if (size_t(Index) < ad->MgImgList.size()) ad->MgImgList[size_t(Index)] = ad->MgImgList[size_t(c)];
  } else {
    auto req = platform::Web(engine()).Get(address, platform::FetchKind::Image);
    while (!req->done) co_await engine::NextFrame();
    ad = AdManager::instance;
    if (!ad) co_return;
    std::string why;
    std::shared_ptr<const platform::Texture> tex;
    co_await DecodePicture(std::move(req->response.body), kMoreGamesPictureSide, kMoreGamesPictureSide, tex, why);
    ad = AdManager::instance;
    if (!ad) co_return;
    // The serial gives each picture its own name, "moregames/1", then "moregames/2", even when a
    // new document uses the same slots again.
    auto img = MakeImage(tex, "moregames/" + std::to_string(++imageSerial_));
    Publish(img);
    // A failure is only logged. The slot still gets the image made from tex, and the chain goes
    // on.
    if (!req->response.error.empty() || !why.empty())
      engine::LogWarning("More-games image " + engine::Escaped(address) + " not loaded: " +
                         engine::Escaped(req->response.error.empty() ? why : req->response.error));
    // The size is checked after the waits because a newly read document may have made the list
    // shorter.
    if (size_t(Index) < ad->MgImgList.size()) ad->MgImgList[size_t(Index)] = img;
  }
  // The next slot needs both an image address and a link target.
  if (size_t(NextMGIndex) < ad->MgLinkToList.size() && size_t(NextMGIndex) < ad->MgImgLinkList.size())
    StartCoroutine(DownloadImg(ad->MgImgLinkList[size_t(NextMGIndex)], NextMGIndex));
  // Builds the list after the last slot: with three pictures, Index 2 makes NextMGIndex 3, which
  // passes the check. IsCreatedMGList prevents a second build.
  if (LCMoreGames::instance && !LCMoreGames::instance->IsCreatedMGList && size_t(NextMGIndex) >= ad->MgImgList.size())
    LCMoreGames::instance->CreateMGList(int(ad->MgImgList.size()));
}

// Reads from the element named after the package or, failing that, from "common". Push ids are
// taken only from the package's own element.
void XMLReader::ReadMenuAdXmlData() {
  AdManager* ad = AdManager::instance;
  Reading rd(menuReport, menuDoc_.get());
  const auto all = {"web view addresses", "menu advertisement", "push start"};
  auto fail = [&](std::initializer_list<const char*> skipped) {
    rd.Skipped(skipped);
    engine::LogWarning("Configuration: category document reading stopped: " + menuReport.stopReason);
  };
  if (!ad) {
    rd.Stop("no orchestrator to fill", "", "", -1);
    return;
  }
  XmlElement app = MainMenuAdNode.Child(ad->PackageName);
  // An empty package name counts as not found, so the reading falls back to "common".
  if (ad->PackageName.empty()) app = {};
  if (app) {
    engine::Log("---------- found");
    // The attribute is optional, but a value without "_" stops the reading before any address is
    // taken.
    if (auto ids = app.Attribute("pushids"); ids && !TakePushIds(rd, app, FitAddress(*ids, "pushids", menuReport.notes)))
      return fail(all);
  } else {
    engine::Log("not found");
    app = MainMenuAdNode.Child("common");
    if (!app) {
      // Both a missing "games" root and a document without a fitting element end up here, so the
      // reason is chosen by whether MainMenuAdNode is set.
      rd.Stop(MainMenuAdNode ? "no element for package \"" + engine::Escaped(ad->PackageName) + "\" and no \"common\""
                             : "missing root element \"games\"",
              MainMenuAdNode ? "common" : "games", "", MainMenuAdNode ? MainMenuAdNode.offset() : 0);
      return fail(all);
    }
  }
  // All four attributes must be present, though a value may be empty; an empty MenuAdImgLink only
  // means that no picture is fetched.
  struct {
    const char* name;
    std::string* field;
  } fields[] = {{"mimg", &ad->MenuAdImgLink}, {"linkto", &ad->MenuAdLinkTo}, {"MgLink", &ad->MgLink},
                {"exitLink", &ad->ExitLink}};
  for (auto& f : fields) {
    auto v = rd.Attribute(app, f.name);
    if (!v) return fail(all);
    *f.field = FitAddress(*v, f.name, menuReport.notes);
  }
  // Comes after the loop because LoadDummyUrls sends the ExitLink and MgLink that were just
  // stored.
  if (WebViewController::instance) WebViewController::instance->LoadDummyUrls();
  if (!ad->MenuAdImgLink.empty()) StartCoroutine(LoadMenuAd());
  // Reached only when the element and all four attributes were found; a stop before this lists
  // "push start" as skipped.
  if (NotificationController::instance) NotificationController::instance->initPushLocally();
  rd.Done();
}

engine::Task XMLReader::LoadMenuAd() {
  AdManager* ad = AdManager::instance;
  if (!ad) co_return;
  std::string link = ad->MenuAdImgLink;
  auto req = platform::Web(engine()).Get(link, platform::FetchKind::Image);
  while (!req->done) co_await engine::NextFrame();
  ad = AdManager::instance;
  if (!ad) co_return;
  std::string error = req->response.error;
  PromoImagePtr img;
  if (error.empty()) {
    // A picture that does not decode is no advertisement: treat it as not loaded.
    std::string why;
    std::shared_ptr<const platform::Texture> tex;
    int w = 0, h = 0;
    // Measured after the download, so a page that appeared in the meantime gives its real size.
    MenuAdPlace(w, h);
    co_await DecodePicture(std::move(req->response.body), w, h, tex, why);
    ad = AdManager::instance;
    if (!ad) co_return;
    img = MakeImage(tex, "menuad");
    // A refusal by the byte cap already explains itself and is kept as it is; other errors get a
    // prefix that says decoding failed.
    if (!why.empty()) error = why.rfind("not kept", 0) == 0 ? why : "image does not decode: " + why;
  }
  // On failure an earlier menuAdImg stays in place, and the menu is not opened from here.
  if (!error.empty()) {
    engine::Log("menuAd not loaded=" + engine::Escaped(error));
    co_return;
  }
  engine::Log(std::string("---------- OpenMenuScene from XML Reader is Menuloaded=") +
              (ad->IsMenuLoaded ? "True" : "False"));
  // The picture is stored in AdManager and published before the page is told to set its texture.
  ad->menuAdImg = img;
  Publish(img);
  if (MenuAdPage::instance) MenuAdPage::instance->SetMenuAdTexture();
  // While the gift page is up, the menu is left to that page's Close, which calls LoadFirstScene.
  // The stored flag also holds the menu back until it reads "true".
  if (!WelcomeGiftShowing() && engine::Prefs::GetString(keys::kIsGotWelcomeGift) == "true")
    ad->StartCoroutine(ad->OpenMenuScene(0, true));
}

}  // namespace game
