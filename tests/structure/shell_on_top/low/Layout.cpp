#include "shell/MainWindowLayout.h"
