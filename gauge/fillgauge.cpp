/*
 * Makes a gauge for a matching identifier, and returns nullptr for a null or unknown one.
 */
#include "fillgauge.h"

#include "my_progress.h"

#include <QString>

extern "C" QWidget *fillgauge_create(const char *progId, QWidget *parent)
{
    if (!progId)
        return nullptr;
    if (QString::fromUtf8(progId).compare(QLatin1String(fillgauge_myProgress_id), Qt::CaseInsensitive) != 0)
        return nullptr;
    return new myProgress(parent);
}
