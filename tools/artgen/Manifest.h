// The art manifest: reads art/*.jsonc and expands its templates into flat lists of sheets, fonts and sounds.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace artgen {

using Json = nlohmann::json;

// One picture of a sheet: a still image or one frame of a clip.
struct Image {
  std::string name;
  int width = 0;
  int height = 0;
  std::string draw;  // the drawing routine
  Json params;       // every other key of the item, templates resolved
  std::string clip;  // the clip's prefix, empty for a still
  int frame = 0;     // index within the clip
  int frames = 1;    // frame count of the clip (1 for a still)
  // The item gives its own language ("lang", or one per name in "vary"): it keeps those words in
  // every language the sheet is drawn in (the settings window picks one of them by the locale).
  bool ownLang = false;
};

// A frame family fetched by prefix.
struct Clip {
  std::string prefix;
  std::vector<std::string> frameNames;  // in frame order, which is also name order
  double fps = 30;
  // Other prefixes the code fetches that must yield exactly the same frames.
  std::vector<std::string> alsoPrefixes;
  // Pictures of the same sheet that the prefix catches on purpose (names fixed by the game).
  std::vector<std::string> catches;
};

// One pack or registry atlas: a page of pictures with its atlas description, or a single picture.
struct Sheet {
  std::string name;  // file stem: art/<dir>/<name>.pix
  std::string dir;   // "packs" or "atlases"
  std::string lang;  // ko, ja, en, zh, tw: the language its words are written in; empty for language-free art
  // A shared sheet with words is drawn once per shipped language, same pictures, sizes and places:
  // the first language under the bare name, each other one under "<name>@<lang>". Empty: drawn once.
  std::vector<std::string> variants;
  bool single = false;
  // Written as PNG instead of the stored format: for pictures handed outside the game (the desktop's
  // window and menu icon), which only read PNG.
  bool png = false;
  std::vector<Image> images;
  std::vector<Clip> clips;
  Json source;  // the expanded definition, hashed to decide whether to redraw

  // The file stem of one language of the sheet ("titlemenu", "titlemenu@ko").
  std::string stem(const std::string& variant) const;
};

// The languages the game ships and the words of each for the shared sheets (art/70-translations.jsonc).
struct Languages {
  std::vector<std::string> shipped;  // the first is the one locales without their own words get
  // Words that read the same in every language: names, grade letters, marks and the world's signs.
  std::vector<std::string> everyLanguage;
  Json translations = Json::object();  // language -> {text as written -> its words in that language}
  Json source = Json::object();        // hashed into every sheet's drawing
};

struct Font {
  std::string name;  // file stem: art/fonts/<name>.fnt
  std::string face;  // the face the code registers and asks for
  std::u32string glyphs;
  Json params;
};

struct Sound {
  std::string key;  // file stem: art/sounds/<key>.wav
  std::string synth;
  double seconds = 0;
  Json params;
  int sampleRate = 22050;
  // Sample count as the synthesiser writes it.
  long sampleCount() const { return static_cast<long>(seconds * sampleRate + 0.5); }
};

struct Manifest {
  std::vector<Sheet> sheets;
  std::vector<Font> fonts;
  std::vector<Sound> sounds;
  Json styles;  // shared look tables (car models, enemy types, stage colours...)
  Languages languages;

  // Reads every *.jsonc / *.json file of `dir` in name order. Throws std::runtime_error on bad input,
  // with the file and the offending entry in the message.
  static Manifest load(const std::string& dir);
  // Checks the rules the game relies on: unique names per sheet, clip prefixes that catch no other
  // picture, sizes within a page. Returns one line per problem.
  std::vector<std::string> validate() const;

  const Sheet* sheet(const std::string& dir, const std::string& name) const;
};

// Expands "{VAR}", "{VAR2}" (zero-padded to two digits) and "{VAR3}" in every string of `value`.
Json substitute(const Json& value, const Json& vars);

}  // namespace artgen
