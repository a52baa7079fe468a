/*
 * Talks to the X server over the connection Qt holds, through libxcb functions looked up by name
 * at run time. Connection::open pairs that connection with the function table, and its other
 * methods use both unchecked, so a caller must see ok() first. Methods that read from the server
 * wait for a reply, copy what they need and free it; set, remove and map only queue a request,
 * which flush() sends. The functions at the end need no connection: they pick fields out of native
 * events by byte offset. watchInput and inputIn belong together, the first returning the opcode by
 * which the second knows XInput's events.
 */
#include "util/XConnection.h"

#ifdef QV_HAS_X11_CONNECTION

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <iterator>
#include <sys/uio.h>
#include <type_traits>
#include <utility>

namespace x11 {

// The libxcb functions in use, with hand-written copies of the types they pass. Replies are read
// in place, so field order and widths must match the X protocol's byte layout exactly; a struct
// may stop after the last field that is read, since libxcb allocates the whole reply.
struct Calls {
  // Names a sent request by its sequence number, to fetch its reply or error later. Passed by
  // value, so it must keep libxcb's size.
  struct Cookie {
    unsigned int sequence;
  };
  // Returned by value, so unlike the replies it has to have every field of libxcb's type, even
  // those not read here.
  struct RootsIterator {
    const uint32_t *screen; // a screen begins with its root window
    int rem;
    int index;
  };
  struct AtomReply {
    uint8_t responseType, pad0;
    uint16_t sequence;
    uint32_t length;
    uint32_t atom;
  };
  // Cut short after `parent`. queryTreeChildren and its length read further into the reply, so
  // they must be given the pointer libxcb returned, never a copy of this struct.
  struct TreeReply {
    uint8_t responseType, pad0;
    uint16_t sequence;
    uint32_t length;
    uint32_t root, parent;
  };
  Cookie (*changeProperty)(xcb_connection_t *, uint8_t, uint32_t, uint32_t, uint32_t, uint8_t, uint32_t,
                           const void *) = nullptr;
  Cookie (*deleteProperty)(xcb_connection_t *, uint32_t, uint32_t) = nullptr;
  Cookie (*internAtom)(xcb_connection_t *, uint8_t, uint16_t, const char *) = nullptr;
  AtomReply *(*internAtomReply)(xcb_connection_t *, Cookie, void **) = nullptr;
  Cookie (*getProperty)(xcb_connection_t *, uint8_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) = nullptr;
  void *(*getPropertyReply)(xcb_connection_t *, Cookie, void **) = nullptr;
  void *(*getPropertyValue)(const void *) = nullptr;
  int (*getPropertyValueLength)(const void *) = nullptr;
  const void *(*getSetup)(xcb_connection_t *) = nullptr;
  RootsIterator (*setupRootsIterator)(const void *) = nullptr;
  int (*flush)(xcb_connection_t *) = nullptr;
  Cookie (*sendEvent)(xcb_connection_t *, uint8_t, uint32_t, uint32_t, const char *) = nullptr;
  Cookie (*queryTree)(xcb_connection_t *, uint32_t) = nullptr;
  TreeReply *(*queryTreeReply)(xcb_connection_t *, Cookie, void **) = nullptr;
  const uint32_t *(*queryTreeChildren)(const TreeReply *) = nullptr;
  int (*queryTreeChildrenLength)(const TreeReply *) = nullptr;
  struct PointerReply {
    uint8_t responseType, sameScreen;
    uint16_t sequence;
    uint32_t length;
    uint32_t root, child;
    int16_t rootX, rootY, winX, winY;
    uint16_t mask;
  };
  Cookie (*queryPointer)(xcb_connection_t *, uint32_t) = nullptr;
  PointerReply *(*queryPointerReply)(xcb_connection_t *, Cookie, void **) = nullptr;
  Cookie (*mapWindow)(xcb_connection_t *, uint32_t) = nullptr;
  struct KeymapReply {
    uint8_t responseType, pad0;
    uint16_t sequence;
    uint32_t length;
    uint8_t keys[32]; // a bit per key code
  };
  // Must stay exactly 32 bytes, padding included: otherKeyHeld finds the key codes by stepping one
  // whole struct past the start.
  struct ModifierMappingReply {
    uint8_t responseType, keycodesPerModifier;
    uint16_t sequence;
    uint32_t length;
    uint8_t pad0[24];
    // then the key codes of the eight modifiers, keycodesPerModifier each
  };
  Cookie (*queryKeymap)(xcb_connection_t *) = nullptr;
  KeymapReply *(*queryKeymapReply)(xcb_connection_t *, Cookie, void **) = nullptr;
  Cookie (*getModifierMapping)(xcb_connection_t *) = nullptr;
  ModifierMappingReply *(*getModifierMappingReply)(xcb_connection_t *, Cookie, void **) = nullptr;
  struct GeometryReply {
    uint8_t responseType, depth;
    uint16_t sequence;
    uint32_t length;
    uint32_t root;
    int16_t x, y;
    uint16_t width, height, borderWidth;
  };
  Cookie (*getGeometry)(xcb_connection_t *, uint32_t) = nullptr;
  GeometryReply *(*getGeometryReply)(xcb_connection_t *, Cookie, void **) = nullptr;
  struct TranslateReply {
    uint8_t responseType, sameScreen;
    uint16_t sequence;
    uint32_t length;
    uint32_t child;
    int16_t x, y;
  };
  Cookie (*translateCoordinates)(xcb_connection_t *, uint32_t, uint32_t, int16_t, int16_t) = nullptr;
  TranslateReply *(*translateCoordinatesReply)(xcb_connection_t *, Cookie, void **) = nullptr;
  // The fields before mapState are there to put it at its place, byte 26 of the reply.
  struct AttributesReply {
    uint8_t responseType, backingStore;
    uint16_t sequence;
    uint32_t length;
    uint32_t visual;
    uint16_t windowClass;
    uint8_t bitGravity, winGravity;
    uint32_t backingPlanes, backingPixel;
    uint8_t saveUnder, mapIsInstalled, mapState, overrideRedirect;
  };
  Cookie (*getWindowAttributes)(xcb_connection_t *, uint32_t) = nullptr;
  AttributesReply *(*getWindowAttributesReply)(xcb_connection_t *, Cookie, void **) = nullptr;
  struct ExtensionReply {
    uint8_t responseType, pad0;
    uint16_t sequence;
    uint32_t length;
    uint8_t present, majorOpcode, firstEvent, firstError;
  };
  Cookie (*queryExtension)(xcb_connection_t *, uint16_t, const char *) = nullptr;
  ExtensionReply *(*queryExtensionReply)(xcb_connection_t *, Cookie, void **) = nullptr;
  // A request of an extension libxcb itself does not spell (xcbext.h).
  struct ProtocolRequest {
    size_t count;
    void *ext;
    uint8_t opcode, isVoid;
  };
  unsigned int (*sendRequest)(xcb_connection_t *, int, struct iovec *, const ProtocolRequest *) = nullptr;
  // Waits until the server has dealt with a checked request that has no reply; null means it
  // succeeded, else the error is the caller's to free.
  void *(*requestCheck)(xcb_connection_t *, Cookie) = nullptr;

