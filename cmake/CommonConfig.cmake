# Flags every target of ours carries; third-party code never sees them.
add_library(gps_common INTERFACE)
target_compile_options(gps_common INTERFACE
  -Wall -Wextra -Werror -pedantic
  -Wcast-qual -Wcast-align -Woverloaded-virtual -Wold-style-cast -Wnon-virtual-dtor -Wshadow)
target_compile_definitions(gps_common INTERFACE
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH)

# The program's own code says which encoding a byte string has; tests keep
# Qt's implicit conversions so their tables of expected texts stay readable.
# Linked privately, so the definitions do not travel to the tests.
add_library(gps_strict_strings INTERFACE)
target_compile_definitions(gps_strict_strings INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY)

if(GPS_SANITIZE)
  target_compile_options(gps_common INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(gps_common INTERFACE -fsanitize=address,undefined)
endif()
