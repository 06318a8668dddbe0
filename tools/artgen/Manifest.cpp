/*
 * Reads a folder of JSON files and unrolls their loops, conditions and templates into flat lists
 * of sheets, fonts and sounds. Loading runs in passes because files may refer to each other:
 * styles and templates from all files are merged first, then the languages, then sheets, fonts and
 * sounds are expanded, and last the language variants are attached to finished sheets. Variables
 * travel down as a JSON object, copied and extended at each loop, and placeholders are filled in
 * once an item is complete. Bad input throws during loading, while validation is a separate step
 * that collects its complaints as text.
 */
#include "Manifest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/assets/LanguageVariant.h"

namespace artgen {
namespace {

namespace fs = std::filesystem;

// Keys that the expansion itself reads. Whatever is not listed here lands in the picture's params,
// so a new layout key must be added or it reaches the drawing routine and the sheet's hashed
// source. "draw" and "lang" are absent because they are read from the params.
const std::set<std::string> kStructuralKeys = {"forRows", "bareFirst", "img",   "clip", "frames", "pad",
                                               "start",   "fps",       "for",   "if",   "unless", "vary",
                                               "size",    "also",      "names", "use",  "catches"};

// Gives a string without its quotes, an integer in plain digits and anything else as JSON text.
// Conditions compare through this, so the number 3 and the string "3" count as equal.
std::string varText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  return v.dump();
}

// Zeros go in front of integers alone: 7 at width 2 gives "07", 123 stays "123", and the string
// "7" stays "7".
std::string padded(const Json& v, int width) {
  std::string s = varText(v);
  if (v.is_number_integer() && static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
  return s;
}

// Copies the text while replacing placeholders. A name that is not in `vars` stays as written,
// braces included, which lets a later call with more variables fill it in.
std::string substituteText(const std::string& s, const Json& vars) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '{') {
      const size_t close = s.find('}', i);
      if (close != std::string::npos) {
        std::string key = s.substr(i + 1, close - i - 1);
        int width = 0;
        // A final 2 or 3 is a width only when no variable bears the full name. With N = 7, "{N2}"
        // gives "07", but if a variable N2 exists its own value is used.
        if (!key.empty() && (key.back() == '2' || key.back() == '3') && !vars.contains(key)) {
          width = key.back() - '0';
          key.pop_back();
        }
        if (vars.contains(key)) {
          out += width ? padded(vars[key], width) : varText(vars[key]);
          i = close + 1;
          continue;
        }
      }
    }
    // Ordinary characters, an unclosed brace and the brace of an unknown name all end here. Just
    // one character is copied, so scanning goes on inside the braces.
    out += s[i++];
  }
  return out;
}

// The variable sets of a "for" clause: {"N": "1..15"} or zipped lists {"N": [..], "M": [..]}.
std::vector<Json> forSets(const Json& clause, const Json& parent) {
  // One column of values per variable. Columns are walked side by side and not multiplied: "1..3"
  // for N with a list of three for M gives three sets, not nine.
  std::vector<std::pair<std::string, std::vector<Json>>> columns;
  size_t rows = 0;
  for (const auto& [key, rule] : clause.items()) {
    std::vector<Json> values;
    if (rule.is_string()) {
      const std::string s = rule.get<std::string>();
      const size_t dots = s.find("..");
      if (dots == std::string::npos) throw std::runtime_error("bad range \"" + s + "\" for " + key);
      const int from = std::stoi(s.substr(0, dots)), to = std::stoi(s.substr(dots + 2));
      // Both ends are included, so "1..15" gives fifteen values. A range whose end lies below its
      // start gives none, and the item then vanishes without an error.
      for (int v = from; v <= to; ++v) values.push_back(v);
    } else if (rule.is_array()) {
      values.assign(rule.begin(), rule.end());
    } else {
      throw std::runtime_error("bad \"for\" values for " + key);
    }
    if (!columns.empty() && values.size() != rows) throw std::runtime_error("\"for\" lists of unequal length");
    rows = values.size();
    columns.emplace_back(key, std::move(values));
  }
  std::vector<Json> sets;
  for (size_t r = 0; r < rows; ++r) {
    // Starting from the parent's variables keeps outer loops visible inside inner ones; a variable
    // of the same name is replaced for this set.
    Json vars = parent;
    for (const auto& [key, values] : columns) vars[key] = values[r];
    sets.push_back(std::move(vars));
  }
  return sets;
}

