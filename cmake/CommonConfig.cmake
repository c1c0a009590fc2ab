# Flags every target of ours carries; third-party code never sees them.
add_library(gps_common INTERFACE)
target_compile_options(gps_common INTERFACE -Wall -Wextra -Werror)
target_compile_definitions(gps_common INTERFACE
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH)

if(GPS_SANITIZE)
  target_compile_options(gps_common INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(gps_common INTERFACE -fsanitize=address,undefined)
endif()
