#include "sound_resources.h"

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerSoundResources()
{
    Q_INIT_RESOURCE(sounds);
}

namespace sound_resources {

void ensureRegistered()
{
    static const bool registered = (registerSoundResources(), true);
    Q_UNUSED(registered);
}

QString path(qint16 id)
{
    return QStringLiteral(":/WAVE/%1").arg(id);
}

} // namespace sound_resources
