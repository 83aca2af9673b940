#pragma once
// The open oval of a whole note, drawn rather than taken from a font so the
// notes show even where no music font is installed.
#include <QPainterPath>

namespace art {

// A whole note's head of the given size centred on a point; its counter
// leans back, as engraved whole notes have it.
QPainterPath wholeNoteHead(QPointF centre, qreal width, qreal height);

} // namespace art
