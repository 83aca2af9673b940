# Sound effects and the shared audio output.
