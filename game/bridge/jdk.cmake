# Finds the JDK's jni.h (and libjvm for the tests that start a VM): required for the bridge's
# tests (QUORVANE_BRIDGE_TESTS), looked for otherwise; without it the bridge has no VM to call. CMake does not look for the
# JDK behind the javac on PATH, so where JAVA_HOME is not given we derive it from there; the
# headless JDK packages have no AWT library, so only the VM component is asked for.
if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
    find_program(QUORVANE_JAVAC javac)
    if(QUORVANE_JAVAC)
        file(REAL_PATH ${QUORVANE_JAVAC} _quorvane_javac)
        get_filename_component(_quorvane_jdk_bin ${_quorvane_javac} DIRECTORY)
        get_filename_component(JAVA_HOME ${_quorvane_jdk_bin} DIRECTORY)
    endif()
endif()
# A web build compiles against the same jni.h, which lies outside emscripten's sysroot.
if(EMSCRIPTEN)
    set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
endif()
if(QUORVANE_BRIDGE_TESTS)
    find_package(JNI REQUIRED OPTIONAL_COMPONENTS JVM)
else()
    find_package(JNI QUIET OPTIONAL_COMPONENTS JVM)
endif()