// Every key of the condition must hold, and a key holds when one of its listed values equals the
// variable. A variable that is not set fails the match, so "if" drops the item and "unless" keeps
// it. An empty condition matches.
bool matches(const Json& cond, const Json& vars) {
  for (const auto& [key, list] : cond.items()) {
    if (!vars.contains(key)) return false;
    const std::string v = varText(vars[key]);
    bool any = false;
    for (const auto& x : list) any = any || varText(x) == v;
    if (!any) return false;
  }
  return true;
}

Json readJsonc(const fs::path& file);

// Rows of a data table (the item catalogue) that carry a value in `field`, optionally only item ids
// in a range; each row becomes a variable set (its own fields plus "_row", the whole row).
std::vector<Json> rowSets(const Json& rule, const Json& parent, const fs::path& base) {
  const fs::path file = base / rule.at("file").get<std::string>();
  const Json table = readJsonc(file);
  const std::string field = rule.at("field").get<std::string>();
  // A negative `lo` means that no id range was given; the filter below tests for that.
  long lo = -1, hi = -1;
  if (rule.contains("ids")) {
    const std::string r = rule["ids"].get<std::string>();
    const size_t dots = r.find("..");
    lo = std::stol(r.substr(0, dots));
    hi = std::stol(r.substr(dots + 2));
  }
  std::set<std::string> seen;
  std::vector<Json> sets;
  for (const auto& row : table) {
    if (!row.contains(field)) continue;
    const std::string value = varText(row[field]);
    // An empty text or a zero counts as no value, and a value already met on an earlier row is
    // skipped, so rows that share a picture do not yield the same name twice.
    if (value.empty() || value == "0" || !seen.insert(value).second) continue;
    if (lo >= 0) {
      const long id = std::stol(varText(row.value("itemID", Json("0"))));
      if (id < lo || id > hi) continue;
    }
    Json vars = parent;
    for (const auto& [k, v] : row.items()) vars[k] = v;
    // The row is also kept whole, so that an item can write "{_row}" and receive the entire object
    // as a parameter through the whole-placeholder case of substitute.
    vars["_row"] = row;
    sets.push_back(std::move(vars));
  }
  return sets;
}

// Walks the item tree recursively. Each step strips one clause from an item and calls itself on
// the rest, until a plain item is left that becomes images. `templates` is a reference and must
// outlive the expander.
struct Expander {
  const Json& templates;
  fs::path base;

  void items(const Json& list, const Json& vars, const Json& defaults, Sheet& sheet) {
    for (const auto& item : list) one(item, vars, defaults, sheet);
  }

