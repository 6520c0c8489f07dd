// This program runs against a real JVM with the current desktop Java side.
#include "Jvm.h"

QH_JVM_TEST_PROGRAM(QH_JAVA_CLASS_PATH, QH_GAMECORE_LIBRARY);
