add_library(cribbage_host STATIC server.h session.cpp round.cpp pegging.cpp show.cpp computer.cpp)
target_include_directories(cribbage_host PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(cribbage_host PUBLIC cribbage_rules cribbage_net cribbage_protocol Qt6::Core Qt6::Network)
cribbage_warnings(cribbage_host)

add_executable(cribbage-host host_main.cpp)
target_link_libraries(cribbage-host PRIVATE cribbage_host)
set_target_properties(cribbage-host PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
cribbage_warnings(cribbage-host)