  void one(const Json& raw, const Json& vars, const Json& defaults, Sheet& sheet) {
    // The clause is erased from the copy, which is what ends the recursion. An item with both
    // loops gets their product: four rows and a "for" of "1..3" make twelve items.
    if (raw.contains("forRows")) {
      Json rest = raw;
      rest.erase("forRows");
      for (const auto& set : rowSets(raw["forRows"], vars, base)) one(rest, set, defaults, sheet);
      return;
    }
    if (raw.contains("for")) {
      Json rest = raw;
      rest.erase("for");
      for (const auto& set : forSets(raw["for"], vars)) one(rest, set, defaults, sheet);
      return;
    }
    // Conditions are tested after both loops have been unrolled, so they can refer to the loop
    // variables.
    if (raw.contains("if") && !matches(raw["if"], vars)) return;
    if (raw.contains("unless") && matches(raw["unless"], vars)) return;
    if (raw.contains("use")) {
      const std::string name = raw["use"].get<std::string>();
      if (!templates.contains(name)) throw std::runtime_error("no template \"" + name + "\"");
      // The keys of a "use" item become defaults for the template's items: they override inherited
      // defaults, and the template's own keys override them in turn. Placeholders are still
      // unresolved here, so they can also name variables of loops inside the template.
      Json merged = defaults;
      for (const auto& [k, v] : raw.items())
        if (k != "use" && k != "if" && k != "unless") merged[k] = v;
      items(templates[name], vars, merged, sheet);
      return;
    }
    // Defaults are laid down first and the item's own keys over them. Substitution follows in one
    // go, so a placeholder inside a default is resolved with this item's variables.
    Json item = defaults;
    for (const auto& [k, v] : raw.items()) item[k] = v;
    item = substitute(item, vars);

    std::vector<std::string> names;
    bool isClip = item.contains("clip");
    // `item` is not const, so looking up a missing "img" adds a null, which is neither list nor
    // string and ends in the exception below.
    const Json& nameSpec = isClip ? item["clip"] : item["img"];
    if (nameSpec.is_array()) {
      for (const auto& n : nameSpec) names.push_back(n.get<std::string>());
    } else if (nameSpec.is_string()) {
      names.push_back(nameSpec.get<std::string>());
    } else {
      throw std::runtime_error("item without \"img\" or \"clip\": " + raw.dump());
    }
    if (!item.contains("size") || !item["size"].is_array() || item["size"].size() != 2)
      throw std::runtime_error("item without \"size\": " + raw.dump());
    const int w = item["size"][0].get<int>(), h = item["size"][1].get<int>();
    Json params = Json::object();
    for (const auto& [k, v] : item.items())
      if (!kStructuralKeys.count(k)) params[k] = v;
    // an item that names its own language keeps it; the others speak the sheet's
    const bool ownLang = item.contains("lang") || (item.contains("vary") && item["vary"].contains("lang"));
    // The sheet's language fills a gap and never overrides. `ownLang` is taken from the item
    // because after this line the params may hold a "lang" in either case.
    if (!sheet.lang.empty() && !params.contains("lang")) params["lang"] = sheet.lang;

    for (size_t n = 0; n < names.size(); ++n) {
      // Each name works on its own copy, so the "vary" values of one name do not carry over to the
      // next.
      Json p = params;
      if (item.contains("vary")) {
        for (const auto& [k, values] : item["vary"].items()) {
          if (values.size() != names.size())
            throw std::runtime_error("\"vary\" list of " + k + " does not match the names of " + raw.dump());
          // The nth value goes with the nth name and replaces a parameter of the same key. Names a
          // and b with "lang": ["ko", "ja"] make a Korean and b Japanese.
          p[k] = values[n];
        }
      }
      // Set last, so it replaces any "index" written in the manifest. It is the position among the
      // item's names, not the frame number.
      p["index"] = static_cast<int>(n);
      const std::string draw = p.value("draw", std::string());
      if (!isClip) {
        sheet.images.push_back({names[n], w, h, draw, p, "", 0, 1, ownLang});
        continue;
      }
      Clip clip;
      clip.prefix = names[n];
      clip.fps = item.value("fps", 30.0);
      if (item.contains("also"))
        for (const auto& a : item["also"]) clip.alsoPrefixes.push_back(a.get<std::string>());
      if (item.contains("catches"))
        for (const auto& a : item["catches"]) clip.catches.push_back(a.get<std::string>());
      if (item.contains("names")) {
        for (const auto& fn : item["names"]) clip.frameNames.push_back(fn.get<std::string>());
      } else {
        const int frames = item.value("frames", 1);
        const int pad = item.value("pad", 4);
        const int start = item.value("start", 1);
        // A family fetched both by prefix and by its exact name gets the bare name as its first frame.
        const bool bare = item.value("bareFirst", false);
        for (int f = 0; f < frames; ++f) {
          // The bare name takes the place of the first number instead of shifting the others.
          // Three frames of "x" with the default start and pad become "x", "x0002", "x0003".
          if (bare && f == 0) {
            clip.frameNames.push_back(clip.prefix);
            continue;
          }
          std::string num = std::to_string(start + f);
          if (static_cast<int>(num.size()) < pad) num.insert(0, pad - num.size(), '0');
          clip.frameNames.push_back(clip.prefix + num);
        }
      }
      const int count = static_cast<int>(clip.frameNames.size());
      // All frames of a clip share the same params; a routine tells them apart by the frame number
      // and the count. This runs before the clip is moved into the sheet, as it still reads the
      // clip's names.
      for (int f = 0; f < count; ++f)
        sheet.images.push_back({clip.frameNames[f], w, h, draw, p, clip.prefix, f, count, ownLang});
      sheet.clips.push_back(std::move(clip));
    }
  }
};

// The last two arguments of parse turn on exceptions and skip comments. A parse error knows its
// position but not its file, so the path is put in front before it is thrown on.
Json readJsonc(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  try {
    return Json::parse(in, nullptr, true, true);
  } catch (const std::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

// The lead byte gives the sequence length and the first bits, and each following byte adds six
// more. The bytes C3 A9 become (0x03 << 6) | 0x29 = 0xE9.
std::u32string decodeUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

}  // namespace

// Builds a new value recursively. Object keys are left as they are, and numbers, booleans and
// nulls pass through unchanged.
Json substitute(const Json& value, const Json& vars) {
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    // A whole "{N}" keeps the variable's own type, so numbers stay numbers.
    if (s.size() > 2 && s.front() == '{' && s.back() == '}' && s.find('{', 1) == std::string::npos) {
      // No width suffix is handled here: "{N2}" without a variable N2 falls through to the text
      // path, which pads it.
      const std::string key = s.substr(1, s.size() - 2);
      if (vars.contains(key)) return vars[key];
    }
    return substituteText(s, vars);
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const auto& v : value) out.push_back(substitute(v, vars));
    return out;
  }
  if (value.is_object()) {
    Json out = Json::object();
    // A nested "items" list keeps its placeholders, since its entries may name variables that are
    // not set yet.
    for (const auto& [k, v] : value.items()) out[k] = (k == "items") ? v : substitute(v, vars);
    return out;
  }
  return value;
}

