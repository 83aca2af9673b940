#pragma once
// What the library offers its hosts: a factory that makes a control by its
// program identifier. Hosts resolve fillgauge_create at run time and drive the
// control only through its Qt properties and invokable methods.
#include "fillgauge_export.h"

class QWidget;

// The program identifier of the gauge control; matched without regard to case.
inline constexpr char fillgauge_myProgress_id[] = "fillgauge.myProgress";

extern "C" {

// A new control owned by parent for a known identifier, else nullptr.
FILLGAUGE_EXPORT QWidget *fillgauge_create(const char *progId, QWidget *parent);

}