  // The shared table, or null when even one function is missing, so that no method has to test a
  // pointer before calling it. The lookup runs once, at the first call, and its outcome stands for
  // the rest of the run.
  static const Calls *get() {
    static const Calls calls = [] {
      Calls x;
      // RTLD_NOLOAD gives a handle only if the library is already in the process. The handle is
      // not closed, which keeps the library loaded for as long as the pointers may be used.
      if (void *lib = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD)) {
        // Takes the function's type from the field it fills, so the field's declaration is the
        // only place that states the signature. A name the library lacks leaves null, which the
        // completeness test below catches.
        auto sym = [lib](const char *name, auto &fn) {
          fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
        };
        sym("xcb_change_property", x.changeProperty);
        sym("xcb_delete_property", x.deleteProperty);
        sym("xcb_intern_atom", x.internAtom);
        sym("xcb_intern_atom_reply", x.internAtomReply);
        sym("xcb_get_property", x.getProperty);
        sym("xcb_get_property_reply", x.getPropertyReply);
        sym("xcb_get_property_value", x.getPropertyValue);
        sym("xcb_get_property_value_length", x.getPropertyValueLength);
        sym("xcb_get_setup", x.getSetup);
        sym("xcb_setup_roots_iterator", x.setupRootsIterator);
        sym("xcb_flush", x.flush);
        sym("xcb_send_event", x.sendEvent);
        sym("xcb_query_tree", x.queryTree);
        sym("xcb_query_tree_reply", x.queryTreeReply);
        sym("xcb_query_tree_children", x.queryTreeChildren);
        sym("xcb_query_tree_children_length", x.queryTreeChildrenLength);
        sym("xcb_query_pointer", x.queryPointer);
        sym("xcb_query_pointer_reply", x.queryPointerReply);
        sym("xcb_map_window", x.mapWindow);
        sym("xcb_query_keymap", x.queryKeymap);
        sym("xcb_query_keymap_reply", x.queryKeymapReply);
        sym("xcb_get_modifier_mapping", x.getModifierMapping);
        sym("xcb_get_modifier_mapping_reply", x.getModifierMappingReply);
        sym("xcb_get_geometry", x.getGeometry);
        sym("xcb_get_geometry_reply", x.getGeometryReply);
        sym("xcb_translate_coordinates", x.translateCoordinates);
        sym("xcb_translate_coordinates_reply", x.translateCoordinatesReply);
        sym("xcb_get_window_attributes", x.getWindowAttributes);
        sym("xcb_get_window_attributes_reply", x.getWindowAttributesReply);
        sym("xcb_query_extension", x.queryExtension);
        sym("xcb_query_extension_reply", x.queryExtensionReply);
        sym("xcb_send_request", x.sendRequest);
        sym("xcb_request_check", x.requestCheck);
      }
      return x;
    }();
    const bool complete = calls.changeProperty && calls.deleteProperty && calls.internAtom && calls.internAtomReply &&
                          calls.getProperty && calls.getPropertyReply && calls.getPropertyValue &&
                          calls.getPropertyValueLength && calls.getSetup && calls.setupRootsIterator && calls.flush &&
                          calls.sendEvent && calls.queryTree && calls.queryTreeReply && calls.queryTreeChildren &&
                          calls.queryTreeChildrenLength && calls.queryPointer && calls.queryPointerReply &&
                          calls.mapWindow && calls.queryKeymap && calls.queryKeymapReply && calls.getModifierMapping &&
                          calls.getModifierMappingReply && calls.getGeometry && calls.getGeometryReply &&
                          calls.translateCoordinates && calls.translateCoordinatesReply && calls.getWindowAttributes &&
                          calls.getWindowAttributesReply && calls.queryExtension && calls.queryExtensionReply &&
                          calls.sendRequest && calls.requestCheck;
    return complete ? &calls : nullptr;
  }
};