Manifest Manifest::load(const std::string& dir) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    const auto ext = e.path().extension();
    if (e.is_regular_file() && (ext == ".jsonc" || ext == ".json")) files.push_back(e.path());
  }
  // Directory order is unspecified, so sorting makes the result repeatable. It also decides which
  // file wins when two define the same style or template: the later name.
  std::sort(files.begin(), files.end());
  if (files.empty()) throw std::runtime_error("no manifest files in " + dir);

  std::vector<std::pair<fs::path, Json>> docs;
  Manifest m;
  m.styles = Json::object();
  Json templates = Json::object();
  for (const auto& f : files) {
    Json doc = readJsonc(f);
    if (doc.contains("styles"))
      for (const auto& [k, v] : doc["styles"].items()) m.styles[k] = v;
    if (doc.contains("templates"))
      for (const auto& [k, v] : doc["templates"].items()) templates[k] = v;
    // The documents are kept for the later passes, which must not begin before each file has
    // contributed its styles and templates.
    docs.emplace_back(f, std::move(doc));
  }

  for (const auto& [file, doc] : docs) {
    if (!doc.contains("languages")) continue;
    const Json& l = doc["languages"];
    const std::string where = file.filename().string() + ": languages: ";
    // A filled `shipped` list doubles as the sign that a "languages" block was already read. This
    // works because an empty list is refused right after.
    if (!m.languages.shipped.empty()) throw std::runtime_error(where + "given twice");
    for (const auto& v : l.value("shipped", Json::array())) m.languages.shipped.push_back(v.get<std::string>());
    if (m.languages.shipped.empty()) throw std::runtime_error(where + "no \"shipped\" languages");
    for (const auto& v : l.value("everyLanguage", Json::array()))
      m.languages.everyLanguage.push_back(v.get<std::string>());
    m.languages.translations = l.value("translations", Json::object());
    m.languages.source = l;
  }

  // The manifest folder is the base for the table files named by "forRows".
  Expander ex{templates, fs::path(dir)};
  for (const auto& [file, doc] : docs) {
    const std::string where = file.filename().string();
    for (const auto& raw : doc.value("sheets", Json::array())) {
      // Without a "for" there is one empty variable set, so the same loop body runs exactly once.
      std::vector<Json> sets =
          raw.contains("for") ? forSets(raw["for"], Json::object()) : std::vector<Json>{Json::object()};
      for (const auto& vars : sets) {
        try {
          // The head is substituted without its items. Those are expanded from `raw`, with the
          // sheet's variables as their parent set.
          Json head = raw;
          head.erase("for");
          head.erase("items");
          head = substitute(head, vars);
          Sheet s;
          s.name = head.at("sheet").get<std::string>();
          s.dir = head.value("dir", std::string("packs"));
          s.lang = head.value("lang", std::string());
          s.single = head.value("single", false);
          s.png = head.value("png", false);
          ex.items(raw.value("items", Json::array()), vars, head.value("defaults", Json::object()), s);
          // Gathers the expanded definition for the redraw hash. The whole style table goes in, so
          // editing any style changes the source of all sheets, even those that do not use it.
          s.source = {{"head", head}, {"vars", vars}};
          Json list = Json::array();
          for (const auto& im : s.images)
            list.push_back({im.name, im.width, im.height, im.draw, im.params, im.frame, im.frames});
          s.source["images"] = std::move(list);
          s.source["styles"] = m.styles;
          m.sheets.push_back(std::move(s));
        } catch (const std::exception& e) {
          // The name comes from the unexpanded entry, so a sheet made by a loop is reported with
          // its placeholder still in it.
          throw std::runtime_error(where + ": sheet " + raw.value("sheet", std::string("?")) + ": " + e.what());
        }
      }
    }
    for (const auto& raw : doc.value("fonts", Json::array())) {
      Font f;
      f.name = raw.at("font").get<std::string>();
      f.face = raw.value("face", f.name);
      f.glyphs = decodeUtf8(raw.at("glyphs").get<std::string>());
      f.params = raw;
      m.fonts.push_back(std::move(f));
    }
    for (const auto& raw : doc.value("sounds", Json::array())) {
      std::vector<Json> sets =
          raw.contains("for") ? forSets(raw["for"], Json::object()) : std::vector<Json>{Json::object()};
      for (const auto& vars : sets) {
        Json r = raw;
        r.erase("for");
        r = substitute(r, vars);
        Sound s;
        s.key = r.at("sound").get<std::string>();
        s.synth = r.at("synth").get<std::string>();
        s.seconds = r.at("seconds").get<double>();
        s.params = r;
        m.sounds.push_back(std::move(s));
      }
    }
  }
  // the shared sheets with words, each drawn in every shipped language
  for (const auto& [file, doc] : docs) {
    if (!doc.contains("languages")) continue;
    // Runs after all sheets exist, because a key may name a sheet from a later file, and because
    // `found` points into the vector, which must no longer grow.
    for (const auto& key : doc["languages"].value("sheets", Json::array())) {
      const std::string k = key.get<std::string>();
      // Keys have the form "dir/name", split at the first slash. A key without a slash matches
      // nothing and is reported as a missing sheet.
      const size_t slash = k.find('/');
      Sheet* found = nullptr;
      for (auto& s : m.sheets)
        if (slash != std::string::npos && s.dir == k.substr(0, slash) && s.name == k.substr(slash + 1)) found = &s;
      if (!found) throw std::runtime_error(file.filename().string() + ": languages: no sheet \"" + k + "\"");
      found->variants = m.languages.shipped;
    }
  }
  return m;
}

