/*
 * Reports what the game's own reader makes of a configuration document. RunConfigTool parses the
 * arguments, gets the text from a file or through the web client, and passes it to Simulate or to
 * Check. Check picks the common or the category path by the root element; each loads the text into
 * a Sandbox and then reads the filled fields back from the game objects. Both build the JSON and
 * the text side by side in a Result, which also carries the exit status, and only the form asked
 * for is printed.
 */
#include "tools/config_tool.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/read_file.h"
#include "game/notifications/notification_controller.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/xml_reader.h"
#include "platform/push_client.h"
#include "platform/service_slots.h"
#include "platform/web_client.h"
#include "platform/xml_document.h"
#include "scenes/publisher_settings.h"
#include "tools/config_simulation.h"

namespace tools {
namespace {

using Json = nlohmann::ordered_json;
using game::AdManager;

// Printed ahead of the long help, and on its own after a usage error.
const char* const kUsage =
    "usage: truckgame-config check FILE [--category NAME] [--package ID] [--json]\n"
    "       truckgame-config fetch URL [--category NAME] [--package ID] [--json]\n"
    "       truckgame-config simulate FILE [--levels A-B] [--json]\n"
    "       truckgame-config --help\n";

// Holds the mark %PACKAGE%, which HelpText fills in, so print it through that function. The exit
// statuses named here have to agree with those set in NotXml, StopOrEnd, Check and RunConfigTool.
const char* const kHelp =
    "\n"
    "Shows what the game makes of a remote configuration document, read by the game's own reader.\n"
    "\n"
    "  check FILE       the common document (root \"GameData\") or a category document (root \"games\"):\n"
    "                   every field it fills, where and why reading stops, what that leaves undone, the\n"
    "                   result in words and warnings\n"
    "  fetch URL        downloads the document with the game's web client (its timeouts and 1 MiB cap),\n"
    "                   then checks it\n"
    "  simulate FILE    a typical session on the game clock through the real orchestrator, with networks\n"
    "                   that always fill: which page asks for an advertisement, which network shows it,\n"
    "                   which pop-ups open (the common document only)\n"
    "  --category NAME  the game's category: Driving (the default), Simulation, Action, Racing, Casual,\n"
    "                   Tapping, Match3 or Other; it names the category document the game fetches and the\n"
    "                   push app id the reminders start with\n"
    "  --package ID     the app whose element a category document is read for (default: the game's\n"
    "                   own, %PACKAGE%); without one of its own, the \"common\" element\n"
    "  --levels A-B     the levels simulate plays (default 1-15)\n"
    "  --json           the same report as JSON\n"
    "\n"
    "Exit status: 0 the document is read to the end; 1 reading stops part-way (the game keeps the values\n"
    "read before that point); 2 not XML, a file that cannot be read, a fetch that fails (an HTTP error\n"
    "such as 404, a document over the cap, a refused or timed-out connection), or bad usage.\n";

// The help, with the publisher's package identifier as the default.
std::string HelpText() {
  // Replaces the first mark only, and returns the text unchanged if there is none.
  std::string h = kHelp;
  const std::string mark = "%PACKAGE%";
  if (auto at = h.find(mark); at != std::string::npos) h.replace(at, mark.size(), scenes::Publisher().packageName);
  return h;
}

// The defaults hold for each option that is not given. The two levels are both included in the
// range.
struct Options {
  std::string command, target;
  std::string category = "Driving";
  std::string package = scenes::Publisher().packageName;  // the game's own, as it reads the document
  int firstLevel = 1, lastLevel = 15;
  bool json = false;
};

// The order is part of the meaning: CategoryOf turns a position in this list into the enum value
// with the same number, so the names must follow the order of GameCategory.
const char* const kCategories[] = {"Driving", "Simulation", "Action", "Racing", "Casual", "Tapping", "Match3", "Other"};

// Fills `o`, or returns false with the reason in `why`; `o` may then be partly filled. The form
// `return why = ..., false` sets the reason first and then yields false.
bool ParseArgs(const std::vector<std::string>& args, Options& o, std::string& why) {
  if (args.empty()) return why = "no command", false;
  o.command = args[0];
  if (o.command != "check" && o.command != "fetch" && o.command != "simulate")
    return why = "unknown command \"" + o.command + "\"", false;
  for (size_t i = 1; i < args.size(); ++i) {
    // Refers to the element, not to the index, so messages still name the option after value() has
    // moved `i` on.
    const std::string& a = args[i];
    // Takes the next argument as the option's value and advances the loop's index past it, so the
    // value is not looked at again as an argument of its own. It is taken as it stands, even if it
    // begins with a dash.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return why = a + " needs a value", false;
      into = args[++i];
      return true;
    };
    if (a == "--json") {
      o.json = true;
    } else if (a == "--category") {
      if (!value(o.category)) return false;
      bool known = false;
      for (auto* c : kCategories) known |= o.category == c;
      if (!known) return why = "unknown category \"" + o.category + "\"", false;
    } else if (a == "--package") {
      if (!value(o.package)) return false;
    } else if (a == "--levels") {
      std::string v;
      if (!value(v)) return false;
      int a1 = 0, b1 = 0;
      char dash = 0;
      std::istringstream in(v);
      // A single number is a range of one level, since b1 starts out equal to a1. For "2-5" the
      // first read stops at the dash, which is taken as a character, and then 5 is read; "4x" is
      // refused because x is not a dash.
      if (!(in >> a1)) return why = "--levels wants A-B", false;
      b1 = a1;
      if (in >> dash && (dash != '-' || !(in >> b1))) return why = "--levels wants A-B", false;
      // Refuses 0-20 for its limits and 5-3 for its order, so Simulate can count from the first
      // level to the last.
      if (a1 < 1 || b1 > 15 || a1 > b1) return why = "--levels must lie within 1-15", false;
      o.firstLevel = a1;
      o.lastLevel = b1;
    } else if (!a.empty() && a[0] == '-') {
      return why = "unknown option " + a, false;
    } else if (o.target.empty()) {
      // The first bare argument is the target, so options may stand before or after it.
      o.target = a;
    } else {
      return why = "unexpected argument " + a, false;
    }
  }
  if (o.target.empty()) return why = o.command + " needs a " + (o.command == "fetch" ? "URL" : "FILE"), false;
  return true;
}

// ParseArgs lets only listed names through, so the fallback is not reached from the command line.
// The 8 has to match the length of kCategories.
AdManager::GameCategory CategoryOf(const std::string& name) {
  for (int i = 0; i < 8; ++i)
    if (name == kCategories[i]) return AdManager::GameCategory(i);
  return AdManager::GameCategory::Driving;
}

// Puts the separator before each element but the first: 2, 5 and 9 give "2, 5, 9", and an empty
// list gives an empty string.
std::string Join(const std::vector<int32_t>& v, const char* sep = ", ") {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) s += (i ? sep : "") + std::to_string(v[i]);
  return s;
}

