# MIDI ports, the device layer and the MIDI setup window.
