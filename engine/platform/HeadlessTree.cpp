/*
 * Walks a display tree depth first and builds the whole dump as one string, which is either
 * returned or written to a file. A parent's line comes before those of its children, which follow
 * in the container's order, two spaces deeper. An invisible object is still listed, and so are its
 * children.
 */
#include "engine/platform/HeadlessTree.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <typeinfo>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

// typeid on a reference gives the object's run-time class, so a text field is not listed as a
// plain display object. __cxa_demangle allocates its result with malloc, hence std::free. If it
// fails, the mangled name is used. Only the part after the last "::" is kept: "engine::TextField"
// becomes "TextField".
std::string className(const DisplayObject& o) {
  const char* mangled = typeid(o).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Trailing zeros go first, then a bare point: 12.50 becomes "12.5" and 100.00 becomes "100". A
// tiny negative such as -0.001 prints as "-0.00", shrinks to "-0" and comes out as "0".
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// Escaping newlines keeps each object on one line of the dump; other control characters pass
// through unchanged.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\')
      out += '\\', out += c;
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out + '"';
}

// The box around `o` on the screen: after every parent's move, scale and rotation, so a script
// taps a button at its centre. The stage is the screen itself.
Rect stageBounds(const DisplayObject& o) {
  if (const auto* s = dynamic_cast<const Stage*>(&o); s && !o.parent())
    return {0, 0, s->stageWidth(), s->stageHeight()};
  return o.getBounds(nullptr);
}

void dumpInto(const DisplayObject& o, int depth, std::string& out) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
  const Rect b = stageBounds(o);
  // Appended piece by piece: one long chain of + trips a false -Wrestrict in GCC 12.
  out += className(o);
  out += " name=";
  out += quoted(o.name());
  out += " x=";
  out += number(b.x);
  out += " y=";
  out += number(b.y);
  out += " width=";
  out += number(b.width);
  out += " height=";
  out += number(b.height);
  out += o.visible() ? " visible=true" : " visible=false";
  out += " texture=";
  out += quoted(o.textureName());
  if (const auto* t = dynamic_cast<const TextField*>(&o)) {
    out += " text=";
    out += quoted(t->text());
  }
  out += '\n';
  if (const DisplayObjectContainer* c = o.asContainer())
    for (const auto& child : c->children()) dumpInto(*child, depth + 1, out);
}

}  // namespace

std::string HeadlessTree::dump(const DisplayObject& root) {
  std::string out;
  dumpInto(root, 0, out);
  return out;
}

bool HeadlessTree::write(const DisplayObject& root, const std::string& path) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (f) f << dump(root);
  if (!f) {
    Log::write("tree: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace engine
