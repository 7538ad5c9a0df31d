#pragma once

class ZApplication;

// The file manager's application object, made and destroyed by main.
extern ZApplication *app;
