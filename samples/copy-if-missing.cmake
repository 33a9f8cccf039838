# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCE=... -DDESTINATION=... -P copy-if-missing.cmake
# Copies SOURCE to DESTINATION unless something is there already: a test a teacher saved over
# the sample must survive every later build.
if(NOT EXISTS "${DESTINATION}")
    configure_file("${SOURCE}" "${DESTINATION}" COPYONLY)
endif()
