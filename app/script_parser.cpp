/*
 * Turns scenario text into commands and errors. ParseScript cuts the text into lines, Tokenize
 * cuts a line into words, and ParseCommand checks the words against the grammar of one verb and
 * fills a ScriptCommand. A line yields one command, one error, or nothing when it is blank or only
 * a comment. ParseCommand reports trouble as a message string, empty meaning success, and
 * ParseScript adds the line number. Quote goes the other way and writes text with the escapes
 * Tokenize reads.
 */
#include "app/script_parser.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace app {
namespace {

struct Token {
  std::string text;
  // Quoting changes meaning later: MakeValue never turns a quoted word into an integer, and a
  // quoted verb or a quoted "at" is refused.
  bool quoted = false;
};

// '\r' counts as blank, so the one left before each '\n' in a file with CRLF line ends is skipped.
// '\n' is absent because ParseScript has already split on it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Splits a line into words and "quoted strings"; a '#' that starts a word begins a comment.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error, size_t& commentAt) {
  // Without a comment this stays at the end of the line, so the caller can cut the line at
  // commentAt in either case.
  commentAt = line.size();
  size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    // Tested only where a word would start: a#b is one word, and a '#' inside quotes is plain
    // text.
    if (line[i] == '#') {
      commentAt = i;
      return true;
    }
    Token t;
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          t.text += c;
          continue;
        }
        // A backslash as the last character leaves closed false, so the line is reported as an
        // unclosed string instead of being read past its end.
        if (i >= line.size()) break;
        char e = line[i++];
        switch (e) {
          case 'n': t.text += '\n'; break;
          case 't': t.text += '\t'; break;
          case '"': t.text += '"'; break;
          case '\\': t.text += '\\'; break;
          default:
            error = std::string("unknown escape \\") + e + " in a quoted string (use \\n, \\t, \\\" or \\\\)";
            return false;
        }
      }
      if (!closed) {
        error = "a quoted string is not closed";
        return false;
      }
      // i is just past the closing quote here. Without this test "a"b would silently become two
      // words.
      if (i < line.size() && !IsBlank(line[i])) {
        error = "a quoted string must be followed by a space";
        return false;
      }
    } else {
      while (i < line.size() && !IsBlank(line[i])) t.text += line[i++];
    }
    // An empty pair of quotes is pushed too, so it counts as a word with empty text.
    out.push_back(std::move(t));
  }
  return true;
}

// Succeeds only when the whole text is one finite number; on failure out keeps its old value.
bool ParseNumber(std::string_view s, double& out) {
  // from_chars does not accept a leading plus, so one is dropped: +0.5 reads as 0.5.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops quietly at the first character it can't use and accepts inf and nan.
  // Comparing end refuses 1.5s, and isfinite refuses the other two.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Stricter than ParseNumber: 2.5, +5 and values beyond 64 bits all fail, and out is then left
// alone.
bool ParseInt64(std::string_view s, int64_t& out) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return false;
  out = v;
  return true;
}

// Parsing in 64 bits first lets the range test see the true value: 2147483647 becomes an integer,
// while 2147483648 stays text only. The text is kept in both cases.
ScriptValue MakeValue(const Token& t) {
  ScriptValue v{t.text, std::nullopt};
  int64_t n;
  if (!t.quoted && ParseInt64(t.text, n) && n >= std::numeric_limits<int32_t>::min() &&
      n <= std::numeric_limits<int32_t>::max())
    v.integer = int32_t(n);
  return v;
}

// The usage messages below spell these limits out as text, so a changed limit needs its message
// changed too.
constexpr double kMaxWaitSeconds = 1e6;
constexpr int64_t kMaxFrames = 1000000000;
constexpr double kMaxTimeScale = 100;

