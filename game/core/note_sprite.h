#pragma once
// One note of the play field, named by its note id. Its place is kept in
// twips, since the game clock moves it by a fraction of a pixel per tick.
#include "picture_box.h"
#include "sprite_table.h"

class NoteSprite : public PictureBox {
    Q_OBJECT
public:
    NoteSprite(QWidget *parent, const notes::SpriteSpec &spec);

    const notes::SpriteSpec &spec() const { return sprite; }
    // The note number of the sprite: its name from the second character on.
    int note_number() const;

    int leftTw() const { return left; }
    int topTw() const { return top; }
    int widthTw() const { return sprite.width; }
    int heightTw() const { return sprite.height; }
    void setLeftTw(int twips);
    void setTopTw(int twips);

private:
    void moveToTwips();

    const notes::SpriteSpec &sprite;
    int left = notes::staff::spriteLeft;
    int top;
};
