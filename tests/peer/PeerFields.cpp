/*
 * Describes the fields of client requests as named offsets and uses that one description to decode
 * a packet into values and to encode values into a packet. layoutOf() builds the table for a
 * request number on each call, with a Cursor that turns the order of the fields into offsets.
 * Because both directions share the table, encoding what was decoded reproduces a packet unless it
 * holds bytes outside its fields.
 */
#include "peer/PeerFields.h"

#include "peer/PeerLayouts.h"

namespace peer {
namespace {

enum class Kind { I16, I32, Text };

// One entry of a layout. The offset counts from the start of the packet, header included, and the
// name is the key in Fields, so it has to be unique within a request.
struct Field {
  std::string name;
  size_t offset;
  Kind kind;
  size_t units = 0;  // text width in UTF-16 units
};

using Layout = std::vector<Field>;

// Builds a layout as the server reads it: fields one after the other from an offset.
class Cursor {
 public:
  // Keeps a reference to the layout, which must outlive the cursor.
  Cursor(Layout& out, size_t at) : out_(out), at_(at) {}
  Cursor& i16(const std::string& name) { return put(name, Kind::I16, 2); }
  Cursor& i32(const std::string& name) { return put(name, Kind::I32, 4); }
  Cursor& text(const std::string& name, size_t units) {
    out_.push_back({name, at_, Kind::Text, units});
    // A unit is two bytes, so a text of 20 units moves the next field on by 40.
    at_ += 2 * units;
    return *this;
  }
  size_t at() const { return at_; }