// Reads one command from its words; returns "" or what is wrong with it.
std::string ParseCommand(const std::vector<Token>& w, ScriptCommand& c) {
  // There must be at least one word; ParseScript skips lines without any.
  const std::string& verb = w[0].text;
  // Counts the verb as well, so count(2, 3) means one or two arguments.
  auto count = [&](size_t lo, size_t hi) { return w.size() >= lo && w.size() <= hi; };

  if (verb == "press") {
    if (!count(2, 3)) return "usage: press Class.Handler [argument]";
    const std::string& h = w[1].text;
    // Text is needed on both sides of the first dot: .Click and Menu. are both refused.
    size_t dot = h.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == h.size())
      return "press needs a handler written Class.Handler, got '" + h + "'";
    c.kind = CommandKind::Press;
    c.target = h;
    if (w.size() == 3) {
      c.argument = w[2].text;
      // Tells an empty argument from none: the runner compares arguments only when this is set.
      c.hasArgument = true;
    }
    return "";
  }
  if (verb == "key" || verb == "hold" || verb == "release") {
    if (w.size() < 2) return "usage: " + verb + " NAME [NAME...]";
    c.kind = verb == "key" ? CommandKind::Key : verb == "hold" ? CommandKind::Hold : CommandKind::Release;
    for (size_t i = 1; i < w.size(); ++i) {
      engine::Key k = engine::KeyByName(w[i].text);
      // Key::Count is the answer for an unknown name. The loop below relies on the keys being
      // numbered from 0 up to Count to list their names.
      if (k == engine::Key::Count) {
        std::string names;
        for (size_t n = 0; n < size_t(engine::Key::Count); ++n)
          names += std::string(n ? ", " : "") + engine::KeyName(engine::Key(n));
        return "unknown key '" + w[i].text + "' (keys: " + names + ")";
      }
      c.keys.push_back(k);
    }
    return "";
  }
  if (verb == "drive") {
    if (w.size() < 2) return "usage: drive throttle=T brake=B steer=S handbrake=0|1 (any of them)";
    c.kind = CommandKind::Drive;
    for (size_t i = 1; i < w.size(); ++i) {
      const std::string& a = w[i].text;
      size_t eq = a.find('=');
      double v;
      // The test for a missing '=' must come first: npos + 1 wraps to 0, and ParseNumber would
      // then be given the whole word.
      if (eq == std::string::npos || !ParseNumber(std::string_view(a).substr(eq + 1), v))
        return "drive takes name=number pairs, got '" + a + "'";
      std::string name = a.substr(0, eq);
      if (name == "throttle" || name == "brake") {
        if (v < 0 || v > 1) return name + " must be from 0 to 1, got " + a.substr(eq + 1);
        (name == "throttle" ? c.throttle : c.brake) = float(v);
      } else if (name == "steer") {
        if (v < -1 || v > 1) return "steer must be from -1 to 1, got " + a.substr(eq + 1);
        // A control that is not named keeps an empty optional, which the runner reads as "leave it
        // as it is". If a name is repeated, the last value wins.
        c.steer = float(v);
      } else if (name == "handbrake") {
        if (v != 0 && v != 1) return "handbrake must be 0 or 1, got " + a.substr(eq + 1);
        c.handbrake = v == 1;
      } else {
        return "drive knows throttle, brake, steer and handbrake, not '" + name + "'";
      }
    }
    return "";
  }
  if (verb == "control") {
    if (w.size() < 2) return "usage: control startEngine|stopEngine|changeCamera ...";
    c.kind = CommandKind::Control;
    for (size_t i = 1; i < w.size(); ++i) {
      const std::string& n = w[i].text;
      if (n == "startEngine") c.startEngine = true;
      else if (n == "stopEngine") c.stopEngine = true;
      else if (n == "changeCamera") c.changeCamera = true;
      else return "control knows startEngine, stopEngine and changeCamera, not '" + n + "'";
    }
    return "";
  }
  if (verb == "wait") {
    // The word count is tested first, so w[1] is not touched when the line is just "wait". An
    // out-of-range number may already be in c.number, but ParseScript drops the command on error.
    if (!count(2, 2) || !ParseNumber(w[1].text, c.number) || c.number < 0 || c.number > kMaxWaitSeconds)
      return "usage: wait SECONDS (a number from 0 to 1000000)";
    c.kind = CommandKind::Wait;
    return "";
  }
  if (verb == "frames") {
    if (!count(2, 2) || !ParseInt64(w[1].text, c.count) || c.count < 0 || c.count > kMaxFrames)
      return "usage: frames N (a whole number from 0 to 1000000000)";
    c.kind = CommandKind::Frames;
    return "";
  }
  if (verb == "timescale") {
    if (!count(2, 2) || !ParseNumber(w[1].text, c.number) || c.number < 0 || c.number > kMaxTimeScale)
      return "usage: timescale X (a number from 0 to 100)";
    c.kind = CommandKind::TimeScale;
    return "";
  }
  if (verb == "dump") {
    if (!count(1, 1)) return "dump takes nothing after it";
    c.kind = CommandKind::Dump;
    return "";
  }
  if (verb == "place") {
    if (!count(4, 4) || w[2].text != "at" || w[2].quoted) return "usage: place PATH at PATH2";
    c.kind = CommandKind::Place;
    c.target = w[1].text;
    c.argument = w[3].text;
    return "";
  }
  if (verb == "set") {
    if (!count(4, 4) || w[1].text != "store") return "usage: set store KEY VALUE";
    c.kind = CommandKind::SetStore;
    c.target = w[2].text;
    // Takes the token, not just its text, since the quotes decide the type: 5 gives an integer and
    // "5" a string.
    c.value = MakeValue(w[3]);
    return "";
  }
  if (verb == "expect") {
    if (w.size() < 2) return "usage: expect scene|active|inactive|text|store|log|value ...";
    const std::string& what = w[1].text;
    if (what == "scene" || what == "active" || what == "inactive") {
      if (!count(3, 3)) return "usage: expect " + what + (what == "scene" ? " NAME" : " PATH");
      c.kind = what == "scene" ? CommandKind::ExpectScene
               : what == "active" ? CommandKind::ExpectActive
                                  : CommandKind::ExpectInactive;
      c.target = w[2].text;
      return "";
    }
    if (what == "text") {
      if (!count(4, 4)) return "usage: expect text PATH \"TEXT\"";
      c.kind = CommandKind::ExpectText;
      c.target = w[2].text;
      c.argument = w[3].text;
      return "";
    }
    if (what == "store") {
      if (!count(4, 4)) return "usage: expect store KEY VALUE";
      c.kind = CommandKind::ExpectStore;
      c.target = w[2].text;
      c.value = MakeValue(w[3]);
      return "";
    }
    if (what == "log") {
      // An empty text is found in every string, so such a check would pass on any logged line.
      if (!count(3, 3) || w[2].text.empty()) return "usage: expect log \"TEXT\"";
      c.kind = CommandKind::ExpectLog;
      c.target = w[2].text;
      return "";
    }
    if (what == "value") {
      if (!count(4, 4) || !ParseNumber(w[3].text, c.number)) return "usage: expect value PATH NUMBER";
      c.kind = CommandKind::ExpectValue;
      c.target = w[2].text;
      return "";
    }
    return "unknown expectation '" + what + "' (scene, active, inactive, text, store, log, value)";
  }
  return "unknown command '" + verb + "'";
}

