/*
 * Checks how settings pass from INI text through settings::Store into a GameState, and back to
 * text when written. Missing or unreadable values must yield the default of their key, and reading
 * alone must not create a file. Each test uses application names of its own under one temporary
 * home, which keeps their files apart. The conversion tests call the parsers directly, without any
 * file.
 */
#include "core/game_settings.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class SettingsStoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;

    // Writes raw INI text for an application name, as another program run left it.
    void writeIni(const QString &app, const QByteArray &text)
    {
        // QSettings is asked for the path, so the helper need not know the platform's rules. The
        // name serves as both organization and application, which makes it the folder name as well
        // as the file name.
        QSettings probe(QSettings::IniFormat, QSettings::UserScope, app, app);
        const QString path = probe.fileName();
        // Opening a QFile does not create missing directories.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is closed when f goes out of scope, so the text is on disk before the caller
        // opens a store on it.
        f.write(text);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        // Has to come before any QSettings object is made, or the paths would lead to the user's
        // own configuration.
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    }

    void firstRunGivesDefaultsAndWritesNothing()
    {
        settings::Store store(QStringLiteral("firstrun"));
        GameState state;
        // Preset to values that differ from the defaults, so the comparisons below pass only if
        // the two readers really assign these fields.
        state.Frequency = state.note_max = state.shots_max = -1;
        state.USE_SOUND = state.AUTO_SAVE = state.USE_CLUES = false;
        state.player_name.clear();
        read_timing_settings(store, state);
        read_player_settings(store, state);
        QCOMPARE(state.Frequency, 25);
        QCOMPARE(state.note_max, 100);
        QCOMPARE(state.shots_max, 200);
        QCOMPARE(state.player_name, QStringLiteral("Quillmark"));
        QCOMPARE(state.PLAYER_INDEX, QStringLiteral("0"));
        QVERIFY(state.USE_SOUND && state.AUTO_SAVE && state.USE_CLUES);
        QCOMPARE(state.LESSON_INDEX, 0);
        // With nothing stored, read() must hand back the default text of the key unchanged.
        for (const auto &k : settings::keys::all)
            QCOMPARE(store.read(k), QLatin1String(k.defaultText));
        QVERIFY2(!QFile::exists(store.fileName()), qPrintable(store.fileName()));
        // Not even the empty folder for the application may be left behind.
        QVERIFY(!QDir(home.path() + QStringLiteral("/firstrun")).exists());
    }

    void everyKeyHasItsDefault_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Rows hold section, key and default text. They are spelled out instead of taken from the
        // key list, so a default changed there by accident fails here.
        const char *table[][3] = {
            {"SETUP", "FREQUENCY", "25"}, {"SETUP", "NOTE_MAX", "100"}, {"SETUP", "SHOTS_MAX", "200"},
            {"SETUP", "PLAYER_NAME", "Quillmark"}, {"SETUP", "PLAYER_INDEX", "0"},
            {"SETUP", "USE_SOUND", "True"}, {"SETUP", "HIT_SOUND", "True"},
            {"SETUP", "MISS_SOUND", "True"}, {"SETUP", "OVER_SOUND", "True"},
            {"SETUP", "AUTO_START", "True"}, {"SETUP", "USE_LAZER", "True"},
            {"SETUP", "PLAY_PIANO_KEYS", "True"}, {"SETUP", "PLAY_NOTES", "True"},
            {"SETUP", "AUTO_SAVE", "True"}, {"SETUP", "USE_CLUES", "True"},
            {"SETUP", "LESSON_INDEX", "0"}, {"MIDI", "DEVICE_IN", "0"}, {"MIDI", "DEVICE_OUT", "0"},
            {"MIDI", "MIDI_THRU", "False"}, {"MIDI", "USE_MIDI", "False"},
            {"MIDI", "PATCH_INDEX", "0"}, {"MIDI", "MIDI_VOLUME", "80"},
            {"MIDI", "MIDI_CHANNEL", "1"},
        };
        // The row is named after the key alone, so a key name may appear only once, whatever its
        // section.
        for (const auto &row : table)
            QTest::newRow(row[1]) << row[0] << row[1] << row[2];
    }
    void everyKeyHasItsDefault()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const auto &all = settings::keys::all;
        // Searches by key only, so that a key placed in the wrong section shows up as a section
        // mismatch instead of as missing.
        const auto it = std::find_if(std::begin(all), std::end(all), [&](const settings::KeyInfo &k) {
            return key == QLatin1String(k.key);
        });
        QVERIFY(it != std::end(all));
        QCOMPARE(QLatin1String(it->section), section);
        QCOMPARE(QLatin1String(it->defaultText), expected);
    }

    void booleanConversions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // 1 true, 0 false, -1 not convertible
        QTest::newRow("True") << "True" << 1;
        QTest::newRow("false lower") << "false" << 0;
        QTest::newRow("TRUE upper") << "TRUE" << 1;
        QTest::newRow("fAlSe mixed") << "fAlSe" << 0;
        // Numbers count as true unless they are zero, which holds for -1 and for 0.5 too. The
        // fraction must not be cut down to 0 first.
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("minus one") << "-1" << 1;
        QTest::newRow("five") << "5" << 1;
        QTest::newRow("fraction") << "0.5" << 1;
        QTest::newRow("padded") << " True " << 1;
        // Only the two words and numbers convert. Other text gives an empty result instead of
        // false, so the caller can tell it from a stored False and use the default.
        QTest::newRow("yes") << "yes" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void booleanConversions()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const auto v = settings::parseBool(text);
        if (expected < 0)
            QVERIFY(!v.has_value());
        else
            QCOMPARE(v, std::optional<bool>(expected == 1));
    }

    void integerConversions_data()
    {
        QTest::addColumn<QString>("text");
        // The marker lies outside the 16-bit range, so it cannot be mistaken for a real result.
        QTest::addColumn<int>("expected"); // -99999: not convertible
        QTest::newRow("plain") << "25" << 25;
        QTest::newRow("negative") << "-3" << -3;
        QTest::newRow("spaces") << " 40 " << 40;
        // Ties go to the even neighbour: 2.5 becomes 2, where rounding halves up would give 3, and
        // 3.5 becomes 4.
        QTest::newRow("half rounds to even (2)") << "2.5" << 2;
        QTest::newRow("half rounds to even (4)") << "3.5" << 4;
        QTest::newRow("largest") << "32767" << 32767;
        QTest::newRow("smallest") << "-32768" << -32768;
        // One above the largest 16-bit value. It must be refused, not wrapped around to -32768.
        QTest::newRow("overflow") << "32768" << -99999;
        QTest::newRow("letters") << "fast" << -99999;
        QTest::newRow("digits then letters") << "25ms" << -99999;
        QTest::newRow("empty") << "" << -99999;
    }
    void integerConversions()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const auto v = settings::parseInt16(text);
        if (expected == -99999)
            QVERIFY(!v.has_value());
        else
            QCOMPARE(int(v.value()), expected);
    }

    void unreadableStoredTextsGiveTheDefault()
    {
        // Three entries cannot be used: a word for a number, 99999 beyond the 16-bit limit of
        // 32767, and a word that is neither true nor false. They fall back to 25, 100 and True,
        // while their readable neighbours keep the stored values. The name is quoted because
        // QSettings splits an unquoted value at its commas into a list.
        writeIni(QStringLiteral("garbled"),
                 "[SETUP]\nFREQUENCY=fast\nNOTE_MAX=99999\nUSE_SOUND=maybe\nHIT_SOUND=false\n"
                 "SHOTS_MAX=150\nPLAYER_NAME=\"Smith, Jo\"\n");
        settings::Store store(QStringLiteral("garbled"));
        GameState state;
        read_timing_settings(store, state);
        read_player_settings(store, state);
        QCOMPARE(state.Frequency, 25);
        QCOMPARE(state.note_max, 100);
        QCOMPARE(state.shots_max, 150);
        QCOMPARE(state.USE_SOUND, true);
        QCOMPARE(state.HIT_SOUND, false);
        QCOMPARE(state.player_name, QStringLiteral("Smith, Jo"));
    }

    void writtenValuesUseTheTextFormsAndReadBack()
    {
        {
            // The inner block ends the life of this store before the values are read back, so they
            // cannot come from the object that wrote them.
            settings::Store store(QStringLiteral("roundtrip"));
            store.writeBool(settings::keys::OVER_SOUND, false);
            store.writeInt(settings::keys::NOTE_MAX, 50);
            store.writeInt(settings::keys::SHOTS_MAX, 100);
            store.write(settings::keys::PLAYER_NAME, QStringLiteral("Ada, the pianist"));
        }
        QSettings raw(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("roundtrip"),
                      QStringLiteral("roundtrip"));
        // Read past the store to see the text itself: booleans are kept as True and False, in the
        // same form as the defaults.
        QCOMPARE(raw.value(QStringLiteral("SETUP/OVER_SOUND")).toString(), QStringLiteral("False"));
        QCOMPARE(raw.value(QStringLiteral("SETUP/NOTE_MAX")).toString(), QStringLiteral("50"));

        settings::Store again(QStringLiteral("roundtrip"));
        GameState state;
        read_timing_settings(again, state);
        read_player_settings(again, state);
        QCOMPARE(state.OVER_SOUND, false);
        QCOMPARE(state.note_max, 50);
        QCOMPARE(state.shots_max, 100);
        QCOMPARE(state.player_name, QStringLiteral("Ada, the pianist"));
        // The application name appears twice in the path, as the folder and as the file.
        QVERIFY(raw.fileName().endsWith(QStringLiteral("/roundtrip/roundtrip.ini")));
    }

    void aRenamedProgramGetsFreshSettings()
    {
        // Both stores share one home directory and are open together, so only the name keeps them
        // apart. The 40 written to one must not replace the default of 25 in the other.
        settings::Store original(QStringLiteral("clefstorm"));
        original.writeInt(settings::keys::FREQUENCY, 40);
        settings::Store renamed(QStringLiteral("clefstorm-copy"));
        QCOMPARE(renamed.readInt(settings::keys::FREQUENCY), 25);
        QCOMPARE(original.readInt(settings::keys::FREQUENCY), 40);
    }

    void theApplicationNameIsTheExecutablesBaseName()
    {
        // completeBaseName() drops the directory and the last suffix only, so a dot earlier in the
        // name is kept.
        QCOMPARE(settings::Store::defaultAppName(),
                 QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
        // Ties the test to the name of its own executable; renaming the build target means
        // changing this text too.
        QCOMPARE(settings::Store().appName(), QStringLiteral("settings_store_test"));
    }
};

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "settings_store_test.moc"
