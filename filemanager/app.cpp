/*
 * Defines the program-wide application pointer, which starts out null.
 */
#include "app.h"

ZApplication *app = nullptr;
