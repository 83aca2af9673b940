#pragma once
// The per-user settings store: text values addressed by application name,
// section and key, kept in an INI file under the user's config folder.
// Reading never creates a key; a value that cannot be converted reads as the
// default.
#include "settings_keys.h"

#include <QString>
#include <memory>
#include <optional>

class QSettings;

namespace settings {

// The stored text forms and their conversions.
QString boolText(bool value);                       // "True" / "False"
std::optional<bool> parseBool(const QString &text); // any case, or a number
std::optional<qint16> parseInt16(const QString &text);

class Store {
public:
    // appName defaults to the running executable's base name, so a renamed
    // program starts with a fresh set of settings.
    explicit Store(const QString &appName = defaultAppName());
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    static QString defaultAppName();

    QString read(const QString &section, const QString &key, const QString &fallback) const;
    void write(const QString &section, const QString &key, const QString &text);

    qint16 readInt(const QString &section, const QString &key, qint16 fallback) const;
    bool readBool(const QString &section, const QString &key, bool fallback) const;
    void writeInt(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    // The same, addressed by a key of the table, with its own default.
    QString read(const KeyInfo &k) const;
    qint16 readInt(const KeyInfo &k) const;
    bool readBool(const KeyInfo &k) const;
    void write(const KeyInfo &k, const QString &text);
    void writeInt(const KeyInfo &k, int value);
    void writeBool(const KeyInfo &k, bool value);

    QString appName() const { return name; }
    QString fileName() const;

private:
    QString name;
    std::unique_ptr<QSettings> backing;
};

// Section and key names.
inline const QString SETUP = QStringLiteral("SETUP");
inline const QString MIDI = QStringLiteral("MIDI");

} // namespace settings