 private:
  Cursor& put(const std::string& name, Kind kind, size_t width) {
    out_.push_back({name, at_, kind});
    at_ += width;
    return *this;
  }
  Layout& out_;
  size_t at_;
};

// Puts the index into the name, as in "crew[3].slot", so that repeated rows do not overwrite each
// other in the map.
std::string row(const char* table, int i, const char* field) {
  return std::string(table) + "[" + std::to_string(i) + "]." + field;
}

// Adds 14 bytes: one 32-bit id and five 16-bit values. Used for the car list of request 11 and the
// single car in request 20.
void carRow(Cursor& c, const std::string& prefix) {
  c.i32(prefix + "id").i16(prefix + "model").i16(prefix + "level").i16(prefix + "exp");
  c.i16(prefix + "expNeeded").i16(prefix + "enchant");
}

// The order of the calls is the wire format: moving, adding or dropping a field shifts all that
// follow it in the same request.
Layout layoutOf(int32_t request) {
  Layout l;
  // Fields start after three 16-bit header values: size, number and version.
  Cursor c(l, 6);
  // Requests that open with the login token.
  auto withToken = [&c] { c.text("token", kTokenUnits); };
  switch (request) {
    case 2:
      c.text("account", 40).text("pushToken", 256).i16("platform");
      break;
    case 34:
      c.text("previousAccount", 40).text("newAccount", 40).text("pushToken", 256).i16("platform");
      // This request carries its token at the end, so it cannot use withToken().
      c.text("token", kTokenUnits);
      break;
    case 21:
      withToken();
      c.text("account", 40);
      break;
    case 22:
      withToken();
      c.text("picture", 150).text("name", 20);
      break;
    case 9:
      withToken();
      c.i32("reserved").text("nickname", 20).i32("coins").i32("diamonds").i16("stage").i16("lastUnlocked");
      c.i32("car").i32("driver").i32("assistant").i32("pet").i16("autoDrive").i16("invites").i16("tutorial");
      c.i16("lastOpenLock");
      break;
    case 10:
      withToken();
      for (int i = 0; i < 5; ++i) c.i16("key[" + std::to_string(i) + "]");
      c.i16("extraKeys");
      break;
    case 11:
      withToken();
      // The empty field name leaves a prefix such as "car[3].", which carRow() completes.
      for (int i = 0; i < 13; ++i) carRow(c, row("car", i, ""));
      break;
    case 12:
    case 13:
      // Ten rows of 10 bytes each follow the token, in the same form for both requests.
      withToken();
      for (int i = 0; i < 10; ++i) {
        c.i32(row("crew", i, "id")).i16(row("crew", i, "slot")).i16(row("crew", i, "kind"));
        c.i16(row("crew", i, "enchant"));
      }
      break;
    case 14:
      withToken();
      for (int i = 0; i < 11; ++i) c.i32(row("pet", i, "id")).i16(row("pet", i, "slot")).i16(row("pet", i, "enchant"));
      break;
    case 15:
      withToken();
      for (int i = 0; i < 12; ++i) c.i32(row("item", i, "number")).i16(row("item", i, "level"));
      break;
    case 16:
      withToken();
      for (int i = 0; i < 7; ++i) c.i32("unused[" + std::to_string(i) + "]");
      break;
    case 17:
    case 32:
      withToken();
      break;
    case 20:
      withToken();
      c.i32("coins").i32("diamonds").i16("stage").i16("lastUnlocked").i32("car").i32("driver").i32("assistant");
      c.i32("pet").i16("autoDrive").i16("tutorial");
      carRow(c, "curCar.");
      c.i32("clearTime").i16("clearStars").i32("gainCoin").i16("stageNumber").i16("stageLevel").i32("bankLeft");
      c.i16("stars").i16("reserved");
      break;
    case 26:
      withToken();
      for (int i = 0; i < 20; ++i) c.i16("diamond[" + std::to_string(i) + "]");
      break;
    case 4:
    case 5:
    case 18:
      withToken();
      // With a token of 24 units this lies at 6 + 48 = 54, the offset at which the server's
      // default answers to 4 and 5 read it.
      c.i16("page");
      break;
    case 33:
      withToken();
      c.i32("event").i32("result");
      break;
    default:
      // An empty layout means that the fields are not described, as for 19 and 25, and the server
      // then skips its re-encoding check.
      return {};
  }
  return l;
}

// A field that does not fit wholly inside the packet reads as 0, so short packets can still be
// decoded.
int32_t readLe(const std::vector<uint8_t>& b, size_t at, size_t width) {
  if (at + width > b.size()) return 0;
  uint32_t v = 0;
  for (size_t i = 0; i < width; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  // Two-byte values are sign-extended: FF FF gives -1, not 65535.
  return width == 2 ? static_cast<int16_t>(v) : static_cast<int32_t>(v);
}

// Bytes that would fall past the end of the buffer are dropped; the buffer does not grow.
void putLe(Bytes& b, size_t at, int32_t v, size_t width) {
  for (size_t i = 0; i < width && at + i < b.size(); ++i)
    b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

}  // namespace

bool hasFieldLayout(int32_t request) { return !layoutOf(request).empty(); }

size_t layoutEnd(int32_t request) {
  const Layout l = layoutOf(request);
  if (l.empty()) return 0;
  // The cursor only moves forward, so the last field added is also the one that ends furthest on.
  const Field& last = l.back();
  const size_t width = last.kind == Kind::Text ? 2 * last.units : (last.kind == Kind::I16 ? 2 : 4);
  return last.offset + width;
}

// Sets either the text or the number of each value, according to the field's kind. Without a
// layout the result is empty.
Fields decodeFields(const PeerRequest& request) {
  Fields out;
  for (const Field& f : layoutOf(request.number)) {
    FieldValue v;
    if (f.kind == Kind::Text) {
      v.text = request.text(f.offset, f.units);
    } else {
      v.number = readLe(request.bytes, f.offset, f.kind == Kind::I16 ? 2 : 4);
    }
    out[f.name] = v;
  }
  return out;
}

Bytes encodeRequest(int32_t request, int32_t version, const Fields& fields) {
  // Starts zeroed at the full request size, so gaps, missing fields and the unused end of a text
  // stay zero.
  Bytes b(requestSize(request), 0);
  putLe(b, 0, static_cast<int32_t>(b.size()), 2);
  putLe(b, 2, request, 2);
  putLe(b, 4, version, 2);
  for (const Field& f : layoutOf(request)) {
    const auto it = fields.find(f.name);
    // A missing field is no error, and names in `fields` that the layout lacks are ignored.
    if (it == fields.end()) continue;
    if (f.kind == Kind::Text) {
      const std::u16string units = encodeUtf16(it->second.text);
      // Longer text is cut to the width of its field so that it cannot run into the next one.
      for (size_t i = 0; i < f.units && i < units.size(); ++i) putLe(b, f.offset + 2 * i, units[i], 2);
    } else {
      putLe(b, f.offset, it->second.number, f.kind == Kind::I16 ? 2 : 4);
    }
  }
  return b;
}

}  // namespace peer