// The second loop stops at b, so text made only of blanks gives an empty string.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

Script ParseScript(std::string_view text) {
  Script script;
  int lineNo = 0;
  size_t pos = 0;
  // The test is <= so that a last line without '\n' is still read. With no newline left, nl
  // becomes text.size() and pos ends one past it, which ends the loop. Text ending in '\n' gives
  // one more, blank line, which adds nothing.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(pos, nl - pos);
    ++lineNo;
    pos = nl + 1;

    std::vector<Token> words;
    std::string error;
    size_t commentAt = 0;
    if (!Tokenize(line, words, error, commentAt)) {
      script.errors.push_back({lineNo, error});
      continue;
    }
    if (words.empty()) continue;
    ScriptCommand c;
    c.line = lineNo;
    // Cut at commentAt, so failure messages show the command alone: "press A.B  # go" is kept as
    // "press A.B".
    c.source = Trim(line.substr(0, commentAt));
    if (words[0].quoted) {
      script.errors.push_back({lineNo, "a line must start with a command, not a quoted string"});
      continue;
    }
    error = ParseCommand(words, c);
    // c may be half filled at this point, for example with the keys before an unknown one, so it
    // must not reach commands.
    if (!error.empty()) {
      script.errors.push_back({lineNo, error});
      continue;
    }
    script.commands.push_back(std::move(c));
  }
  return script;
}

// Escapes exactly the four characters Tokenize unescapes, so the result can be pasted into a
// script and reads back as the same text. The quotes are added to every text, even a single plain
// word.
std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    switch (ch) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += ch;
    }
  }
  return out + "\"";
}

}  // namespace app
