// This program runs against a real JVM with the older desktop U, which lacks some methods.
#include "Jvm.h"

QH_JVM_TEST_PROGRAM(QH_JAVA_CLASS_PATH, QH_GAMECORE_LIBRARY);
