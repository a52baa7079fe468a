// Picture flips and rotations, in bands of rows or columns shared out
// between several threads.
#include "util/plain/FnctsImage.h"
#include "util/plain/FnctsPlain.h"
#include "util/plain/Guarded.h"
#include "util/plain/ImagesTesting.h"

#include <QColorSpace>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace Fncts {
namespace {

// A pixel of N bytes, copied as a whole (24- and 128-bit formats).
template <int N> struct Bytes { uchar b[N]; };
template <int N> struct PixelOf { using type = Bytes<N>; };
template <> struct PixelOf<1> { using type = quint8; };
template <> struct PixelOf<2> { using type = quint16; };
template <> struct PixelOf<4> { using type = quint32; };
template <> struct PixelOf<8> { using type = quint64; };

// Pictures below this many pixels are done on the calling thread alone.
constexpr qint64 kThreadedPixels = qint64(1) << 16;
// Columns per step of a quarter turn, rows per step of the other operations.
constexpr int kColumnBand = 64;
constexpr int kRowBand = 16;

std::function<void()> &turnBandHook() {
  static std::function<void()> hook;
  return hook;
}

int machineThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return std::clamp(int(n), 1, 16);
}

// Runs work(first, end) over [0, units) in steps of `step` units, the steps
// taken in turn by up to `threads` threads, the calling one among them.
// Before each step, stop() may end the whole run. afterStep(count) runs
// after each finished step. False when a stop was seen or a step failed:
// the output is then incomplete.
template <typename Stop, typename Work, typename After>
bool inSteps(int units, int step, int threads, Stop &&stop, Work &&work, After &&afterStep) {
  std::atomic<int> next{0};
  std::atomic<bool> abandoned{false};
  auto run = [&] {
    if (!Guarded("Fncts picture band", [&] {
          for (;;) {
            if (abandoned.load(std::memory_order_relaxed))
              return;
            if (stop()) {
              abandoned = true;
              return;
            }
            const int first = next.fetch_add(step);
            if (first >= units)
              return;
            const int end = std::min(units, first + step);
            work(first, end);
            afterStep(end - first);
          }
        }))
      abandoned = true;
  };
  std::vector<std::thread> helpers;
  const int wanted = std::min(threads, (units + step - 1) / step) - 1;
  helpers.reserve(size_t(std::max(0, wanted)));
  for (int i = 0; i < wanted; ++i) {
    // A thread the system refuses leaves its share to the others.
    if (!Guarded("Fncts picture thread", [&] { helpers.emplace_back(run); }))
      break;
  }
  run();
  for (std::thread &t : helpers)
    t.join();
  return !abandoned;
}

int threadsFor(const QImage &img) {
  return qint64(img.width()) * img.height() >= kThreadedPixels ? machineThreads() : 1;
}

// A picture of w x h in the source's own pixel format, colour table and
// colour space: what Qt's own transforms give.
QImage blankLike(const QImage &src, int w, int h) {
  QImage out(w, h, src.format());
  if (out.isNull())
    return out;
  if (src.colorCount() > 0)
    out.setColorTable(src.colorTable());
  if (src.colorSpace().isValid())
    out.setColorSpace(src.colorSpace());
  return out;
}

