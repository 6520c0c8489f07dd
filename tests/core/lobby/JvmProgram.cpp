// The lobby asks the Java side for its download root and avatar folder: this program runs a real JVM.
#include "Jvm.h"

QH_JVM_TEST_PROGRAM(QH_JAVA_CLASS_PATH, QH_GAMECORE_LIBRARY);
