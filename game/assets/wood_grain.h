#pragma once
// A procedural wood texture: the same picture on every run and at every
// device pixel ratio, since it is a function of logical coordinates.
#include <QImage>

namespace art {

// The grain of a board `logical` pixels large, sampled at each device pixel.
QImage woodGrain(QSize logical, qreal dpr);

} // namespace art
