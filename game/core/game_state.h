#pragma once
// The game state of the main window. The main window owns one; the windows it
// opens get it by reference and read and write it directly.
#include <QString>
#include <QStringList>

class NoteSprite;
class GameTimer;

struct GameState {
    QStringList notes;          // the lesson's note ids (position 1 is notes[0])
    NoteSprite *the_note = nullptr;
    qint16 last_note = 0;
    qint16 Frequency = 25;
    qint16 YES = 0;
    qint16 NO = 0;
    qint16 trys = 0;
    qint16 score = 0;
    qint16 shots = 0;
    qint16 note_count = 0;
    qint16 note_max = 100;
    qint16 shots_max = 200;
    QString player_name = QStringLiteral("Quillmark");
    QString PLAYER_INDEX = QStringLiteral("0");
    bool USE_SOUND = true;
    bool HIT_SOUND = true;
    bool MISS_SOUND = true;
    bool OVER_SOUND = true;
    bool AUTO_START = true;
    bool start_up = false;
    bool USE_LAZER = true;
    qint16 LESSON_INDEX = 0;
    QString LESSON_NAME;
    bool PLAY_PIANO_KEYS = true;
    bool IS_GAME = false;
    bool PLAY_NOTES = true;
    bool AUTO_SAVE = true;
    bool USE_CLUES = true;
    GameTimer *myTimer = nullptr;
};
