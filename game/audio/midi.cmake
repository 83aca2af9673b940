# MIDI ports, the device layer and the MIDI setup window.
target_sources(clefstorm_model PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/midi_messages.cpp ${CMAKE_CURRENT_LIST_DIR}/midi_messages.h
  ${CMAKE_CURRENT_LIST_DIR}/instrument_names.cpp ${CMAKE_CURRENT_LIST_DIR}/instrument_names.h)
target_sources(clefstorm_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/midi_port.cpp ${CMAKE_CURRENT_LIST_DIR}/midi_port.h)
target_sources(clefstorm_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/midi_mod.cpp ${CMAKE_CURRENT_LIST_DIR}/midi_mod.h
  ${CMAKE_CURRENT_LIST_DIR}/midi_frm.cpp ${CMAKE_CURRENT_LIST_DIR}/midi_frm.h)
