#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

#include <initializer_list>

// A window's CreateControls in three steps: make the controls, place them,
// connect them. The placement is one table, a line per control, so that the
// whole layout of a window reads at a glance:
//
//   PlaceControls({
//       {SegButtFront, {0, 0, 24, 24}},
//       {SliderTransp, {5, 39, 120, 23}},
//   });
//
// Geometry is in the parent's coordinates, as QWidget::setGeometry takes it,
// for the window at its design size. A window that can grow passes how much
// it has grown, and each control follows as its line says.
// How a control follows a window grown along one axis: it stays, moves
// with the far edge (the right or the bottom), or grows with the window.
enum class AxisFollow { Stay, Move, Grow };

// The rectangle `design` of a window at its design size, for the window
// `grown` larger (a negative size takes a placed rectangle back to the
// design size).
inline QRect Followed(QRect design, AxisFollow x, AxisFollow y, QSize grown) {
  if (x == AxisFollow::Move)
    design.translate(grown.width(), 0);
  else if (x == AxisFollow::Grow)
    design.setWidth(design.width() + grown.width());
  if (y == AxisFollow::Move)
    design.translate(0, grown.height());
  else if (y == AxisFollow::Grow)
    design.setHeight(design.height() + grown.height());
  return design;
}

struct ControlPlace {
  enum Follow {
    Fixed,       // stays where the table puts it
    Bottom,      // keeps its distance to the bottom edge
    BottomRight, // keeps its distances to the bottom and right edges
    Stretch,     // grows with the window, its top-left corner fixed
    BottomWide,  // keeps its distance to the bottom edge and grows in width
  };
  QWidget *control = nullptr;
  QRect geometry;
  Follow follow = Fixed;
};

// Places each control of the table for a window `grown` larger than its
// design size. A null control (one this window does not make) is passed
// over.
inline void PlaceControls(std::initializer_list<ControlPlace> table, QSize grown = QSize(0, 0)) {
  for (const ControlPlace &place : table) {
    if (!place.control)
      continue;
    AxisFollow x = AxisFollow::Stay, y = AxisFollow::Stay;
    switch (place.follow) {
    case ControlPlace::Fixed:
      break;
    case ControlPlace::Bottom:
      y = AxisFollow::Move;
      break;
    case ControlPlace::BottomRight:
      x = y = AxisFollow::Move;
      break;
    case ControlPlace::Stretch:
      x = y = AxisFollow::Grow;
      break;
    case ControlPlace::BottomWide:
      x = AxisFollow::Grow;
      y = AxisFollow::Move;
      break;
    }
    place.control->setGeometry(Followed(place.geometry, x, y, grown));
  }
}
