# Sound effects and the shared audio output.
# Model: reading wave images, the ADPCM codec, mixing an effect, finding a soundfont.
target_sources(clefstorm_model PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/wave_sound.cpp ${CMAKE_CURRENT_LIST_DIR}/wave_sound.h
  ${CMAKE_CURRENT_LIST_DIR}/ms_adpcm.cpp ${CMAKE_CURRENT_LIST_DIR}/ms_adpcm.h
  ${CMAKE_CURRENT_LIST_DIR}/effect_player.cpp ${CMAKE_CURRENT_LIST_DIR}/effect_player.h
  ${CMAKE_CURRENT_LIST_DIR}/sound_font_search.cpp ${CMAKE_CURRENT_LIST_DIR}/sound_font_search.h)
# Platform: the one output stream carrying the synthesizer and the effects.
target_sources(clefstorm_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/audio_engine.cpp ${CMAKE_CURRENT_LIST_DIR}/audio_engine.h)
# Window layer: play_wave shows its errors in a message box.
target_sources(clefstorm_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/play_wave.cpp ${CMAKE_CURRENT_LIST_DIR}/play_wave.h)