// One-bit pixels: the first pixel of a byte is its high bit (Mono) or its
// low bit (MonoLSB).
struct Bits {
  bool lsb;
  int get(const uchar *row, int x) const {
    return lsb ? (row[x >> 3] >> (x & 7)) & 1 : (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
  void set(uchar *row, int x, int v) const {
    const uchar mask = uchar(lsb ? 1u << (x & 7) : 0x80u >> (x & 7));
    row[x >> 3] = v ? uchar(row[x >> 3] | mask) : uchar(row[x >> 3] & ~mask);
  }
};

// The kernels: each writes only the output rows of its band, so bands run
// side by side.
struct Planes {
  const uchar *src;
  qsizetype sbpl;
  uchar *dst;
  qsizetype dbpl;
  int w, h; // the source's size
  const uchar *srcRow(int y) const { return src + qsizetype(y) * sbpl; }
  uchar *dstRow(int y) const { return dst + qsizetype(y) * dbpl; }
};

// Source columns [k0, k1) become output rows k (clockwise, bottom of the
// column first) or W-1-k (counter-clockwise, top first). The band is walked
// in tiles a few rows high, so every output row is written in runs and the
// source rows of a tile stay in the cache.
template <typename P> void quarterColumnPart(const Planes &p, bool clockwise, int k, int y0, int y1) {
  P *out = reinterpret_cast<P *>(p.dstRow(clockwise ? k : p.w - 1 - k));
  const uchar *s = p.srcRow(y0) + qsizetype(k) * qsizetype(sizeof(P));
  if (clockwise) {
    P *o = out + (p.h - 1 - y0);
    for (int y = y0; y < y1; ++y, s += p.sbpl)
      *o-- = *reinterpret_cast<const P *>(s);
  } else {
    P *o = out + y0;
    for (int y = y0; y < y1; ++y, s += p.sbpl)
      *o++ = *reinterpret_cast<const P *>(s);
  }
}

template <typename P> void quarterBand(const Planes &p, bool clockwise, int k0, int k1) {
  constexpr int kTile = 16;
  for (int y0 = 0; y0 < p.h; y0 += kTile) {
    const int y1 = std::min(p.h, y0 + kTile);
    for (int k = k0; k < k1; ++k)
      quarterColumnPart<P>(p, clockwise, k, y0, y1);
  }
}

#if defined(__SSE2__)
// 32-bit pixels, the photos' form: 4 x 4 blocks turned in registers.
template <> void quarterBand<quint32>(const Planes &p, bool clockwise, int k0, int k1) {
  const int h4 = p.h & ~3, k4 = k0 + ((k1 - k0) & ~3);
  for (int y = 0; y < h4; y += 4) {
    // In the order the output row holds them: bottom row first clockwise.
    const uchar *r0 = p.srcRow(clockwise ? y + 3 : y), *r1 = p.srcRow(clockwise ? y + 2 : y + 1),
                *r2 = p.srcRow(clockwise ? y + 1 : y + 2), *r3 = p.srcRow(clockwise ? y : y + 3);
    const qsizetype at = qsizetype(clockwise ? p.h - 4 - y : y) * 4;
    for (int k = k0; k < k4; k += 4) {
      const qsizetype x = qsizetype(k) * 4;
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(r0 + x));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(r1 + x));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(r2 + x));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(r3 + x));
      const __m128i ab0 = _mm_unpacklo_epi32(a, b), cd0 = _mm_unpacklo_epi32(c, d);
      const __m128i ab1 = _mm_unpackhi_epi32(a, b), cd1 = _mm_unpackhi_epi32(c, d);
      const __m128i cols[4] = {_mm_unpacklo_epi64(ab0, cd0), _mm_unpackhi_epi64(ab0, cd0), _mm_unpacklo_epi64(ab1, cd1),
                               _mm_unpackhi_epi64(ab1, cd1)};
      for (int i = 0; i < 4; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p.dstRow(clockwise ? k + i : p.w - 1 - (k + i)) + at), cols[i]);
    }
    for (int k = k4; k < k1; ++k)
      quarterColumnPart<quint32>(p, clockwise, k, y, y + 4);
  }
  for (int k = k0; k < k1; ++k)
    quarterColumnPart<quint32>(p, clockwise, k, h4, p.h);
}
#endif

void quarterBandBits(const Planes &p, Bits bits, bool clockwise, int k0, int k1) {
  for (int k = k0; k < k1; ++k) {
    uchar *out = p.dstRow(clockwise ? k : p.w - 1 - k);
    for (int y = 0; y < p.h; ++y)
      bits.set(out, clockwise ? p.h - 1 - y : y, bits.get(p.srcRow(y), k));
  }
}

// Source rows [k0, k1) reversed left to right; into output row H-1-k
// (upside down as well: the half turn) or row k.
template <typename P> void reverseRows(const Planes &p, bool upsideDown, int k0, int k1) {
  for (int k = k0; k < k1; ++k) {
    const P *s = reinterpret_cast<const P *>(p.srcRow(k));
    std::reverse_copy(s, s + p.w, reinterpret_cast<P *>(p.dstRow(upsideDown ? p.h - 1 - k : k)));
  }
}

void reverseRowsBits(const Planes &p, Bits bits, bool upsideDown, int k0, int k1) {
  for (int k = k0; k < k1; ++k) {
    const uchar *s = p.srcRow(k);
    uchar *out = p.dstRow(upsideDown ? p.h - 1 - k : k);
    for (int x = 0; x < p.w; ++x)
      bits.set(out, p.w - 1 - x, bits.get(s, x));
  }
}

// Calls fn with a pixel type of the picture's depth; false for a depth
// without one (one bit is handled apart).
template <typename Fn> bool withPixelType(int depth, Fn &&fn) {
  switch (depth) {
  case 8:
    fn(PixelOf<1>::type{});
    return true;
  case 16:
    fn(PixelOf<2>::type{});
    return true;
  case 24:
    fn(PixelOf<3>::type{});
    return true;
  case 32:
    fn(PixelOf<4>::type{});
    return true;
  case 64:
    fn(PixelOf<8>::type{});
    return true;
  case 128:
    fn(PixelOf<16>::type{});
    return true;
  default:
    return false;
  }
}

