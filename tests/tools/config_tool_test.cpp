// truckgame-config on the documents of the configuration reader's tests.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/local_http_server.h"
#include "scenes/publisher_settings.h"
#include "tools/config_tool.h"

namespace {

// What one run gave back. The two streams stay apart so that a test can tell the report on `out`
// from a refusal on `err`.
struct ToolRun {
  int status;
  std::string out, err;
};

// Runs the tool inside the test process. The arguments come by value, so a call can pass a braced
// list, and each run gets fresh streams, so nothing carries over between calls.
ToolRun Tool(std::vector<std::string> args) {
  std::ostringstream out, err;
  int s = tools::RunConfigTool(args, out, err);
  return {s, out.str(), err.str()};
}

std::string Doc(const std::string& name) { return std::string(TRUCK_TEST_DATA) + "/config/" + name; }

}  // namespace

// Status 1 covers each document that is well-formed XML but not read to its end. A wrong root
// element therefore gives 1, like a missing element, while malformed XML gives 2.
TEST(ConfigTool, ExitStatusSaysHowFarTheGameReads) {
  struct Case {
    const char* file;
    int status;
  } cases[] = {{"allcomman.xml", 0},          {"Driving.xml", 0},           {"common_no_optional.xml", 0},
               {"common_missing_coins.xml", 1}, {"common_pages_seven.xml", 1}, {"category_neither.xml", 1},
               {"common_wrong_root.xml", 1},  {"common_malformed.xml", 2}};
  for (auto& c : cases) EXPECT_EQ(Tool({"check", Doc(c.file)}).status, c.status) << c.file;
  EXPECT_EQ(Tool({"check", Doc("no_such_file.xml")}).status, 2);
  // A missing target and an unknown command are refused while the arguments are parsed, before any
  // file is opened.
  EXPECT_EQ(Tool({"check"}).status, 2);
  EXPECT_EQ(Tool({"frobnicate", Doc("allcomman.xml")}).status, 2);
}

