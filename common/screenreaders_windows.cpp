#include "screenreaders.h"

void serveScreenReaders()
{
    // UI Automation asks the window itself when a reader starts; nothing to prepare.
}
