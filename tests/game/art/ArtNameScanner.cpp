/*
 * Breaks C++ text into a flat list of identifiers, string literals and single punctuation
 * characters, then looks in it for a listed call name, an opening parenthesis and a first argument
 * made of literals alone. The tree scan reads each source file whole and sends it down the same
 * path. Because comments leave no tokens and a literal becomes one token, calls that are commented
 * out or quoted do not match. The lexer also counts the lines reported with each name, so every
 * branch that passes over a newline has to add it.
 */
#include "ArtNameScanner.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace arttest {
namespace {

// `text` owns its characters, and for a String it is the content without quotes or prefix. `line`
// is where the token starts, even if a raw literal runs on.
struct Token {
  enum Type { Ident, String, Punct } type;
  std::string text;
  int line;
};

bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Decodes the escapes of an ordinary literal's body.
std::string unescape(std::string_view body) {
  std::string out;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\' || i + 1 >= body.size()) {
      out += body[i];
      continue;
    }
    const char e = body[++i];
    switch (e) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case '0':
        out += '\0';
        break;
      default:
        out += e;  // \" \\ \' and the rest stand for themselves
    }
  }
  return out;
}

std::vector<Token> lex(std::string_view s) {
  std::vector<Token> tokens;
  int line = 1;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      i += 2;
      while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/')) line += s[i++] == '\n';
      i += 2;
    } else if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"') {
      // raw literal R"delim( ... )delim"
      const size_t open = s.find('(', i + 2);
      // The terminator is built from the opening delimiter: `R"x(` gives `)x"`, so a plain quote
      // or parenthesis inside the body does not end the literal.
      std::string delim(")");
      delim.append(s.substr(i + 2, open - i - 2));
      delim.push_back('"');
      const size_t close = s.find(delim, open);
      const size_t end = close == std::string_view::npos ? s.size() : close;
      const std::string body(s.substr(open + 1, end - open - 1));
      // Pushed before the body's newlines are counted, to keep the starting line. Raw text is
      // stored without unescaping.
      tokens.push_back({Token::String, body, line});
      line += static_cast<int>(std::count(body.begin(), body.end(), '\n'));
      i = std::min(s.size(), end + delim.size());
    } else if (c == '"' || c == '\'') {
      // A backslash carries the next character with it, so `\"` does not end the literal.
      size_t j = i + 1;
      while (j < s.size() && s[j] != c && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
      // Character literals give no token but are still consumed whole; otherwise the quote in
      // `'"'` would open a string.
      if (c == '"') tokens.push_back({Token::String, unescape(s.substr(i + 1, j - i - 1)), line});
      i = j + 1;
    } else if (identChar(c)) {
      size_t j = i;
      while (j < s.size() && identChar(s[j])) ++j;
      std::string word(s.substr(i, j - i));
      // encoding prefixes of literals: u8"..", u"..", L"..", and raw forms u8R"(..)"
      if (j < s.size() && (s[j] == '"' || (s[j] == 'R' && j + 1 < s.size() && s[j + 1] == '"')) &&
          (word == "u8" || word == "u" || word == "U" || word == "L")) {
        // The prefix is dropped without a token, so in `getTexture(u8"a")` the literal still
        // directly follows the parenthesis, as `scan` requires.
        i = j;
        continue;
      }
      if (j < s.size() && s[j] == '"' && (word == "u8R" || word == "uR" || word == "UR" || word == "LR")) {
        i = j - 1;  // back onto the R
        continue;
      }
      tokens.push_back({Token::Ident, std::move(word), line});
      i = j;
    } else {
      tokens.push_back({Token::Punct, std::string(1, c), line});
      ++i;
    }
  }
  return tokens;
}

}  // namespace

const std::vector<std::pair<std::string, FetchedName::Kind>>& ArtNameScanner::calls() {
  static const std::vector<std::pair<std::string, FetchedName::Kind>> list = {
      {"getTexture", FetchedName::Texture},    {"getTextureAtf", FetchedName::Texture},
      {"findTexture", FetchedName::Texture},   {"getTextures", FetchedName::Frames},
      {"getSound", FetchedName::Sound},        {"getSoundLength", FetchedName::Sound},
      {"hiddenCentred", FetchedName::Texture},
  };
  return list;
}

std::vector<FetchedName> ArtNameScanner::scan(std::string_view source, const std::string& file) {
  const std::vector<Token> t = lex(source);
  std::vector<FetchedName> found;
  for (size_t i = 0; i + 2 < t.size(); ++i) {
    // Only the identifier right before the parenthesis counts, so `atlas->getTexture(` and a bare
    // `getTexture(` match alike.
    if (t[i].type != Token::Ident || t[i + 1].type != Token::Punct || t[i + 1].text != "(") continue;
    const auto& list = calls();
    const auto call = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == t[i].text; });
    if (call == list.end()) continue;
    // the whole first argument must be literals (adjacent ones join)
    std::string name;
    size_t j = i + 2;
    while (j < t.size() && t[j].type == Token::String) name += t[j++].text;
    // Rejects an argument with no leading literal, such as `(name)`, and one that goes on after
    // it: in `("prefix" + n)` the next token is `+`, so the full name is unknown here.
    if (j == i + 2 || j >= t.size() || t[j].type != Token::Punct || (t[j].text != ")" && t[j].text != ",")) continue;
    // The line is that of the first literal, which may be below the call's name.
    found.push_back({call->second, name, file + ":" + std::to_string(t[i + 2].line)});
  }
  return found;
}

std::vector<FetchedName> ArtNameScanner::scanTree(const std::string& dir) {
  std::vector<FetchedName> all;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    const auto ext = e.path().extension();
    if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
  }
  // Directory iteration order is unspecified; sorting gives the same result order on every run.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto names = scan(text, std::filesystem::relative(f, dir).generic_string());
    all.insert(all.end(), names.begin(), names.end());
  }
  return all;
}

}  // namespace arttest
