#pragma once

#include <QRect>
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
// Geometry is in the parent's coordinates, as QWidget::setGeometry takes it.
struct ControlPlace {
  QWidget *control = nullptr;
  QRect geometry;
};

// Places each control of the table. A null control (one this window does not
// make) is passed over.
inline void PlaceControls(std::initializer_list<ControlPlace> table) {
  for (const ControlPlace &place : table)
    if (place.control)
      place.control->setGeometry(place.geometry);
}
