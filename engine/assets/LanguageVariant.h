// Pictures with words are embedded once per language the game ships: "<stem>" holds the words of the
// language that every locale without words of its own gets, "<stem>@<lang>" those of another one.
#pragma once

#include <string>
#include <string_view>

namespace engine {

inline std::string languageVariant(std::string_view stem, std::string_view lang) {
  return std::string(stem) + "@" + std::string(lang);
}

}  // namespace engine
