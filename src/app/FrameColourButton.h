#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

// The default colour of the veil's shape and of the editor's crop frame:
// 7F007F, opaque.
inline constexpr QColor kDefaultFrameColour{0x7F, 0x00, 0x7F};

// The press of a frame-colour button (the panel's and the editor's): Alt
// (Super on Linux) shows the colour's code and changes nothing; Shift puts
// back kDefaultFrameColour; a plain press asks `pick` for the colour text
// of the picker (empty when cancelled). A picked colour with transparency
// is an internal error and is made opaque. Returns the new colour, or
// nothing when the colour stays.
std::optional<QColor> FrameColourPressed(const QColor &current, const std::function<QString()> &pick);