// A stream drops needless zeros, so 1.5 gives "1.5 s" and 2 gives "2 s", where std::to_string
// would print six decimals.
std::string Seconds(float s) {
  std::ostringstream o;
  o << s << " s";
  return o.str();
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test. It is
// case-sensitive, and an empty string is not a link.
bool IsWebLink(const std::string& s) {
  return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
}

// The first scene's framework objects in an engine of their own; nothing is fetched or shown.
struct Sandbox {
  // Must stay the first member: the push client below is built from it, and members are built in
  // the order they are declared.
  engine::Engine e;
  std::shared_ptr<platform::WebClient> web = platform::MakeCurlWebClient({.offline = true});
  // Kept here as well as in the engine, so that CheckCategory can ask afterwards whether the
  // reader started it and with which ids.
  std::shared_ptr<platform::PushClientBase> push = platform::MakeLocalPushClient(e);
  // Plain pointers to components of the engine's object; they are not to be used once the Sandbox
  // is gone.
  AdManager* ad = nullptr;
  game::NotificationController* nc = nullptr;
  game::XMLReader* reader = nullptr;
  explicit Sandbox(const Options& o) {
    platform::InstallWebClient(e, web);
    platform::InstallPushClient(e, push);
    auto* root = e.CreateObject("AdManager");
    // Inactive until the package, category and push ids are set, so that the activation below
    // works with the values of this run and not with the defaults.
    root->SetActive(false);
    ad = root->AddComponent<AdManager>();
    ad->PackageName = o.package;
    ad->Game_Category = CategoryOf(o.category);
    nc = root->AddComponent<game::NotificationController>();
    // The publisher's push ids, so the report names the app id the category really starts with.
    const auto& p = scenes::Publisher();
    nc->DrivingAppId = p.pushDrivingAppId;
    nc->SimulationAppId = p.pushSimulationAppId;
    nc->DefaultAppId = p.pushDefaultAppId;
    nc->RacingAppId = p.pushRacingAppId;
    nc->CasualAppId = p.pushCasualAppId;
    nc->Match3AppId = p.pushMatch3AppId;
    nc->SenderNumber = p.pushSenderNumber;
    reader = root->AddComponent<game::XMLReader>();
    root->SetActive(true);
  }
};

// A line of the common report. The value is copied after reading, so it is the document's value
// or, where reading did not get that far, the one the game started with.
struct Field {
  const char* name;
  int step;               // reading step that fills it
  const char* attribute;  // the attribute it comes from
  Json value;
};

// Which reading step an element belongs to (common document).
int CommonStep(const std::string& element) {
  // The numbers follow the order of reading and are only compared with one another, so they must
  // agree with the steps in CheckCommon's field table. A gap between them does no harm.
  static const std::pair<const char*, int> steps[] = {{"PopUpLvls", 1}, {"Coins", 2},     {"AdType", 3},
                                                      {"Desc", 5},      {"Addelay", 6},   {"shareLink", 7},
                                                      {"AdIn", 8},      {"Notification", 9}, {"moregames", 10}};
  for (auto& [n, s] : steps)
    if (element == n) return s;
  // Step 0 lies before all the others, so a stop at an element not listed here marks each field as
  // not read.
  return 0;
}

// Both forms of a report and its exit status. The status starts at 0 and is raised by whichever
// step finds a reason.
struct Result {
  Json json;
  std::string text;
  int status = 0;
};

// The documents' texts are UTF-8 (repaired where they are read); a file name or address given on the
// command line may not be, and is shown with U+FFFD rather than stopping the tool.
std::string Dump(const Json& j, int indent = -1) { return j.dump(indent, ' ', false, Json::error_handler_t::replace); }

// What the reader put right (text that is not UTF-8, texts cut to what the pages show, addresses too
// long to use) is what the game will warn of too.
void AddReaderNotes(const game::XMLReader::ReadReport& r, std::vector<std::string>& warnings) {
  warnings.insert(warnings.end(), r.notes.begin(), r.notes.end());
}

// The part of the JSON that both kinds of document share. A text that is not XML has a parse error
// and no stop; a stop is given only for a parsed document that was not read to the end.
Json Report(const game::XMLReader::ReadReport& r) {
  Json j;
  j["parsed"] = r.parsed;
  if (!r.parsed) j["parseError"] = r.parseError;
  j["complete"] = r.complete;
  if (r.parsed && !r.complete) {
    j["stop"] = {{"line", r.line}, {"column", r.column}, {"reason", r.stopReason},
                 {"element", r.element}, {"attribute", r.attribute}};
    j["notDone"] = r.skipped;
  }
  return j;
}

// The parts of the text report both documents share: a document that is not XML, where reading
// stopped, and the warnings that end it.
void NotXml(const game::XMLReader::ReadReport& r, std::ostream& t, Result& res) {
  // Does not end the report: the caller goes on and lists the fields with the values the game
  // keeps.
  if (r.parsed) return;
  t << "not XML: " << r.parseError << "\n";
  res.status = 2;
}

// Prints nothing for a text that did not parse, as NotXml has already dealt with it. Reading to
// the end leaves the status at 0.
void StopOrEnd(const game::XMLReader::ReadReport& r, std::ostream& t, Result& res) {
  if (r.parsed && !r.complete) {
    t << "\nReading stops at line " << r.line << ", column " << r.column << ": " << r.stopReason << "\n";
    t << "Not done because of it:";
    // The loop variable is a reference, so comparing addresses tells the last entry, which gets no
    // comma.
    for (auto& s : r.skipped) t << " " << s << (&s == &r.skipped.back() ? "" : ",");
    t << "\n";
    res.status = 1;
  } else if (r.complete) {
    t << "\nRead to the end.\n";
  }
}

// Warnings do not change the status. The JSON always has the list, if need be an empty one, while
// the text leaves out the heading when there is nothing below it.
void Finish(Json summary, const std::vector<std::string>& warnings, const std::ostringstream& t, Result& res) {
  res.json["summary"] = std::move(summary);
  res.json["warnings"] = warnings;
  std::string text = t.str();
  if (!warnings.empty()) {
    text += "\nWarnings:\n";
    for (auto& w : warnings) text += "  " + w + "\n";
  }
  res.text = std::move(text);
}

std::string NetworkName(int n) {
  return n >= 1 && n <= 3 ? "network " + std::to_string(n) : "unknown network " + std::to_string(n);
}

// Runs the reader on the common document, works out for each field whether it was read, and then
// describes the resulting AdManager state in words.
Result CheckCommon(const std::string& text, const Options& o) {
  Sandbox sb(o);
  sb.reader->TakeCommonText(text);
  AdManager& a = *sb.ad;
  // A reference into the sandbox. The values are copied into the Result, which outlives it.
  auto& r = sb.reader->commonReport;
  Result res;
  Json& j = res.json;
  j["document"] = "common";
  j.update(Report(r));
  // Fields of lower steps were read and those of higher steps were not. A complete document gets
  // 11, past the last step, so all count as read; one that did not parse gets -1, so none do. A
  // stop in "Addelay" gives 6, which leaves only the fields of that step to be sorted out by
  // attribute.
  int stopStep = r.complete ? 11 : (r.parsed ? CommonStep(r.element) : -1);
  if (r.parsed && !r.complete && r.element == "GameData") stopStep = 0;
  // Within a step the entries must stand in the order the reader takes the attributes, because the
  // loop below treats each field after the faulty one as not read.
  std::vector<Field> fields = {
      {"RatingPopInLevels", 1, "RateInLvls", a.RatingPopInLevels},
      {"SharingPopInLevels", 1, "ShareInLvls", a.SharingPopInLevels},
      {"RateCoins", 2, "RateCoins", a.RateCoins},
      {"ShareCoins", 2, "ShareCoins", a.ShareCoins},
      {"RotationAdsList", 3, "RotationType", a.RotationAdsList},
      {"RotationVideoAdsList", 3, "RotationRewardType", a.RotationVideoAdsList},
      {"RateDesc", 5, "RateDesc", a.RateDesc},
      {"ShareDesc", 5, "ShareDesc", a.ShareDesc},
      {"LcAdDelay", 6, "lcaddelay", a.LcAdDelay},
      {"LfAdDelay", 6, "lfaddelay", a.LfAdDelay},
      {"PreLfAdDelay", 6, "prelfdelay", a.PreLfAdDelay},
      {"LsAdDelay", 6, "upldelay", a.LsAdDelay},
      {"AdDelay", 6, "Addelay", a.AdDelay},
      {"ShareUrl", 7, "urlFB", a.ShareUrl},
      {"AdInPages", 8, "pages", a.AdInPages},
      {"PushAppID", 9, "pushids", sb.nc->PushAppID},
      {"GoogleProjectID", 9, "pushids", sb.nc->GoogleProjectID},
      {"MgImgLinkList", 10, "mgImgLink", a.MgImgLinkList},
      {"MgLinkToList", 10, "mgLinkto", a.MgLinkToList}};
  Json fj = Json::object();
  std::ostringstream t;
  t << "common document (\"GameData\")\n";
  NotXml(r, t, res);
  t << "\nFields:\n";
  // Within the step where reading stops, the fields before the faulty attribute were read.
  bool pastStop = false;
  for (auto& f : fields) {
    bool here = !r.complete && f.step == stopStep && r.attribute == f.attribute;
    // Once set, it stays set for the rest of the step. With a fault in "prelfdelay", LcAdDelay and
    // LfAdDelay count as read, PreLfAdDelay as the stop, and LsAdDelay and AdDelay as not read.
    // Without an attribute name the whole element failed, so no field of the step was read.
    if (f.step == stopStep && (r.attribute.empty() || here)) pastStop = true;
    std::string state = f.step < stopStep || (f.step == stopStep && !pastStop) ? "read"
                        : here                                                ? "stopped here"
                                                                              : "not read";
    // Two fields come from "pushids", so both match the faulty attribute. The project id is the
    // later part and was not reached; the app id counts as read if the only fault is the missing
    // "_", as it has been stored by then.
    if (here && std::string(f.name) == "GoogleProjectID") state = "not read";
    if (here && std::string(f.name) == "PushAppID" && r.stopReason.find("no \"_\"") != std::string::npos) state = "read";
    fj[f.name] = {{"value", f.value}, {"state", state}};
    // Dump writes the values as JSON, which quotes strings and escapes control characters, so a
    // value cannot break up the text report.
    t << "  " << f.name << " = " << Dump(f.value)
      << (state == "read" ? "" : state == "stopped here" ? "   (reading stopped here)" : "   (not read: kept)") << "\n";
  }
  j["fields"] = fj;
  StopOrEnd(r, t, res);

  // The resulting state in plain words.
  Json sum;
  std::vector<std::string> warnings;
  // `pos` is the page's place in AdInPages, where place 0 belongs to the menu. Level selection and
  // garage share one delay.
  struct Page {
    int pos;
    const char* page;
    float delay;
  } pages[] = {{1, "level selection", a.LsAdDelay}, {2, "garage", a.LsAdDelay}, {3, "level complete", a.LcAdDelay},
               {4, "pre-fail (continue offer)", a.PreLfAdDelay}, {5, "level fail", a.LfAdDelay}};
  t << "\nWhat the game will do:\n";
  bool menuAd = a.AdInPages[0] == 1;
  t << "  Menu advertisement pop-up: " << (menuAd ? "on" : "off") << "\n";
  sum["menuAdvertisement"] = menuAd;
  Json inter = Json::array();
  for (auto& p : pages) {
    // A page is on when its slot holds its own number counted from 1: level complete is at place 3
    // and needs a 4 there. Any other number switches it off. Places 0 to 5 are used, so the list
    // needs six entries.
    bool on = a.AdInPages[size_t(p.pos)] == p.pos + 1;
    inter.push_back({{"page", p.page}, {"interstitial", on}, {"delaySeconds", p.delay}});
    t << "  Interstitial on " << p.page << ": " << (on ? "yes, after " + Seconds(p.delay) : std::string("no")) << "\n";
  }
  sum["interstitials"] = inter;
  t << "  At least " << a.AdDelay << " s between two interstitials\n";
  sum["minSecondsBetweenInterstitials"] = a.AdDelay;
  if (a.AdDelay == 0) warnings.push_back("AdDelay is 0: interstitials may follow each other without a pause");
  // Describes one rotation in both forms. Zeros are empty slots and are skipped, so 0, 2, 0
  // becomes [2] and "network 2". A number outside 0 to 3 gets a warning but stays in the list, to
  // show what the document says.
  auto rotation = [&](const char* what, const char* key, const std::vector<int32_t>& list) {
    Json order = Json::array();
    std::string words;
    bool any = false;
    for (int n : list) {
      if (n < 0 || n > 3) warnings.push_back(std::string(what) + " names network " + std::to_string(n) + ", which is not 0 to 3");
      if (n == 0) continue;  // empty slot
      any = true;
      order.push_back(n);
      words += (words.empty() ? "" : ", ") + NetworkName(n);
    }
    // Also reached for an empty list, since no entry has then set `any`.
    if (!any) warnings.push_back(std::string(what) + " has only empty slots: no network ever takes its turn");
    sum[key] = order;
    t << "  " << what << ": " << (words.empty() ? "none" : words) << "\n";
  };
  rotation("Interstitial rotation", "interstitialRotation", a.RotationAdsList);
  rotation("Rewarded-video rotation", "rewardedVideoRotation", a.RotationVideoAdsList);
  // An empty list of levels means that the pop-up is never offered; the coins are shown even so.
  auto offer = [&](const char* what, const char* key, const std::vector<int32_t>& levels, int coins) {
    t << "  " << what << ": " << (levels.empty() ? "never" : "after levels " + Join(levels)) << ", pays " << coins
      << " coins\n";
    sum[key] = {{"levels", levels}, {"coins", coins}};
  };
  offer("Rate pop-up", "rate", a.RatingPopInLevels, a.RateCoins);
  offer("Share pop-up", "share", a.SharingPopInLevels, a.ShareCoins);
  Json mg = Json::array();
  t << "  More games:" << (a.MgImgLinkList.empty() ? " none" : "") << "\n";
  for (size_t i = 0; i < a.MgImgLinkList.size(); ++i) {
    // Images and links are paired by position, so an image beyond the end of the links gets an
    // empty one and the warning below.
    std::string link = i < a.MgLinkToList.size() ? a.MgLinkToList[i] : "";
    mg.push_back({{"image", a.MgImgLinkList[i]}, {"link", link}});
    // Only the text form escapes the addresses here; the JSON keeps them as they are and leaves
    // the escaping to Dump.
    t << "    " << i + 1 << ". " << engine::Escaped(a.MgImgLinkList[i]) << " -> "
      << (link.empty() ? "(no link)" : engine::Escaped(link)) << "\n";
    if (link.empty()) warnings.push_back("more-games image " + std::to_string(i + 1) + " has no link");
    if (!IsWebLink(a.MgImgLinkList[i])) warnings.push_back("more-games image " + std::to_string(i + 1) + " is not an http or https address");
    if (!link.empty() && !IsWebLink(link) && link.rfind("market://", 0) != 0)
      warnings.push_back("more-games link " + std::to_string(i + 1) + " is not an http, https or store address");
  }
  if (a.MgLinkToList.size() < a.MgImgLinkList.size())
    warnings.push_back("fewer links than images: the images stop downloading after position " +
                       std::to_string(a.MgLinkToList.size()) + " and the level-complete strip is not built");
  sum["moreGames"] = mg;
  if (!a.ShareUrl.empty() && !IsWebLink(a.ShareUrl)) warnings.push_back("share link is not an http or https address");
  // Added last, so the reader's own notes follow the warnings worked out here.
  AddReaderNotes(r, warnings);
  Finish(std::move(sum), warnings, t, res);
  return res;
}

// Does for a category document what CheckCommon does for the common one, but lists the fields
// without a state, as the document fills only six.
Result CheckCategory(const std::string& text, const Options& o) {
  Sandbox sb(o);
  sb.reader->TakeMenuAdText(text);
  AdManager& a = *sb.ad;
  auto& r = sb.reader->menuReport;
  Result res;
  Json& j = res.json;
  j["document"] = "category";
  j["package"] = o.package;
  j.update(Report(r));
  std::ostringstream t;
  t << "category document (\"games\") for package " << o.package << "\n";
  // The address the game fetches for its category ends in the category's document name.
  std::string fetched = a.MenuAdUrl.substr(a.MenuAdUrl.rfind('/') + 1);
  j["category"] = o.category;
  j["categoryDocument"] = fetched;
  t << "Game category " << o.category << ": the game fetches " << fetched << " as its category document\n";
  NotXml(r, t, res);
  // Follows the choice between the package's own element and "common". The lookup needs the
  // reader's node, so it can be made only after the text has been taken.
  bool own = sb.reader->MainMenuAdNode.Child(o.package).valid();
  j["usesElement"] = own ? o.package : std::string("common");
  if (r.parsed) t << "Uses the element " << (own ? "\"" + o.package + "\"" : std::string("\"common\"")) << "\n";
  Json fj = Json::object();
  // Pointers to the live fields, so the listing here and the link check further down share one
  // table.
  const std::pair<const char*, std::string*> fields[] = {
      {"MenuAdImgLink", &a.MenuAdImgLink}, {"MenuAdLinkTo", &a.MenuAdLinkTo}, {"MgLink", &a.MgLink},
      {"ExitLink", &a.ExitLink}, {"PushAppID", &sb.nc->PushAppID}, {"GoogleProjectID", &sb.nc->GoogleProjectID}};
  t << "\nFields:\n";
  for (auto& [name, v] : fields) {
    fj[name] = *v;
    t << "  " << name << " = \"" << engine::Escaped(*v) << "\"\n";
  }
  j["fields"] = fj;
  StopOrEnd(r, t, res);
  std::vector<std::string> warnings;
  Json sum;
  t << "\nWhat the game will do:\n";
  // Counts only when the document was read to the end: an image address filled in before a stop is
  // listed among the fields but not announced as an advertisement.
  bool menuAd = r.complete && !a.MenuAdImgLink.empty();
  // Null in the JSON tells "no advertisement" apart from an address. Both branches are wrapped in
  // Json because the conditional needs one common type.
  sum["menuAdvertisement"] = menuAd ? Json(a.MenuAdImgLink) : Json(nullptr);
  t << "  Menu advertisement: "
    << (menuAd ? engine::Escaped(a.MenuAdImgLink) + " -> " + engine::Escaped(a.MenuAdLinkTo) : std::string("none")) << "\n";
  sum["exitPage"] = a.ExitLink;
  t << "  On exit: " << (a.ExitLink.empty() ? std::string("the game's own exit pop-up") : engine::Escaped(a.ExitLink))
    << "\n";
  // Asks the client itself instead of judging by the fields, so the ids reported are those the
  // reminders were really started with.
  sum["pushStarted"] = sb.push->started();
  if (sb.push->started()) {
    sum["pushAppId"] = sb.push->appId();
    t << "  Push reminders start with app id " << engine::Escaped(sb.push->appId()) << " and sender "
      << engine::Escaped(sb.push->senderId()) << "\n";
  } else {
    t << "  Push reminders: not started by this document\n";
  }
  for (auto& [name, v] : fields) {
    std::string n = name;
    // The table also holds the two push ids, which are not addresses and would otherwise be warned
    // about. An empty link is allowed.
    if ((n == "MenuAdImgLink" || n == "MgLink" || n == "ExitLink" || n == "MenuAdLinkTo") && !v->empty() &&
        !IsWebLink(*v) && v->rfind("market://", 0) != 0)
      warnings.push_back(n + " is not an http, https or store address");
  }
  AddReaderNotes(r, warnings);
  Finish(std::move(sum), warnings, t, res);
  return res;
}

// Parses the text once itself to find the root element, or the place of a syntax error, and then
// gives the raw text to the matching check, where the reader parses it again.
Result Check(const std::string& text, const std::string& source, const Options& o) {
  platform::XmlDocument doc;
  Result res;
  if (!doc.Parse(text)) {
    // The parser reports an offset; it is turned into a line and column that can be found in an
    // editor.
    auto p = doc.PositionOf(doc.errorOffset());
    res.status = 2;
    res.json = {{"source", source}, {"parsed", false}, {"parseError", doc.error()}, {"line", p.line}, {"column", p.column}};
    res.text = source + ": not XML at line " + std::to_string(p.line) + ", column " + std::to_string(p.column) + ": " +
               doc.error() + "\n";
    return res;
  }
  std::string root = doc.Root().name();
  if (root == "games") {
    res = CheckCategory(text, o);
  } else if (root == "GameData") {
    res = CheckCommon(text, o);
  } else {
    // The XML is well formed, so this is status 1 and not 2. The stop has only a reason here,
    // since the reader was not run and gave no position.
    res.status = 1;
    res.json = {{"source", source}, {"parsed", true}, {"complete", false},
                {"stop", {{"reason", "root element \"" + root + "\" is neither \"GameData\" nor \"games\""}}}};
    res.text = source + ": root element \"" + root + "\" is neither \"GameData\" (common) nor \"games\" (category)\n";
    return res;
  }
  // The JSON type keeps the order of insertion, so "source" goes into a new object first and the
  // report is merged in behind it.
  Json withSource = {{"source", source}};
  withSource.update(res.json);
  res.json = withSource;
  res.text = source + ": " + res.text;
  return res;
}

// The game fetches no document larger than its cap, so the tool reads no more either.
bool ReadWhole(const std::string& path, std::string& out, std::string& why) {
  // Uses the default settings of the web client for the limit, so a file and a download are held
  // to the same size. On failure the reason is extended with the path, escaped because it goes to
  // the terminal.
  if (engine::ReadWholeFile(path, platform::WebSettings{}.documentCapBytes, out, why)) return true;
  why = "cannot read " + engine::Escaped(path) + ": " + why;
  return false;
}

}  // namespace

