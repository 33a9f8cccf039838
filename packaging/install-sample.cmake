# SPDX-License-Identifier: GPL-3.0-or-later
# Runs at install time: the sample test goes beside the programs only when no test is there
# yet, so a teacher's test survives a reinstall. file(INSTALL) puts DESTDIR in front of its
# destination itself; the check for a test already there has to add it by hand.
set(destination "${CMAKE_INSTALL_PREFIX}/${SENT_BINDIR}")
set(test "$ENV{DESTDIR}${destination}/Тест.txt")
if(EXISTS "${test}")
    message(STATUS "Kept: ${test}")
else()
    file(INSTALL "${SENT_SAMPLE_TEST}" DESTINATION "${destination}")
endif()