std::string Sheet::stem(const std::string& variant) const {
  return variants.empty() || variant == variants.front() ? name : engine::languageVariant(name, variant);
}

// Collects all problems instead of stopping at the first, so one run shows everything that needs
// correcting.
std::vector<std::string> Manifest::validate() const {
  std::vector<std::string> problems;
  std::set<std::string> sheetKeys;
  for (const auto& s : sheets) {
    const std::string where = s.dir + "/" + s.name;
    if (!sheetKeys.insert(where).second) problems.push_back(where + ": defined twice");
    if (s.single && s.images.size() != 1) problems.push_back(where + ": a single picture needs exactly one image");
    std::set<std::string> names;
    for (const auto& im : s.images) {
      if (!names.insert(im.name).second) problems.push_back(where + ": name \"" + im.name + "\" twice");
      if (im.width <= 0 || im.height <= 0 || im.width > 2044 || im.height > 2044)
        problems.push_back(where + ": \"" + im.name + "\" has a bad size");
    }
    for (const auto& c : s.clips) {
      std::vector<std::string> prefixes{c.prefix};
      prefixes.insert(prefixes.end(), c.alsoPrefixes.begin(), c.alsoPrefixes.end());
      std::vector<std::string> own = c.frameNames;
      std::sort(own.begin(), own.end());
      // Checked before the catches are mixed in. Unpadded numbers fail here: "a10" sorts before
      // "a9", so a fetch in name order would play the frames wrongly.
      if (own != c.frameNames) problems.push_back(where + ": frames of \"" + c.prefix + "\" are not in name order");
      own.insert(own.end(), c.catches.begin(), c.catches.end());
      std::sort(own.begin(), own.end());
      for (const auto& p : prefixes) {
        // `names` is a sorted set, so `caught` comes out sorted and can be compared directly with
        // the sorted `own`. A prefix "run" for run0001 and run0002 also catches runner0001, which
        // is a problem unless listed in the catches. A listed catch that the sheet lacks fails
        // too.
        std::vector<std::string> caught;
        for (const auto& n : names)
          if (n.compare(0, p.size(), p) == 0) caught.push_back(n);
        if (caught != own) {
          std::string extra;
          for (const auto& n : caught)
            if (!std::binary_search(own.begin(), own.end(), n)) extra += " \"" + n + "\"";
          problems.push_back(where + ": prefix \"" + p + "\" catches other pictures:" + extra);
        }
      }
    }
  }
  std::set<std::string> fontNames, soundKeys;
  for (const auto& f : fonts)
    if (!fontNames.insert(f.name).second) problems.push_back("font " + f.name + " defined twice");
  for (const auto& s : sounds) {
    if (!soundKeys.insert(s.key).second) problems.push_back("sound " + s.key + " defined twice");
    if (s.seconds <= 0) problems.push_back("sound " + s.key + " has no length");
  }
  return problems;
}

// Returns null when nothing matches. The pointer goes into `sheets` and holds only while that
// vector is not changed.
const Sheet* Manifest::sheet(const std::string& dir, const std::string& name) const {
  for (const auto& s : sheets)
    if (s.dir == dir && s.name == name) return &s;
  return nullptr;
}

}  // namespace artgen
