// Drawing services the display code is written against: colours, pens, the paint context
// and the device a paint opens its context and creates its pens on. Pure C++.
#pragma once

#include <algorithm>
#include <cstdint>

// A colour with red in the low byte, then green, then blue.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}
constexpr std::uint8_t GetRValue(COLORREF c) {
  return static_cast<std::uint8_t>(c & 0xFFu);
}
constexpr std::uint8_t GetGValue(COLORREF c) {
  return static_cast<std::uint8_t>((c >> 8) & 0xFFu);
}
constexpr std::uint8_t GetBValue(COLORREF c) {
  return static_cast<std::uint8_t>((c >> 16) & 0xFFu);
}

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DOT = 2;

// A rectangle in pixels; right and bottom are exclusive.
struct RECT {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};

// Whether r holds no pixel.
constexpr bool IsRectEmpty(const RECT& r) {
  return r.left >= r.right || r.top >= r.bottom;
}
// The pixels both a and b hold: an empty rectangle when they do not meet.
constexpr RECT IntersectRect(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// A pen object. It is made by PaintDevice::CreatePen and destroyed by PaintDevice::DeleteObject;
// between the two it is "created" and may be selected into a paint context.
class CPen {
 public:
  int style() const { return style_; }
  int width() const { return width_; }
  COLORREF colour() const { return colour_; }
  bool IsCreated() const { return created_; }

 private:
  friend class PaintDevice;
  int style_ = PS_SOLID;
  int width_ = 0;
  COLORREF colour_ = 0;
  bool created_ = false;
};

// The paint context: the selected pen and the current position, plus the four operations
// the display draws with. Results are returned as on the classic platform but never needed.
class CDC {
 public:
  virtual ~CDC() = default;
  // Later lines use this pen; returns the previously selected one (may be null).
  virtual const CPen* SelectObject(const CPen* pen) = 0;
  // Sets the current position; draws nothing.
  virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
  // Draws with the selected pen from the current position to (x, y), which becomes current.
  virtual void LineTo(std::int32_t x, std::int32_t y) = 0;
  // Paints one pixel; no pen is involved.
  virtual void SetPixel(std::int32_t x, std::int32_t y, COLORREF colour) = 0;
  // A layer: the operations between BeginLayer and EndLayer are the caller's promise to follow
  // from version alone (the same version, the same operations). A surface may keep their picture
  // and put it back instead of drawing them; true when it has, and the caller may then leave the
  // operations out. What follows EndLayer selects its pen and sets its position first. The
  // default keeps nothing and returns false.
  virtual bool BeginLayer(std::uint64_t /*version*/) { return false; }
  // Ends the layer that the last BeginLayer began; the default does nothing.
  virtual void EndLayer() {}
};

// What a paint is done on: it opens the paint context and creates and destroys the graphics
// objects of that paint. Either can fail (resources exhausted); the paint then ends early.
class PaintDevice {
 public:
  virtual ~PaintDevice() = default;
  // Opens the paint context; null when none can be had.
  virtual CDC* BeginPaint() = 0;
  // Closes the paint context opened by BeginPaint.
  virtual void EndPaint() = 0;
  // Makes pen a created pen of the given style, width and colour; false when it cannot.
  bool CreatePen(CPen& pen, int style, int width, COLORREF colour) {
    if (pen.created_ || !AllocatePen(style, width, colour)) {
      return false;
    }
    pen.style_ = style;
    pen.width_ = width;
    pen.colour_ = colour;
    pen.created_ = true;
    OnPenCreated(pen);
    return true;
  }
  // Destroys a created pen, also one that is still selected: it is never drawn with again.
  void DeleteObject(CPen& pen) {
    if (!pen.created_) {
      return;
    }
    OnPenDeleted(pen);
    pen.created_ = false;
  }

 protected:
  // Whether the device can supply one more pen; a device may refuse (fault injection). The
  // default always can.
  virtual bool AllocatePen(int /*style*/, int /*width*/, COLORREF /*colour*/) { return true; }
  // What a device that keeps account of its pens is told; the default keeps none.
  virtual void OnPenCreated(const CPen& /*pen*/) {}
  virtual void OnPenDeleted(const CPen& /*pen*/) {}
};
