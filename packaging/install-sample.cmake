# Runs at install time: the sample test goes beside the programs only when no test is there
# yet, so a teacher's test survives a reinstall.
set(test "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${SENT_BINDIR}/Тест.txt")
if(EXISTS "${test}")
    message(STATUS "Kept: ${test}")
else()
    file(INSTALL "${SENT_SAMPLE_TEST}" DESTINATION "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${SENT_BINDIR}")
endif()
