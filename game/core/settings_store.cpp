/*
 * Keeps all settings as text in an INI file and converts them when they are read. The typed reads
 * pass their fallback down as text, so a missing key and a stored value go through the same
 * parser, and text that cannot be parsed also ends at the fallback. The KeyInfo overloads unpack
 * an entry and call the versions that take names. Every write ends in the one function that sets
 * the value and syncs the file.
 */
#include "settings_store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <cmath>
#include <limits>

namespace settings {

QString boolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

std::optional<bool> parseBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Any other text counts as a number, where only zero is false: "0.5" gives true, while "abc"
    // or "nan" gives no value.
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (!ok || !std::isfinite(n))
        return std::nullopt;
    return n != 0.0;
}

std::optional<qint16> parseInt16(const QString &text)
{
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(n))
        return std::nullopt;
    // Fractions round half to even, as a plain integer conversion does.
    const double r = std::nearbyint(n);
    // The range is checked after rounding, so "32767.4" is accepted as 32767 but "32767.5" becomes
    // 32768 and is refused.
    if (r < std::numeric_limits<qint16>::min() || r > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(r);
}

QString Store::defaultAppName()
{
    const QString exe = QCoreApplication::applicationFilePath();
    // Only the last suffix is dropped: "game.v2.exe" gives "game.v2".
    const QString base = QFileInfo(exe).completeBaseName();
    return base.isEmpty() ? QStringLiteral("clefstorm") : base;
}

// The name serves as both organisation and application, so the file lies in a folder of the same
// name.
Store::Store(const QString &appName)
    : name(appName)
    , backing(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, appName, appName))
{
}

// Defined here because unique_ptr needs the complete QSettings type to delete it, and the header
// only declares that class.
Store::~Store() = default;

QString Store::fileName() const { return backing->fileName(); }

QString Store::read(const QString &section, const QString &key, const QString &fallback) const
{
    const QString path = section + u'/' + key;
    if (!backing->contains(path))
        return fallback;
    const QVariant v = backing->value(path);
    // An unquoted text with commas comes back from the INI reader as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

void Store::write(const QString &section, const QString &key, const QString &text)
{
    backing->setValue(section + u'/' + key, text);
    // Writes the change out now instead of leaving it to a later automatic sync.
    backing->sync();
}

qint16 Store::readInt(const QString &section, const QString &key, qint16 fallback) const
{
    return parseInt16(read(section, key, QString::number(fallback))).value_or(fallback);
}

bool Store::readBool(const QString &section, const QString &key, bool fallback) const
{
    return parseBool(read(section, key, boolText(fallback))).value_or(fallback);
}

void Store::writeInt(const QString &section, const QString &key, int value)
{
    write(section, key, QString::number(value));
}

void Store::writeBool(const QString &section, const QString &key, bool value)
{
    write(section, key, boolText(value));
}

QString Store::read(const KeyInfo &k) const
{
    return read(QLatin1String(k.section), QLatin1String(k.key), QLatin1String(k.defaultText));
}

qint16 Store::readInt(const KeyInfo &k) const
{
    return readInt(QLatin1String(k.section), QLatin1String(k.key), *parseInt16(QLatin1String(k.defaultText)));
}

bool Store::readBool(const KeyInfo &k) const
{
    return readBool(QLatin1String(k.section), QLatin1String(k.key), *parseBool(QLatin1String(k.defaultText)));
}

void Store::write(const KeyInfo &k, const QString &text)
{
    write(QLatin1String(k.section), QLatin1String(k.key), text);
}

void Store::writeInt(const KeyInfo &k, int value) { write(k, QString::number(value)); }
void Store::writeBool(const KeyInfo &k, bool value) { write(k, boolText(value)); }

} // namespace settings
