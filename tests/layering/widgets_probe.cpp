// Compiled as a Core-only library by the layering test, which expects the build to fail.
#include <QtWidgets/QWidget>

int probe() { return sizeof(QWidget); }
