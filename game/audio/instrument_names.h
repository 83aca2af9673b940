#pragma once
// The instrument list of the MIDI setup window: entry i names General MIDI
// program i (0 to 127), written as the window shows it.
#include <QStringList>

const QStringList &instrument_names();