// Returns the exit status instead of ending the process, and writes only to the two streams given,
// so tests can call it directly.
int RunConfigTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Looked for ahead of all parsing, so a request for help is answered even when the other
  // arguments are wrong.
  for (auto& a : args)
    if (a == "--help" || a == "-h") {
      out << kUsage << HelpText();
      return 0;
    }
  Options o;
  std::string why;
  if (!ParseArgs(args, o, why)) {
    err << "truckgame-config: " << why << "\n" << kUsage;
    return 2;
  }
  std::string text;
  if (o.command == "fetch") {
    // The game's own client, with its timeouts and caps.
    auto web = platform::MakeCurlWebClient();
    auto req = web->Get(o.target, platform::FetchKind::Document);
    // The request moves on only through Poll, so this loop drives the download; the short sleep
    // keeps it from using a whole processor core. It has no time limit of its own and ends when
    // the client marks the request as done, after success or failure.
    while (!req->done) {
      web->Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // With --json the failure goes to `out` as an object, so a script always has JSON to parse;
    // otherwise it is a message on `err`. The status is 2 either way.
    if (!req->response.error.empty()) {
      if (o.json)
        out << Dump(Json{{"source", o.target}, {"fetchError", req->response.error}}, 2) << "\n";
      else
        err << "truckgame-config: " << engine::Escaped(o.target) << ": " << engine::Escaped(req->response.error) << "\n";
      return 2;
    }
    text = req->response.body;
  } else if (!ReadWhole(o.target, text, why)) {
    err << "truckgame-config: " << why << "\n";
    return 2;
  }
  // Only the levels and the output form matter to the simulation; the category and package options
  // have no effect on it.
  if (o.command == "simulate") return Simulate(text, o.target, o.firstLevel, o.lastLevel, o.json, out, err);
  Result r = Check(text, o.target, o);
  if (o.json)
    out << Dump(r.json, 2) << "\n";
  else
    out << r.text;
  return r.status;
}

}  // namespace tools