namespace {
constexpr uint8_t kPropModeReplace = 0;
}

// Tests the platform before Calls::get, whose single lookup would otherwise run, and be remembered
// as failed, in a program where Qt has not loaded libxcb. The connection stays Qt's: it is not
// closed here, and a Connection can be copied freely.
Connection Connection::open() {
  Connection out;
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return out;
  auto *app = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  out.xcb = Calls::get();
  // `c` is set only when the function table is complete too, so ok() can judge by `c` alone.
  out.c = app && out.xcb ? app->connection() : nullptr;
  return out;
}

// Interns the name: the 0 passed for only-if-exists has the server create an atom it does not know
// yet. Each call waits for the server, and 0, which is no valid atom, means that it failed.
uint32_t Connection::atom(const char *name) const {
  Calls::AtomReply *reply =
      xcb->internAtomReply(c, xcb->internAtom(c, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr);
  const uint32_t a = reply ? reply->atom : 0;
  std::free(reply);
  return a;
}

// The root of the first screen, read from the setup data libxcb received when it connected, so it
// costs no exchange with the server.
uint32_t Connection::root() const {
  const Calls::RootsIterator it = xcb->setupRootsIterator(xcb->getSetup(c));
  return it.screen ? it.screen[0] : 0;
}

// Accepts a property of any type and leaves it in place. A property that is not set gives an empty
// array, as a failed request does, so callers cannot tell the two apart.
QByteArray Connection::property(uint32_t window, uint32_t property) const {
  // The length is counted in units of four bytes: 1024 reads at most 4096 bytes, and a longer
  // value is cut there.
  void *reply = xcb->getPropertyReply(c, xcb->getProperty(c, 0, window, property, kAtomAny, 0, 1024), nullptr);
  if (!reply)
    return {};
  // QByteArray copies the bytes, so the reply can be freed before returning. The length function
  // counts bytes, whatever the property's format.
  const QByteArray out(static_cast<const char *>(xcb->getPropertyValue(reply)), xcb->getPropertyValueLength(reply));
  std::free(reply);
  return out;
}

// Fewer than four bytes, as from an unset property or an unknown window, give `missing`. Of a
// longer property the first item is returned.
uint32_t Connection::cardinal(uint32_t window, uint32_t property, uint32_t missing) const {
  const QByteArray v = this->property(window, property);
  return v.size() >= 4 ? *reinterpret_cast<const uint32_t *>(v.constData()) : missing;
}

// Replaces the whole old value. `items` counts units of `format` bits, not bytes: two atoms are
// format 32 and 2 items, 8 bytes of data. The request waits in libxcb's buffer until flush() or a
// call that needs a reply sends it.
void Connection::set(uint32_t window, uint32_t property, uint32_t type, uint8_t format, const void *data,
                     uint32_t items) const {
  xcb->changeProperty(c, kPropModeReplace, window, property, type, format, items, data);
}

void Connection::remove(uint32_t window, uint32_t property) const {
  xcb->deleteProperty(c, window, property);
}

// Takes at most five items, the room a client message has in format 32; the items not given stay
// 0. Flushes by itself, so requests queued before it go out too.
void Connection::ask(uint32_t window, uint32_t type, std::initializer_list<uint32_t> data) const {
  // Laid out as the 32 bytes of an X event, which is what xcb_send_event reads from the pointer.
  struct {
    uint8_t responseType, format;
    uint16_t sequence;
    uint32_t window, type;
    uint32_t data[5];
  } message{};
  message.responseType = 33; // a client message
  message.format = 32;
  message.window = window;
  message.type = type;
  int i = 0;
  for (uint32_t d : data)
    message.data[i++] = d;
  // An event sent to the root reaches the clients that selected one of these masks there; a window
  // manager holds the redirect one, which the server grants to one client at a time.
  constexpr uint32_t kSubstructureNotify = 1u << 19, kSubstructureRedirect = 1u << 20;
  xcb->sendEvent(c, 0, root(), kSubstructureNotify | kSubstructureRedirect, reinterpret_cast<const char *>(&message));
  xcb->flush(c);
}

// Climbs from parent to parent, one exchange with the server a step, until the parent is the root.
// With a client in a holder in a frame, the parents are holder, frame, root, and the third step
// returns the frame. Asked about the root itself it gives 0, the root having no parent.
uint32_t Connection::topLevelOf(uint32_t window) const {
  const uint32_t top = root();
  // A frame is a few windows deep at most.
  for (int depth = 0; window && depth < 8; ++depth) {
    Calls::TreeReply *reply = xcb->queryTreeReply(c, xcb->queryTree(c, window), nullptr);
    if (!reply)
      return 0;
    const uint32_t parent = reply->parent;
    std::free(reply);
    if (parent == top)
      return window;
    window = parent;
  }
  return 0;
}

// Covers windows of every client, unmapped ones and those no window manager handles included. An
// empty list also stands for a failed request.
QList<uint32_t> Connection::stackedTopLevels() const {
  QList<uint32_t> out;
  Calls::TreeReply *reply = xcb->queryTreeReply(c, xcb->queryTree(c, root()), nullptr);
  if (!reply)
    return out;
  const uint32_t *children = xcb->queryTreeChildren(reply);
  // Copied out before the reply is freed, as `children` points into it.
  out = QList<uint32_t>(children, children + xcb->queryTreeChildrenLength(reply));
  std::free(reply);
  return out;
}

void Connection::flush() const {
  xcb->flush(c);
}

// A failed request gives the default Pointer, which reads as nothing held and no window under the
// pointer.
Connection::Pointer Connection::pointer() const {
  Calls::PointerReply *reply = xcb->queryPointerReply(c, xcb->queryPointer(c, root()), nullptr);
  if (!reply)
    return {};
  constexpr uint16_t kButtonMasks = 0x1f00; // buttons 1 to 5
  // By the usual mapping Alt is Mod1 and Super is Mod4. A mask of 0x0108 has button 1 (0x0100) and
  // Mod1 (0x08): both `held` and `moveModifier` come out true.
  constexpr uint16_t kMod1 = 0x08, kMod4 = 0x40;
  const Pointer out{(reply->mask & kButtonMasks) != 0, reply->child, QPoint(reply->rootX, reply->rootY),
                    (reply->mask & (kMod1 | kMod4)) != 0};
  std::free(reply);
  return out;
}

// Asks whether the server has XInput, selects the raw events on the root and waits for the
// verdict. The server assigns the opcode when it starts, so it has to be asked for and handed on
// to inputIn.
uint8_t Connection::watchInput() const {
  constexpr char kName[] = "XInputExtension";
  // The name goes with its length, 15, without the closing zero.
  Calls::ExtensionReply *reply = xcb->queryExtensionReply(c, xcb->queryExtension(c, sizeof kName - 1, kName), nullptr);
  const uint8_t opcode = reply && reply->present ? reply->majorOpcode : 0;
  std::free(reply);
  if (!opcode)
    return 0;
  // XISelectEvents on the root for the master devices (Qt's own selection
  // there is for every device, a mask of its own, left as it is).
  constexpr uint8_t kSelectEvents = 46;
  constexpr uint16_t kAllMasterDevices = 1;
  // Each bit is 1 shifted by the event's number, the same 13, 15 and 16 that inputIn switches on.
  // Key releases are not asked for.
  constexpr uint32_t kRawKeyPress = 1u << 13, kRawButtonPress = 1u << 15, kRawButtonRelease = 1u << 16;
  // One mask for one device. `maskLength` counts units of four bytes, so 1 covers the single
  // 32-bit `mask`.
  struct {
    uint8_t major, minor;
    uint16_t length;
    uint32_t window;
    uint16_t masks, pad0;
    uint16_t device, maskLength;
    uint32_t mask;
  } request{
      0, kSelectEvents, 0, root(), 1, 0, kAllMasterDevices, 1, kRawKeyPress | kRawButtonPress | kRawButtonRelease};
  // libxcb writes the opcode and the length, and needs two free slots
  // before the request's parts.
  struct iovec parts[3] = {};
  parts[2].iov_base = &request;
  parts[2].iov_len = sizeof request;
  // One part, no extension record, no reply expected. Without an extension record libxcb writes
  // this opcode into the request's first byte and leaves the second, kSelectEvents, as set above.
  const Calls::ProtocolRequest header{1, nullptr, opcode, 1};
  constexpr int kChecked = 1;
  // The checked flag keeps an error back for requestCheck instead of putting it among the events
  // Qt reads. A sequence of 0 means that the request was not sent.
  const Calls::Cookie cookie{xcb->sendRequest(c, kChecked, parts + 2, &header)};
  // Checked here: a server that refuses it (no XInput 2 announced) tells
  // the program, not Qt.
  void *error = cookie.sequence ? xcb->requestCheck(c, cookie) : nullptr;
  const bool watched = cookie.sequence && !error;
  std::free(error);
  return watched ? opcode : 0;
}

// Only queued: it takes effect once flush() or a later call sends it.
void Connection::map(uint32_t window) const {
  xcb->mapWindow(c, window);
}

// Both windows are named by their own ids, not by their frames'. Flushes by itself.
void Connection::stackNextTo(uint32_t window, uint32_t sibling, bool above) const {
  // A synthetic configure request to the root (ICCCM 4.1.5): a real one
  // naming a sibling fails, the window's parent being the frame.
  struct {
    uint8_t responseType, stackMode;
    uint16_t sequence;
    uint32_t parent, window, sibling;
    int16_t x, y;
    uint16_t width, height, borderWidth, valueMask;
    uint8_t pad[4];
  } request{};
  // xcb_send_event takes 32 bytes from the pointer, so the struct must be no shorter.
  static_assert(sizeof(request) == 32);
  constexpr uint16_t kSibling = 0x20, kStackMode = 0x40;
  constexpr uint8_t kAbove = 0, kBelow = 1;
  request.responseType = 23; // a configure request
  request.stackMode = above ? kAbove : kBelow;
  request.parent = root();
  request.window = window;
  request.sibling = sibling;
  // Says which fields count: with only these two bits set, the zero position and size are ignored
  // and the window keeps its own.
  request.valueMask = kSibling | kStackMode;
  constexpr uint32_t kSubstructureNotify = 1u << 19, kSubstructureRedirect = 1u << 20;
  xcb->sendEvent(c, 0, root(), kSubstructureNotify | kSubstructureRedirect, reinterpret_cast<const char *>(&request));
  xcb->flush(c);
}

namespace {

// The window's map state (X's: unmapped, unviewable, viewable); none when
// unknown.
std::optional<uint8_t> mapStateOf(const Connection &x, uint32_t window) {
  Calls::AttributesReply *reply =
      x.xcb->getWindowAttributesReply(x.c, x.xcb->getWindowAttributes(x.c, window), nullptr);
  const std::optional<uint8_t> out = reply ? std::optional<uint8_t>(reply->mapState) : std::nullopt;
  std::free(reply);
  return out;
}

} // namespace

// An unknown state is an empty optional, which equals no value, so the answer is false. A mapped
// window in an unmapped frame is neither unmapped nor viewable; neither method is the other's
// opposite.
bool Connection::unmapped(uint32_t window) const {
  constexpr uint8_t kMapStateUnmapped = 0;
  return mapStateOf(*this, window) == kMapStateUnmapped;
}

bool Connection::viewable(uint32_t window) const {
  constexpr uint8_t kMapStateViewable = 2;
  return mapStateOf(*this, window) == kMapStateViewable;
}

// Needs both replies. The geometry's own x and y are relative to the parent, so the position comes
// from translating the window's corner (0, 0) to the root: a client at (4, 24) in a borderless
// frame at (100, 200) gives (104, 224).
std::optional<QRect> Connection::clientRect(uint32_t window) const {
  Calls::GeometryReply *size = xcb->getGeometryReply(c, xcb->getGeometry(c, window), nullptr);
  Calls::TranslateReply *origin =
      xcb->translateCoordinatesReply(c, xcb->translateCoordinates(c, window, root(), 0, 0), nullptr);
  std::optional<QRect> out;
  if (size && origin)
    out = QRect(origin->x, origin->y, size->width, size->height);
  std::free(size);
  std::free(origin);
  return out;
}

// The root's property names a window that the window manager owns, and that window carries the
// name. Without the property `wm` is 0 and no second window is asked about.
QString Connection::windowManagerName() const {
  const uint32_t wm = cardinal(root(), atom("_NET_SUPPORTING_WM_CHECK"), 0);
  return wm ? QString::fromUtf8(property(wm, atom("_NET_WM_NAME"))) : QString();
}

// Takes the server's bitmap of pressed keys, clears the bit of each key that serves as a modifier,
// and sees whether a bit is left. Lock keys mapped as modifiers are cleared too. False when either
// reply is missing.
bool Connection::otherKeyHeld() const {
  Calls::KeymapReply *keys = xcb->queryKeymapReply(c, xcb->queryKeymap(c), nullptr);
  Calls::ModifierMappingReply *modifiers = xcb->getModifierMappingReply(c, xcb->getModifierMapping(c), nullptr);
  bool held = false;
  if (keys && modifiers) {
    uint8_t down[32];
    std::memcpy(down, keys->keys, sizeof down);
    // The codes follow the fixed 32 bytes of the reply directly.
    const auto *codes = reinterpret_cast<const uint8_t *>(modifiers + 1);
    // Key code 50 is bit 2 of byte 6 (50 / 8 = 6, 50 % 8 = 2). Unused places in the table hold 0
    // and clear bit 0 of byte 0, which does no harm: X key codes begin at 8.
    for (int i = 0; i < 8 * modifiers->keycodesPerModifier; ++i)
      down[codes[i] / 8] &= static_cast<uint8_t>(~(1u << (codes[i] % 8)));
    held = std::any_of(std::begin(down), std::end(down), [](uint8_t bits) { return bits != 0; });
  }
  std::free(keys);
  std::free(modifiers);
  return held;
}

namespace {

// The first two 32-bit fields of an X event that Qt's xcb platform passes
// on, when its type is one of `types` (PropertyNotify: the window and the
// atom; MapNotify and ReparentNotify: the window told and the window;
// FocusIn and FocusOut: the window, then the mode; ClientMessage: the
// window and the message's type).
std::optional<std::pair<uint32_t, uint32_t>> eventFields(const QByteArray &eventType, const void *message,
                                                         std::initializer_list<uint8_t> types) {
  if (eventType != "xcb_generic_event_t" || !message)
    return std::nullopt;
  // The part these events share: four bytes of header, then the two fields at bytes 4 and 8. What
  // they mean depends on the type, so each caller interprets them.
  struct Event {
    uint8_t responseType, pad0;
    uint16_t sequence;
    uint32_t first, second;
  };
  const auto *e = static_cast<const Event *>(message);
  // The top bit marks an event sent by another client rather than made by the server. Masking it
  // lets both kinds match, such as the configure notices a window manager sends.
  if (std::find(types.begin(), types.end(), static_cast<uint8_t>(e->responseType & 0x7f)) == types.end())
    return std::nullopt;
  return std::make_pair(e->first, e->second);
}

} // namespace

// Reports a property's deletion as well as a new value, without telling which: the caller has to
// read the property again.
std::optional<PropertyChange> propertyChangeIn(const QByteArray &eventType, const void *message) {
  constexpr uint8_t kPropertyNotify = 28;
  const auto fields = eventFields(eventType, message, {kPropertyNotify});
  if (!fields)
    return std::nullopt;
  return PropertyChange{fields->first, fields->second};
}

std::optional<uint32_t> unmapIn(const QByteArray &eventType, const void *message) {
  constexpr uint8_t kUnmapNotify = 18;
  const auto fields = eventFields(eventType, message, {kUnmapNotify});
  if (!fields)
    return std::nullopt;
  // The second field is the window unmapped. The first is the window the event was selected on,
  // which is the parent when its children are being watched.
  return fields->second;
}

std::optional<uint32_t> mapIn(const QByteArray &eventType, const void *message) {
  constexpr uint8_t kMapNotify = 19;
  const auto fields = eventFields(eventType, message, {kMapNotify});
  if (!fields)
    return std::nullopt;
  return fields->second;
}

// Gives just the window, not its new place or size; the event has those further on, and
// Connection::clientRect can ask the server for them.
std::optional<uint32_t> configureIn(const QByteArray &eventType, const void *message) {
  constexpr uint8_t kConfigureNotify = 22;
  const auto fields = eventFields(eventType, message, {kConfigureNotify});
  if (!fields)
    return std::nullopt;
  return fields->second;
}

// Knows two shapes of event: the core button press, with its time at byte 4, and XInput's generic
// event, with the extension's opcode at byte 1, its own type at byte 8, the time at 12 and the
// detail at 16. With an `opcode` of 0, as watchInput returns on failure, only the core press is
// recognised.
std::optional<Input> inputIn(const QByteArray &eventType, const void *message, uint8_t opcode) {
  if (eventType != "xcb_generic_event_t" || !message)
    return std::nullopt;
  constexpr uint8_t kButtonPress = 4, kGenericEvent = 35;
  const auto *bytes = static_cast<const uint8_t *>(message);
  // Copies the four bytes out, so the read depends on neither the alignment nor the declared type
  // of the event.
  const auto at = [bytes](int offset) {
    uint32_t v = 0;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
  };
  const uint8_t type = bytes[0] & 0x7f;
  // The core press Qt asks for where it has no XInput 2.
  if (type == kButtonPress)
    return Input{Input::PressInProgram, at(4)};
  // Other extensions use the generic event too, with numbers of their own, so the opcode has to
  // match before the type at byte 8 means anything.
  if (type != kGenericEvent || !opcode || bytes[1] != opcode)
    return std::nullopt;
  uint16_t xiType = 0;
  std::memcpy(&xiType, bytes + 8, sizeof xiType);
  constexpr uint16_t kXiButtonPress = 4, kRawKeyPress = 13, kRawButtonPress = 15, kRawButtonRelease = 16;
  const uint32_t time = at(12), detail = at(16);
  // The pointer's buttons, not the wheel's steps (buttons 4 to 7).
  const bool button = detail >= 1 && detail <= 3;
  switch (xiType) {
  // A press delivered to a window, not a raw one: it counts whatever the button, wheel steps
  // included, as the core press above does.
  case kXiButtonPress:
    return Input{Input::PressInProgram, time};
  case kRawKeyPress:
    return Input{Input::KeyDown, time};
  case kRawButtonPress:
    return button ? std::optional<Input>(Input{Input::ButtonDown, time}) : std::nullopt;
  case kRawButtonRelease:
    return button ? std::optional<Input>(Input{Input::ButtonUp, time}) : std::nullopt;
  default:
    return std::nullopt;
  }
}

// Handles two layouts: focus events keep their detail in byte 1, while a client message has its
// format there and its first data item at byte 12. The focus mode is not looked at, so changes
// caused by a keyboard grab are reported as well.
std::optional<uint32_t> keyboardChangeIn(const QByteArray &eventType, const void *message, uint32_t wmProtocols,
                                         uint32_t wmTakeFocus) {
  constexpr uint8_t kFocusIn = 9, kFocusOut = 10, kClientMessage = 33, kNotifyPointer = 5;
  const auto fields = eventFields(eventType, message, {kFocusIn, kFocusOut, kClientMessage});
  if (!fields)
    return std::nullopt;
  const auto *bytes = static_cast<const uint8_t *>(message);
  if ((bytes[0] & 0x7f) != kClientMessage)
    return bytes[1] == kNotifyPointer ? std::nullopt : std::optional<uint32_t>(fields->first);
  uint32_t protocol = 0;
  std::memcpy(&protocol, bytes + 12, sizeof protocol);
  // The message type alone is not enough: WM_PROTOCOLS messages also carry other requests, such as
  // the one to close the window, told apart by the first data item.
  return fields->second == wmProtocols && protocol == wmTakeFocus ? std::optional<uint32_t>(fields->first)
                                                                  : std::nullopt;
}

std::optional<uint32_t> reparentOrMapIn(const QByteArray &eventType, const void *message) {
  constexpr uint8_t kMapNotify = 19, kReparentNotify = 21;
  const auto fields = eventFields(eventType, message, {kMapNotify, kReparentNotify});
  if (!fields)
    return std::nullopt;
  // In a reparent event, too, the second field is the window that moved; its new parent comes
  // after it and is not returned.
  return fields->second;
}

} // namespace x11

#endif
