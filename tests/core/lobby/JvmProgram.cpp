// The lobby's screens reach the Java side (Facebook, feedback, the update page): this program runs a
// real JVM.
#include "Jvm.h"

QH_JVM_TEST_PROGRAM(QH_JAVA_CLASS_PATH, QH_GAMECORE_LIBRARY);