TEST(ConfigTool, CheckShowsWhereAndWhyReadingStopsAndWhatIsSkipped) {
  ToolRun r = Tool({"check", Doc("common_bad_delay.xml")});
  // Three fields of the same element show the three states: LfAdDelay comes before the faulty
  // attribute and holds the document's value, PreLfAdDelay is the faulty one, and AdDelay comes
  // after it and keeps its default of 90.
  EXPECT_NE(r.out.find("Reading stops at line 8, column 42: \"half\" in \"prelfdelay\" of \"Addelay\" is not a number"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Not done because of it: push ids, more-games list"), std::string::npos);
  EXPECT_NE(r.out.find("LfAdDelay = 2.0\n"), std::string::npos);
  EXPECT_NE(r.out.find("PreLfAdDelay = 0.0   (reading stopped here)"), std::string::npos);
  EXPECT_NE(r.out.find("AdDelay = 90   (not read: kept)"), std::string::npos);

  // Here the faulty attribute still fills one field. Without a "_" the id cannot be split, yet it
  // has been stored as the app id, so the report must say "read" and not "stopped here".
  auto j = nlohmann::json::parse(Tool({"check", Doc("common_pushids_no_underscore.xml"), "--json"}).out);
  EXPECT_EQ(j["complete"], false);
  EXPECT_EQ(j["stop"]["attribute"], "pushids");
  EXPECT_EQ(j["notDone"], nlohmann::json::array({"more-games list"}));
  EXPECT_EQ(j["fields"]["PushAppID"]["value"], "0b3c6f0e-1111-4222-8333-444455556666");
  EXPECT_EQ(j["fields"]["PushAppID"]["state"], "read");
}

TEST(ConfigTool, SummaryInPlainWordsAndWarnings) {
  ToolRun r = Tool({"check", Doc("common_rotation_0_2_0.xml")});
  // The line break in the expected text proves that the list ends after network 2, with the empty
  // slots left out.
  EXPECT_NE(r.out.find("Interstitial rotation: network 2\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Interstitial on level complete: yes, after 1.5 s"), std::string::npos);
  EXPECT_NE(r.out.find("Rate pop-up: after levels 2, 5, 9, pays 300 coins"), std::string::npos);
  auto j = nlohmann::json::parse(Tool({"check", Doc("common_images_fewer_links.xml"), "--json"}).out);
  // ASSERT ends the test on a wrong size, because the lines below index into this list.
  ASSERT_EQ(j["summary"]["moreGames"].size(), 3u);
  EXPECT_EQ(j["summary"]["moreGames"][0]["link"], "https://example.com/a");
  EXPECT_EQ(j["summary"]["moreGames"][1]["link"], "");
  bool noLink = false, fewer = false;
  for (auto& w : j["warnings"]) {
    noLink |= w.get<std::string>() == "more-games image 2 has no link";
    fewer |= w.get<std::string>().find("fewer links than images") != std::string::npos;
  }
  EXPECT_TRUE(noLink);
  EXPECT_TRUE(fewer);
  // The document has no element for this package, so the report must fall back to "common".
  auto cat = nlohmann::json::parse(Tool({"check", Doc("Driving.xml"), "--package", "com.other.app", "--json"}).out);
  EXPECT_EQ(cat["usesElement"], "common");
  EXPECT_EQ(cat["summary"]["exitPage"], "");
  // Without --package: the game's own package, as the game reads the document.
  const std::string own = scenes::Publisher().packageName;
  // The expected package comes from the publisher settings, not from a literal, so the test still
  // holds when the game's identifier changes.
  auto byDefault = nlohmann::json::parse(Tool({"check", Doc("Driving.xml"), "--json"}).out);
  EXPECT_EQ(byDefault["package"], own);
  EXPECT_NE(Tool({"--help"}).out.find(own), std::string::npos) << "the help names the default";
}

// The category "Other" is the telling case: its document is called Innovative.xml, so the document
// name cannot be formed from the category name alone.
TEST(ConfigTool, CategoryNamesTheDocumentFetchedAndThePushAppId) {
  const auto& p = scenes::Publisher();
  struct Case {
    const char* category;
    const char* document;
    std::string appId;
  } cases[] = {{"Driving", "Driving.xml", p.pushDrivingAppId},
               {"Racing", "Racing.xml", p.pushRacingAppId},
               {"Other", "Innovative.xml", p.pushDefaultAppId}};
  for (auto& c : cases) {
    // A document without push ids of its own: the reminders start with the category's.
    ToolRun r = Tool({"check", Doc("category_common_only.xml"), "--category", c.category});
    EXPECT_NE(r.out.find(std::string("Game category ") + c.category + ": the game fetches " + c.document),
              std::string::npos)
        << r.out;
    // The space after the id makes the match cover the whole id. Without it, a longer id that
    // starts the same way would pass too.
    EXPECT_NE(r.out.find("Push reminders start with app id " + c.appId + " "), std::string::npos) << r.out;
  }
  // A name outside the tool's list is bad usage; it does not quietly become the default category.
  EXPECT_EQ(Tool({"check", Doc("Driving.xml"), "--category", "Trucks"}).status, 2);
}

TEST(ConfigTool, HelpNamesTheCommandsOptionsAndExitStatuses) {
  ToolRun r = Tool({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* part : {"check FILE", "fetch URL", "simulate FILE", "--category NAME", "--package ID", "--levels A-B",
                           "--json", "Exit status: 0", "404"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part;
  // Help is looked for before the arguments are checked, so "check" without a file still succeeds
  // when -h is given.
  EXPECT_EQ(Tool({"check", "-h"}).status, 0);
}

TEST(ConfigTool, FetchUsesTheGameClient) {
  // The server's constructor returns once it is listening, so Url() already holds the real port
  // and the fetch needs no wait.
  testsupport::LocalHttpServer server;
  server.Set("/allcomman.xml", "<GameData><PopUpLvls RateInLvls=\"1\" ShareInLvls=\"2\"/></GameData>");
  ToolRun r = Tool({"fetch", server.Url("/allcomman.xml"), "--json"});
  // The body holds only the first element. Status 1 with a reading error therefore proves that the
  // download itself worked and its text reached the reader.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(nlohmann::json::parse(r.out)["stop"]["reason"], "missing element \"Coins\"");
  // Every failed fetch exits 2 with the web client's reason.
  server.Set("/huge.xml", "<GameData>" + std::string(size_t(1) << 20, ' ') + "</GameData>");
  // Three ways to fail: a path without a route, which the server answers with 404; a body of
  // 1,048,576 spaces plus 21 characters of tags, just over 1 MiB; and a port where no server is
  // expected.
  for (std::string url : {server.Url("/missing.xml"), server.Url("/huge.xml"), std::string("http://127.0.0.1:1/a.xml")}) {
    ToolRun failed = Tool({"fetch", url});
    EXPECT_EQ(failed.status, 2) << url;
    EXPECT_NE(failed.err.find("truckgame-config: " + url + ": "), std::string::npos) << failed.err;
  }
}

// Documents that are valid XML but not UTF-8 text stopped the tool (the JSON library threw on their
// texts); texts holding ESC and newlines went to the terminal as they were. Bad files are refused by
// name rather than read without end.
TEST(ConfigTool, HostileTextIsRepairedAndShownEscaped) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() / ("config_tool_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string common = (dir / "common.xml").string(), category = (dir / "category.xml").string();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the tool opens it. The bytes E9 and FF, placed as they are here, are not valid UTF-8.
  std::ofstream(common) << "<GameData><PopUpLvls RateInLvls=\"1\" ShareInLvls=\"2\"/><Coins RateCoins=\"1\" "
                           "ShareCoins=\"2\"/><AdType RotationType=\"1\" RotationRewardType=\"1\"/>"
                           "<Desc RateDesc=\"caf\xe9\" ShareDesc=\"\xff\"/></GameData>";
  // The escape character and the newline are written as character references, so they become real
  // control characters only once the XML is parsed.
  std::ofstream(category) << "<games><common mimg=\"\" linkto=\"\" MgLink=\"\" "
                             "exitLink=\"https://e.com/&#27;[31m&#10;error: forged\xff\" pushids=\"\xfe_1\"/></games>";
  for (const std::string& file : {common, category}) {
    for (bool json : {false, true}) {
      std::vector<std::string> args = {"check", file};
      if (json) args.push_back("--json");
      ToolRun r = Tool(args);
      // Either 0 or 1 will do, since the two documents may be read to different points. A 2 would
      // mean that the tool refused the text instead of repairing it.
      EXPECT_LE(r.status, 1) << file << r.err;
      EXPECT_NE(r.out.find("not UTF-8 text"), std::string::npos) << r.out;
      if (json) {
        // The parser throws on invalid UTF-8 as well as on broken JSON, so this checks the repair
        // and the format together.
        EXPECT_NO_THROW(nlohmann::json::parse(r.out));
      }
      EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "no terminal control reaches the output";
    }
  }
  ToolRun text = Tool({"check", category});
  // The doubled backslashes stand for visible characters in the output, and EF BF BD is U+FFFD in
  // UTF-8, which takes the place of the bad byte.
  EXPECT_NE(text.out.find("On exit: https://e.com/\\x1B[31m\\nerror: forged\xef\xbf\xbd\n"), std::string::npos)
      << text.out;
  testsupport::LocalHttpServer server;
  // Binary mode and the raw iterators hand the server the same bytes that the file holds, bad ones
  // included.
  std::ifstream in(common, std::ios::binary);
  server.Set("/allcomman.xml", std::string(std::istreambuf_iterator<char>(in), {}));
  EXPECT_NO_THROW(nlohmann::json::parse(Tool({"fetch", server.Url("/allcomman.xml"), "--json"}).out));

  // A directory and a device without an end: both have to be turned down for what they are, since
  // reading /dev/zero would never reach an end of file.
  for (const std::string& bad : {dir.string(), std::string("/dev/zero")}) {
    ToolRun r = Tool({"check", bad});
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.err.find("cannot read " + bad + ": is a"), std::string::npos) << r.err;
  }
  // EXPECT checks do not leave the test when they fail, so the clean-up is still reached after
  // one.
  std::filesystem::remove_all(dir);
}

TEST(ConfigTool, SimulatePlaysASessionThroughTheOrchestrator) {
  auto j = nlohmann::json::parse(Tool({"simulate", Doc("allcomman.xml"), "--levels", "1-2", "--json"}).out);
  EXPECT_EQ(j["complete"], true);
  std::string all;
  // Joining the events into one text lets the checks below look for a line without depending on
  // its position or time.
  for (auto& ev : j["timeline"]) all += ev["event"].get<std::string>() + "\n";
  EXPECT_NE(all.find("== level 2 complete"), std::string::npos);
  EXPECT_NE(all.find("----- RunActions pageType=PreLF"), std::string::npos);
  EXPECT_NE(all.find("the rate or share pop-up was offered"), std::string::npos);  // level 2 is a rate level
  // Which network gets its turn depends on the rotation, so only the sum over the three is
  // checked.
  int shown = j["interstitialsShown"]["1"].get<int>() + j["interstitialsShown"]["2"].get<int>() +
              j["interstitialsShown"]["3"].get<int>();
  EXPECT_GT(shown, 0);
  // With only level complete and level fail switched on, one interstitial each (the quiet period holds
  // back the second level-fail report).
  auto off = nlohmann::json::parse(Tool({"simulate", Doc("common_pages_0_0_0_4.xml"), "--levels", "1", "--json"}).out);
  EXPECT_EQ(off["interstitialsShown"]["1"].get<int>() + off["interstitialsShown"]["2"].get<int>() +
                off["interstitialsShown"]["3"].get<int>(),
            2);
  EXPECT_EQ(Tool({"simulate", Doc("Driving.xml")}).status, 2);  // needs the common document
  // The range breaks both limits, 0 below the first level and 20 above the last.
  EXPECT_EQ(Tool({"simulate", Doc("allcomman.xml"), "--levels", "0-20"}).status, 2);
}
