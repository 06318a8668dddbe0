// Small builders the pop-up windows share: a picture, a button or a text box placed by its centre.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "AssetResource/AssetPackManager.h"
#include "engine/display/Button.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"

namespace fw::parts {

// A picture of `atlas` with its pivot at its centre, standing at (x, y).
inline std::shared_ptr<engine::Image> image(const AssetPackManager& atlas, std::string_view name, float x, float y) {
  auto picture = std::make_shared<engine::Image>(atlas.getTexture(name));
  picture->setPivotX(picture->width() / 2);
  picture->setPivotY(picture->height() / 2);
  picture->setX(x);
  picture->setY(y);
  return picture;
}

// A button of one face with its pivot at its centre, standing at (x, y).
inline std::shared_ptr<engine::Button> button(const AssetPackManager& atlas, std::string_view name, float x, float y) {
  auto b = std::make_shared<engine::Button>(atlas.getTexture(name));
  b->setPivotX(b->width() / 2);
  b->setPivotY(b->height() / 2);
  b->setX(x);
  b->setY(y);
  b->setName(std::string(name));
  return b;
}

struct TextLook {
  float width = 100, height = 50;
  std::string font = "Verdana";
  float size = 12;
  uint32_t color = 0x666666;
  bool bold = false;
  engine::HAlign hAlign = engine::HAlign::Center;
  engine::VAlign vAlign = engine::VAlign::Center;
};

// A text box whose centre stands at (cx, cy).
inline std::shared_ptr<engine::TextField> text(const TextLook& look, std::string value, float cx, float cy) {
  auto t = std::make_shared<engine::TextField>(look.width, look.height, std::move(value), look.font, look.size,
                                               look.color, look.bold);
  t->setHAlign(look.hAlign);
  t->setVAlign(look.vAlign);
  t->setPivotX(look.width / 2);
  t->setPivotY(look.height / 2);
  t->setX(cx);
  t->setY(cy);
  t->setTouchable(false);
  return t;
}

// Removes and disposes a child and forgets it.
template <class T>
void drop(std::shared_ptr<T>& o) {
  if (!o) return;
  o->removeFromParent(true);
  o = nullptr;
}

}  // namespace fw::parts
