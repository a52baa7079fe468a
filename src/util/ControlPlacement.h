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
struct ControlPlace {
  enum Follow {
    Fixed,       // stays where the table puts it
    Bottom,      // keeps its distance to the bottom edge
    BottomRight, // keeps its distances to the bottom and right edges
    Stretch,     // grows with the window, its top-left corner fixed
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
    QRect r = place.geometry;
    switch (place.follow) {
    case ControlPlace::Fixed:
      break;
    case ControlPlace::Bottom:
      r.translate(0, grown.height());
      break;
    case ControlPlace::BottomRight:
      r.translate(grown.width(), grown.height());
      break;
    case ControlPlace::Stretch:
      r.setSize(r.size() + grown);
      break;
    }
    place.control->setGeometry(r);
  }
}
