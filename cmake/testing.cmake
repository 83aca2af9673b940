# cs_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI] [JACK] [TIMEOUT <s>])
#   GUI  - runs on Qt's offscreen platform (real widgets, no display needed)
#   JACK - needs the test JACK server (dummy driver) started by the fixture below
# Every test gets its own empty config and data folders, so settings never leak
# between tests or into the developer's own.
# One fixed name: JACK frees a registry slot left by a server that died
# uncleanly only when a server of the same name starts, and it has 8 slots.
set(CS_JACK_SERVER "cs-test-server")

function(cs_add_test name)
  cmake_parse_arguments(T "GUI;JACK" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  add_test(NAME ${name} COMMAND bash ${CMAKE_SOURCE_DIR}/cmake/fresh-home.sh ${home} $<TARGET_FILE:${name}>)
  set(env
    "XDG_CONFIG_HOME=${home}/config"
    "XDG_DATA_HOME=${home}/data"
    "HOME=${home}"
    "JACK_NO_START_SERVER=1"
    "CLEFSTORM_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(T_JACK)
    list(APPEND env "JACK_DEFAULT_SERVER=${CS_JACK_SERVER}")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED jack_server RESOURCE_LOCK jack)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
endfunction()

# One JACK server with the dummy driver for all tests that need real MIDI and
# audio; started before the first of them and stopped after the last.
add_test(NAME jack_server_start
  COMMAND bash ${CMAKE_SOURCE_DIR}/cmake/jack-server.sh start ${CS_JACK_SERVER} ${CMAKE_BINARY_DIR}/jack-server.pid)
add_test(NAME jack_server_stop
  COMMAND bash ${CMAKE_SOURCE_DIR}/cmake/jack-server.sh stop ${CS_JACK_SERVER} ${CMAKE_BINARY_DIR}/jack-server.pid)
set_tests_properties(jack_server_start PROPERTIES FIXTURES_SETUP jack_server TIMEOUT 30)
set_tests_properties(jack_server_stop PROPERTIES FIXTURES_CLEANUP jack_server TIMEOUT 30)
