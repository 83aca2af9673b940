#pragma once
// The six wave sounds built into the program, as Qt resources under the
// prefix "/WAVE", one per id ("101" ... "106").
#include <QString>
#include <QtGlobal>

namespace sound_resources {

// Registers the resources; called before the first look-up (the resource
// object sits in a static library, so nothing else would pull it in).
void ensureRegistered();

// The resource path of a sound id, such as ":/WAVE/101".
QString path(qint16 id);

} // namespace sound_resources
