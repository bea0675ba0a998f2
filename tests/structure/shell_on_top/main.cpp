// The entry point stands above shell/.
#include "shell/MainWindowLayout.h"