// The source in a form the kernels know: as it is, or converted to 32-bit
// ARGB for a depth they do not.
QImage workingSource(const QImage &src) {
  const int d = src.depth();
  if (d == 1 || d == 8 || d == 16 || d == 24 || d == 32 || d == 64 || d == 128)
    return src;
  return src.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage FlipImg(const QImage &picture, bool horizontalAxis) {
  if (picture.isNull())
    return QImage();
  const QImage src = workingSource(picture);
  const int w = src.width(), h = src.height();
  QImage out = blankLike(src, w, h);
  if (out.isNull())
    return QImage();
  out.setDotsPerMeterX(picture.dotsPerMeterX());
  out.setDotsPerMeterY(picture.dotsPerMeterY());
  const Planes p{src.constBits(), src.bytesPerLine(), out.bits(), out.bytesPerLine(), w, h};
  const auto never = [] { return false; };
  const auto nothing = [](int) {};
  bool done = false;
  if (horizontalAxis) {
    const size_t bytes = size_t(std::min(p.sbpl, p.dbpl));
    done = inSteps(
        h, kRowBand, threadsFor(src), never,
        [&](int k0, int k1) {
          for (int k = k0; k < k1; ++k)
            std::memcpy(p.dstRow(h - 1 - k), p.srcRow(k), bytes);
        },
        nothing);
  } else if (src.depth() == 1) {
    const Bits bits{src.format() == QImage::Format_MonoLSB};
    done = inSteps(
        h, kRowBand, threadsFor(src), never, [&](int k0, int k1) { reverseRowsBits(p, bits, false, k0, k1); }, nothing);
  } else {
    withPixelType(src.depth(), [&](auto pixel) {
      using P = decltype(pixel);
      done = inSteps(
          h, kRowBand, threadsFor(src), never, [&](int k0, int k1) { reverseRows<P>(p, false, k0, k1); }, nothing);
    });
  }
  return done ? out : QImage();
}

QImage PivotImg(const QImage &picture, int8_t mode, bool honourStop) {
  if (mode != 1 && mode != 2 && mode != 3)
    return QImage();
  FnctsPivImgNbre = 0;
  if (picture.isNull())
    return QImage();
  const QImage src = workingSource(picture);
  const int w = src.width(), h = src.height();
  const bool quarter = mode != 2;
  QImage out = blankLike(src, quarter ? h : w, quarter ? w : h);
  if (out.isNull())
    return QImage();
  out.setDotsPerMeterX(quarter ? picture.dotsPerMeterY() : picture.dotsPerMeterX());
  out.setDotsPerMeterY(quarter ? picture.dotsPerMeterX() : picture.dotsPerMeterY());

  // The outer steps are the source's columns (quarter turns) or rows (the
  // half turn), taken a band at a time by each thread. The stop request is
  // read before every band; the counter adds each finished band, so it ends
  // at the number of outer steps and, after a stop, holds those done.
  const Planes p{src.constBits(), src.bytesPerLine(), out.bits(), out.bytesPerLine(), w, h};
  const bool clockwise = mode == 1;
  const auto stop = [honourStop] { return honourStop && ArretUrg.load(); };
  const std::function<void()> &bandHook = turnBandHook();
  const auto count = [&bandHook](int n) {
    FnctsPivImgNbre.fetch_add(n);
    if (bandHook)
      bandHook();
  };
  const int units = quarter ? w : h, band = quarter ? kColumnBand : kRowBand;
  bool done = false;
  if (src.depth() == 1) {
    const Bits bits{src.format() == QImage::Format_MonoLSB};
    done = inSteps(
        units, band, threadsFor(src), stop,
        [&](int k0, int k1) {
          if (quarter)
            quarterBandBits(p, bits, clockwise, k0, k1);
          else
            reverseRowsBits(p, bits, true, k0, k1);
        },
        count);
  } else {
    withPixelType(src.depth(), [&](auto pixel) {
      using P = decltype(pixel);
      done = inSteps(
          units, band, threadsFor(src), stop,
          [&](int k0, int k1) {
            if (quarter)
              quarterBand<P>(p, clockwise, k0, k1);
            else
              reverseRows<P>(p, true, k0, k1);
          },
          count);
    });
  }
  return done ? out : QImage();
}

namespace testing {
void SetTurnBandHook(std::function<void()> hook) {
  turnBandHook() = std::move(hook);
}
} // namespace testing

} // namespace Fncts
