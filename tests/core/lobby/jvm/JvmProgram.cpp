// The package check asks the Java side for the download folder and has it remove packages: this
// program runs a real JVM.
#include "Jvm.h"

QH_JVM_TEST_PROGRAM(QH_JAVA_CLASS_PATH, QH_GAMECORE_LIBRARY);
